// The printer preferences file: defaults, each setting, and what is not
// taken.
#include "prefs/printer_prefs.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dos.h"
#include "support/booted_platform.h"

namespace {

// Writes small preferences files into the booted machine's Env/Sys directory and checks the record
// that prefs::ReadPrinterPrefs makes of them, then goes the other way with saved and merely used
// records. Write and Read carry most tests, with Read turning port, unit and device name into one
// string to compare. Preferences in use stand in front of the file until they are dropped or a
// save replaces them, so the order of the calls decides what a read returns.
class PrinterPrefs : public BootedPlatform {
protected:
    void Write(const std::string& text, const std::string& name = "printer.prefs") {
        WriteContents("Env/Sys/" + name, text);
    }
    // The record as "port unit name".
    std::string Read() {
        Preferences preferences;
        // The fill pattern makes a field that the reader leaves unset show up as 85 instead of a
        // plausible zero, so a missing file has to yield real defaults.
        std::memset(&preferences, 0x55, sizeof(preferences));
        EXPECT_TRUE(prefs::ReadPrinterPrefs(&preferences));
        return std::to_string(preferences.PrinterPort) + " " + std::to_string(preferences.DefaultPrtUnit) + " " +
               preferences.PrtDevName;
    }
};

// The expected string ends in a space because the device name after it is empty.
TEST_F(PrinterPrefs, MissingFileGivesParallelUnitZero) {
    EXPECT_EQ(Read(), "0 0 ");
    EXPECT_FALSE(prefs::ReadPrinterPrefs(nullptr));
}

// A line that isn't taken leaves its setting at the default and doesn't stop the lines after it:
// in the last case "colour red" and the blank lines are passed over and "port serial" still gives
// port 1. Units run up to 255, so 256 and -1 both leave 0.
TEST_F(PrinterPrefs, SettingsAndWhatIsNotTaken) {
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"# printer\nport serial\nunit 3\ndevice usbprinter.dev\n", "1 3 usbprinter.dev"},
        {"port SERIAL\r\n", "1 0 "},
        {"port usb\nunit 256\nunit -1\nunit x\n", "0 0 "},
        {"unit 255\n", "0 255 "},
        {"device 123456789012345\n", "0 0 123456789012345"},  // 15 characters fit
        {"device 1234567890123456\n", "0 0 "},                // 16 do not
        {"device two words\nunit 1 2\n", "0 0 "},
        {"colour red\n\n   \nport serial\n", "1 0 "},
    };
    for (const auto& c : cases) {
        Write(c.file);
        EXPECT_EQ(Read(), c.expected) << c.file;
    }
}

TEST_F(PrinterPrefs, ReadingLeavesTheCallersIoErrAlone) {
    Library* dosBase = IExec->OpenLibrary("dos.library", 0);
    ASSERT_NE(dosBase, nullptr);
    auto* dos = reinterpret_cast<DOSIFace*>(IExec->GetInterface(dosBase, "main", 1, nullptr));
    ASSERT_NE(dos, nullptr);
    // A marker value that a failed open of a missing file would not leave behind, so finding it
    // afterwards shows that the read put the caller's error back.
    dos->SetIoErr(ERROR_DISK_FULL);
    Read();  // the file is missing: dos.library fails to open it
    EXPECT_EQ(dos->IoErr(), ERROR_DISK_FULL);
    IExec->DropInterface(reinterpret_cast<Interface*>(dos));
    IExec->CloseLibrary(dosBase);
}

TEST_F(PrinterPrefs, FileNameIgnoresCase) {
    Write("unit 7\n", "Printer.Prefs");
    EXPECT_EQ(Read(), "0 7 ");
}

// The name is copied without a length check, so it may have at most 15 characters plus the closing
// zero. The other fields stay zero, which is why a saved record of this kind gives "shade bw" and
// "threshold 0" and not the reader's defaults.
Preferences Record(UBYTE port, UBYTE unit, const char* device) {
    Preferences preferences{};
    preferences.PrinterPort = port;
    preferences.DefaultPrtUnit = unit;
    std::strcpy(preferences.PrtDevName, device);
    return preferences;
}

