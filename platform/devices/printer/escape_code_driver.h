// What the PCL and ESC/P 2 drivers share: their text passes unchanged, in
// the printer's ISO 8859-1 character set, which the driver selects before
// the first text and again after a command that resets the printer; each
// printer command is a fixed code of the printer's language, and a
// density setting picks one of the printer's seven resolutions. The
// drivers add their graphics.
#pragma once

#include <string>
#include <utility>

#include "devices/printer/printer_driver.h"

namespace printer {

class EscapeCodeDriver : public PrinterDriver {
public:
    // The code of a command, empty for one the printer has none for.
    using Codes = std::string (*)(PrinterCommand command);

    // `latin1` selects ISO 8859-1, the machine's characters.
    EscapeCodeDriver(Codes codes, const DensityTable& dpi, std::string latin1)
        : codes_(codes), dpi_(dpi), latin1_(std::move(latin1)) {}

    void Text(const UBYTE* bytes, size_t count, std::string& out) override;
    void Command(PrinterCommand command, std::string& out) override;
    // Unchanged once the character set is selected.
    bool PassesText() const override { return selected_; }
    ULONG Dpi(UBYTE density) const override;

private:
    Codes codes_;
    const DensityTable& dpi_;
    std::string latin1_;
    bool selected_ = false;
};

}  // namespace printer
