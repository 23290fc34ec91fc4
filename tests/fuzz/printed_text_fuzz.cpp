#include "printed_text_fuzz.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "devices/printer/printed_text.h"
#include "utility/host_text.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

// The driver's output of the bytes written in two writes, cut at `cut`,
// and the period's end.
std::string Printed(const uint8_t* data, size_t size, size_t cut, std::unique_ptr<printer::PrinterDriver> driver) {
    printer::PrintedText text;
    printer::CommandScanner scanner;
    std::string out;
    text.Write(data, cut, scanner, *driver, out);
    text.Write(data + cut, size - cut, scanner, *driver, out);
    text.Flush(scanner, *driver, out);
    scanner.Flush(*driver, out);
    driver->Finish(out);
    return out;
}

}  // namespace

int FuzzPrintedText(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t cut = data[0] % size;
    std::string_view whole(reinterpret_cast<const char*>(data), size);
    // Text that is ASCII or UTF-8 throughout reads the same however the
    // writes cut it, a character or a command split between them included.
    bool ascii = std::all_of(whole.begin(), whole.end(), [](char c) { return static_cast<UBYTE>(c) < 0x80; });
    bool same = ascii || utility::IsUtf8Text(whole, true);
    for (int postscript = 0; postscript < 2; ++postscript) {
        auto make = [&] { return postscript ? printer::MakePostScriptDriver(0, false) : printer::MakeGenericDriver(); };
        std::string once = Printed(data, size, 0, make());
        std::string split = Printed(data, size, cut, make());
        if (same) Check(once == split);
        // Each byte gives a bounded output (a command, a character's escape;
        // the PostScript prolog once), never a run that grows with what
        // came before.
        Check(once.size() <= 64 * size + 65536);
    }
    return 0;
}
