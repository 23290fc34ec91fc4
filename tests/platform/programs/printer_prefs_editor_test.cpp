// The printer preferences editor: the user's change in its window, then
// Save (kept, also after a restart), Use (this boot only) or Cancel
// (nothing), seen in what printer.device prints to.
#include "programs/printer_prefs_editor.h"

#include <cstdlib>
#include <filesystem>

#include "display/type_text.h"
#include "keymap/type_text.h"
#include "platform/gadtools.h"
#include "programs_fixture.h"

namespace {

class PrinterPrefsEditor : public ProgramsTest {
protected:
    // Starts the editor from its icon and waits for its window.
    Window* OpenEditor() {
        if (!workbench_->OpenWorkbenchObjectA("SYS:Prefs/Printer", nullptr)) return nullptr;
        Window* window = nullptr;
        Eventually([&] { return (window = WindowTitled(programs::kPrinterPrefsTitle)) != nullptr; });
        return window;
    }
    bool Ended() {
        return Eventually([] { return !Running("Printer"); });
    }
    bool Saved() { return std::filesystem::exists(root_ + "/Env/Sys/printer.prefs"); }
    std::string PrintedTo() { return ::PrintedTo(root_); }
};

TEST_F(PrinterPrefsEditor, SaveUseAndCancelOfTheUsersChange) {
    const struct {
        UWORD button;
        const char* printsTo;
        bool saved;
    } cases[] = {
        {programs::PRINTERPREFS_CANCEL, "parallel", false},
        {programs::PRINTERPREFS_USE, "serial", false},
        {programs::PRINTERPREFS_SAVE, "serial", true},
    };
    for (const auto& c : cases) {
        prefs::UsePrinterPrefs(nullptr);
        std::filesystem::remove(root_ + "/Env/Sys/printer.prefs");
        ASSERT_EQ(PrintedTo(), "parallel");
        Window* window = OpenEditor();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(ClickGadget(window, programs::PRINTERPREFS_PORT));  // Parallel becomes Serial
        ASSERT_TRUE(ClickGadget(window, c.button));
        ASSERT_TRUE(Ended()) << c.button;
        EXPECT_EQ(WindowTitled(programs::kPrinterPrefsTitle), nullptr);
        EXPECT_EQ(PrintedTo(), c.printsTo) << c.button;
        EXPECT_EQ(Saved(), c.saved) << c.button;
    }
    EXPECT_EQ(Contents("Env/Sys/printer.prefs"),
              "# The printer preferences\nport serial\nunit 0\n"
              "type generic\nshade grey\ndither ordered\nscaling fraction\npaper a4\nchannel text\n"
              "threshold 8\ndensity 3\nmaxwidth 0\nmaxheight 0\n");
}

TEST_F(PrinterPrefsEditor, ThePrinterTypeAndTheGraphicsSettingsAreSaved) {
    Window* window = OpenEditor();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ClickGadget(window, programs::PRINTERPREFS_TYPE));     // Generic becomes PostScript
    ASSERT_TRUE(ClickGadget(window, programs::PRINTERPREFS_SHADE));    // Grey becomes Colour
    ASSERT_TRUE(ClickGadget(window, programs::PRINTERPREFS_PAPER));    // A4 becomes US Letter
    ASSERT_TRUE(ClickGadget(window, programs::PRINTERPREFS_CHANNEL));  // text becomes binary
    ASSERT_TRUE(ClickGadget(window, programs::PRINTERPREFS_SAVE));
    ASSERT_TRUE(Ended());
    Preferences saved;
    ASSERT_TRUE(prefs::ReadPrinterPrefs(&saved));
    EXPECT_EQ(saved.PrinterType, PT_POSTSCRIPT);
    EXPECT_EQ(saved.PrintShade, SHADE_COLOR);
    EXPECT_EQ(saved.PaperSize, PAPER_LETTER);
    EXPECT_EQ(saved.PrintChannel, CHANNEL_BINARY);
    EXPECT_EQ(saved.PrintThreshold, 8);  // the rest as they were
    EXPECT_EQ(saved.PrintDither, DITHER_ORDERED);
}

// The keyboard alone: each gadget's underlined letter works that gadget
// only (Type's t and Dithering's n step their own), and the buttons' letters
// differ (Save s, Use e); Return is Use and Esc Cancel.
TEST_F(PrinterPrefsEditor, TheUnderlinedLettersReturnAndEscWorkTheWindow) {
    const struct {
        const char* keys;  // letters, then R (Return) or E (Esc) or nothing
        bool saved;
        UBYTE type, dither;
        bool used;
    } cases[] = {
        {"tns", true, PT_POSTSCRIPT, DITHER_HALFTONE, true},
        {"tte", false, PT_PCL, DITHER_ORDERED, true},
        {"nR", false, PT_GENERIC, DITHER_HALFTONE, true},
        {"tE", false, PT_GENERIC, DITHER_ORDERED, false},
    };
    for (const auto& c : cases) {
        prefs::UsePrinterPrefs(nullptr);
        std::filesystem::remove(root_ + "/Env/Sys/printer.prefs");
        ASSERT_NE(OpenEditor(), nullptr) << c.keys;
        for (const char* k = c.keys; *k; ++k) {
            UWORD code = 0, qualifier = 0;
            if (*k == 'R' || *k == 'E') {
                code = *k == 'R' ? 0x44 : 0x45;
            } else {
                ASSERT_TRUE(keymap::KeyForChar(*k, &code, &qualifier));
            }
            host::InjectKeyStroke(code, qualifier);
            host::WaitInputIdle();
        }
        ASSERT_TRUE(Ended()) << c.keys;
        EXPECT_EQ(Saved(), c.saved) << c.keys;
        Preferences now;
        ASSERT_TRUE(prefs::ReadPrinterPrefs(&now));
        EXPECT_EQ(now.PrinterType, c.used ? c.type : PT_GENERIC) << c.keys;
        EXPECT_EQ(now.PrintDither, c.used ? c.dither : DITHER_ORDERED) << c.keys;
    }
}

