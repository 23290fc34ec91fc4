// Reads and writes files the way the host sees them, to set up and check
// what the machine or the program finds and writes without going through
// them.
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

// Writes `content` as the whole file, making the drawers it lies in.
inline void StoreHostFile(const std::filesystem::path& path, const std::string& content) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}
