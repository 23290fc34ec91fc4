// Text across the border between the host and the machine. The host's
// texts are UTF-8; the machine's are ISO-8859-1 (Latin-1). Every text that
// crosses is converted here, by the bridge on its way in and out, by the
// DOS layer for host file names, and by the display for typed characters:
//
// - Host to machine: a character of Latin-1 is itself. Any other has one
//   substitute, the same everywhere: a few have an obvious transliteration
//   (quotes, dashes, "EUR", "oe"), the rest become '?'. A byte that starts
//   no valid UTF-8 sequence becomes '?' too, so no invalid byte reaches the
//   machine.
// - Machine to host: every byte is the Latin-1 character of its value.
// - Host file names: a name that Latin-1 holds is shown as Latin-1. Any
//   other gets a stable escaped form that opens the same file again: each
//   character beyond Latin-1 as "¤" and its code (4 to 6 hex digits) and
//   "¤", each byte of invalid UTF-8 as "¤" two hex digits "¤", and a "¤" of
//   the host name that such a form could be read from as "¤00A4¤".
#pragma once

#include <string>
#include <string_view>

namespace utility {

// The Latin-1 form of a UTF-8 text, with the substitutes above.
std::string MachineText(std::string_view hostText);
// The UTF-8 form of a Latin-1 text.
std::string HostText(std::string_view machineText);

// Whether `data` reads as UTF-8 text that Latin-1 would read otherwise: no
// invalid sequence and at least one of more than a byte. `complete` when
// nothing follows; else a sequence cut short at the end is allowed.
bool IsUtf8Text(std::string_view data, bool complete);

// What no valid UTF-8 sequence decodes to.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// The character of the valid UTF-8 sequence at `at` of `text` and its
// length in *length; kNotUtf8 with *length 1 when none starts there
// (overlong forms, surrogates and code points past U+10FFFF are none), or
// with *length 0 when the text ends inside a sequence that may still be
// valid.
char32_t DecodeUtf8(std::string_view text, size_t at, size_t* length);

// The machine's substitute of a character beyond Latin-1: "EUR", "?".
const char* MachineSubstitute(char32_t code);

// UTF-8 decoded in pieces, for data that comes in chunks: a character cut
// at a chunk's end is decoded with the next chunk.
class Utf8Stream {
public:
    // The characters of what came so far and is whole, '?' for each byte
    // of no valid sequence; `last` for the final chunk (a character cut
    // short there becomes '?').
    std::u32string Decode(std::string_view chunk, bool last);
    // TRUE while no cut character waits for the next chunk.
    bool Idle() const { return pending_.empty(); }

private:
    std::string pending_;
};

// UTF-8 to Latin-1 in pieces, with the substitutes above.
class MachineTextStream {
public:
    // The Latin-1 form of what came so far and is whole; `last` for the
    // final chunk (a character cut short there becomes '?').
    std::string Convert(std::string_view chunk, bool last);

private:
    Utf8Stream characters_;
};

// A host file name's machine form and back (see above). HostName of
// MachineName gives the host name again, for every host name.
std::string MachineName(std::string_view hostName);
std::string HostName(std::string_view machineName);

}  // namespace utility
