// The rule both halves follow to find a machine's root: the chosen drawer,
// else $SPOOLSTEWARD_ROOT, else spoolsteward in $XDG_DATA_HOME or
// ~/.local/share, always
// absolute and without trailing slashes.
#include "host/protocol/machine_root.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Sets or (with NULL) unsets an environment variable for one test, and
// puts it back afterwards.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        had_ = getenv(name) != nullptr;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvironmentVariable() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(MachineRoot, ChosenThenEnvironmentThenHome) {
    std::string cwd = std::filesystem::current_path().string();
    struct Case {
        const char* chosen;
        const char* env;
        const char* home;
        std::string root;
    } cases[] = {
        {"/chosen/", "/env", "/home/me", "/chosen"},
        {nullptr, "/env//", "/home/me", "/env"},
        {"", "", "/home/me/", "/home/me/.local/share/spoolsteward"},
        {nullptr, nullptr, "/", "/.local/share/spoolsteward"},
        {nullptr, "relative/root", "/home/me", cwd + "/relative/root"},
        {nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, "", ""},
    };
    EnvironmentVariable xdg("XDG_DATA_HOME", nullptr);
    for (const Case& c : cases) {
        EnvironmentVariable env("SPOOLSTEWARD_ROOT", c.env);
        EnvironmentVariable home("HOME", c.home);
        EXPECT_EQ(host::FindRoot(c.chosen), c.root) << (c.chosen ? c.chosen : "-") << " " << (c.env ? c.env : "-");
    }
}

TEST(MachineRoot, TheDefaultIsInTheUsersDataDrawer) {
    EnvironmentVariable env("SPOOLSTEWARD_ROOT", "/elsewhere");
    struct Case {
        const char* xdg;
        const char* home;
        std::string root;
    } cases[] = {
        {nullptr, "/home/me", "/home/me/.local/share/spoolsteward"},
        {"", "/home/me", "/home/me/.local/share/spoolsteward"},
        {"/data/me/", "/home/me", "/data/me/spoolsteward"},
        {"/data", nullptr, "/data/spoolsteward"},
        {"relative/data", "/home/me", "/home/me/.local/share/spoolsteward"},
        {"relative/data", nullptr, ""},
    };
    for (const Case& c : cases) {
        EnvironmentVariable xdg("XDG_DATA_HOME", c.xdg);
        EnvironmentVariable home("HOME", c.home);
        EXPECT_EQ(host::DefaultRoot(), c.root) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
}

// The socket lies in the root while its path fits a socket's address, and
// for a longer root in the runtime drawer under a name of that root alone.
TEST(MachineRoot, TheSocketIsInTheRootOrForALongRootInTheRuntimeDrawer) {
    std::string longRoot = "/home/me/" + std::string(100, 'r');
    std::string otherLongRoot = longRoot + "2";
    EnvironmentVariable runtime("XDG_RUNTIME_DIR", "/run/user/1000/");
    EXPECT_EQ(host::BridgeSocketPath("/home/me/.local/share/spoolsteward"),
              "/home/me/.local/share/spoolsteward/spoolsteward.sock");
    std::string path = host::BridgeSocketPath(longRoot);
    EXPECT_EQ(path.rfind("/run/user/1000/spoolsteward/", 0), 0u) << path;
    EXPECT_EQ(path.size(), std::string("/run/user/1000/spoolsteward/").size() + 16 + 5) << path;
    EXPECT_EQ(host::BridgeSocketPath(longRoot), path);  // the same for both halves
    EXPECT_NE(host::BridgeSocketPath(otherLongRoot), path);
    {
        EnvironmentVariable none("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(host::BridgeSocketPath(longRoot), "");
    }
    {
        EnvironmentVariable relative("XDG_RUNTIME_DIR", "run");
        EXPECT_EQ(host::BridgeSocketPath(longRoot), "");
    }
    {
        EnvironmentVariable tooLong("XDG_RUNTIME_DIR", ("/" + std::string(100, 'x')).c_str());
        EXPECT_EQ(host::BridgeSocketPath(longRoot), "");
    }
}

}  // namespace
