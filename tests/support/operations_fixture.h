// The main window over the queue, with a user who answers the program's
// input window and file requester from a task of its own while the test's
// task (the program's main task) runs an operation.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "asl/file_requester.h"
#include "platform/icon.h"
#include "printing/config_file.h"
#include "support/eventually.h"
#include "support/window_fixture.h"

class OperationsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("icon.library", IIcon), nullptr);
    }
    void TearDown() override {
        FreeCommandList();
        WindowTest::TearDown();
    }

    // The user replaces the text of the input window titled `title` by
    // `text` and confirms it, or, with `text` NULL, cancels it.
    void TypeIntoInputWindow(const char* title, const char* text) {
        std::string typed = text ? text : "";
        bool confirm = text != nullptr;
        AsUser([title, typed, confirm] {
            EXPECT_TRUE(Eventually([&] { return FieldEditing(title); }));
            if (!confirm) {
                host::InjectKeyStroke(kEsc, 0);
                return;
            }
            for (int n = 0; n < 40; ++n) host::InjectKeyStroke(kBackspace, 0);
            EXPECT_TRUE(host::TypeText(typed));
            host::InjectKeyStroke(kReturn, 0);  // leaves the field
            host::InjectKeyStroke(kReturn, 0);  // confirms
        });
    }

    // The user chooses `files` in `drawer` (a host path) in the next file
    // requester, or cancels it when `files` is empty; the requester seen
    // is kept in shownRequest_.
    void ChooseInFileRequester(const std::string& drawer, std::vector<std::string> files) {
        AsUser([this, drawer, files] {
            EXPECT_TRUE(Eventually([] { return !asl::ListFileRequests().empty(); }));
            asl::FileRequestInfo info = asl::ListFileRequests().back();
            shownRequest_ = info;
            if (files.empty()) {
                EXPECT_TRUE(asl::CancelFileRequest(info.id));
            } else {
                EXPECT_TRUE(asl::AnswerFileRequest(info.id, drawer, files));
            }
        });
    }

    // Waits for the user's steps to end.
    void AwaitUser() {
        EXPECT_TRUE(Eventually([&] { return userDone_.load(); }));
    }

    asl::FileRequestInfo shownRequest_;

private:
    static constexpr UWORD kReturn = 0x44, kEsc = 0x45, kBackspace = 0x41;

    void AsUser(std::function<void()> steps) {
        userDone_ = false;
        Start("user", [this, steps] {
            steps();
            userDone_ = true;
        });
    }
    std::atomic<bool> userDone_{true};
};
