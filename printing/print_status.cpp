// UpdateStatus: the engine's state as a level, a maximum and a text,
// worked out always so that the state can be read while no window shows
// it, and drawn into the gauge of the open window.
#include <cstring>

#include "core/catalog.h"
#include "core/format_text.h"
#include "core/message_ids.h"
#include "core/settings.h"
#include "printing/print_engine.h"
#include "ui/main_window.h"
#include "ui/status_gauge.h"

#define STATUS_TEXT_SIZE 80

ULONG statusLevel = 0;
ULONG statusMaximum = 0;
char statusText[STATUS_TEXT_SIZE] = "";

namespace {

const char kPrintingFormat[] = "%s (%ld/%ld) ... %ld%%";

}  // namespace

void UpdateStatus() {
    if (delaying) {
        statusLevel = delayElapsed;
        statusMaximum = static_cast<ULONG>(printDelay);
    } else if (printing) {
        statusLevel = progressBytes;
        statusMaximum = currentJob->size;
    } else {
        statusLevel = statusMaximum = 0;
    }
    LONG percent = statusMaximum ? static_cast<LONG>(static_cast<UQUAD>(statusLevel) * 100 / statusMaximum) : 0;
    if (printing) {
        // a visible name of at most 26 characters and three numbers fit
        FormatText(statusText, kPrintingFormat, ShownJobName(currentJob->fileName),
                   LONG(currentJob->copyNumber), LONG(currentJob->printCount), percent);
    } else {
        LONG id = !currentJob ? MSG_NO_PRINT_IN_PROGRESS : delaying ? MSG_DELAY_PRINTING : MSG_PRINTER_NOT_READY;
        std::strncpy(statusText, GetString(id), STATUS_TEXT_SIZE - 1);
    }
    if (mainWindow) SetStatusGauge(statusLevel, statusMaximum, statusText);
}
