// Drawer windows scroll: with more icons than fit, the knobs in the right
// and bottom borders and their arrows move the view, icons are cut at the
// inner area's edge, and every icon can be reached. They follow the host
// too: a file added or removed in the drawer shows up or goes.
#include <filesystem>

#include "intuition/intuition_platform.h"
#include "support/workbench_fixture.h"

namespace {

class DrawerScrolling : public WorkbenchTest {
protected:
    void SetUp() override {
        for (int i = 0; i < 200; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Home/file%03d.txt", i);
            WriteContents(name, "x");
        }
        hostConf_ = "[workbench]\nhome = Home\n";
        WorkbenchTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("icon.library", IIcon), nullptr);
        IconBox disk;
        ASSERT_TRUE(FindIcon("", "Home", &disk));
        DoubleClick(disk);
        gfx::DisplayLock lock(gfx::DisplayMutex());
        for (Window* w : intui::WindowsFrontToBack(intui::DefaultScreen())) {
            if (w->Title != nullptr && std::string(w->Title) == "Home") home = w;
        }
        ASSERT_NE(home, nullptr);
    }

    // Whether the icon `label` lies whole in the window's inner area.
    bool Shown(const std::string& label) {
        IconBox box;
        if (!FindIcon("Home", label, &box)) return false;
        return box.x >= home->LeftEdge + home->BorderLeft && box.y >= home->TopEdge + home->BorderTop &&
               box.x + box.width <= home->LeftEdge + home->Width - home->BorderRight &&
               box.y + box.height <= home->TopEdge + home->Height - home->BorderBottom;
    }
    // Whether the screen shows the icon's picture at its box.
    bool Drawn(const std::string& label, const std::string& path) {
        IconBox box;
        if (!FindIcon("Home", label, &box)) return false;
        DiskObject* icon = IIcon->GetDiskObjectNew(path.c_str());
        if (icon == nullptr) return false;
        const auto* picture = static_cast<const IconPicture*>(icon->do_Gadget.GadgetRender);
        UWORD width = 0, height = 0;
        std::vector<UBYTE> pens = host::ComposeScreenPens(nullptr, &width, &height);
        bool same = picture != nullptr && picture->ip_Width == box.width;
        for (LONG y = 0; same && y < picture->ip_Height; ++y) {
            for (LONG x = 0; x < picture->ip_Width; ++x) {
                size_t at = static_cast<size_t>(y) * picture->ip_Width + x;
                if (picture->ip_Mask[at] &&
                    pens.at(static_cast<size_t>(box.y + y) * width + box.x + x) != picture->ip_Pens[at])
                    same = false;
            }
        }
        IIcon->FreeDiskObject(icon);
        return same;
    }
    // The screen's pens in the window's top border (its title bar).
    std::vector<UBYTE> TitleBar() {
        UWORD width = 0, height = 0;
        std::vector<UBYTE> pens = host::ComposeScreenPens(nullptr, &width, &height);
        std::vector<UBYTE> bar;
        for (LONG y = home->TopEdge; y < home->TopEdge + home->BorderTop; ++y) {
            for (LONG x = home->LeftEdge; x < home->LeftEdge + home->Width; ++x) bar.push_back(pens.at(y * width + x));
        }
        return bar;
    }

    IconIFace* IIcon = nullptr;
    Window* home = nullptr;
};

TEST_F(DrawerScrolling, TheKnobTakesTheViewToTheTwoHundredthFile) {
    EXPECT_TRUE(Shown("file000.txt"));
    EXPECT_FALSE(Shown("file199.txt"));
    // The vertical knob, at the top of the right border's container, pulled
    // to the bottom of the window.
    LONG knobX = home->LeftEdge + home->Width - home->BorderRight / 2;
    LONG knobY = home->TopEdge + home->BorderTop + 5;
    host::InjectMove(knobX, knobY);
    host::InjectButton(knobX, knobY, SELECTDOWN);
    host::InjectMove(knobX, home->TopEdge + home->Height - 1, IEQUALIFIER_LEFTBUTTON);
    host::InjectButton(knobX, home->TopEdge + home->Height - 1, SELECTUP);
    Settle();
    EXPECT_TRUE(Shown("file199.txt"));
    EXPECT_FALSE(Shown("file000.txt"));
    EXPECT_TRUE(Drawn("file199.txt", "Home:file199.txt"));
}

TEST_F(DrawerScrolling, AnArrowMovesTheViewAStepAndIconsStayOffTheBorder) {
    IconBox before, after;
    ASSERT_TRUE(FindIcon("Home", "file000.txt", &before));
    const std::vector<UBYTE> bar = TitleBar();
    // The down arrow: the lower of the two above the size gadget.
    LONG arrowX = home->LeftEdge + home->Width - home->BorderRight / 2;
    LONG arrowY = home->TopEdge + home->Height - home->BorderBottom - 5;
    host::InjectClick(arrowX, arrowY);
    Settle();
    ASSERT_TRUE(FindIcon("Home", "file000.txt", &after));
    EXPECT_EQ(after.x, before.x);
    EXPECT_LT(after.y, before.y);
    // The first row now reaches over the inner area's top: it is cut there.
    EXPECT_LT(after.y, home->TopEdge + home->BorderTop);
    EXPECT_TRUE(TitleBar() == bar) << "an icon drawn over the title bar";
}

// Held down, an arrow moves the view on at each tick after a short wait,
// until it is let go.
TEST_F(DrawerScrolling, AnArrowHeldDownRepeats) {
    auto tick = [] {
        InputEvent event{};
        event.ie_Class = IECLASS_TIMER;
        host::QueueInputEvent(event);
        Settle();
    };
    auto top = [&] {
        IconBox box;
        EXPECT_TRUE(FindIcon("Home", "file000.txt", &box));
        return box.y;
    };
    const LONG start = top();
    LONG arrowX = home->LeftEdge + home->Width - home->BorderRight / 2;
    LONG arrowY = home->TopEdge + home->Height - home->BorderBottom - 5;
    host::InjectMove(arrowX, arrowY);
    host::InjectButton(arrowX, arrowY, SELECTDOWN, IEQUALIFIER_LEFTBUTTON);
    Settle();
    const LONG step = start - top();
    EXPECT_GT(step, 0) << "the press itself moves a step";
    tick();
    tick();
    EXPECT_EQ(top(), start - step) << "no repeat before the wait";
    tick();
    tick();
    EXPECT_EQ(top(), start - 3 * step);
    host::InjectButton(arrowX, arrowY, SELECTUP);
    Settle();
    tick();
    tick();
    EXPECT_EQ(top(), start - 3 * step) << "a repeat after the arrow was let go";
}

TEST_F(DrawerScrolling, FilesAddedOrRemovedOnTheHostShowUpOrGo) {
    WriteContents("Home/aaa-new.txt", "new");
    EXPECT_TRUE(Eventually([&] {
        Settle();
        return Shown("aaa-new.txt");
    }));
    Settle();
    EXPECT_TRUE(Drawn("aaa-new.txt", "Home:aaa-new.txt"));
    std::filesystem::remove(root_ + "/Home/file000.txt");
    EXPECT_TRUE(Eventually([&] {
        Settle();
        IconBox box;
        return !FindIcon("Home", "file000.txt", &box);
    }));
}

}  // namespace
