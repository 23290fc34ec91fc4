// MakePrinterDriver: the printer type chooses the driver; DensityDpi:
// the drivers' look-up of a density setting's resolution.
#include "devices/printer/printer_driver.h"

namespace printer {

std::unique_ptr<PrinterDriver> MakePrinterDriver(const Preferences& preferences) {
    switch (preferences.PrinterType) {
        case PT_POSTSCRIPT:
            return MakePostScriptDriver(preferences.PaperSize, preferences.PrintChannel == CHANNEL_BINARY);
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
