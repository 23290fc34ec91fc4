// RenderJobRow: each visible row of the job list, drawn straight from the
// Job. Nothing is allocated: every text is formatted into a buffer on the
// stack, and each clipped text costs one TextFit. The columns are the
// layout's (nameWidth, copiesWidth, sizeWidth, dateWidth), so that the
// rows line up with the column titles of the decoration.
//
// Each row also tells its job's state without being selected: a mark in
// the four pixels left of the name (a solid bar: printing; two thin bars:
// paused; a dotted line: active but below the marker, so held until the
// user moves it); a locked job's name is underlined, an incomplete one's
// (its data cut off) slanted. The job in print
// lies on SHADOWPEN while not selected, so that its HIGHLIGHTTEXTPEN
// reads as well as the other rows' text.
#include "ui/job_row.h"

#include <cstring>

#include "core/format_text.h"
#include "core/libraries.h"
#include "jobs/display_name.h"
#include "jobs/job.h"
#include "platform/graphics.h"
#include "ui/main_window.h"

struct Hook jobRowHook = {{nullptr, nullptr}, RenderJobRow, nullptr, nullptr};
struct Job* highlightedJob = nullptr;

void FormatJobSize(STRPTR text, ULONG size) {
    if (size < 1024) {
        FormatText(text, SIZE_TEXT_SIZE, "%lu", size);
    } else if (size < 1048576) {
        // hundredths of a kilobyte, truncated; 64 bits so that n x 100 cannot wrap
        ULONG hundredths = static_cast<ULONG>((static_cast<UQUAD>(size) * 100) >> 10);
        ULONG kilo = hundredths / 100 + (hundredths % 100 > 49 ? 1 : 0);
        FormatText(text, SIZE_TEXT_SIZE, "%lD%lc", kilo, LONG('K'));
    } else {
        ULONG hundredths = static_cast<ULONG>((static_cast<UQUAD>(size >> 10) * 100) >> 10);
        ULONG mega = hundredths / 100, tenth = (hundredths % 100) / 10;
        if (hundredths % 10 > 4 && ++tenth > 9) {
            tenth = 0;
            ++mega;
        }
        FormatText(text, SIZE_TEXT_SIZE, "%ld.%ldM", mega, tenth);
    }
}

namespace {

// `text` drawn so that it ends at `right`.
void TextEndingAt(RastPort* rp, CONST_STRPTR text, LONG right, LONG baseline) {
    ULONG length = static_cast<ULONG>(std::strlen(text));
    IGraphics->Move(rp, right - IGraphics->TextLength(rp, text, length), baseline);
    IGraphics->Text(rp, text, length);
}

// The queue's total, shown on the marker's row: one walk of JobList.
ULONG QueueSize() {
    ULONG total = 0;
    for (Job* job = FirstJob(); job; job = NextJob(job)) total += job->size;
    return total;
}

// A job below the marker waits whatever its state: the engine never
// reaches it.
bool BelowMarker(Job* job) {
    for (Job* above = FirstJob(); above && above != job; above = NextJob(above)) {
        if (above == nextJobMarker) return true;
    }
    return false;
}

// The state mark, three pixels wide, in the row's left margin.
void DrawStateMark(RastPort* rp, Job* job, const Rectangle& bounds) {
    LONG left = bounds.MinX, top = bounds.MinY + 1, bottom = bounds.MaxY - 1;
    if (job == highlightedJob) {
        IGraphics->RectFill(rp, left, top, left + 2, bottom);
    } else if (!job->active) {
        IGraphics->RectFill(rp, left, top, left, bottom);
        IGraphics->RectFill(rp, left + 2, top, left + 2, bottom);
    } else if (BelowMarker(job)) {
        for (LONG y = top; y <= bottom; y += 2) IGraphics->WritePixel(rp, left + 1, y);
    }
}

}  // namespace

uintptr_t RenderJobRow(struct Hook*, APTR node, APTR message) {
    auto* draw = static_cast<LVDrawMsg*>(message);
    if (draw->lvdm_MethodID != LV_DRAW) return LVCB_UNKNOWN;
    auto* job = static_cast<Job*>(node);
    RastPort* rp = draw->lvdm_RastPort;
    const UWORD* pens = draw->lvdm_DrawInfo->dri_Pens;
    const Rectangle& bounds = draw->lvdm_Bounds;
    bool normal = draw->lvdm_State == LVR_NORMAL;
    ULONG textPen = pens[normal ? TEXTPEN : FILLTEXTPEN];
    ULONG backgroundPen = pens[normal ? BACKGROUNDPEN : FILLPEN];
    if (job == highlightedJob) {
        textPen = pens[HIGHLIGHTTEXTPEN];
        if (normal) backgroundPen = pens[SHADOWPEN];
    }

    IGraphics->SetAPen(rp, backgroundPen);
    IGraphics->SetDrMd(rp, JAM1);
    IGraphics->RectFill(rp, bounds.MinX, bounds.MinY, bounds.MaxX, bounds.MaxY);
    bool marker = job == nextJobMarker;
    ULONG styleMask = IGraphics->AskSoftStyle(rp);
    IGraphics->SetSoftStyle(rp, marker ? FSF_BOLD : FS_NORMAL, styleMask);
    IGraphics->SetAPen(rp, textPen);
    if (!marker) DrawStateMark(rp, job, bounds);
    LONG x0 = bounds.MinX + 4, y = bounds.MinY + rp->TxBaseline;

    char name[DISPLAY_NAME_SIZE];
    FormatDisplayName(job, name);
    IGraphics->Move(rp, x0, y);
    if (!marker) {
        ULONG nameStyle = (job->locked ? FSF_UNDERLINED : 0) | (job->incomplete ? FSF_ITALIC : 0);
        IGraphics->SetSoftStyle(rp, nameStyle, styleMask);
    }
    IGraphics->Text(rp, name, FitText(rp, name, nameWidth, fontHeight));
    IGraphics->SetSoftStyle(rp, marker ? FSF_BOLD : FS_NORMAL, styleMask);

    char number[SIZE_TEXT_SIZE];
    FormatText(number, "%ld", LONG(job->printCount));
    TextEndingAt(rp, number, x0 + nameWidth + charWidth + copiesWidth, y);

    ULONG size = marker ? QueueSize() : job->size;
    if (size != 0 || !marker) {
        if (size != 0)
            FormatJobSize(number, size);
        else
            std::strcpy(number, "?");
        TextEndingAt(rp, number, x0 + nameWidth + copiesWidth + sizeWidth + 2 * charWidth, y);
    }

    if (!marker && job->dateText[0] != 0) {
        LONG room = dateWidth - (TextWidth(job->timeText) + charWidth);
        IGraphics->Move(rp, x0 + nameWidth + copiesWidth + sizeWidth + 3 * charWidth, y);
        IGraphics->Text(rp, job->dateText, FitText(rp, job->dateText, room > 0 ? room : 0, fontHeight));
        TextEndingAt(rp, job->timeText, bounds.MaxX - 2, y);
    }
    return LVCB_OK;
}
