// Started as from its icon, the program takes the icon's tool types as its
// options; Save from the menu writes them back, and the next start from
// the icon has the same settings. Files dropped on its AppIcon are printed.
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "support/host_file.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

class WorkbenchSettings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(root_.empty()); }

    spoolctl_run::Result Spoolctl(const std::vector<std::string>& args, std::string* output = nullptr) {
        std::unique_ptr<ProgramProcess> spoolctl(spoolctl_run::New(machine_));
        if (!spoolctl->Start(args)) return {};
        spoolctl_run::Result result = spoolctl_run::Finish(*spoolctl);
        if (output) *output = spoolctl->Output();
        return result;
    }
    bool BackdropShows(const std::string& label) {
        std::string icons;
        return Spoolctl({"workbench", "icons"}, &icons).code == 0 &&
               icons.find("\n" + label + " ") != std::string::npos;
    }
    std::string Icon() const { return HostFileContents(icon_); }
    // The icon's tool type lines, in their order.
    std::vector<std::string> ToolTypes() const {
        std::vector<std::string> lines;
        std::istringstream in(Icon());
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("tooltype = ", 0) == 0) lines.push_back(line.substr(11));
        }
        return lines;
    }
    // The icon with these tool types after its others, as a user's edit:
    // the later of two of one name wins.
    void AddToolTypes(const std::vector<std::string>& toolTypes) {
        std::string text = Icon();
        size_t at = text.find("\npicture = ");
        ASSERT_NE(at, std::string::npos) << text;
        std::string lines;
        for (const std::string& toolType : toolTypes) lines += "\ntooltype = " + toolType;
        text.insert(at, lines);
        std::ofstream(icon_) << text;
    }
    // Starts from the icon and waits until it serves prints.
    void StartFromIcon(ProgramProcess& program) {
        ASSERT_TRUE(program.Start({"--workbench"}));
        ASSERT_TRUE(program.WaitUntilRunning()) << program.Errors();
        ASSERT_TRUE(program.WaitFor([&] { return spoolctl_run::Captures(machine_); })) << program.Errors();
    }
    void Quit(ProgramProcess& program) {
        program.Signal(SIGINT);
        EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
    }

    TempRoot temp_;
    const std::filesystem::path root_ = temp_.Path();
    const std::filesystem::path machine_ = root_ / "machine";
    const std::filesystem::path icon_ = machine_ / "Spoolsteward" / "Spoolsteward.info";
};

TEST_F(WorkbenchSettings, TheIconsToolTypesAreTheOptionsAndSaveWritesThemBackForTheNextStart) {
    {
        ProgramProcess first(machine_);
        StartFromIcon(first);  // the fresh root's icon: every default, no AppIcon with an empty queue
        EXPECT_FALSE(BackdropShows("Spoolsteward"));
        Quit(first);
    }
    AddToolTypes({"APPICON=ALWAYS", "AIN=Printer spool", "BUFFERSIZE=8192", "(PUBSCREEN=Nowhere)", "TOOLPRI=2"});
    const std::vector<std::string> edited = ToolTypes();
    std::vector<std::string> saved;
    {
        ProgramProcess second(machine_);
        StartFromIcon(second);
        ASSERT_TRUE(second.WaitFor([&] { return BackdropShows("Printer spool"); })) << second.Errors();
        ASSERT_EQ(Spoolctl({"menu", "Settings", "Save"}).code, 0);
        // The menu pick is only delivered; the icon is replaced whole once saved.
        ASSERT_TRUE(second.WaitFor([&] { return ToolTypes() != edited; })) << second.Errors();
        saved = ToolTypes();
        Quit(second);
    }
    ASSERT_GE(saved.size(), 3u);
    EXPECT_EQ(saved[0], "DONOTWAIT");
    EXPECT_EQ(saved[1], "TOOLPRI=2");
    EXPECT_EQ(saved[2], "CX_POPUP=YES");
    for (const char* toolType : {"BUFFERSIZE=8192", "APPICON=ALWAYS", "(PUBSCREEN=?)", "APPICONNAME=Printer spool"}) {
        EXPECT_NE(std::find(saved.begin(), saved.end(), toolType), saved.end()) << toolType;
    }
    {
        ProgramProcess third(machine_);
        StartFromIcon(third);
        ASSERT_TRUE(third.WaitFor([&] { return BackdropShows("Printer spool"); })) << third.Errors();
        ASSERT_EQ(Spoolctl({"menu", "Settings", "Save"}).code, 0);
        Quit(third);
    }
    EXPECT_EQ(ToolTypes(), saved);  // nothing edited: the same settings
}

