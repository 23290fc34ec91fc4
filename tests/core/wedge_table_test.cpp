// The device table from the printer preferences and the device options.
#include "core/wedge_table.h"

#include <string>
#include <vector>

#include "core/settings_fixture.h"

namespace {

using WedgeTable = SettingsTest;

// An entry as "device unit > output unit".
std::string Describe(const WedgeEntry& entry) {
    // The std::string around the name makes the + join text instead of moving a pointer. An empty
    // entry with unit 0 comes out as " 0 >  0", with two spaces after the sign, and the cases
    // below rely on that spelling.
    return std::string(entry.deviceName) + " " + std::to_string(entry.deviceUnit) + " > " + entry.outputName + " " +
           std::to_string(entry.outputUnit);
}

// Reads the global table as the last BuildWedgeTable left it. Comparing the whole vector checks
// the number of entries and their order along with their contents.
std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    for (LONG k = 0; k < deviceCount; ++k) entries.push_back(Describe(wedgeTable[k]));
    return entries;
}

struct Case {
    const char* prefs;  // printer preferences file, NULL for none
    const char* options;
    // WEDGE_ALL_OPENERS is expected in the cases that name a DEVICE, WEDGE_PRINTER_TASK in those
    // that take the device from the preferences or the default.
    LONG mode;
    std::vector<std::string> entries;
};

// Devices(3) gives "d0.device,d1.device,d2.device". The "d" has to be a std::string because two
// plain literals cannot be added.
std::string Devices(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i ? "," : "") + std::string("d") + std::to_string(i) + ".device";
    return list;
}

TEST_F(WedgeTable, BuildsEntriesFromPreferencesAndOptions) {
    // DEVICE items set the number of entries, and an empty item still takes a slot. The output
    // side falls back field by field to its own entry: UNITWEDGE=x is no number, so UNIT=3 gives
    // output unit 3, while -3 is taken as it stands. A UNIT of 17 digits ends as 0, and a unit
    // with no device beside it, like the 9 in ",7,9", is dropped.
    const Case cases[] = {
        {nullptr, "", WEDGE_PRINTER_TASK, {"parallel.device 0 > parallel.device 0"}},
        {"device usbprinter.dev\nunit 2\n", "", WEDGE_PRINTER_TASK, {"usbprinter.device 2 > usbprinter.device 2"}},
        {"device usbprinter\n", "", WEDGE_PRINTER_TASK, {"usbprinter.device 0 > usbprinter.device 0"}},
        {"device a.b.c\n", "", WEDGE_PRINTER_TASK, {"a.device 0 > a.device 0"}},
        {"port serial\nunit 1\n", "", WEDGE_PRINTER_TASK, {"serial.device 1 > serial.device 1"}},
        {nullptr,
         "DEVICE=parallel.device,serial.device UNIT=0",
         WEDGE_ALL_OPENERS,
         {"parallel.device 0 > parallel.device 0", "serial.device 0 > serial.device 0"}},
        {nullptr,
         "DEVICE=usbprinter.device UNIT=3 DEVICEWEDGE=parallel.device UNITWEDGE=x",
         WEDGE_ALL_OPENERS,
         {"usbprinter.device 3 > parallel.device 3"}},
        // Entry 0 keeps the preferences' unit without a UNIT item; the others start at 0.
        {"unit 4\n",
         "DEVICE=x.device,y.device UNIT=,7,9",
         WEDGE_ALL_OPENERS,
         {"x.device 4 > x.device 4", "y.device 7 > y.device 7"}},
        {nullptr,
         "DEVICE=a.device,,b.device UNIT=1,x,2",
         WEDGE_ALL_OPENERS,
         {"a.device 1 > a.device 1", " 0 >  0", "b.device 2 > b.device 2"}},
        {nullptr, "DEVICE=a.device, UNIT=5", WEDGE_ALL_OPENERS, {"a.device 5 > a.device 5", " 0 >  0"}},
        {nullptr,
         "DEVICE=p.device,q.device UNIT=0,1 DEVICEWEDGE=,serial.device UNITWEDGE=5",
         WEDGE_ALL_OPENERS,
         {"p.device 0 > p.device 5", "q.device 1 > serial.device 1"}},
        {nullptr,
         "DEVICE=p.device UNIT=12345678901234567 UNITWEDGE=-3",
         WEDGE_ALL_OPENERS,
         {"p.device 0 > p.device -3"}},
        {nullptr, "PATCH=NO DEVICE=p.device", WEDGE_ALL_OPENERS, {"p.device 0 > p.device 0"}},
    };
    for (const Case& c : cases) {
        // The cases share one test body, so each gets a fresh fixture. The order matters: the
        // first TearDown closes the SetUp that the framework ran, and the last SetUp is closed by
        // the framework's own TearDown.
        TearDown();
        SetUp();
        if (c.prefs) WritePrinterPrefs(c.prefs);
        ASSERT_TRUE(Read(c.options)) << c.options;
        CONST_STRPTR failed = nullptr;
        // An assertion rather than an expectation, since the checks after it read the table this
        // call fills.
        ASSERT_TRUE(BuildWedgeTable(&failed)) << c.options;
        EXPECT_EQ(wedgeMode, c.mode) << c.options;
        EXPECT_EQ(Entries(), c.entries) << c.options << " / " << (c.prefs ? c.prefs : "");
    }
}

