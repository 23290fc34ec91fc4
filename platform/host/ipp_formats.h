// The document formats of the IPP printer: what each is, and how it is
// printed on the printer type of the printer preferences. One table
// decides both what the printer lists as document-format-supported and
// what becomes of a document; a converter added later is a row more.
//
// A document's language comes from its format, or for
// application/octet-stream from its first bytes (TypeByContent). Its
// route on the printer type is then:
// - raw: the data is already the printer's language and goes unchanged;
// - text: UTF-8 text, printed through printer.device as text, which the
//   print makes the machine's Latin-1 (bridge_print.h) and every printer
//   type prints;
// - refused: not printable on this type; the client is told
//   client-error-document-format-not-supported, nothing is printed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace ipp {

enum class Language { PostScript, Pcl, EscP2, Text, Pdf, Picture, Unknown };

enum class Route { Raw, Text, Refused };

// The bytes TypeByContent looks at.
inline constexpr size_t kTypingHead = 4096;

// The language of a document of MIME type `format` (without parameters,
// compared ignoring case); Unknown for a format not known here, and for
// application/octet-stream, whose data must be typed.
Language LanguageOfFormat(const std::string& format);

// The language of data that begins with `head`.
Language TypeByContent(std::string_view head);

// How a document of `language` is printed on a printer of `printerType`
// (PT_ of the preferences).
Route RouteOf(Language language, UBYTE printerType);

// The MIME types a printer of `printerType` takes: every format whose
// language has a route there, and application/octet-stream.
std::vector<std::string> SupportedFormats(UBYTE printerType);

// The name of a printer type as a user knows it ("PostScript").
const char* PrinterTypeName(UBYTE printerType);

}  // namespace ipp
