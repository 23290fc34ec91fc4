// ErrorReport: the system's Retry/Cancel requester, shown through
// intuition.library and answered like any requester of the headless display.
#include <chrono>
#include <thread>

#include "dos_fixture.h"
#include "intuition/easy_request.h"

namespace {

class ErrorReports : public DosTest {
protected:
    void SetUp() override {
        displayConfig_.emplace().backend = "headless";
        DosTest::SetUp();
    }

    // Answers the first requester that opens with `answer`, from a host thread.
    static std::thread AnswerSoon(LONG answer, std::vector<intui::RequesterInfo>* seen) {
        return std::thread([answer, seen] {
            for (int i = 0; i < 5000; ++i) {
                auto open = intui::ListRequesters();
                if (!open.empty()) {
                    *seen = open;
                    intui::AnswerRequester(open[0].id, answer);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
};

TEST_F(ErrorReports, RetryAndCancelAreTheRequestersAnswers) {
    BPTR file = dos_->Open("sw000job", MODE_NEWFILE);
    ASSERT_NE(file, ZERO);
    struct Case {
        LONG answer;  // as EasyRequestArgs counts the buttons
        LONG result;
    } cases[] = {
        {1, DOSFALSE},  // Retry
        {0, DOSTRUE},   // Cancel
    };
    for (const Case& c : cases) {
        std::vector<intui::RequesterInfo> seen;
        std::thread answerer = AnswerSoon(c.answer, &seen);
        dos_->SetIoErr(0);
        EXPECT_EQ(dos_->ErrorReport(ERROR_DISK_FULL, REPORT_STREAM, static_cast<intptr_t>(file), nullptr), c.result);
        answerer.join();
        EXPECT_EQ(dos_->IoErr(), ERROR_DISK_FULL);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].title, "System Request");
        EXPECT_EQ(seen[0].text, "sw000job: disk is full");
        EXPECT_EQ(seen[0].buttons, (std::vector<std::string>{"Retry", "Cancel"}));
    }
    dos_->Close(file);
}

// Without a requester the answer is Cancel at once: the call would wait
// for an answer otherwise, as nobody moves the clock.
TEST_F(ErrorReports, CancelWhenNoRequesterCanBeShown) {
    auto* self = reinterpret_cast<Process*>(IExec->FindTask(nullptr));
    APTR window = self->pr_WindowPtr;
    self->pr_WindowPtr = reinterpret_cast<APTR>(-1);
    EXPECT_EQ(dos_->ErrorReport(ERROR_DISK_FULL, REPORT_LOCK, static_cast<intptr_t>(workLock_), nullptr), DOSTRUE);
    EXPECT_EQ(dos_->IoErr(), ERROR_DISK_FULL);
    self->pr_WindowPtr = window;

    SetLibraryAbsent("intuition.library", TRUE);
    EXPECT_EQ(dos_->ErrorReport(ERROR_NO_DISK, REPORT_LOCK, static_cast<intptr_t>(workLock_), nullptr), DOSTRUE);
    EXPECT_EQ(dos_->IoErr(), ERROR_NO_DISK);
    SetLibraryAbsent("intuition.library", FALSE);
}

}  // namespace
