// MakePrinterDriver: the printer type chooses the driver.
#include "devices/printer/printer_driver.h"

namespace printer {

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

}  // namespace printer
