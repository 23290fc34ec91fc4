// The file requester as a real window on the headless screen: listing a
// drawer, choosing by clicks and keys, multi-select, save mode, cancel,
// answers from the host side, and what it remembers between uses.
#include "asl/file_requester.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "dos/dos_calls.h"
#include "host/bridge_toolkit.h"
#include "host/protocol/bridge_protocol.h"
#include "platform/asl.h"
#include "platform/dos.h"
#include "support/display_fixture.h"

namespace {

// Copies of the requester's results, made in the asking task. The test can compare them even after
// the same requester has been used again.
struct Outcome {
    BOOL chosen;
    LONG ioErr;
    std::string drawer, file;
    std::vector<std::string> args;
    std::string argDrawer;  // where the arguments' lock leads
};

// Ask runs AslRequest in a task of its own, since the call returns only once the request is
// answered or cancelled. The test thread finds the open requester with Open, works it by input or
// by the host calls, and then takes the outcome. A test's requests share the one `req`, which is
// how drawer, place and size carry over from one to the next.
class FileRequest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // A failed base SetUp does not stop this function by itself, and nothing below works
        // without the display.
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("asl.library", IAsl), nullptr);
        drawer = root_ + "/Docs";
        std::filesystem::create_directories(drawer + "/Sub");
        // The files are created out of alphabetical order, so a sorted list proves that the
        // requester did the sorting.
        for (const char* name : {"b.txt", "a.txt", "a.txt.info", "Sub/c.txt"})
            std::ofstream(drawer + "/" + name) << "x";
        // The drawer is set here once, so the tests pass to Ask only the tags that matter to them.
        req = static_cast<FileRequester*>(
            IAsl->AllocAslRequestTags(ASL_FileRequest, ASLFR_InitialDrawer, drawer.c_str(), TAG_DONE));
        ASSERT_NE(req, nullptr);
    }
    void TearDown() override {
        // The requester is still in use while a request is open, so tests must finish their
        // requests before they end.
        IAsl->FreeAslRequest(req);
        DisplayTest::TearDown();
    }

    // Runs AslRequest in a process of its own, as the program's task would.
    std::future<Outcome> Ask(std::vector<TagItem> tags) {
        auto promise = std::make_shared<std::promise<Outcome>>();
        std::future<Outcome> result = promise->get_future();
        // AslRequest reads up to TAG_DONE, so the end mark is added here and callers leave it out.
        // The list is copied into the task, but pointers inside it are not followed: titles and
        // windows must outlive the request.
        tags.push_back({TAG_DONE, 0});
        kernel::TaskStart start;
        start.name = "asker";
        start.isProcess = true;
        start.body = [this, promise, tags] {
            Outcome o{};
            o.chosen = IAsl->AslRequest(req, tags.data());
            // IoErr is read straight after the call, before NameFromLock below can change it.
            o.ioErr = dos::calls::IoErr(nullptr);
            if (o.chosen) {
                o.drawer = req->fr_Drawer;
                o.file = req->fr_File;
                // With no arguments, as in save mode, the loop does not run and the lock check
                // below is skipped as well.
                for (LONG i = 0; i < req->fr_NumArgs; ++i) o.args.push_back(req->fr_ArgList[i].wa_Name);
                char buffer[512] = "";
                if (req->fr_NumArgs > 0 && dos::calls::NameFromLock(nullptr, req->fr_ArgList[0].wa_Lock, buffer, 512))
                    o.argDrawer = buffer;
            }
            promise->set_value(o);
        };
        EXPECT_NE(kernel::StartTask(start), nullptr);
        return result;
    }
    // The requester once it is up.
    asl::FileRequestInfo Open() {
        // Waits without a time limit for a requester to appear, then for it to have handled its
        // input. Only then is the list read again, so that the entries and the drawer are current.
        for (;;) {
            auto list = asl::ListFileRequests();
            if (!list.empty()) {
                host::WaitInputIdle();
                while (!asl::FileRequestIdle(list.front().id)) std::this_thread::yield();
                return asl::ListFileRequests().front();
            }
            std::this_thread::yield();
        }
    }
    static Gadget* Part(Window* w, int n) {  // 0 list, 1 drawer, 2 parent, 3 file, 4 ok, 5 cancel
        // The first gadget in the window is not a part of the requester that tests use, so part 0
        // is the one after it.
        Gadget* g = w->FirstGadget->NextGadget;
        while (n-- > 0) g = g->NextGadget;
        return g;
    }
    void ClickPart(Window* w, int part, LONG dx, LONG dy, UWORD qualifier = 0) {
        Gadget* g = Part(w, part);
        host::InjectClick(w->LeftEdge + g->LeftEdge + dx, w->TopEdge + g->TopEdge + dy, qualifier);
        Settle();
    }
    // Waits until the requester has seen the input sent so far.
    void Settle() {
        // Input must be delivered first; a requester that has not yet received a click would
        // already count as idle.
        host::WaitInputIdle();
        for (auto& info : asl::ListFileRequests()) {
            while (!asl::FileRequestIdle(info.id)) std::this_thread::yield();
        }
    }
    void ClickRow(Window* w, int row, UWORD qualifier = 0) {
        // 2 skips the list's upper edge and 3 goes into the row. With a font 8 high, row 2 is
        // clicked at 2 + 16 + 3 = 21. Rows count from the first one shown.
        ClickPart(w, 0, 20, 2 + row * screen->Font->ta_YSize + 3, qualifier);
    }

    AslIFace* IAsl = nullptr;
    FileRequester* req = nullptr;
    std::string drawer;
};

