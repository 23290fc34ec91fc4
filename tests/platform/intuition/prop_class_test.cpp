// propgclass: the knob stands for the visible part of the whole, drawn
// raised in its recessed container; held, it follows the pointer and
// PGA_Top follows it; a press beside it moves a page.
#include "support/display_fixture.h"

namespace {

class PropGadgets : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        window = OpenTestWindow(20, 30, 300, 200, WFLG_ACTIVATE, IDCMP_GADGETUP | IDCMP_MOUSEMOVE);
        ASSERT_NE(window, nullptr);
        prop = static_cast<Gadget*>(IIntuition->NewObject(nullptr, "propgclass", GA_Left, kLeft, GA_Top, kTop, GA_Width,
                                                          kWidth, GA_Height, kHeight, PGA_Freedom, FREEVERT, PGA_Total,
                                                          100, PGA_Visible, 25, PGA_Top, 50, GA_RelVerify, TRUE,
                                                          GA_FollowMouse, TRUE, TAG_DONE));
        ASSERT_NE(prop, nullptr);
        IIntuition->AddGList(window, prop, static_cast<ULONG>(-1), 1, nullptr);
        IIntuition->RefreshGList(prop, window, nullptr, 1);
    }
    void TearDown() override {
        if (window != nullptr) {
            if (prop != nullptr) IIntuition->RemoveGList(window, prop, 1);
            IIntuition->CloseWindow(window);
        }
        if (prop != nullptr) IIntuition->DisposeObject(prop);
        DisplayTest::TearDown();
    }

    LONG Top() {
        ULONG top = 0;
        IIntuition->GetAttr(PGA_Top, prop, &top);
        return static_cast<LONG>(top);
    }
    // The screen's pens over the gadget's box.
    std::vector<UBYTE> Shown() {
        host::WaitInputIdle();
        UWORD w = 0, h = 0;
        std::vector<UBYTE> pens = host::ComposeScreenPens(screen, &w, &h);
        std::vector<UBYTE> box;
        for (LONG y = 0; y < kHeight; ++y) {
            for (LONG x = 0; x < kWidth; ++x)
                box.push_back(
                    pens.at(static_cast<size_t>(window->TopEdge + kTop + y) * w + window->LeftEdge + kLeft + x));
        }
        return box;
    }
    // A bevel as the frames have it: the top and left edges in `light`, the
    // bottom and right ones below and beside them in `dark`.
    static void Bevel(std::vector<UBYTE>& box, LONG x, LONG y, LONG w, LONG h, UBYTE light, UBYTE dark) {
        for (LONG i = 0; i < w; ++i) box[y * kWidth + x + i] = light;
        for (LONG i = 0; i < h; ++i) box[(y + i) * kWidth + x] = light;
        for (LONG i = 1; i < w; ++i) box[(y + h - 1) * kWidth + x + i] = dark;
        for (LONG i = 1; i < h; ++i) box[(y + i) * kWidth + x + w - 1] = dark;
    }
    void ScreenAt(LONG x, LONG y, UWORD code, UWORD qualifier = 0) {
        LONG sx = window->LeftEdge + kLeft + x, sy = window->TopEdge + kTop + y;
        if (code == IECODE_NOBUTTON)
            host::InjectMove(sx, sy, qualifier);
        else
            host::InjectButton(sx, sy, code, qualifier);
    }

    static constexpr LONG kLeft = 20, kTop = 40, kWidth = 16, kHeight = 104;  // a track of 100 inside
    Window* window = nullptr;
    Gadget* prop = nullptr;
};

TEST_F(PropGadgets, TheKnobStandsForTheVisiblePartAtItsPlace) {
    const UBYTE shine = static_cast<UBYTE>(dri->dri_Pens[SHINEPEN]),
                shadow = static_cast<UBYTE>(dri->dri_Pens[SHADOWPEN]);
    std::vector<UBYTE> want(kWidth * kHeight, static_cast<UBYTE>(dri->dri_Pens[BACKGROUNDPEN]));
    Bevel(want, 0, 0, kWidth, kHeight, shadow, shine);  // the container, recessed
    // A quarter of the track, half of the way down what is left: 25 pixels at 50.
    Bevel(want, 2, 2 + 50, kWidth - 4, 25, shine, shadow);
    EXPECT_TRUE(Shown() == want);
    IIntuition->SetGadgetAttrs(prop, window, nullptr, PGA_Top, 0, TAG_DONE);
    want.assign(want.size(), static_cast<UBYTE>(dri->dri_Pens[BACKGROUNDPEN]));
    Bevel(want, 0, 0, kWidth, kHeight, shadow, shine);
    Bevel(want, 2, 2, kWidth - 4, 25, shine, shadow);
    EXPECT_TRUE(Shown() == want) << "after PGA_Top 0";
}

TEST_F(PropGadgets, TheHeldKnobFollowsThePointerAndAPressBesideItMovesAPage) {
    // Taken in its middle (2 + 50 + 12) and pulled 30 pixels down: past the end.
    ScreenAt(8, 64, IECODE_NOBUTTON);
    ScreenAt(8, 64, SELECTDOWN);
    ScreenAt(8, 79, IECODE_NOBUTTON, IEQUALIFIER_LEFTBUTTON);
    host::WaitInputIdle();
    EXPECT_EQ(Top(), 65);  // 15 pixels of a room of 75 for 75 units
    ScreenAt(8, 94, IECODE_NOBUTTON, IEQUALIFIER_LEFTBUTTON);
    ScreenAt(8, 94, SELECTUP);
    std::vector<ULONG> classes = Classes(Drain(window));
    EXPECT_EQ(Top(), 75);  // held within the whole
    ASSERT_FALSE(classes.empty());
    EXPECT_EQ(classes.front(), static_cast<ULONG>(IDCMP_MOUSEMOVE));
    EXPECT_EQ(classes.back(), static_cast<ULONG>(IDCMP_GADGETUP));
    // Above the knob, now at 75: a page (25) up, at once.
    ScreenAt(8, 10, IECODE_NOBUTTON);
    ScreenAt(8, 10, SELECTDOWN);
    EXPECT_EQ(Classes(Drain(window)), std::vector<ULONG>{IDCMP_GADGETUP});
    EXPECT_EQ(Top(), 50);
    ScreenAt(8, 10, SELECTUP);
}

}  // namespace
