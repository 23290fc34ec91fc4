// The generic driver: a plain text printer. Its text passes unchanged;
// it has no codes for the printer commands, which it leaves out, and no
// graphics.
#include "devices/printer/printer_driver.h"

namespace printer {

namespace {

class GenericDriver : public PrinterDriver {
public:
    void Text(const UBYTE* bytes, size_t count, std::string& out) override {
        out.append(reinterpret_cast<const char*>(bytes), count);
    }
    void Command(PrinterCommand, std::string&) override {}
    bool PrintsGraphics() const override { return false; }
    ULONG Dpi(UBYTE) const override { return 0; }
};

}  // namespace

std::unique_ptr<PrinterDriver> MakeGenericDriver() {
    return std::make_unique<GenericDriver>();
}

}  // namespace printer
