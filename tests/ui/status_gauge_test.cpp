// The status gauge as drawn: the text alone and centred, a full bar, the
// single pixel that neither fill paints, a print beyond 32 MB in
// proportion, and the print engine's progress text.
#include "ui/status_gauge.h"

#include "printing/print_engine.h"
#include "support/main_window_fixture.h"

namespace {

// A gauge of 128 inner pixels in a window of the test's own, so that a
// 128th of the total is one pixel.
class GaugeTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) return;
        Gadget* context = IGadTools->CreateContext(&gadgets_);
        NewGadget ng = {};
        ng.ng_LeftEdge = 10;
        ng.ng_TopEdge = 20;
        ng.ng_Width = 130;
        ng.ng_Height = static_cast<WORD>(buttonHeight);
        ng.ng_TextAttr = &gadgetTextAttr;
        ng.ng_VisualInfo = visualInfo;
        gauge_ = IGadTools->CreateGadget(GENERIC_KIND, context, &ng, TAG_DONE);
        ASSERT_NE(gauge_, nullptr);
        MakeStatusGauge(gauge_);
        view_ = IIntuition->OpenWindowTags(WA_Left, 300, WA_Top, 300, WA_Width, 180, WA_Height, 60, WA_Flags,
                                           WFLG_DRAGBAR, WA_Gadgets, gadgets_, WA_PubScreen, screen_, TAG_DONE);
        ASSERT_NE(view_, nullptr);
        IGraphics->SetFont(view_->RPort, windowFont);
    }
    void TearDown() override {
        if (view_) IIntuition->CloseWindow(view_);
        view_ = nullptr;
        IGadTools->FreeGadgets(gadgets_);
        MainWindowTest::TearDown();
    }
    void Set(ULONG total, ULONG current, CONST_STRPTR text = "") {
        IIntuition->SetGadgetAttrs(gauge_, view_, nullptr, GAUGE_Total, total, GAUGE_Current, current, GAUGE_Text, text,
                                   TAG_DONE);
    }
    // Covers the inner area with a pen the gauge never uses.
    void PaintOver() {
        IGraphics->SetAPen(view_->RPort, Pen(SHINEPEN));
        IGraphics->RectFill(view_->RPort, gauge_->LeftEdge + 1, gauge_->TopEdge + 1, gauge_->LeftEdge + 128,
                            gauge_->TopEdge + gauge_->Height - 2);
    }
    // The inner pixel column `n` (0 the first), in the middle row.
    UBYTE Column(LONG n) { return WindowPen(gauge_->LeftEdge + 1 + n, gauge_->TopEdge + gauge_->Height / 2); }
    LONG Baseline() const {
        return gauge_->TopEdge + 1 + (gauge_->Height - 2 - windowFont->tf_YSize) / 2 + windowFont->tf_Baseline;
    }

    Gadget* gadgets_ = nullptr;
    Gadget* gauge_ = nullptr;
};

TEST_F(GaugeTest, WithoutTotalOnlyTheTextIsDrawnCentred) {
    Set(0, 5, "Idle");
    LONG x = gauge_->LeftEdge, y = gauge_->TopEdge;
    EXPECT_FALSE(AnyPen(x + 1, y + 1, x + 128, y + gauge_->Height - 2, Pen(FILLPEN)));
    EXPECT_TRUE(ShowsText("Idle", x + 1 + (128 - TextWidth("Idle")) / 2, Baseline(), Pen(FILLTEXTPEN)));
}

TEST_F(GaugeTest, ALevelAtTheTotalFillsTheWholeInnerWidth) {
    Set(500, 500);
    LONG x = gauge_->LeftEdge, y = gauge_->TopEdge;
    EXPECT_FALSE(AnyPen(x + 1, y + 1, x + 128, y + gauge_->Height - 2, Pen(BACKGROUNDPEN)));
    EXPECT_EQ(Column(0), Pen(FILLPEN));
    EXPECT_EQ(Column(127), Pen(FILLPEN));
    EXPECT_EQ(WindowPen(x, y), Pen(SHADOWPEN));  // the recessed frame's top left
}

