// EscapeCodeDriver: text and printer commands of an escape-code printer.
#include "devices/printer/escape_code_driver.h"

namespace printer {

void EscapeCodeDriver::Text(const UBYTE* bytes, size_t count, std::string& out) {
    out.append(reinterpret_cast<const char*>(bytes), count);
}

void EscapeCodeDriver::Command(PrinterCommand command, std::string& out) {
    out += codes_(command);
}

ULONG EscapeCodeDriver::Dpi(UBYTE density) const {
    return DensityDpi(dpi_, density);
}

}  // namespace printer
