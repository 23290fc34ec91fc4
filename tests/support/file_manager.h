// The tests' file manager (tests/support/xdnd_drop.cpp) on a virtual X
// server: drops host files onto the window under a point of the X screen
// with XDND, as a desktop's file manager does. It is built where Xlib is
// there; a test program that uses it gets XDND_DROP_BINARY from the build.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "support/virtual_x.h"

// Empty when the file manager is there; else why a test must be skipped.
inline std::string FileManagerMissing() {
#ifdef XDND_DROP_BINARY
    return "";
#else
    return "the test's file manager needs Xlib (libx11-dev)";
#endif
}

// Drops `files` (host paths without a single quote) at `x`, `y`; the file
// manager's exit status: 0 once the target has taken them.
inline int DropFilesAt(const VirtualX& server, int x, int y, const std::vector<std::string>& files) {
#ifdef XDND_DROP_BINARY
    std::string cmd = "DISPLAY=" + server.Display() + " timeout 10 " XDND_DROP_BINARY " " + std::to_string(x) + " " +
                      std::to_string(y);
    for (const std::string& file : files) cmd += " '" + file + "'";
    return std::system(cmd.c_str());
#else
    (void)server, (void)x, (void)y, (void)files;
    return -1;
#endif
}
