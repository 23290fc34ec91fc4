// The rule both halves follow to find a machine's root: the chosen drawer,
// else $SPOOLSTEWARD_ROOT, else ~/.local/share/spoolsteward, always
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
    for (const Case& c : cases) {
        EnvironmentVariable env("SPOOLSTEWARD_ROOT", c.env);
        EnvironmentVariable home("HOME", c.home);
        EXPECT_EQ(host::FindRoot(c.chosen), c.root) << (c.chosen ? c.chosen : "-") << " " << (c.env ? c.env : "-");
    }
}

TEST(MachineRoot, TheDefaultIsBelowHome) {
    EnvironmentVariable home("HOME", "/home/me");
    EnvironmentVariable env("SPOOLSTEWARD_ROOT", "/elsewhere");
    EXPECT_EQ(host::DefaultRoot(), "/home/me/.local/share/spoolsteward");
}

}  // namespace
