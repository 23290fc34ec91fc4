// The bridge's Workbench requests; see bridge_workbench.h. A dropped
// path must be absolute: the machine's current directory is not the
// client's, and spoolctl makes every path absolute before it sends it.
#include "host/bridge_workbench.h"

#include <cstdio>

#include "host/bridge_fields.h"
#include "host/protocol/bridge_protocol.h"
#include "workbench/workbench_control.h"
#include "workbench/workbench_input.h"

namespace bridge {

namespace {

// The paths from fields[first] on; FALSE when one is not absolute.
bool Paths(const std::vector<std::string>& fields, size_t first, std::vector<const char*>* paths) {
    // The pointers go into the strings of `fields`, which must stay unchanged for as long as
    // `paths` is used. On a refusal `paths` may already hold the earlier ones.
    for (size_t i = first; i < fields.size(); ++i) {
        if (fields[i].empty() || fields[i][0] != '/') return false;
        paths->push_back(fields[i].c_str());
    }
    // A drop without a path is refused as well.
    return !paths->empty();
}

bool Icons(const std::vector<std::string>& fields, std::string* text) {
    std::vector<std::string> lines;
    // Without a window title the name passed is empty, which asks for the backdrop's icons.
    if (!wb::ListIcons(fields.size() == 3 ? fields[2] : "", &lines, text)) return false;
    *text = JoinLines(lines);
    return true;
}

bool Drop(const std::vector<std::string>& fields, bool at, std::string* text) {
    std::vector<const char*> paths;
    LONG x = 0, y = 0;
    // For "workbench drop X Y PATH" the paths start at field 4, for "workbench dropon NAME PATH"
    // at field 3.
    size_t first = at ? 4 : 3;
    // The count is tested first, so that fields[2] and fields[3] exist when they are parsed.
    if (fields.size() <= first || (at && !(ParseNumber(fields[2], &x) && ParseNumber(fields[3], &y))) ||
        !Paths(fields, first, &paths)) {
        *text = at ? "the drop is X Y and absolute paths" : "the drop is a target's name and absolute paths";
        return false;
    }
    auto count = static_cast<LONG>(paths.size());
    BOOL sent = at ? wb::WorkbenchDropHostFiles(x, y, paths.data(), count)
                   : wb::WorkbenchDropHostFilesOn(fields[2].c_str(), paths.data(), count);
    *text = sent ? "dropped" : "nothing there takes the drop (or a file is missing)";
    return sent;
}

bool Snapshot(const std::vector<std::string>& fields, std::string* text) {
    LONG x = 0, y = 0;
    // ServeWorkbench lets only three or five fields through, so five means that a position was
    // given. Otherwise x and y stay 0 and `move` is false.
    bool move = fields.size() == 5;
    if (move && !(ParseNumber(fields[3], &x) && ParseNumber(fields[4], &y))) {
        *text = "the position is two numbers";
        return false;
    }
    if (!wb::SnapshotAppIconNamed(fields[2], move, x, y, text)) return false;
    *text = "snapshot";
    return true;
}

bool Reopen(const std::vector<std::string>& fields, std::string* text) {
    int width = 0, height = 0, end = 0;
    // %n stores how many characters were read and does not count in sscanf's result. "800x600"
    // gives 2 with end at 7, the closing NUL; "800x600a" also gives 2, but end then stands on the
    // "a" and the size is refused. Without a size, width and height go on as 0.
    if (fields.size() == 3 &&
        (std::sscanf(fields[2].c_str(), "%dx%d%n", &width, &height, &end) != 2 || fields[2][end] != '\0' ||
         width < 160 || height < 120 || width > 8192 || height > 8192)) {
        *text = "the size is WIDTHxHEIGHT from 160x120 to 8192x8192";
        return false;
    }
    if (!wb::OpenWorkbenchScreen(width, height, text)) return false;
    *text = "opened";
    return true;
}

}  // namespace

// False means that no command matched, so *ok and *text are then untouched. A matched command
// returns true even when it was refused.
bool ServeWorkbench(const std::vector<std::string>& fields, bool* ok, std::string* text) {
    if (fields[0] != "workbench" || fields.size() < 2) return false;
    const std::string& what = fields[1];
    size_t n = fields.size();
    // Most commands match only with the right number of fields. drop and dropon match with any
    // number, and Drop answers a short request with its own usage text.
    if (what == "icons" && n <= 3) {
        *ok = Icons(fields, text);
    } else if (what == "drop") {
        *ok = Drop(fields, true, text);
    } else if (what == "dropon") {
        *ok = Drop(fields, false, text);
    } else if (what == "open" && n == 3) {
        *ok = wb::DoubleClickIcon(fields[2], text);
        // The text is replaced only on success; after a failure it stays as the call left it.
        if (*ok) *text = "opened";
    } else if (what == "snapshot" && (n == 3 || n == 5)) {
        *ok = Snapshot(fields, text);
    } else if (what == "tool" && n == 3) {
        *ok = wb::ChooseToolsItem(fields[2], text);
        if (*ok) *text = "chosen";
    } else if (what == "close" && n == 2) {
        *ok = wb::CloseWorkbenchScreen(text);
        if (*ok) *text = "closed";
    } else if (what == "reopen" && n <= 3) {
        *ok = Reopen(fields, text);
    } else {
        return false;
    }
    return true;
}

}  // namespace bridge
