// A private temporary directory for one test's machine or program, taken
// away with everything in it when the test is over.
#pragma once

#include <cstdlib>
#include <filesystem>

class TempRoot {
public:
    TempRoot() {
        char pattern[] = "/tmp/spoolsteward-test-XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
    }
    ~TempRoot() {
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    // Empty when no directory could be made.
    const std::filesystem::path& Path() const { return path_; }

    // Takes away everything in it, so that it serves again as new.
    void Clear() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(path_, error)) {
            std::filesystem::remove_all(entry.path(), error);
        }
    }

private:
    std::filesystem::path path_;
};
