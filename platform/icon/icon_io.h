// The icon files of objects, read and written through the machine's DOS,
// so that assigns, locks and errors are those of every other file.
#pragma once

#include <string>

#include "platform/types.h"

namespace icon {

// Icon files are small; a larger one is no icon file.
constexpr LONG kMaxIconFileSize = 2 * 1024 * 1024;

// The icon file of the object `name`: "NAME.info", for a drawer given
// with a trailing '/' the same without it, for a disk ("Work:") its
// "Disk.info". Empty for an empty name.
std::string IconPath(const std::string& name);
// The kind of object `name` is, for its default icon: WBDISK for a name
// that ends in ':' or the root of a volume, WBDRAWER, WBTOOL for an
// executable file, WBPROJECT for any other file and for a missing object.
UBYTE ObjectKind(const std::string& name);
// The whole file. 0, or the DOS error: ERROR_OBJECT_NOT_FOUND when there is
// none, ERROR_OBJECT_WRONG_TYPE when it is larger than kMaxIconFileSize.
LONG ReadIconText(const std::string& path, std::string& text);
// Writes `text` as the file `path`: first as "PATH.new" beside it, then put
// in its place in one step. 0, or the DOS error; the old file then stays
// and no ".new" file is left.
LONG WriteIconText(const std::string& path, const std::string& text);

}  // namespace icon