TEST_F(WorkbenchSettings, ABadToolTypeIsToldInARequesterAndTheProgramEndsWithAFailure) {
    {
        ProgramProcess first(machine_);
        StartFromIcon(first);
        Quit(first);
    }
    AddToolTypes({"BUFFERSIZE=lots"});
    ProgramProcess program(machine_);
    ASSERT_TRUE(program.Start({"--workbench"}));
    std::string shown;
    ASSERT_TRUE(program.WaitFor([&] {
        return Spoolctl({"requester"}, &shown).code == 0 && shown.find("Error parsing parameters") != std::string::npos;
    })) << program.Errors();
    EXPECT_NE(shown.find("Spoolsteward: Error parsing parameters: "), std::string::npos) << shown;
    ASSERT_EQ(Spoolctl({"requester", "answer", "1"}).code, 0);
    EXPECT_NE(program.ExitCode(), 0);
}

TEST_F(WorkbenchSettings, SavedSpoolFilesDroppedOnTheAppIconArePrinted) {
    {
        ProgramProcess first(machine_);
        StartFromIcon(first);
        Quit(first);
    }
    AddToolTypes({"APPICON=ALWAYS"});
    std::filesystem::path letter = root_ / "Letter";
    std::filesystem::path memo = root_ / "Memo";
    std::ofstream(letter) << "saved letter data";
    std::ofstream(memo) << "saved memo data";
    // Spool files saved by the program keep their comments; the drop reads them.
    const char comment[] = "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1";
    for (const std::filesystem::path& file : {letter, memo}) {
        if (setxattr(file.c_str(), "user.xdg.comment", comment, sizeof comment - 1, 0) != 0) {
            GTEST_SKIP() << "the file system keeps no comments";
        }
    }
    ProgramProcess program(machine_);
    StartFromIcon(program);
    ASSERT_TRUE(program.WaitFor([&] { return BackdropShows("Spoolsteward"); })) << program.Errors();
    ASSERT_EQ(Spoolctl({"workbench", "dropon", "Spoolsteward", letter.string(), memo.string()}).code, 0);
    std::filesystem::path output = machine_ / "Output" / "parallel0";
    // Printed, and gone from the queue: a quit while a job prints is refused.
    std::filesystem::path drawer = machine_ / "T" / "spool";
    ASSERT_TRUE(program.WaitFor([&] {
        std::string printed = HostFileContents(output);
        bool queued = false;
        for (const auto& entry : std::filesystem::directory_iterator(drawer)) {
            queued = queued || entry.path().filename().string().rfind("sw", 0) == 0;
        }
        return printed.find("saved letter data") != std::string::npos &&
               printed.find("saved memo data") != std::string::npos && !queued;
    })) << program.Errors();
    Quit(program);
}

}  // namespace

namespace {

// A text file dropped on the AppIcon or on the window: its datatypes job
// starts at once, whatever the printer's state, and with the interception
// on its print comes back as a spool job named after the file, which goes
// to the printer once it is on line.
TEST_F(WorkbenchSettings, ATextFileDroppedOnTheAppIconOrTheWindowIsPrintedThroughDatatypes) {
    std::filesystem::create_directories(machine_);
    std::filesystem::permissions(machine_, std::filesystem::perms::owner_all);
    std::ofstream(machine_ / "host.conf") << "[parallel.device]\nunit0 = simulated\n";
    {
        ProgramProcess first(machine_);
        StartFromIcon(first);
        Quit(first);
    }
    AddToolTypes({"APPICON=ALWAYS"});
    ProgramProcess program(machine_);
    StartFromIcon(program);
    ASSERT_TRUE(program.WaitFor([&] { return BackdropShows("Spoolsteward"); })) << program.Errors();
    const std::filesystem::path drawer = machine_ / "T" / "spool";
    const std::filesystem::path output = machine_ / "Output" / "parallel0";
    // The spool files in the drawer.
    auto spoolFiles = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(drawer)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("sw", 0) == 0) names.push_back(name);
        }
        return names;
    };
    struct Case {
        const char* target;
        const char* file;
    } cases[] = {
        {"Spoolsteward", "icon notes.txt"},
        {"Spoolsteward: Hotkey = <shift alt p>", "window notes.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_EQ(Spoolctl({"printer", "offline"}).code, 0);
        std::filesystem::path text = root_ / c.file;
        std::string line = std::string("a line of ") + c.file;
        std::ofstream(text) << line << "\n";
        ASSERT_EQ(Spoolctl({"workbench", "dropon", c.target, text.string()}).code, 0);
        // Printed into the queue while the printer is off line.
        const std::string spoolFile = "sw000" + std::string(c.file);
        ASSERT_TRUE(program.WaitFor([&] {
            return spoolFiles() == std::vector<std::string>{spoolFile} &&
                   HostFileContents(drawer / spoolFile).find(line) != std::string::npos;
        })) << program.Errors();
        EXPECT_EQ(HostFileContents(output).find(line), std::string::npos);
        ASSERT_EQ(Spoolctl({"printer", "online"}).code, 0);
        ASSERT_TRUE(program.WaitFor([&] {
            return HostFileContents(output).find(line) != std::string::npos && spoolFiles().empty();
        })) << program.Errors();
    }
    Quit(program);
}

}  // namespace
