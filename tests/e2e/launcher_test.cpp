// The desktop launcher: scripts/install-launcher writes the user's desktop
// entry, which starts the program named to it as from its icon, with the
// path quoted as desktop entries quote it, and installs the icon.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/host_file.h"
#include "support/temp_root.h"

namespace {

TEST(Launcher, InstallsTheEntryWithTheProgramsPathQuotedAndTheIcon) {
    TempRoot temp;
    std::filesystem::path home = temp.Path();
    // A path that needs every kind of quoting the entry has.
    std::filesystem::path drawer = home / "my $programs 100%";
    std::filesystem::create_directories(drawer);
    std::filesystem::path program = drawer / "spool\"steward";
    std::filesystem::create_symlink(SPOOLSTEWARD_BINARY, program);
    std::string command = "HOME='" + home.string() + "' XDG_DATA_HOME= '" + std::getenv("SPOOLSTEWARD_SOURCE") +
                          "/scripts/install-launcher' '" + program.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string entry = HostFileContents(home / ".local/share/applications/spoolsteward.desktop");
    EXPECT_NE(entry.find("\nExec=\"" + home.string() + "/my \\\\$programs 100%%/spool\\\\\"steward\" --workbench\n"),
              std::string::npos)
        << entry;
    std::filesystem::path icon = home / ".local/share/icons/hicolor/48x48/apps/spoolsteward.png";
    EXPECT_NE(entry.find("\nIcon=" + icon.string() + "\n"), std::string::npos) << entry;
    EXPECT_EQ(HostFileContents(icon).substr(1, 3), "PNG");
}

TEST(Launcher, RefusesAMissingProgram) {
    TempRoot temp;
    std::string command = "HOME='" + temp.Path().string() + "' '" + std::getenv("SPOOLSTEWARD_SOURCE") +
                          "/scripts/install-launcher' /nonexistent/spoolsteward 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / ".local/share/applications/spoolsteward.desktop"));
}

}  // namespace
