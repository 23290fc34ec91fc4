// What the PCL and ESC/P 2 drivers share: their text passes unchanged,
// each printer command is a fixed code of the printer's language, and a
// density setting picks one of the printer's seven resolutions. The
// drivers add their graphics.
#pragma once

#include <string>

#include "devices/printer/printer_driver.h"

namespace printer {

class EscapeCodeDriver : public PrinterDriver {
public:
    // The code of a command, empty for one the printer has none for.
    using Codes = std::string (*)(PrinterCommand command);

    EscapeCodeDriver(Codes codes, const DensityTable& dpi) : codes_(codes), dpi_(dpi) {}

    void Text(const UBYTE* bytes, size_t count, std::string& out) override;
    void Command(PrinterCommand command, std::string& out) override;
    ULONG Dpi(UBYTE density) const override;

private:
    Codes codes_;
    const DensityTable& dpi_;
};

}  // namespace printer
