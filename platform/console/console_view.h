// Drawing a console's text into its window: the rows that changed, the
// cursor as an inverted cell, and the bell's flash.
#pragma once

#include "console/console_text.h"
#include "platform/graphics.h"
#include "platform/intuition.h"

namespace console {

// Where the first cell starts inside the window's borders, in pixels.
constexpr LONG kTextMarginX = 2;
constexpr LONG kTextMarginY = 1;

struct ConsoleView {
    GraphicsIFace* graphics = nullptr;
    Window* window = nullptr;
    UBYTE textPen = 1;
    UBYTE backPen = 0;
    int cursorRow = -1;  // where the cursor is drawn, -1: nowhere
    int cursorColumn = -1;
};

// The text's size from the window's inner size and its font; everything is
// drawn again.
void FitText(ConsoleView& view, ConsoleText& text);
// Draws what changed since the last call.
void DrawText(ConsoleView& view, ConsoleText& text);
// Clears the text area and marks every row for the next DrawText.
void RedrawAll(ConsoleView& view, ConsoleText& text);
// Inverts the text area (the bell); RedrawAll ends it.
void FlashText(ConsoleView& view);

}  // namespace console