TEST_F(WedgeTable, TwelveDevicesKeepTheFirstTen) {
    // Gives d0 to d11; the last two are dropped and the build still succeeds.
    std::string options = "DEVICE=" + Devices(12);
    ASSERT_TRUE(Read(options));
    ASSERT_TRUE(BuildWedgeTable(nullptr));
    // Must hold before slot 9 is read below.
    ASSERT_EQ(deviceCount, 10);
    EXPECT_STREQ(wedgeTable[0].deviceName, "d0.device");
    EXPECT_STREQ(wedgeTable[9].deviceName, "d9.device");
    EXPECT_STREQ(wedgeTable[9].outputName, "d9.device");
}

TEST_F(WedgeTable, PatchOffWithoutDeviceIsRefused) {
    // Read accepts the option; the refusal comes from BuildWedgeTable. The same PATCH=NO passes in
    // the table above, where a DEVICE goes with it.
    ASSERT_TRUE(Read("PATCH=NO"));
    CONST_STRPTR failed = nullptr;
    EXPECT_FALSE(BuildWedgeTable(&failed));
    EXPECT_STREQ(failed, "PATCH");
    EXPECT_EQ(IDOS->IoErr(), ERROR_REQUIRED_ARG_MISSING);
    EXPECT_EQ(deviceCount, 0);
}

TEST_F(WedgeTable, DeviceNamesBeyondTheFieldAreRefused) {
    // 24 letters and the 7 of ".device" make 31, the longest name accepted; the "x" put before it
    // in the cases makes 32.
    const std::string fits(31 - 7, 'n');  // 31 characters with ".device"
    const std::string longest = fits + ".device";
    const struct {
        std::string options;
        const char* failed;  // NULL: accepted
        std::string entry;   // entry 0 when accepted
    } cases[] = {
        {"DEVICE=" + longest, nullptr, longest + " 0 > " + longest + " 0"},
        {"DEVICE=p.device,x" + longest, "DEVICE", ""},
        {"DEVICE=p.device DEVICEWEDGE=" + longest, nullptr, "p.device 0 > " + longest + " 0"},
        {"DEVICE=p.device DEVICEWEDGE=x" + longest, "DEVICEWEDGE", ""},
        // An item beyond the entries is never used.
        {"DEVICEWEDGE=,x" + longest, nullptr, "parallel.device 0 > parallel.device 0"},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        ASSERT_TRUE(Read(c.options)) << c.options;
        CONST_STRPTR failed = nullptr;
        BOOL built = BuildWedgeTable(&failed);
        if (!c.failed) {
            EXPECT_TRUE(built) << c.options;
            EXPECT_EQ(Describe(wedgeTable[0]), c.entry) << c.options;
        } else {
            EXPECT_FALSE(built) << c.options;
            EXPECT_STREQ(failed, c.failed) << c.options;
            EXPECT_EQ(IDOS->IoErr(), ERROR_LINE_TOO_LONG);
            // A refusal covers the whole table: with "p.device,x..." the first name fits, yet no
            // entry is left.
            EXPECT_EQ(deviceCount, 0);
        }
    }
}

}  // namespace
