// spoolctl screen size against a running machine: the Workbench screen
// opens again at the new size, and a size out of range is refused.
#include <string>
#include <vector>

#include "host/bridge.h"
#include "support/program_process.h"
#include "support/workbench_fixture.h"

namespace {

class ScreenSizeBridge : public WorkbenchTest {
protected:
    void SetUp() override {
        WorkbenchTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(bridge::StartBridge());
    }
    void TearDown() override {
        if (booted_) bridge::StopBridge();
        WorkbenchTest::TearDown();
    }

    // Runs spoolctl to its end: its exit code.
    int Spoolctl(const std::vector<std::string>& args) {
        static int runs = 0;
        ProgramProcess spoolctl(root_, SPOOLCTL_BINARY, "spoolctl" + std::to_string(++runs) + "-");
        if (!spoolctl.Start(args)) return -1;
        return spoolctl.ExitCode();
    }

    std::pair<LONG, LONG> ScreenSize() {
        Screen* s = IIntuition->LockPubScreen(nullptr);
        if (s == nullptr) return {0, 0};
        std::pair<LONG, LONG> size = {s->Width, s->Height};
        IIntuition->UnlockPubScreen(nullptr, s);
        return size;
    }
};

TEST_F(ScreenSizeBridge, TheWorkbenchScreenOpensAgainAtTheNewSize) {
    EXPECT_EQ(Spoolctl({"screen", "size", "800", "600"}), 0);
    EXPECT_EQ(ScreenSize(), (std::pair<LONG, LONG>(800, 600)));
    EXPECT_EQ(Spoolctl({"screen", "size", "100", "600"}), 1);
    EXPECT_EQ(Spoolctl({"screen", "size", "800"}), 2);  // usage
    EXPECT_EQ(ScreenSize(), (std::pair<LONG, LONG>(800, 600)));
}

}  // namespace
