// Drops from a file manager and resizes of the host window, for real: a
// virtual X server, a file manager speaking XDND (tests/support's
// xdnd_drop) and xdotool resizing the window, and what reaches the
// Workbench's calls.
#include <mutex>
#include <string>
#include <vector>

#include "host/workbench_feed.h"
#include "support/eventually.h"
#include "support/sdl_on_xvfb.h"

namespace {

// One call of the drop handler, so files dropped together share one entry and one point.
struct Drop {
    LONG x, y;
    std::vector<std::string> paths;
};

// Guards both lists, which the handlers fill while the test is polling them.
std::mutex caughtMutex;
std::vector<Drop> drops;
std::vector<std::pair<LONG, LONG>> sizes;

BOOL CatchDrop(LONG x, LONG y, const char* const* paths, LONG count) {
    std::lock_guard<std::mutex> lock(caughtMutex);
    // The paths are copied into strings, so the record does not depend on the caller's array once
    // the handler has returned.
    drops.push_back({x, y, std::vector<std::string>(paths, paths + count)});
    return TRUE;
}

void CatchSize(LONG width, LONG height) {
    std::lock_guard<std::mutex> lock(caughtMutex);
    sizes.emplace_back(width, height);
}

class SdlDropOnXvfb : public SdlOnXvfb {
protected:
    void SetUp() override {
        SdlOnXvfb::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function. Without this check
        // the code below would go on with no X server or window.
        if (IsSkipped() || HasFatalFailure()) return;
#ifndef XDND_DROP_BINARY
        GTEST_SKIP() << "the test's file manager needs Xlib (libx11-dev)";
#endif
        {
            // Emptied before the feed is registered, so a test that waits for a first entry cannot
            // be satisfied by one from an earlier test.
            std::lock_guard<std::mutex> lock(caughtMutex);
            drops.clear();
            sizes.clear();
        }
        static const host::WorkbenchFeed feed = {CatchDrop, CatchSize};
        host::SetWorkbenchFeed(&feed);
        // Waits until a visible window exists; a drop or resize sent earlier would have no target.
        ASSERT_EQ(Xdotool("search --sync --onlyvisible --name ."), 0);
    }

    void TearDown() override {
        host::SetWorkbenchFeed(nullptr);
        SdlOnXvfb::TearDown();
    }

    // Drops the files at the point of the X screen; the file manager's status.
    int DropFiles(int x, int y, const std::vector<std::string>& files) {
#ifdef XDND_DROP_BINARY
        // The binary's path is a string literal joined to its neighbours at compile time. The
        // timeout ends a drop that is never answered after ten seconds, and the status is then not
        // 0.
        std::string cmd =
            "DISPLAY=" + display_ + " timeout 10 " XDND_DROP_BINARY " " + std::to_string(x) + " " + std::to_string(y);
        // Quoted for the shell, so "second file.txt" stays one argument. Paths passed here must
        // hold no single quote themselves.
        for (const std::string& file : files) cmd += " '" + file + "'";
        return std::system(cmd.c_str());
#else
        return -1;
#endif
    }

    // Returns a copy made under the lock, so callers can poll and compare while the handler may
    // still add entries.
    std::vector<Drop> Drops() {
        std::lock_guard<std::mutex> lock(caughtMutex);
        return drops;
    }
    std::vector<std::pair<LONG, LONG>> Sizes() {
        std::lock_guard<std::mutex> lock(caughtMutex);
        return sizes;
    }
};

TEST_F(SdlDropOnXvfb, AFileDroppedOnTheWindowReachesTheWorkbenchAtThePointer) {
    WriteContents("report.txt", "a report\n");
    std::string path = root_ + "/report.txt";
    ASSERT_EQ(DropFiles(120, 90, {path}), 0);
    // The file manager's exit does not prove that the handler has run, so the arrival is awaited
    // separately.
    ASSERT_TRUE(Eventually([&] { return !Drops().empty(); }));
    std::vector<Drop> got = Drops();
    ASSERT_EQ(got.size(), 1u);
    // The point given on the X screen comes back unchanged, which needs the window's content to
    // start at the screen's top left corner and to be unscaled.
    EXPECT_EQ(got[0].x, 120);
    EXPECT_EQ(got[0].y, 90);
    EXPECT_EQ(got[0].paths, std::vector<std::string>{path});
}

TEST_F(SdlDropOnXvfb, FilesDroppedTogetherArriveInOneCall) {
    WriteContents("first.txt", "1\n");
    WriteContents("second file.txt", "2\n");
    // The space in the second name also checks that a path is neither split nor left in an encoded
    // form on its way. The order of the files must be kept too.
    std::vector<std::string> files = {root_ + "/first.txt", root_ + "/second file.txt"};
    ASSERT_EQ(DropFiles(300, 200, files), 0);
    ASSERT_TRUE(Eventually([&] { return !Drops().empty(); }));
    std::vector<Drop> got = Drops();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].paths, files);
    EXPECT_EQ(got[0].x, 300);
    EXPECT_EQ(got[0].y, 200);
}

TEST_F(SdlDropOnXvfb, ResizingTheHostWindowAsksForAScreenOfThatSize) {
    ASSERT_EQ(Xdotool("search --sync --onlyvisible --name . windowsize 720 500"), 0);
    ASSERT_TRUE(Eventually([&] { return !Sizes().empty(); }));
    // Only the first reported size is compared, so that one must already be the final size; later
    // repeats do no harm.
    EXPECT_EQ(Sizes().front(), (std::pair<LONG, LONG>(720, 500)));
}

}  // namespace