// A threshold out of its range (1 to 15) is refused when the field is
// left: the field shows the value that stays, and that is saved.
TEST_F(PrinterPrefsEditor, AThresholdOutOfRangeShowsTheValueThatStays) {
    GadToolsIFace* gadtools = nullptr;
    ASSERT_NE(OpenInterface("gadtools.library", gadtools), nullptr);
    Window* window = OpenEditor();
    ASSERT_NE(window, nullptr);
    Gadget* field = nullptr;
    {
        gfx::DisplayLock guard(gfx::DisplayMutex());
        for (Gadget* g = window->FirstGadget; g; g = g->NextGadget) {
            if (g->GadgetID == programs::PRINTERPREFS_THRESHOLD && !(g->GadgetType & GTYP_SYSGADGET)) field = g;
        }
    }
    ASSERT_NE(field, nullptr);
    auto shown = [&] {
        ULONG number = 0;
        gadtools->GT_GetGadgetAttrs(field, window, nullptr, GTIN_Number, &number, TAG_DONE);
        return number;
    };
    UWORD code = 0, qualifier = 0;
    ASSERT_TRUE(keymap::KeyForChar('o', &code, &qualifier));  // Thresh_old: the field takes the typing
    host::InjectKeyStroke(code, qualifier);
    // The editor's task activates the field when it gets to the key; until
    // then a backspace reaches its window, which ignores it.
    ASSERT_TRUE(Eventually([&] {
        host::InjectKeyStroke(0x41, 0);  // backspace
        host::WaitInputIdle();
        return shown() == 0;
    }));
    ASSERT_TRUE(host::TypeText("99"));
    host::WaitInputIdle();
    EXPECT_EQ(shown(), 99u);
    host::InjectKeyStroke(0x44, 0);  // Return leaves the field
    EXPECT_TRUE(Eventually([&] { return shown() == 8; }));
    ASSERT_TRUE(ClickGadget(window, programs::PRINTERPREFS_SAVE));
    ASSERT_TRUE(Ended());
    Preferences saved;
    ASSERT_TRUE(prefs::ReadPrinterPrefs(&saved));
    EXPECT_EQ(saved.PrintThreshold, 8);
}

TEST_F(PrinterPrefsEditor, TheCloseGadgetIsCancel) {
    Window* window = OpenEditor();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ClickGadget(window, programs::PRINTERPREFS_PORT));
    // The close gadget sits at the title bar's left end.
    LONG x, y;
    {
        gfx::DisplayLock guard(gfx::DisplayMutex());
        x = window->LeftEdge + 4;
        y = window->TopEdge + 3;
    }
    host::InjectClick(x, y);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(PrintedTo(), "parallel");
    EXPECT_FALSE(Saved());
}

// The manual's picture of the window goes to $SPOOLSTEWARD_PICTURES when
// set, else into the test's root.
TEST_F(PrinterPrefsEditor, PictureOfTheWindow) {
    WriteContents("Env/Sys/printer.prefs", "port serial\nunit 1\ndevice usbprinter\n");
    Window* window = OpenEditor();
    ASSERT_NE(window, nullptr);
    const char* dir = std::getenv("SPOOLSTEWARD_PICTURES");
    std::string path = std::string(dir != nullptr ? dir : root_.c_str()) + "/printer-prefs-editor.png";
    EXPECT_TRUE(host::SaveScreenPicture(path.c_str(), screen));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    ASSERT_TRUE(ClickGadget(window, programs::PRINTERPREFS_CANCEL));
    EXPECT_TRUE(Ended());
}

// A machine without a screen of its own: it restarts in the test.
class PrinterPrefsRestart : public BootedPlatform {
protected:
    void SetUp() override {
        displayConfig_.emplace().backend = "headless";
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("dos.library", dos_), nullptr);
    }
    DOSIFace* dos_ = nullptr;
};

TEST_F(PrinterPrefsRestart, SavedPreferencesOutliveARestartAndUsedOnesDoNot) {
    WriteContents("T/serial", "port serial\n");
    WriteContents("T/parallel", "port parallel\n");
    const TagItem tags[] = {{SYS_Input, 0}, {SYS_Output, 0}, {TAG_DONE, 0}};
    ASSERT_EQ(dos_->SystemTagList("SYS:Prefs/Printer FROM=T:serial SAVE", tags), 0);
    EXPECT_EQ(PrintedTo(root_), "serial");
    ASSERT_EQ(dos_->SystemTagList("SYS:Prefs/Printer FROM=T:parallel USE", tags), 0);
    EXPECT_EQ(PrintedTo(root_), "parallel");
    Reboot();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(PrintedTo(root_), "serial");
}

}  // namespace
