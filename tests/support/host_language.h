// Sets the host's locale settings for one test and puts them back after.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Saves the three locale variables of the process environment and unsets them on construction, so
// a test starts from a known state whatever the host uses. Set then installs a test's values, and
// the destructor restores the saved ones.
class HostLanguage {
public:
    HostLanguage() {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            // Copied into a string, because later setenv calls may invalidate getenv's pointer. An
            // unset variable stays empty here, distinct from one set to "".
            if (value) saved_[i] = value;
        }
        Set(nullptr);
    }
    ~HostLanguage() {
        for (int i = 0; i < 3; ++i) {
            if (saved_[i]) {
                setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }
    HostLanguage(const HostLanguage&) = delete;
    HostLanguage& operator=(const HostLanguage&) = delete;

    // LANG alone, the others unset; NULL unsets all three.
    void Set(const char* lang) { Set(nullptr, nullptr, lang); }
    void Set(const char* lcAll, const char* lcMessages, const char* lang) {
        const char* values[3] = {lcAll, lcMessages, lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i]) {
                setenv(kNames[i], values[i], 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }

private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved_[3];
};