TEST_F(GaugeTest, ABarOfOnePixelIsLeftUnpaintedAndTwoAreDrawn) {
    Set(1, 1);                           // full first, so that an unpainted column shows
    Set(128, 1);                         // one pixel
    EXPECT_EQ(Column(0), Pen(FILLPEN));  // as it was
    EXPECT_EQ(Column(1), Pen(BACKGROUNDPEN));
    Set(0, 0);
    Set(64, 1);  // two pixels
    EXPECT_EQ(Column(0), Pen(FILLPEN));
    EXPECT_EQ(Column(1), Pen(FILLPEN));
    EXPECT_EQ(Column(2), Pen(BACKGROUNDPEN));
}

// A level that moves neither the bar nor the text leaves the drawing as it
// is: painted over, the gauge stays painted over until it changes.
TEST_F(GaugeTest, ALevelThatChangesNothingShownIsNotDrawnAgain) {
    Set(1280, 100, "x 7%");  // ten 128ths
    PaintOver();
    Set(1280, 109, "x 7%");  // still ten
    EXPECT_EQ(Column(0), Pen(SHINEPEN));
    Set(1280, 109, "x 8%");
    EXPECT_EQ(Column(0), Pen(FILLPEN));
    EXPECT_EQ(Column(10), Pen(BACKGROUNDPEN));
    PaintOver();
    Set(1280, 110, "x 8%");  // eleven
    EXPECT_EQ(Column(10), Pen(FILLPEN));
    EXPECT_EQ(Column(11), Pen(BACKGROUNDPEN));
}

TEST_F(GaugeTest, APrintBeyond32MegabytesFillsInProportion) {
    Set(100u << 20, 50u << 20);
    EXPECT_EQ(Column(63), Pen(FILLPEN));
    EXPECT_EQ(Column(64), Pen(BACKGROUNDPEN));
    Set(0xFFFFFFF0u, 0xBFFFFFF4u);  // three quarters of the largest size
    EXPECT_EQ(Column(95), Pen(FILLPEN));
    EXPECT_EQ(Column(96), Pen(BACKGROUNDPEN));
}

TEST_F(GaugeTest, ATextLongerThanTheBarIsCutToWhatFits) {
    Set(0, 0, "A text much too long for one hundred and twenty-eight pixels");
    ULONG fits = 128 / charWidth;
    EXPECT_EQ(gaugeData.textLength, std::strlen(gaugeData.text));
    std::string shown = std::string(gaugeData.text).substr(0, fits);
    LONG start = gauge_->LeftEdge + 1 + (128 - TextWidth(shown.c_str())) / 2;
    // all but the last character, whose last column touches the frame's edge in the same pen
    EXPECT_TRUE(ShowsText(shown.substr(0, fits - 1).c_str(), start, Baseline(), Pen(FILLTEXTPEN)));
    EXPECT_FALSE(ShowsText(std::string(gaugeData.text).substr(0, fits - 1).c_str(), start + charWidth, Baseline(),
                           Pen(FILLTEXTPEN)));
}

using EngineGaugeTest = MainWindowTest;

TEST_F(EngineGaugeTest, ThePrintEnginesProgressShowsOnTheWindowsGauge) {
    Job* job = AddJob("sw001x", 1000);
    job->copyNumber = 2;
    job->printCount = 3;
    currentJob = job;
    printing = 1;
    progressBytes = 400;
    UpdateStatus();
    EXPECT_STREQ(gaugeData.text, "x (2/3) ... 40%");
    Gadget* gauge = statusGauge;
    LONG x = gauge->LeftEdge, inner = gauge->Width - 2;
    LONG end = x + 1 + (400 * 128 / 1000) * inner / 128;
    LONG middle = gauge->TopEdge + 2;
    EXPECT_EQ(WindowPen(end - 1, middle), Pen(FILLPEN));
    EXPECT_EQ(WindowPen(end, middle), Pen(BACKGROUNDPEN));
    LONG baseline = gauge->TopEdge + 1 + (gauge->Height - 2 - windowFont->tf_YSize) / 2 + windowFont->tf_Baseline;
    EXPECT_TRUE(
        ShowsText("x (2/3) ... 40%", x + 1 + (inner - TextWidth("x (2/3) ... 40%")) / 2, baseline, Pen(FILLTEXTPEN)));
    // closed and opened again, the gauge shows the engine's last state
    printing = 0;
    currentJob = nullptr;
    Reopen();
    EXPECT_STREQ(gaugeData.text, "No print in progress");
}

}  // namespace
