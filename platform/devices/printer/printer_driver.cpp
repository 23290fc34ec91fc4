// MakePrinterDriver: the printer type chooses the driver; DensityDpi:
// the drivers' look-up of a density setting's resolution; a character
// beyond Latin-1 as its substitute, for the drivers that set no more.
#include "devices/printer/printer_driver.h"

#include <cstring>

#include "utility/host_text.h"

namespace printer {

void PrinterDriver::Character(char32_t code, std::string& out) {
    const char* substitute = utility::MachineSubstitute(code);
    Text(reinterpret_cast<const UBYTE*>(substitute), std::strlen(substitute), out);
}

std::unique_ptr<PrinterDriver> MakePrinterDriver(const Preferences& preferences) {
    switch (preferences.PrinterType) {
        case PT_POSTSCRIPT:
            return MakePostScriptDriver(preferences.PaperSize);
        case PT_PCL:
            return MakePclDriver();
        case PT_ESCP2:
            return MakeEscp2Driver();
        default:
            return MakeGenericDriver();
    }
}

ULONG DensityDpi(const DensityTable& table, UBYTE density) {
    return table[(density >= 1 && density <= 7 ? density : 3) - 1];
}

}  // namespace printer