TEST_F(PrinterPrefs, SavedPreferencesReadBackAndReplaceTheFileOfAnyCase) {
    Write("unit 7\n", "Printer.Prefs");
    Preferences saved = Record(SERIAL_PRINTER, 12, "123456789012345");
    ASSERT_TRUE(prefs::SavePrinterPrefs(&saved));
    EXPECT_EQ(Read(), "1 12 123456789012345");
    EXPECT_EQ(Contents("Env/Sys/Printer.Prefs"),
              "# The printer preferences\nport serial\nunit 12\ndevice 123456789012345\n"
              "type generic\nshade bw\ndither ordered\nscaling fraction\npaper a4\nchannel text\n"
              "threshold 0\ndensity 0\nmaxwidth 0\nmaxheight 0\n");
    // No temporary file may remain beside the real one after a save.
    EXPECT_FALSE(std::filesystem::exists(root_ + "/Env/Sys/printer.prefs.new"));
}

// The printer type and the graphics settings as "type shade dither
// threshold density scaling paper maxwidth maxheight".
std::string Graphics(const Preferences& p) {
    std::string text;
    for (int value :
         std::initializer_list<int>{p.PrinterType, p.PrintShade, p.PrintDither, p.PrintThreshold, p.PrintDensity,
                                    p.PrintScaling, p.PaperSize, int(p.PrintMaxWidth), int(p.PrintMaxHeight)}) {
        text += (text.empty() ? "" : " ") + std::to_string(value);
    }
    return text;
}

// The last case holds only refused values, so it reads like the empty file: thresholds 0 and 16
// leave 8, density 8 leaves 3, and width 10000 leaves 0, while 9999 in the second case is still
// taken.
TEST_F(PrinterPrefs, ThePrinterTypeAndTheGraphicsSettings) {
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"", "0 1 0 8 3 0 0 0 0"},  // the defaults
        {"type PostScript\nshade colour\ndither diffusion\nthreshold 15\ndensity 7\nscaling integer\n"
         "paper legal\nmaxwidth 80\nmaxheight 9999\n",
         "1 2 2 15 7 1 2 80 9999"},
        {"type pcl\nshade bw\ndither halftone\nthreshold 1\ndensity 1\npaper letter\n", "2 0 1 1 1 0 1 0 0"},
        {"type escp2\n", "3 1 0 8 3 0 0 0 0"},
        {"type laser\nshade red\nthreshold 0\nthreshold 16\ndensity 8\nmaxwidth 10000\nmaxheight -1\n",
         "0 1 0 8 3 0 0 0 0"},
    };
    for (const auto& c : cases) {
        Write(c.file);
        Preferences preferences;
        ASSERT_TRUE(prefs::ReadPrinterPrefs(&preferences));
        EXPECT_EQ(Graphics(preferences), c.expected) << c.file;
        ASSERT_TRUE(prefs::SavePrinterPrefs(&preferences));  // and they read back as they were
        Preferences again;
        ASSERT_TRUE(prefs::ReadPrinterPrefs(&again));
        EXPECT_EQ(Graphics(again), c.expected) << c.file;
    }
}

TEST_F(PrinterPrefs, UsedPreferencesComeFirstUntilSavedOnesReplaceThem) {
    Write("unit 7\n");
    Preferences used = Record(SERIAL_PRINTER, 2, "");
    prefs::UsePrinterPrefs(&used);
    EXPECT_EQ(Read(), "1 2 ");
    EXPECT_EQ(Contents("Env/Sys/printer.prefs"), "unit 7\n");
    Preferences saved = Record(PARALLEL_PRINTER, 3, "");
    ASSERT_TRUE(prefs::SavePrinterPrefs(&saved));
    EXPECT_EQ(Read(), "0 3 ");
    // The save above dropped the used record, so it is set once more to show that a null pointer
    // drops it as well and the saved file counts again.
    prefs::UsePrinterPrefs(&used);
    prefs::UsePrinterPrefs(nullptr);
    EXPECT_EQ(Read(), "0 3 ");
}

TEST_F(PrinterPrefs, AFailedSaveLeavesTheFileAsItWas) {
    Write("unit 7\n");
    Preferences saved = Record(SERIAL_PRINTER, 1, "");
    FailFileWrites(ERROR_DISK_FULL, 0);
    EXPECT_FALSE(prefs::SavePrinterPrefs(&saved));
    // Writes must work again before the checks, and Read at the end shows that the failed save did
    // not leave its record in use either: unit 7 still comes from the old file.
    FailFileWrites(0, 0);
    EXPECT_EQ(Contents("Env/Sys/printer.prefs"), "unit 7\n");
    EXPECT_FALSE(std::filesystem::exists(root_ + "/Env/Sys/printer.prefs.new"));
    EXPECT_EQ(Read(), "0 7 ");
}

}  // namespace
