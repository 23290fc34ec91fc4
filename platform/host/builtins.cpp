// The libraries and devices this machine has "on disk": each is made when it
// is first opened and freed at shutdown.
#include "amigaguide/amigaguide_library.h"
#include "asl/asl_library.h"
#include "commodities/commodities_library.h"
#include "datatypes/datatypes_library.h"
#include "devices/parallel/parallel_device.h"
#include "devices/printer/printer_device.h"
#include "devices/serial/serial_device.h"
#include "devices/timer/timer_device.h"
#include "dos/dos_library.h"
#include "exec/kernel.h"
#include "gadtools/gadtools_library.h"
#include "graphics/graphics_library.h"
#include "icon/icon_library.h"
#include "intuition/intuition_library.h"
#include "keymap/keymap_library.h"
#include "layers/layers_library.h"
#include "locale/locale_library.h"
#include "utility/utility_library.h"
#include "workbench/workbench_library.h"

namespace kernel {

// Each row gives the name, a flag, and the functions that create and destroy the library. The
// values are matched to BuiltinLibrary's members by position, so a change of their order there
// must be made in every row here. Both functions of a row must belong to the same library. The
// table holds only their addresses, so building it creates no library. The row with the null name
// closes the table, and a new library goes above it.
const BuiltinLibrary builtinLibraries[] = {
    {"dos.library", false, dos::CreateDosLibrary, dos::DestroyDosLibrary},
    {"workbench.library", false, wb::CreateWorkbenchLibrary, wb::DestroyWorkbenchLibrary},
    {"commodities.library", false, cx::CreateCommoditiesLibrary, cx::DestroyCommoditiesLibrary},
    {"icon.library", false, icon::CreateIconLibrary, icon::DestroyIconLibrary},
    {"datatypes.library", false, datatypes::CreateDataTypesLibrary, datatypes::DestroyDataTypesLibrary},
    {"locale.library", false, locale::CreateLocaleLibrary, locale::DestroyLocaleLibrary},
    {"utility.library", false, utility::CreateUtilityLibrary, utility::DestroyUtilityLibrary},
    {"graphics.library", false, gfx::CreateGraphicsLibrary, gfx::DestroyGraphicsLibrary},
    {"layers.library", false, layers::CreateLayersLibrary, layers::DestroyLayersLibrary},
    {"intuition.library", false, intui::CreateIntuitionLibrary, intui::DestroyIntuitionLibrary},
    {"images/titlebar.image", true, intui::CreateTitleBarImageLibrary, intui::DestroyTitleBarImageLibrary},
    {"gadtools.library", false, gadtools::CreateGadToolsLibrary, gadtools::DestroyGadToolsLibrary},
    {"keymap.library", false, keymap::CreateKeymapLibrary, keymap::DestroyKeymapLibrary},
    {"asl.library", false, asl::CreateAslLibrary, asl::DestroyAslLibrary},
    {"amigaguide.library", true, guide::CreateAmigaGuideLibrary, guide::DestroyAmigaGuideLibrary},
    {nullptr, false, nullptr, nullptr},
};

// Laid out like the table above but without the flag: name, create function, destroy function. The
// row of three nulls closes it, so a new device goes above that row.
const BuiltinDevice builtinDevices[] = {
    {"timer.device", timer::CreateTimerDevice, timer::DestroyTimerDevice},
    {"parallel.device", parallel::CreateParallelDevice, parallel::DestroyParallelDevice},
    {"serial.device", serial::CreateSerialDevice, serial::DestroySerialDevice},
    {"printer.device", printer::CreatePrinterDevice, printer::DestroyPrinterDevice},
    {nullptr, nullptr, nullptr},
};

}  // namespace kernel
