// The desktop launcher: scripts/install-launcher writes the user's desktop
// entry, which starts the program named to it as from its icon, with the
// path quoted as desktop entries quote it, and installs the icon;
// scripts/install-desktop puts the commands, their manual pages and
// spoolctl's completion where a shell user finds them.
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

TEST(Launcher, TheEntryStartsTheProgramOnTheRootItWasInstalledFor) {
    TempRoot temp;
    std::filesystem::path home = temp.Path();
    std::string command = "HOME='" + home.string() + "' XDG_DATA_HOME= SPOOLSTEWARD_ROOT='" + home.string() +
                          "/my root' '" + std::getenv("SPOOLSTEWARD_SOURCE") + "/scripts/install-launcher' '" +
                          SPOOLSTEWARD_BINARY + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string entry = HostFileContents(home / ".local/share/applications/spoolsteward.desktop");
    EXPECT_NE(entry.find("\nExec=env \"SPOOLSTEWARD_ROOT=" + home.string() + "/my root\" \"" +
                         std::filesystem::canonical(SPOOLSTEWARD_BINARY).string() + "\" --workbench\n"),
              std::string::npos)
        << entry;
}

TEST(Launcher, InstallDesktopPutsCommandsManualsAndCompletionWhereAShellFindsThem) {
    TempRoot temp;
    std::filesystem::path home = temp.Path();
    std::string source = std::getenv("SPOOLSTEWARD_SOURCE");
    std::string command = "HOME='" + home.string() + "' XDG_DATA_HOME= PATH='" + home.string() +
                          "/.local/bin':\"$PATH\" '" + source + "/scripts/install-desktop' '" + SPOOLSTEWARD_BINARY +
                          "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* program : {"spoolsteward", "spoolctl"}) {
        std::filesystem::path link = home / ".local/bin" / program;
        EXPECT_TRUE(std::filesystem::exists(link)) << program;  // the link leads to a program
        EXPECT_EQ(HostFileContents(home / ".local/share/man/man1" / (std::string(program) + ".1")).substr(0, 4),
                  ".TH ")
            << program;
    }
    EXPECT_EQ(std::filesystem::canonical(home / ".local/bin/spoolctl"), std::filesystem::canonical(SPOOLCTL_BINARY));
    EXPECT_TRUE(std::filesystem::exists(home / ".local/share/applications/spoolsteward.desktop"));
    // The completion offers the commands that begin with what is typed.
    std::filesystem::path completion = home / ".local/share/bash-completion/completions/spoolctl";
    std::string complete = "bash -c '. \"" + completion.string() +
                           "\"; COMP_WORDS=(spoolctl jo); COMP_CWORD=1; _spoolctl; echo \"${COMPREPLY[*]}\"' > '" +
                           (home / "words").string() + "'";
    ASSERT_EQ(std::system(complete.c_str()), 0);
    EXPECT_EQ(HostFileContents(home / "words"), "jobs job\n");
}

TEST(Launcher, RefusesAMissingProgram) {
    TempRoot temp;
    std::string command = "HOME='" + temp.Path().string() + "' '" + std::getenv("SPOOLSTEWARD_SOURCE") +
                          "/scripts/install-launcher' /nonexistent/spoolsteward 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / ".local/share/applications/spoolsteward.desktop"));
}

}  // namespace
