// Reads a file the way the host sees it, to check what the machine or the
// program wrote without going through them.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The whole content, or "" when the file cannot be read.
inline std::string HostFileContents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
