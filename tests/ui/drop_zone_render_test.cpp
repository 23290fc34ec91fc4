// The job list's drop zone feedback: a dotted frame of the shine and
// shadow pens while an icon is over the list, the bevel box again after.
#include "ui/drop_zone_render.h"

#include "platform/workbench.h"
#include "support/main_window_fixture.h"

namespace {

class DropZoneRenderTest : public MainWindowTest {
protected:
    void Render(LONG action) {
        AppWindowDropZoneMsg message{};
        message.adzm_RastPort = mainWindow->RPort;
        message.adzm_DropZoneBox = box_;
        message.adzm_ID = 1;
        message.adzm_Action = action;
        EXPECT_EQ(DropZoneRender(nullptr, nullptr, &message), 0u);
    }
    LONG Pen(LONG x, LONG y) { return IGraphics->ReadPixel(mainWindow->RPort, x, y); }
    ULONG DrawPen(UWORD which) { return drawInfo->dri_Pens[which]; }

    IBox box_{40, 50, 120, 60};
};

TEST_F(DropZoneRenderTest, EnterDrawsADottedFrameAndLeaveTheBevelBoxAgain) {
    RastPort* rp = mainWindow->RPort;
    UWORD pattern = rp->LinePtrn;
    Render(ADZMACTION_Enter);
    // 0xF0F0: four dots of the shine pen, four of the shadow pen, along the frame.
    EXPECT_EQ(ULONG(Pen(box_.Left + 1, box_.Top)), DrawPen(SHINEPEN));
    EXPECT_EQ(ULONG(Pen(box_.Left + 4, box_.Top)), DrawPen(SHADOWPEN));
    // Down the right edge the pattern goes on from the corner: dot 123 is on, 127 off.
    EXPECT_EQ(ULONG(Pen(box_.Left + box_.Width - 1, box_.Top + 4)), DrawPen(SHINEPEN));
    EXPECT_EQ(ULONG(Pen(box_.Left + box_.Width - 1, box_.Top + 8)), DrawPen(SHADOWPEN));
    EXPECT_EQ(rp->LinePtrn, pattern);
    EXPECT_EQ(ULONG(rp->BgPen), DrawPen(BACKGROUNDPEN));
    EXPECT_EQ(IGraphics->GetDrMd(rp), ULONG(JAM1));

    Render(ADZMACTION_Leave);
    // Not recessed: shine along the top, shadow along the bottom.
    EXPECT_EQ(ULONG(Pen(box_.Left + 4, box_.Top)), DrawPen(SHINEPEN));
    EXPECT_EQ(ULONG(Pen(box_.Left + 4, box_.Top + box_.Height - 1)), DrawPen(SHADOWPEN));
}

}  // namespace
