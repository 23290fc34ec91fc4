// A console's text in its window. Rows are drawn whole (background, then
// the characters), so a changed row needs nothing of what was there.
#include "console/console_view.h"

namespace console {

namespace {

// The fallback of 8 pixels keeps FitText's division defined when a font reports no width.
LONG CellWidth(const ConsoleView& v) {
    return v.window->RPort->Font->tf_XSize > 0 ? v.window->RPort->Font->tf_XSize : 8;
}
LONG CellHeight(const ConsoleView& v) {
    return v.window->RPort->Font->tf_YSize > 0 ? v.window->RPort->Font->tf_YSize : 8;
}
LONG Left(const ConsoleView& v) {
    return v.window->BorderLeft + kTextMarginX;
}
LONG Top(const ConsoleView& v) {
    return v.window->BorderTop + kTextMarginY;
}

void DrawRow(ConsoleView& v, const ConsoleText& text, int row) {
    RastPort* rp = v.window->RPort;
    LONG y = Top(v) + row * CellHeight(v);
    v.graphics->SetDrMd(rp, JAM1);
    v.graphics->SetAPen(rp, v.backPen);
    // RectFill includes both corners, hence the - 1: with a left edge of 6, 80 columns and 8-pixel
    // cells it fills 6 to 645. JAM1 text sets only the characters' own pixels, so this fill is
    // what removes the old ones.
    v.graphics->RectFill(rp, Left(v), y, Left(v) + text.Columns() * CellWidth(v) - 1, y + CellHeight(v) - 1);
    const std::string& line = text.Row(row);
    size_t used = line.find_last_not_of(' ');
    // A blank row is finished once its background is filled.
    if (used == std::string::npos) return;
    v.graphics->SetAPen(rp, v.textPen);
    // Text draws from the baseline, not from the top of the cell.
    v.graphics->Move(rp, Left(v), y + rp->Font->tf_Baseline);
    v.graphics->Text(rp, line.c_str(), used + 1);
}

// The window's inside, within its borders.
void FillInner(ConsoleView& v, UBYTE mode) {
    Window* w = v.window;
    v.graphics->SetDrMd(w->RPort, mode);
    v.graphics->SetAPen(w->RPort, v.backPen);
    v.graphics->RectFill(w->RPort, w->BorderLeft, w->BorderTop, w->Width - w->BorderRight - 1,
                         w->Height - w->BorderBottom - 1);
    v.graphics->SetDrMd(w->RPort, JAM1);
}

// COMPLEMENT flips the pixels, so a second call on the same cell undoes the first. DrawText
// therefore has the cursor's old row drawn afresh before it comes here.
void InvertCell(ConsoleView& v, int row, int column) {
    RastPort* rp = v.window->RPort;
    LONG x = Left(v) + column * CellWidth(v);
    LONG y = Top(v) + row * CellHeight(v);
    v.graphics->SetDrMd(rp, COMPLEMENT);
    v.graphics->RectFill(rp, x, y, x + CellWidth(v) - 1, y + CellHeight(v) - 1);
    v.graphics->SetDrMd(rp, JAM1);
}

}  // namespace

void FitText(ConsoleView& v, ConsoleText& text) {
    Window* w = v.window;
    LONG innerWidth = w->Width - w->BorderLeft - w->BorderRight - 2 * kTextMarginX;
    LONG innerHeight = w->Height - w->BorderTop - w->BorderBottom - 2 * kTextMarginY;
    // The divisions drop partial cells: 614 pixels at 8 per cell give 76 columns.
    text.Resize(static_cast<int>(innerWidth / CellWidth(v)), static_cast<int>(innerHeight / CellHeight(v)));
    RedrawAll(v, text);
}

void RedrawAll(ConsoleView& v, ConsoleText& text) {
    FillInner(v, JAM1);
    for (int row = 0; row < text.Rows(); ++row) text.MarkChanged(row);
    // The fill has wiped the cursor too, so the next DrawText has no old cursor row to mark.
    v.cursorRow = v.cursorColumn = -1;
}

void DrawText(ConsoleView& v, ConsoleText& text) {
    // Drawing the cursor's old row again takes the cursor away.
    if (v.cursorRow >= 0 && v.cursorRow < text.Rows()) text.MarkChanged(v.cursorRow);
    for (int row = 0; row < text.Rows(); ++row) {
        if (text.Changed(row)) DrawRow(v, text, row);
    }
    text.ClearChanged();
    v.cursorRow = text.CursorRow();
    v.cursorColumn = text.CursorColumn();
    // This comes after the rows, since drawing the row later would cover the cursor.
    InvertCell(v, v.cursorRow, v.cursorColumn);
}

void FlashText(ConsoleView& v) {
    FillInner(v, COMPLEMENT);
}

}  // namespace console
