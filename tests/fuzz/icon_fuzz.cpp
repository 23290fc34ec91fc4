/*
 * Feeds the same bytes to two readers: straight to the PNG decoder, and to the icon file parser,
 * whose record must survive being written and read again.
 */
#include "icon_fuzz.h"

#include <string>
#include <vector>

#include "icon/icon_file.h"
#include "icon/icon_picture.h"

namespace {

void Picture(const std::string& png) {
    icon::Picture picture;
    if (!icon::DecodePng(png, picture)) return;
    std::vector<UBYTE> pens, mask;
    icon::MapToPens(picture, pens, mask);
}

}  // namespace

int FuzzIconFile(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Done before the parse, so the decoder also sees input that is no icon file.
    Picture(text);
    icon::IconRecord record;
    if (!icon::ParseIconFile(text, record)) return 0;
    Picture(record.png);
    // What reads must write back, and read again as the same record.
    std::string written;
    if (!icon::FormatIconFile(record, written)) return 0;
    icon::IconRecord again;
    // Compares the records, not the texts: the written text may differ from the input.
    if (!icon::ParseIconFile(written, again) || again.type != record.type ||
        again.hasDefaultTool != record.hasDefaultTool || again.defaultTool != record.defaultTool ||
        again.stackSize != record.stackSize || again.x != record.x || again.y != record.y ||
        again.toolTypes != record.toolTypes || again.png != record.png) {
        __builtin_trap();
    }
    return 0;
}
