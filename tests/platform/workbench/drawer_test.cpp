// Disks and drawer windows: a double click on a disk opens its drawer with
// an icon for each file and drawer (no ".info" files, no hidden ones), a
// double click on a tool starts its program, and the Home disk is the
// drawer host.conf names.
#include <set>

#include "host/bridge_workbench.h"
#include "host/protocol/bridge_protocol.h"
#include "intuition/intuition_platform.h"
#include "intuition/menu_strip.h"
#include "support/workbench_fixture.h"

namespace {

std::set<std::string> Labels(const std::string& window) {
    std::vector<std::string> lines;
    std::string why;
    std::set<std::string> labels;
    if (!wb::ListIcons(window, &lines, &why)) return labels;
    for (const std::string& line : lines) {
        size_t cut = line.size();
        for (int fields = 0; fields < 4; ++fields) cut = line.rfind(' ', cut - 1);
        labels.insert(line.substr(0, cut));
    }
    return labels;
}

bool Running(const char* name) {
    IExec->Forbid();
    bool running = IExec->FindTask(name) != nullptr;
    IExec->Permit();
    return running;
}

class Drawers : public WorkbenchTest {
protected:
    void SetUp() override {
        WriteContents("Home/notes.txt", "notes");
        hostConf_ = "[workbench]\nhome = Home\n";
        WorkbenchTest::SetUp();
    }
    void Open(const std::string& window, const std::string& label) {
        IconBox box;
        ASSERT_TRUE(FindIcon(window, label, &box)) << label;
        DoubleClick(box);
    }
};

TEST_F(Drawers, ADiskOpensItsDrawerWithAnIconForEachFileAndDrawer) {
    WriteContents("Sys/letter.txt", "Dear printer");
    WriteContents("Sys/stray.info", "not an icon of anything");
    WriteContents("Sys/.hidden", "host business");
    EXPECT_TRUE(Labels("SYS").empty());  // not open yet
    Open("", "SYS");
    std::set<std::string> labels = Labels("SYS");
    EXPECT_TRUE(labels.count("letter.txt"));
    EXPECT_TRUE(labels.count("Prefs"));
    EXPECT_FALSE(labels.count("stray.info"));
    EXPECT_FALSE(labels.count("stray"));
    EXPECT_FALSE(labels.count(".hidden"));
}

TEST_F(Drawers, ADoubleClickOnAToolStartsItsProgram) {
    Open("", "SYS");
    Open("SYS", "Prefs");
    ASSERT_FALSE(Running("Printer"));
    Open("Prefs", "Printer");
    ASSERT_TRUE(Eventually([] { return Running("Printer"); }));
    IExec->Signal(IExec->FindTask("Printer"), SIGBREAKF_CTRL_C);
    EXPECT_TRUE(Eventually([] { return !Running("Printer"); }));
}

TEST_F(Drawers, IconsOpenOpensTheSelectedDisks) {
    IconBox sys, home;
    ASSERT_TRUE(FindIcon("", "SYS", &sys));
    ASSERT_TRUE(FindIcon("", "Home", &home));
    host::InjectClick(sys.x + 2, sys.y + 2);
    host::InjectClick(home.x + 2, home.y + 2, IEQUALIFIER_LSHIFT);
    host::WaitInputIdle();
    {
        gfx::DisplayLock lock(gfx::DisplayMutex());
        ASSERT_TRUE(intui::ChooseMenuItem(intui::ActiveWindow(), "Icons", "Open"));
    }
    Settle();
    EXPECT_TRUE(Labels("SYS").count("Prefs"));
    EXPECT_EQ(Labels("Home"), (std::set<std::string>{"notes.txt"}));
}

TEST_F(Drawers, HomeIsTheDrawerHostConfNames) {
    ASSERT_TRUE(Labels("").count("Home"));
    Open("", "Home");
    EXPECT_EQ(Labels("Home"), (std::set<std::string>{"notes.txt"}));
}

class MissingHome : public WorkbenchTest {
protected:
    void SetUp() override {
        hostConf_ = "[workbench]\nhome = Nowhere\n";
        WorkbenchTest::SetUp();
    }
};

TEST_F(MissingHome, MakesNoHomeDisk) {
    std::set<std::string> labels = Labels("");
    EXPECT_TRUE(labels.count("SYS"));
    EXPECT_FALSE(labels.count("Home"));
}

// A file's name may hold a backslash, a tab and a newline: its icon's line
// in the bridge's list carries them escaped, and reads back as it was.
TEST_F(Drawers, TheBridgesIconListCarriesANameIntact) {
    const std::string odd = "a\\b\tc\nd";
    WriteContents("Sys/" + odd, "odd");
    Open("", "SYS");
    bool ok = false;
    std::string list;
    ASSERT_TRUE(bridge::ServeWorkbench({"workbench", "icons", "SYS"}, &ok, &list));
    ASSERT_TRUE(ok) << list;
    EXPECT_TRUE(bridge::FieldIsClean(list)) << list;
    EXPECT_NE(("\n" + bridge::UnescapeText(list)).find("\n" + odd + " "), std::string::npos) << list;
}

}  // namespace