TEST_F(FileRequest, ListsDrawersFirstAndHidesIcons) {
    auto result = Ask({{ASLFR_RejectIcons, TRUE}, {ASLFR_TitleText, reinterpret_cast<uintptr_t>("Print ...")}});
    auto info = Open();
    EXPECT_EQ(info.title, "Print ...");
    EXPECT_EQ(info.drawer, drawer);
    // Sub comes first although it sorts after the files by name.
    EXPECT_EQ(info.entries, (std::vector<std::string>{"Sub", "a.txt", "b.txt"}));
    EXPECT_TRUE(asl::CancelFileRequest(info.id));
    EXPECT_FALSE(result.get().chosen);
    auto again = Ask({{ASLFR_RejectIcons, FALSE}});
    EXPECT_EQ(Open().entries, (std::vector<std::string>{"Sub", "a.txt", "a.txt.info", "b.txt"}));
    asl::CancelFileRequest(Open().id);
    again.get();
}

TEST_F(FileRequest, HostAnswerGivesDrawerFileAndArguments) {
    auto result = Ask({{ASLFR_DoMultiSelect, TRUE}});
    auto info = Open();
    ASSERT_TRUE(asl::AnswerFileRequest(info.id, drawer, {"a.txt", "b.txt"}));
    Outcome o = result.get();
    ASSERT_TRUE(o.chosen);
    EXPECT_EQ(o.ioErr, 0);
    EXPECT_EQ(o.drawer, drawer);
    // With several files chosen, fr_File holds the first, and the complete choice is in the
    // argument list.
    EXPECT_EQ(o.file, "a.txt");
    EXPECT_EQ(o.args, (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(o.argDrawer, drawer);
    EXPECT_TRUE(asl::ListFileRequests().empty());
    // The id dies with its request, so a late answer is refused.
    EXPECT_FALSE(asl::AnswerFileRequest(info.id, drawer, {}));
}

TEST_F(FileRequest, ShiftClickChoosesSeveralFilesInOpenMode) {
    auto result = Ask({{ASLFR_DoMultiSelect, TRUE}, {ASLFR_RejectIcons, TRUE}});
    Window* w = Open().window;
    // Row 0 is the drawer Sub, so the files start at row 1. A plain click begins the choice and
    // Shift adds to it.
    ClickRow(w, 1);                      // a.txt
    ClickRow(w, 2, IEQUALIFIER_LSHIFT);  // and b.txt
    ClickPart(w, 4, 5, 5);               // Open
    Outcome o = result.get();
    ASSERT_TRUE(o.chosen);
    EXPECT_EQ(o.args, (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(FileRequest, EnteringADrawerAndParent) {
    auto result = Ask({{ASLFR_RejectIcons, TRUE}});
    Window* w = Open().window;
    // A single click is enough to enter a drawer, while a file needs a second click or the Open
    // button.
    ClickRow(w, 0);  // Sub
    EXPECT_EQ(Open().entries, std::vector<std::string>{"c.txt"});
    EXPECT_EQ(Open().drawer, drawer + "/Sub");
    ClickPart(w, 2, 5, 5);  // Parent
    EXPECT_EQ(Open().drawer, drawer);
    ClickRow(w, 0);  // Sub again
    // The list now shows Sub's contents, so the same row 0 is c.txt: this click selects it and the
    // next one chooses it.
    ClickRow(w, 0);
    ClickRow(w, 0);  // c.txt, chosen by a double click
    Outcome o = result.get();
    ASSERT_TRUE(o.chosen);
    EXPECT_EQ(o.drawer, drawer + "/Sub");
    EXPECT_EQ(o.args, std::vector<std::string>{"c.txt"});
}

TEST_F(FileRequest, SaveModeTakesTheTypedName) {
    auto result = Ask({{ASLFR_DoSaveMode, TRUE}, {ASLFR_InitialFile, reinterpret_cast<uintptr_t>("Letter")}});
    Window* w = Open().window;
    // The click lands to the right of the short name, which puts the cursor behind its last
    // letter; typing "2" then gives "Letter2".
    ClickPart(w, 3, 200, 5);  // the file field, cursor at the end
    host::InjectKeyStroke(static_cast<UWORD>(host::RawKeyByName("2")), 0);
    host::InjectKeyStroke(0x44, 0);  // Return chooses
    Outcome o = result.get();
    ASSERT_TRUE(o.chosen);
    EXPECT_EQ(o.file, "Letter2");
    EXPECT_EQ(o.drawer, drawer);
    EXPECT_TRUE(o.args.empty());  // no argument list in save mode
}

TEST_F(FileRequest, CancelLeavesNoMoreEntriesAndRemembersTheDrawerAndPlace) {
    auto result = Ask({{ASLFR_RejectIcons, TRUE}});
    Window* w = Open().window;
    ClickRow(w, 0);  // into Sub
    // The position is noted before Cancel, because the window is gone afterwards.
    LONG left = w->LeftEdge, top = w->TopEdge;
    ClickPart(w, 5, 5, 5);  // Cancel
    Outcome o = result.get();
    EXPECT_FALSE(o.chosen);
    EXPECT_EQ(o.ioErr, ERROR_NO_MORE_ENTRIES);
    EXPECT_EQ(req->fr_LeftEdge, left);
    EXPECT_EQ(req->fr_TopEdge, top);
    // No drawer is given, so the request starts from what the requester kept. Even the cancelled
    // request had stored Sub and the window's place.
    auto again = Ask({});
    auto info = Open();
    EXPECT_EQ(info.drawer, drawer + "/Sub");
    EXPECT_EQ(info.window->LeftEdge, left);
    host::InjectKeyStroke(0x45, 0);  // Esc cancels too
    EXPECT_EQ(again.get().ioErr, ERROR_NO_MORE_ENTRIES);
}

TEST_F(FileRequest, SleepWindowBlocksTheParent) {
    Window* parent = OpenTestWindow(0, 20, 300, 200, WFLG_ACTIVATE, IDCMP_MOUSEBUTTONS);
    ASSERT_NE(parent, nullptr);
    auto result = Ask({{ASLFR_Window, reinterpret_cast<uintptr_t>(parent)}, {ASLFR_SleepWindow, TRUE}});
    auto info = Open();
    EXPECT_GT(parent->ReqCount, 0);
    EXPECT_EQ(info.window->WScreen, parent->WScreen);
    asl::CancelFileRequest(info.id);
    result.get();
    // Checked only after the outcome is in: the parent is released by the time AslRequest returns,
    // not necessarily when the cancel is sent.
    EXPECT_EQ(parent->ReqCount, 0);
    IIntuition->CloseWindow(parent);
}

TEST_F(FileRequest, PictureOfTheOpenRequester) {
    auto result = Ask({{ASLFR_DoMultiSelect, TRUE}, {ASLFR_TitleText, reinterpret_cast<uintptr_t>("Print ...")}});
    Window* w = Open().window;
    ClickRow(w, 1);
    // Icons are not rejected here, so a.txt.info takes row 2 and b.txt moves to row 3.
    ClickRow(w, 3, IEQUALIFIER_LSHIFT);
    const char* dir = std::getenv("SPOOLSTEWARD_PICTURES");
    std::string path = std::string(dir != nullptr ? dir : root_.c_str()) + "/toolkit-file-requester.png";
    EXPECT_TRUE(host::SaveScreenPicture(path.c_str(), screen));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    ClickPart(w, 5, 5, 5);
    EXPECT_FALSE(result.get().chosen);
}

TEST_F(FileRequest, BridgeListsAndAnswersTheNewest) {
    bool ok = false;
    std::string text;
    // The return value says that the command was recognised and `ok` whether it could be carried
    // out; with no requester open, the first is true and the second false.
    ASSERT_TRUE(bridge::ServeToolkit({"filerequester", "cancel"}, &ok, &text));
    EXPECT_FALSE(ok);  // none open
    auto result = Ask({{ASLFR_TitleText, reinterpret_cast<uintptr_t>("Load config ...")}, {ASLFR_RejectIcons, TRUE}});
    auto info = Open();
    ASSERT_TRUE(bridge::ServeToolkit({"filerequester"}, &ok, &text));
    EXPECT_EQ(text, std::to_string(info.id) + " Load config ...: " + drawer + " [Sub|a.txt|b.txt]");
    // The answer carries no id; it goes to the newest open requester.
    ASSERT_TRUE(bridge::ServeToolkit({"filerequester", "answer", drawer + "/Sub", "c.txt"}, &ok, &text));
    EXPECT_TRUE(ok);
    Outcome o = result.get();
    EXPECT_TRUE(o.chosen);
    EXPECT_EQ(o.drawer, drawer + "/Sub");
    EXPECT_EQ(o.file, "c.txt");
}

TEST_F(FileRequest, TheBridgesListCarriesAFileNameIntact) {
    const std::string odd = "a\\b\tc\nd";
    std::ofstream(drawer + "/" + odd) << "x";
    auto result = Ask({});
    auto info = Open();
    bool ok = false;
    std::string text;
    ASSERT_TRUE(bridge::ServeToolkit({"filerequester"}, &ok, &text));
    EXPECT_TRUE(bridge::FieldIsClean(text)) << text;
    // The name sorts between a.txt.info and b.txt, so it has a bar on either side once the text is
    // unescaped.
    EXPECT_NE(bridge::UnescapeText(text).find("|" + odd + "|"), std::string::npos) << text;
    asl::CancelFileRequest(info.id);
    EXPECT_FALSE(result.get().chosen);
}

TEST_F(FileRequest, HeadlessRequesterNobodyAnswersIsCancelled) {
    auto result = Ask({});
    // The requester must be up before the clock moves, so that its waiting time has begun.
    // Advancing the clock then stands in for a real wait of that length.
    Open();
    AdvanceClock(host::CurrentDisplayConfig().requesterTimeoutSeconds, 0);
    Outcome o = result.get();
    EXPECT_FALSE(o.chosen);
    EXPECT_EQ(o.ioErr, ERROR_NO_MORE_ENTRIES);
}

TEST_F(FileRequest, ResizedRequesterKeepsItsContentsAndSize) {
    auto result = Ask({{ASLFR_RejectIcons, TRUE}});
    Window* w = Open().window;
    ClickRow(w, 1);  // a.txt
    WORD listHeight = Part(w, 0)->Height;
    // SizeWindow takes differences, not a new size: 40 wider and 60 higher. The list takes up the
    // full 60.
    IIntuition->SizeWindow(w, 40, 60);
    // Lets the requester lay itself out anew before its gadgets are measured and clicked.
    Settle();
    EXPECT_EQ(Part(w, 0)->Height, listHeight + 60);
    ClickRow(w, 2);  // b.txt, where the new list shows it
    ClickPart(w, 4, 5, 5);
    Outcome o = result.get();
    EXPECT_EQ(o.file, "b.txt");
    EXPECT_EQ(o.drawer, drawer);
    auto again = Ask({});
    auto info = Open();
    // 300 is the height the requester opens with when nothing is remembered, and 60 is what the
    // first request added.
    EXPECT_EQ(info.window->Height, 300 + 60);  // the size of last time
    asl::CancelFileRequest(info.id);
    again.get();
}

}  // namespace
