// The pictures of dragged icons follow the pointer over the screen, as the
// selected icons lie, and go without a trace when the drag ends.
#include "support/workbench_fixture.h"

namespace {

const UBYTE kIconPen = 6;

// Tests take the screen's pens after the button goes down, build the expected screen by laying
// pictures over that copy, and compare whole screens, so a stray pixel anywhere fails them.
class DragImages : public WorkbenchTest {
protected:
    void SetUp() override {
        WorkbenchTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("icon.library", IIcon), nullptr);
        WriteContents("Sys/report.txt", "a report");
        WriteContents("Sys/notes.txt", "notes");
        // A window that takes no drops, for drags to end on.
        window = IIntuition->OpenWindowTags(WA_Left, 10, WA_Top, 300, WA_Width, 160, WA_Height, 120, WA_Title, "Other",
                                            WA_Flags, WFLG_DRAGBAR, TAG_DONE);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped early, so the window may still be nullptr. It is
        // closed before the base class takes its own things down.
        if (window != nullptr) IIntuition->CloseWindow(window);
        WorkbenchTest::TearDown();
    }

    // Settles first, so that the pens show the finished effect of the input sent just before.
    static std::vector<UBYTE> Screen() {
        Settle();
        UWORD width = 0, height = 0;
        return host::ComposeScreenPens(nullptr, &width, &height);
    }
    // `under` with the picture's drawn pixels put at x, y.
    static std::vector<UBYTE> WithPicture(std::vector<UBYTE> under, const IconPicture& picture, LONG x, LONG y) {
        // `under` is a copy, so the caller's screen stays as it was. The 640 is the screen's
        // width: for a picture at 295, 95 the pixel in row 2, column 3 goes to 97 * 640 + 298 =
        // 62378. Pixels with a zero mask keep what lay there.
        for (LONG row = 0; row < picture.ip_Height; ++row) {
            for (LONG col = 0; col < picture.ip_Width; ++col) {
                size_t from = static_cast<size_t>(row) * picture.ip_Width + col;
                if (picture.ip_Mask[from])
                    under.at(static_cast<size_t>(y + row) * 640 + x + col) = picture.ip_Pens[from];
            }
        }
        return under;
    }

    IconIFace* IIcon = nullptr;
    Window* window = nullptr;
};

TEST_F(DragImages, AnAppIconsPictureFollowsThePointerAndLeavesNoTrace) {
    auto icon = MakeIcon(kIconPen);
    // Its first column is clear: what lies under the picture shows there.
    for (size_t row = 0; row < 16; ++row) icon->mask[row * 24] = 0;
    // Added only after the mask was changed, so the Workbench gets the picture with its clear
    // column.
    ASSERT_NE(IWorkbench->AddAppIcon(1, 0, "Spooler", port, ZERO, &icon->object, TAG_DONE), nullptr);
    wb::WaitWorkbenchIdle();
    IconBox box;
    ASSERT_TRUE(FindIcon("", "Spooler", &box));
    const LONG pressX = box.x + 5, pressY = box.y + 5;
    host::InjectMove(pressX, pressY);
    host::InjectButton(pressX, pressY, SELECTDOWN);
    // Taken after the press, because pressing selects the icon and may change its look; the drag
    // must add only the moving picture to this.
    const std::vector<UBYTE> pressed = Screen();

    // Two steps, over the backdrop and then over the other window.
    for (auto [x, y] : {std::pair<LONG, LONG>{300, 100}, {50, 350}}) {
        host::InjectMove(x, y, IEQUALIFIER_LEFTBUTTON);
        // The icon was gripped at 5, 5, so its picture lies that far up and left of the pointer.
        // Each step starts again from `pressed`, so remains of the step before would show as a
        // difference.
        EXPECT_TRUE(Screen() == WithPicture(pressed, icon->picture, x - 5, y - 5)) << "at " << x << "," << y;
    }
    host::InjectButton(50, 350, SELECTUP);
    EXPECT_TRUE(Screen() == pressed) << "a trace left";
    IconBox after;
    ASSERT_TRUE(FindIcon("", "Spooler", &after));
    EXPECT_EQ(after.x, box.x);  // a window took it not: it stays
}

TEST_F(DragImages, TheSelectedIconsOfADrawerGoTogetherAsTheyLie) {
    IconBox disk, report, notes;
    ASSERT_TRUE(FindIcon("", "SYS", &disk));
    DoubleClick(disk);
    ASSERT_TRUE(FindIcon("SYS", "report.txt", &report));
    ASSERT_TRUE(FindIcon("SYS", "notes.txt", &notes));
    // A plain click selects the first icon; the press with Shift below then adds the second, so
    // both are selected when the drag starts.
    host::InjectClick(notes.x + 2, notes.y + 2);
    host::InjectMove(report.x + 3, report.y + 4);
    host::InjectButton(report.x + 3, report.y + 4, SELECTDOWN, IEQUALIFIER_LSHIFT);
    const std::vector<UBYTE> pressed = Screen();

    host::InjectMove(report.x + 3 - 40, report.y + 4 + 200, IEQUALIFIER_LEFTBUTTON);
    DiskObject* reportIcon = IIcon->GetDiskObjectNew("SYS:report.txt");
    DiskObject* notesIcon = IIcon->GetDiskObjectNew("SYS:notes.txt");
    ASSERT_NE(reportIcon, nullptr);
    ASSERT_NE(notesIcon, nullptr);
    ASSERT_NE(reportIcon->do_Gadget.SelectRender, nullptr);
    // The dragged icons are selected ones, so the expected pictures come from SelectRender and not
    // from the normal image.
    auto selected = [](const DiskObject* o) { return *static_cast<const IconPicture*>(o->do_Gadget.SelectRender); };
    // Both pictures shift by the same -40, 200, which keeps their distance. The order counts where
    // they overlap: the report, the icon under the pointer, is laid on last and covers the notes.
    std::vector<UBYTE> expected = WithPicture(pressed, selected(notesIcon), notes.x - 40, notes.y + 200);
    expected = WithPicture(expected, selected(reportIcon), report.x - 40, report.y + 200);
    EXPECT_TRUE(Screen() == expected);
    // Freed only after the expected screen is built from their pictures.
    IIcon->FreeDiskObject(reportIcon);
    IIcon->FreeDiskObject(notesIcon);

    host::InjectButton(report.x + 3 - 40, report.y + 4 + 200, SELECTUP);
    EXPECT_TRUE(Screen() == pressed) << "a trace left";
}

}  // namespace
