// Pictures of the toolkit: the demo window, and the same with a menu held
// open. They go to $SPOOLSTEWARD_PICTURES when set (the manual's
// screenshots are made so), else into the test's root.
#include <cstdlib>
#include <filesystem>

#include "demo_window.h"
#include "intuition/menu_strip.h"

namespace {

class Pictures : public DemoWindow {
protected:
    std::string PathOf(const char* name) {
        const char* dir = std::getenv("SPOOLSTEWARD_PICTURES");
        return std::string(dir != nullptr ? dir : root_.c_str()) + "/" + name;
    }
    void Save(const char* name) {
        std::string path = PathOf(name);
        ASSERT_TRUE(host::SaveScreenPicture(path.c_str(), screen));
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
    }
};

TEST_F(Pictures, DemoWindowAndAnOpenMenu) {
    IGadTools->GT_SetGadgetAttrs(gadgets[LIST], window, nullptr, GTLV_Selected, 1, TAG_DONE);
    IGadTools->DrawBevelBox(window->RPort, 260, 30, 140, 80, GT_VisualInfo, vi, GTBB_Recessed, TRUE, TAG_DONE);
    Save("toolkit-window.png");
    Menu* jobs = menus->NextMenu;
    host::InjectMove(jobs->LeftEdge + 5, 3);
    host::InjectButton(jobs->LeftEdge + 5, 3, MENUDOWN);
    host::InjectMove(jobs->LeftEdge + 10, screen->BarHeight + 1 + 2 + 4, IEQUALIFIER_RBUTTON);
    host::WaitInputIdle();
    ASSERT_TRUE(intui::MenusShown());
    Save("toolkit-menu.png");
    host::InjectButton(300, 400, MENUUP);
    host::WaitInputIdle();
    EXPECT_FALSE(intui::MenusShown());
}

}  // namespace
