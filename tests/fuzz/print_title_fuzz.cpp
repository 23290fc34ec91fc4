#include "print_title_fuzz.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/print_title.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

int FuzzPrintTitle(const uint8_t* data, size_t size) {
    std::string_view whole(reinterpret_cast<const char*>(data), size);
    std::string title;
    bridge::TitleScan final = bridge::ScanPrintTitle(whole, true, &title);
    Check(final != bridge::TITLE_MORE);
    // What a part decides, the whole decides too: a port that names a job
    // from the bytes it has so far names it as it would from all of them.
    // Every cut of a short input, a few of a long one.
    size_t step = std::max<size_t>(1, size / 256);
    for (size_t length = 0; length <= size; length += step) {
        std::string part;
        bridge::TitleScan scan = bridge::ScanPrintTitle(whole.substr(0, length), false, &part);
        Check(scan != bridge::TITLE_MORE || length < bridge::kTitleLookAhead);
        if (scan != bridge::TITLE_MORE) {
            Check(scan == final);
            Check(scan != bridge::TITLE_FOUND || part == title);
        }
    }
    return 0;
}
