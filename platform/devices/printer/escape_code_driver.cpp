// EscapeCodeDriver: text and printer commands of an escape-code printer.
#include "devices/printer/escape_code_driver.h"

namespace printer {

void EscapeCodeDriver::Text(const UBYTE* bytes, size_t count, std::string& out) {
    if (!selected_ && count > 0) out += latin1_;
    selected_ = selected_ || count > 0;
    out.append(reinterpret_cast<const char*>(bytes), count);
}

void EscapeCodeDriver::Command(PrinterCommand command, std::string& out) {
    out += codes_(command);
    // A reset brings back the printer's own character set.
    if (command == PrinterCommand::Reset || command == PrinterCommand::Initialise) selected_ = false;
}

ULONG EscapeCodeDriver::Dpi(UBYTE density) const {
    return DensityDpi(dpi_, density);
}

}  // namespace printer
