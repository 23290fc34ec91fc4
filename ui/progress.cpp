// ShowProgress: a long operation's progress in the status gauge.
#include "core/format_text.h"
#include "ui/main_window.h"
#include "ui/requesters.h"
#include "ui/status_gauge.h"

void ShowProgress(CONST_STRPTR format, CONST_STRPTR name, ULONG current, ULONG total) {
    if (!mainWindow) return;
    // 64 bits, so that a size of gigabytes cannot overflow
    LONG percent = total ? static_cast<LONG>(static_cast<UQUAD>(current) * 100 / total) : 0;
    char text[320];  // a path and the format; the gauge cuts it to what it holds
    FormatText(text, format, name, percent);
    SetStatusGauge(current, total, text);
}
