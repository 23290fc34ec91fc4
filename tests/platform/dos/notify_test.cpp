// Notifications: a request on a drawer signals its task when an entry of
// the drawer comes or goes, whoever made the change; a request on a file
// only when that file changes; after EndNotify nothing more comes.
#include <filesystem>

#include "dos_fixture.h"
#include "support/eventually.h"

namespace {

class Notifications : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        if (HasFatalFailure()) return;
        for (BYTE& sig : signals) {
            sig = IExec->AllocSignal(-1);
            ASSERT_GE(sig, 0);
        }
    }
    void TearDown() override {
        for (BYTE sig : signals) {
            if (sig >= 0) IExec->FreeSignal(sig);
        }
        DosTest::TearDown();
    }
    void Request(NotifyRequest* request, CONST_STRPTR name, int which) {
        *request = NotifyRequest{};
        request->nr_Name = name;
        request->nr_Flags = NRF_SEND_SIGNAL;
        request->nr_stuff.nr_Signal.nr_Task = IExec->FindTask(nullptr);
        request->nr_stuff.nr_Signal.nr_SignalNum = static_cast<UBYTE>(signals[which]);
    }
    // Takes the signal when it came (waiting for it), or tells that it did not.
    bool Came(int which) {
        ULONG mask = 1UL << signals[which];
        return Eventually([&] { return (IExec->SetSignal(0, mask) & mask) != 0; });
    }
    // Whether the signal is set now, taking it.
    bool Set(int which) {
        ULONG mask = 1UL << signals[which];
        return (IExec->SetSignal(0, mask) & mask) != 0;
    }

    // Waits until DOS has told of every change made so far: a fresh file's
    // own request hears of it only after all that came before. The file
    // comes in whole by a rename, one change alone.
    void Barrier() {
        std::string name = "mark" + std::to_string(marks++);
        std::string dosName = "T:work/" + name;
        NotifyRequest mark;
        Request(&mark, dosName.c_str(), 2);
        ASSERT_TRUE(dos_->StartNotify(&mark));
        StoreHostFile(root_ + "/T/" + name, "mark");
        std::filesystem::rename(root_ + "/T/" + name, work_ + "/" + name);
        EXPECT_TRUE(Came(2));
        dos_->EndNotify(&mark);
        Set(2);
    }

    BYTE signals[3] = {-1, -1, -1};
    int marks = 0;
};

TEST_F(Notifications, ADrawerTellsOfEntriesThatComeAndGoFromEitherSide) {
    NotifyRequest drawer;
    Request(&drawer, "T:work", 0);
    ASSERT_TRUE(dos_->StartNotify(&drawer));
    Barrier();
    Set(0);  // the marks are the drawer's entries too
    WriteHostFile("from-the-host.txt", "x");
    EXPECT_TRUE(Came(0)) << "a host file added";
    Barrier();
    Set(0);
    BPTR file = dos_->Open("T:work/from-the-machine", MODE_NEWFILE);
    ASSERT_NE(file, ZERO);
    dos_->Close(file);
    EXPECT_TRUE(Came(0)) << "a file written through DOS";
    Barrier();
    Set(0);
    std::filesystem::remove(work_ + "/from-the-host.txt");
    EXPECT_TRUE(Came(0)) << "a host file removed";
    dos_->EndNotify(&drawer);
}

TEST_F(Notifications, AFileTellsOnlyOfItselfAndEndNotifyEndsIt) {
    NotifyRequest one, other;
    Request(&one, "T:work/watched.txt", 0);  // not there yet
    Request(&other, "T:work/other.txt", 1);
    ASSERT_TRUE(dos_->StartNotify(&one));
    ASSERT_TRUE(dos_->StartNotify(&other));
    WriteHostFile("other.txt", "x");
    Barrier();
    EXPECT_TRUE(Set(1));
    EXPECT_FALSE(Set(0)) << "another file of the drawer";
    WriteHostFile("watched.txt", "x");
    Barrier();
    EXPECT_TRUE(Set(0));

    dos_->EndNotify(&one);
    WriteHostFile("watched.txt", "changed");
    Barrier();
    EXPECT_FALSE(Set(0)) << "a signal after EndNotify";
    dos_->EndNotify(&other);
}

TEST_F(Notifications, ARequestForMessagesOrOnAnUnknownAssignFails) {
    NotifyRequest request;
    Request(&request, "T:work", 0);
    request.nr_Flags = NRF_SEND_MESSAGE;
    EXPECT_FALSE(dos_->StartNotify(&request));
    EXPECT_EQ(dos_->IoErr(), ERROR_ACTION_NOT_KNOWN);
    Request(&request, "NOSUCHASSIGN:x", 0);
    EXPECT_FALSE(dos_->StartNotify(&request));
    dos_->EndNotify(&request);  // never started: nothing to end
}

}  // namespace
