// The text of an icon file ("NAME.info") and the record it holds; the
// format is described in docs/icon-format.md. Parsing and formatting only:
// the files themselves are read and written by icon_io.h.
#pragma once

#include <string>
#include <vector>

#include "platform/icon.h"

namespace icon {

// What an icon file holds, in the order of the file.
struct IconRecord {
    UBYTE type = 0;  // WBDISK ... WBAPPICON
    bool hasDefaultTool = false;
    std::string defaultTool;
    LONG stackSize = 0;
    LONG x = NO_ICON_POSITION;
    LONG y = NO_ICON_POSITION;
    std::vector<std::string> toolTypes;
    std::string png;  // the picture as PNG bytes; empty when there is none
};

// The file's text as a record. FALSE for anything that is not an icon
// file of this format: a wrong first line, an unknown or repeated key, a
// bad number or type, a line without '='. A picture that is not base64
// is no error: the record then has none.
bool ParseIconFile(const std::string& text, IconRecord& record);

// The record as the file's text. FALSE when a text of it cannot be
// stored: a line break in a tool type, the default tool, or a type that
// is not one of the names, a negative stack.
bool FormatIconFile(const IconRecord& record, std::string& text);

}  // namespace icon
