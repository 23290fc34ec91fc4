// The printer preferences file: defaults, each setting, and what is not
// taken.
#include "prefs/printer_prefs.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dos.h"
#include "support/booted_platform.h"

namespace {

class PrinterPrefs : public BootedPlatform {
protected:
    void Write(const std::string& text, const std::string& name = "printer.prefs") {
        WriteContents("Env/Sys/" + name, text);
    }
    // The record as "port unit name".
    std::string Read() {
        Preferences preferences;
        std::memset(&preferences, 0x55, sizeof(preferences));
        EXPECT_TRUE(prefs::ReadPrinterPrefs(&preferences));
        return std::to_string(preferences.PrinterPort) + " " + std::to_string(preferences.DefaultPrtUnit) + " " +
               preferences.PrtDevName;
    }
};

TEST_F(PrinterPrefs, MissingFileGivesParallelUnitZero) {
    EXPECT_EQ(Read(), "0 0 ");
    EXPECT_FALSE(prefs::ReadPrinterPrefs(nullptr));
}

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
              "# The printer preferences\nport serial\nunit 12\ndevice 123456789012345\n");
    EXPECT_FALSE(std::filesystem::exists(root_ + "/Env/Sys/printer.prefs.new"));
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
    prefs::UsePrinterPrefs(&used);
    prefs::UsePrinterPrefs(nullptr);
    EXPECT_EQ(Read(), "0 3 ");
}

TEST_F(PrinterPrefs, AFailedSaveLeavesTheFileAsItWas) {
    Write("unit 7\n");
    Preferences saved = Record(SERIAL_PRINTER, 1, "");
    FailFileWrites(ERROR_DISK_FULL, 0);
    EXPECT_FALSE(prefs::SavePrinterPrefs(&saved));
    FailFileWrites(0, 0);
    EXPECT_EQ(Contents("Env/Sys/printer.prefs"), "unit 7\n");
    EXPECT_FALSE(std::filesystem::exists(root_ + "/Env/Sys/printer.prefs.new"));
    EXPECT_EQ(Read(), "0 7 ");
}

}  // namespace
