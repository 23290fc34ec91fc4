// The viewer as a real window on the headless screen: it opens on the
// given screen with the first node, follows links by click and by keys
// (also as spoolctl sends them), retraces, browses, shows the contents and
// the index, rewraps on a new size, and ends with Esc or the close gadget;
// and OpenAmigaGuide finds its document along the search path.
#include "amigaguide/guide_viewer.h"

#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "display/display_control.h"
#include "dos/dos_calls.h"
#include "host/bridge.h"
#include "intuition/intuition_platform.h"
#include "platform/amigaguide.h"
#include "platform/dos.h"
#include "support/display_fixture.h"
#include "support/spoolctl_run.h"

namespace {

// Runs the guide viewer from outside, as a user would. Show starts a reader process that stays
// inside OpenAmigaGuide until the viewer ends, while the test thread injects keys and clicks,
// waits in Settle and then reads a snapshot from ListGuideViewers. A snapshot's lines and link
// boxes hold only for the layout at that moment, so tests fetch a new one after each change. A
// test that opens a viewer must also end it and collect the future, since the reader finishes only
// then.
const char kMain[] =
    "@database Viewer.guide\n"
    "@index Index\n"
    "@node main \"Main page\"\n"
    "@wordwrap\n"
    "Welcome to the @{b}viewer@{ub}. It shows long paragraphs wrapped at the width of its window, so that "
    "a reader never scrolls sideways to read a sentence to its end, however long it goes on and on.\n"
    "Go to @{\"Second\" link second} or @{\"Other file\" link other.guide/part} or @{\"Gone\" link nowhere}.\n"
    "@endnode\n"
    "@node second \"Second page\"\n"
    "The second node.\n"
    "@endnode\n"
    "@node Index \"Index\"\n"
    "Index of @{\"Main\" link main}.\n"
    "@endnode\n";
// It has no index node, which the link test relies on. The search test uses it as filler, because
// there only the path matters.
const char kOther[] =
    "@database Other\n"
    "@node part \"Other part\"\n"
    "In the other file.\n"
    "@endnode\n";

// What the reader brings back. The handle is reduced to a yes or no because the reader has closed
// it by the time the test looks.
struct Outcome {
    bool handle;
    LONG ioErr;
};

class GuideViewer : public DisplayTest {
protected:
    // Makes PROGDIR: the Prog drawer, the last place in the search order tested below.
    void Configure(host::DisplayConfig&) override { hostConf_ = "[assigns]\nPROGDIR = Prog\n"; }
    void SetUp() override {
        // The drawers are made before the base SetUp, so that Prog exists by the time the assign
        // is needed.
        for (const char* drawer : {"Docs", "Help", "Prog"}) std::filesystem::create_directories(root_ + "/" + drawer);
        DisplayTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so this one has to
        // stop by itself.
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("amigaguide.library", IAmigaGuide), nullptr);
        WriteContents("Docs/Viewer.guide", kMain);
        WriteContents("Docs/other.guide", kOther);
    }
    void TearDown() override {
        // The bridge is stopped while the display is still up. This also runs for tests that never
        // started it.
        if (booted_) bridge::StopBridge();
        DisplayTest::TearDown();
    }

    // Runs OpenAmigaGuide in a process of its own whose current drawer is
    // `drawer`, as the program's task would; with `lockDrawer`, the name is
    // given relative to a lock on that drawer.
    std::future<Outcome> Show(const std::string& name, const std::string& drawer = "Docs", const char* node = nullptr,
                              const std::string& lockDrawer = "") {
        // The process outlives this call and a promise cannot be copied, so the body shares
        // ownership of it.
        auto promise = std::make_shared<std::promise<Outcome>>();
        std::future<Outcome> result = promise->get_future();
        kernel::TaskStart start;
        start.name = "reader";
        start.isProcess = true;
        std::string here = root_ + "/" + drawer;
        std::string given = lockDrawer.empty() ? "" : root_ + "/" + lockDrawer;
        // The strings are captured by value and stay valid in the new process. node is a bare
        // pointer, so its text must outlive the reader; the tests pass literals.
        start.body = [this, promise, name, here, given, node] {
            BPTR lock = dos::calls::Lock(nullptr, here.c_str(), SHARED_LOCK);
            BPTR old = dos::calls::CurrentDir(nullptr, lock);
            NewAmigaGuide nag{};
            if (!given.empty()) nag.nag_Lock = dos::calls::Lock(nullptr, given.c_str(), SHARED_LOCK);
            nag.nag_Name = name.c_str();
            nag.nag_Screen = screen;
            nag.nag_Node = node;
            AMIGAGUIDECONTEXT handle = IAmigaGuide->OpenAmigaGuide(&nag, TAG_DONE);
            // IoErr is taken at once, before closing and unlocking can overwrite it.
            Outcome o{handle != nullptr, dos::calls::IoErr(nullptr)};
            IAmigaGuide->CloseAmigaGuide(handle);
            if (nag.nag_Lock != ZERO) dos::calls::UnLock(nullptr, nag.nag_Lock);
            // CurrentDir puts the old drawer back and returns the lock set above, which is then
            // released.
            dos::calls::UnLock(nullptr, dos::calls::CurrentDir(nullptr, old));
            // Set last, so that a test waking from get() finds the viewer closed and the locks
            // released.
            promise->set_value(o);
        };
        EXPECT_NE(kernel::StartTask(start), nullptr);
        return result;
    }
    // The viewer once it is up and has served its input.
    guide::ViewerInfo Viewer() {
        // Waits without a time limit, so call it only where a viewer is sure to open. The list is
        // read a second time after Settle because the first look may come before the viewer has
        // laid out its text.
        for (;;) {
            auto list = guide::ListGuideViewers();
            if (!list.empty()) {
                Settle();
                return guide::ListGuideViewers().front();
            }
            std::this_thread::yield();
        }
    }
    void Settle() {
        // The order matters: first the input has to reach the windows, then each viewer has to
        // finish what it received. Asked the other way round, a viewer could look idle before its
        // key had arrived.
        host::WaitInputIdle();
        for (auto& info : guide::ListGuideViewers()) {
            while (!guide::GuideViewerIdle(info.id)) std::this_thread::yield();
        }
    }
    void Key(const char* name, UWORD qualifier = 0) {
        host::InjectKeyStroke(static_cast<UWORD>(host::RawKeyByName(name)), qualifier);
        Settle();
    }
    void ClickAt(Window* w, LONG x, LONG y) {
        // Callers give positions within the window; the click needs screen positions, so the
        // window's corner is added.
        host::InjectClick(w->LeftEdge + x, w->TopEdge + y);
        Settle();
    }
    void ClickLink(const guide::ViewerInfo& info, size_t n) {
        // Links count from 0 in document order: in the main node 0 is Second, 1 is Other file and
        // 2 is Gone. The ASSERT leaves only this helper, not the test.
        ASSERT_LT(n, info.links.size());
        const IBox& box = info.links[n];
        ClickAt(info.window, box.Left + box.Width / 2, box.Top + box.Height / 2);
    }
    // The viewer's buttons, from the left: Contents, Index, Help, Retrace, Browse <, Browse >.
    void ClickButton(Window* w, int n) {
        // The first gadget in the list is not one of these buttons, so counting starts at the
        // second. With n = 3 the loop moves three further, to Retrace.
        Gadget* g = w->FirstGadget->NextGadget;
        while (n-- > 0) g = g->NextGadget;
        ClickAt(w, g->LeftEdge + g->Width / 2, g->TopEdge + g->Height / 2);
    }
    std::string Node() { return Viewer().node; }
    void Close(std::future<Outcome>& result) {
        // Esc ends the viewer, which lets OpenAmigaGuide return in the reader. Only then can get()
        // deliver the outcome.
        Key("Esc");
        Outcome o = result.get();
        EXPECT_TRUE(o.handle);
        EXPECT_EQ(o.ioErr, 0);
    }

    AmigaGuideIFace* IAmigaGuide = nullptr;
};

TEST_F(GuideViewer, OpensOnTheScreenWithTheFirstNodeWrapped) {
    auto result = Show("Viewer.guide");
    guide::ViewerInfo info = Viewer();
    EXPECT_EQ(info.window->WScreen, screen);
    EXPECT_STREQ(info.window->Title, "Main page");
    EXPECT_EQ(info.node, "main");
    EXPECT_EQ(info.file, root_ + "/Docs/Viewer.guide");
    ASSERT_GE(info.lines.size(), 3u);
    // rfind with position 0 tests for a prefix. The bold commands around "viewer" must have left
    // no trace in the text.
    EXPECT_EQ(info.lines[0].rfind("Welcome to the viewer. It shows", 0), 0u) << info.lines[0];
    // Unwrapped, the paragraph has more than 180 characters.
    EXPECT_LT(info.lines[0].size(), 150u);  // the long paragraph wrapped
    EXPECT_EQ(info.links.size(), 3u);
    EXPECT_TRUE(info.index);
    EXPECT_FALSE(info.help);
    // Nothing has been visited yet and main is the first node, so there is no way back, only
    // forward.
    EXPECT_FALSE(info.retrace);
    EXPECT_FALSE(info.browsePrev);
    EXPECT_TRUE(info.browseNext);
    // The first line's ink is on the screen, in the text pen.
    Gadget* text = info.window->FirstGadget;
    while (text->NextGadget != nullptr) text = text->NextGadget;
    UWORD width = 0, height = 0;
    std::vector<UBYTE> pens = host::ComposeScreenPens(screen, &width, &height);
    // The text gadget is the last in the window's list. The small offsets step inside its edge to
    // where the first line starts.
    LONG left = info.window->LeftEdge + text->LeftEdge + 6, top = info.window->TopEdge + text->TopEdge + 2;
    int ink = 0;
    // Counts text pen pixels in a strip one font height tall and 200 pixels wide; pens holds the
    // screen row by row.
    for (LONG y = top; y < top + screen->Font->ta_YSize; ++y) {
        for (LONG x = left; x < left + 200; ++x)
            ink += pens[static_cast<size_t>(y) * width + x] == dri->dri_Pens[TEXTPEN];
    }
    EXPECT_GT(ink, 100);
    Close(result);
    EXPECT_TRUE(guide::ListGuideViewers().empty());
}

// A link's label is drawn whole inside its frame: each pixel of the text's
// cell, descenders too, shows the text pen exactly where the font puts ink,
// so no frame line runs through the label.
TEST_F(GuideViewer, LinkLabelsShowTheirDescenders) {
    WriteContents("Docs/Labels.guide",
                  "@database Labels.guide\n@node main \"Labels\"\n@{\"Starting jumpy\" link main}\n@endnode\n");
    auto result = Show("Labels.guide");
    guide::ViewerInfo info = Viewer();
    ASSERT_EQ(info.links.size(), 1u);
    const IBox box = info.links[0];
    const char label[] = "Starting jumpy";
    // The label is drawn again into a bitmap of its own, with the screen's font, as the pattern to
    // look for on the screen.
    TextFont* font = IGraphics->OpenFont(screen->Font);
    ASSERT_NE(font, nullptr);
    RastPort rp;
    IGraphics->InitRastPort(&rp);
    IGraphics->SetFont(&rp, font);
    const LONG textWidth = IGraphics->TextLength(&rp, label, sizeof label - 1), textHeight = font->tf_YSize;
    rp.BitMap =
        IGraphics->AllocBitMap(static_cast<ULONG>(textWidth), static_cast<ULONG>(textHeight), 8, BMF_CLEAR, nullptr);
    // JAM1 draws only the ink and leaves the cleared background at 0, so any other pixel value
    // means ink.
    IGraphics->SetDrMd(&rp, JAM1);
    IGraphics->SetAPen(&rp, 1);
    // Text places its baseline at the current position, so the pen moves down by tf_Baseline to
    // keep the tall letters inside the bitmap.
    IGraphics->Move(&rp, 0, font->tf_Baseline);
    IGraphics->Text(&rp, label, sizeof label - 1);
    UWORD width = 0, height = 0;
    std::vector<UBYTE> pens = host::ComposeScreenPens(screen, &width, &height);
    // Compares both ways: ink without the text pen fails, and so does the text pen where the font
    // has no ink, as a frame line through the label would cause.
    auto matchesAt = [&](LONG left, LONG top) {
        for (LONG y = 0; y < textHeight; ++y) {
            for (LONG x = 0; x < textWidth; ++x) {
                bool ink = IGraphics->ReadPixel(&rp, x, y) != 0;
                size_t at = static_cast<size_t>(top + y) * width + static_cast<size_t>(left + x);
                if ((pens[at] == dri->dri_Pens[TEXTPEN]) != ink) return false;
            }
        }
        return true;
    };
    bool found = false;
    // The label's inset in its frame is not assumed. Each offset at which the whole cell still
    // fits in the box is tried until one matches.
    for (LONG dy = 0; !found && dy + textHeight <= box.Height; ++dy) {
        for (LONG dx = 0; !found && dx + textWidth <= box.Width; ++dx)
            found = matchesAt(info.window->LeftEdge + box.Left + dx, info.window->TopEdge + box.Top + dy);
    }
    EXPECT_TRUE(found) << "the label's pixels are not all in its frame as the font draws them";
    IGraphics->FreeBitMap(rp.BitMap);
    IGraphics->CloseFont(font);
    Close(result);
}

TEST_F(GuideViewer, FollowsLinksByClickAndRetracesBack) {
    auto result = Show("Viewer.guide");
    ClickLink(Viewer(), 0);
    guide::ViewerInfo info = Viewer();
    EXPECT_EQ(info.node, "second");
    EXPECT_STREQ(info.window->Title, "Second page");
    EXPECT_EQ(info.lines, std::vector<std::string>{"The second node."});
    EXPECT_TRUE(info.retrace);
    // A link to another file shows its node; Retrace comes back through both.
    ClickButton(info.window, 3);
    // Retrace has brought the main node back, so link 1 is again the one to the other file.
    ClickLink(Viewer(), 1);
    info = Viewer();
    EXPECT_EQ(info.file, root_ + "/Docs/other.guide");
    EXPECT_EQ(info.node, "part");
    EXPECT_FALSE(info.index);  // the other file has none
    ClickButton(info.window, 3);
    // Retrace restores the file along with the node.
    EXPECT_EQ(Viewer().file, root_ + "/Docs/Viewer.guide");
    EXPECT_EQ(Node(), "main");
    // The visit to second was already used up by the first Retrace, so the history is empty again.
    EXPECT_FALSE(Viewer().retrace);
    // A link to a node that is not there leaves the viewer where it was.
    ClickLink(Viewer(), 2);
    EXPECT_EQ(Node(), "main");
    // A link that fails must not add an entry to the history either.
    EXPECT_FALSE(Viewer().retrace);
    Close(result);
}

TEST_F(GuideViewer, TabMovesBetweenLinksAndReturnFollows) {
    auto result = Show("Viewer.guide");
    // -1 means that no link has the focus yet. The main node has three links, so the focus runs
    // from 0 to 2.
    EXPECT_EQ(Viewer().focus, -1);
    Key("Tab");
    EXPECT_EQ(Viewer().focus, 0);
    Key("Tab");
    EXPECT_EQ(Viewer().focus, 1);
    Key("Tab", IEQUALIFIER_LSHIFT);
    EXPECT_EQ(Viewer().focus, 0);
    Key("Tab", IEQUALIFIER_LSHIFT);
    EXPECT_EQ(Viewer().focus, 2);  // round to the last
    Key("Tab");
    EXPECT_EQ(Viewer().focus, 0);  // and round to the first
    Key("Return");
    EXPECT_EQ(Node(), "second");
    Close(result);
}

TEST_F(GuideViewer, SpoolctlKeysAndClicksFollowLinks) {
    ASSERT_TRUE(bridge::StartBridge());
    auto result = Show("Viewer.guide");
    // Called only for its waiting: a key sent before the window is up would not reach the viewer.
    Viewer();
    EXPECT_EQ(spoolctl_run::Run(root_, {"key", "Tab"}).code, 0);
    EXPECT_EQ(spoolctl_run::Run(root_, {"key", "Return"}).code, 0);
    EXPECT_EQ(Node(), "second");
    ClickButton(Viewer().window, 3);  // Retrace
    guide::ViewerInfo info = Viewer();
    const IBox& other = info.links[1];
    // Three pixels in from the link's corner, as screen coordinates, which spoolctl takes as text.
    std::string x = std::to_string(info.window->LeftEdge + other.Left + 3);
    std::string y = std::to_string(info.window->TopEdge + other.Top + 3);
    EXPECT_EQ(spoolctl_run::Run(root_, {"click", x, y}).code, 0);
    EXPECT_EQ(Node(), "part");
    EXPECT_EQ(spoolctl_run::Run(root_, {"key", "Esc"}).code, 0);
    // Esc has already gone through spoolctl, so the outcome is collected here without Close.
    EXPECT_TRUE(result.get().handle);
}

TEST_F(GuideViewer, BrowseContentsAndIndex) {
    auto result = Show("Viewer.guide");
    Window* w = Viewer().window;
    // Browsing follows the order of the nodes in the file: main, second, Index.
    ClickButton(w, 5);  // Browse >
    EXPECT_EQ(Node(), "second");
    ClickButton(w, 5);
    EXPECT_EQ(Node(), "Index");
    EXPECT_FALSE(Viewer().browseNext);
    ClickButton(w, 5);  // disabled: stays
    EXPECT_EQ(Node(), "Index");
    ClickButton(w, 4);  // Browse <
    EXPECT_EQ(Node(), "second");
    ClickButton(w, 0);  // Contents
    EXPECT_EQ(Node(), "main");
    ClickButton(w, 1);  // Index
    EXPECT_EQ(Node(), "Index");
    ClickButton(w, 2);  // Help: disabled without a help node
    EXPECT_EQ(Node(), "Index");
    Close(result);
}

TEST_F(GuideViewer, KeysScrollAndTheNodeAskedForOpensFirst) {
    // No line here is long enough to wrap, so the 100 lines of text stay 100 lines in the viewer.
    std::string text = "@node main\n";
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
    text += "@endnode\n@node other\nOther.\n@endnode\n";
    WriteContents("Docs/Long.guide", text);
    auto result = Show("Long.guide");
    guide::ViewerInfo info = Viewer();
    ASSERT_EQ(info.lines.size(), 100u);
    // A page moves one line less than is visible, so one line stays in view. With 20 lines
    // visible, PageDown goes from 1 to 20 and End goes to 80.
    LONG page = info.visible - 1;
    struct Step {
        const char* key;
        UWORD qualifier;
        LONG top;
    } steps[] = {{"Down", 0, 1},   {"Down", 0, 2},
                 {"Up", 0, 1},     {"PageDown", 0, 1 + page},
                 {"PageUp", 0, 1}, {"Down", IEQUALIFIER_LSHIFT, 1 + page},
                 {"Home", 0, 0},   {"End", 0, 100 - info.visible}};
    // The steps build on one another: each expected top counts from where the step before left it.
    for (const Step& s : steps) {
        Key(s.key, s.qualifier);
        EXPECT_EQ(Viewer().top, s.top) << s.key;
    }
    Close(result);
    // The node is asked for in capitals but written in lower case in the file, so its name is
    // matched without regard to case.
    auto again = Show("Long.guide", "Docs", "OTHER");
    EXPECT_EQ(Node(), "other");
    Close(again);
}

TEST_F(GuideViewer, ANewSizeRewrapsTheText) {
    auto result = Show("Viewer.guide");
    guide::ViewerInfo before = Viewer();
    {
        // ChangeBox is called straight from the test thread, so the display lock is taken around
        // it. The block gives it up before Settle, which waits for a viewer that has to redraw.
        gfx::DisplayLock lock(gfx::DisplayMutex());
        intui::ChangeBox(before.window, before.window->LeftEdge, before.window->TopEdge, 340, before.window->Height);
    }
    Settle();
    guide::ViewerInfo after = Viewer();
    EXPECT_GT(after.lines.size(), before.lines.size());
    EXPECT_LT(after.lines[0].size(), before.lines[0].size());
    // Clicking with the new snapshot shows that its boxes match the new layout.
    ClickLink(after, 0);  // the links moved with the text
    EXPECT_EQ(Node(), "second");
    Close(result);
}

TEST_F(GuideViewer, TheCloseGadgetEndsIt) {
    auto result = Show("Viewer.guide");
    Window* w = Viewer().window;
    intui::SysBoxes boxes;
    {
        gfx::DisplayLock lock(gfx::DisplayMutex());
        boxes = intui::SystemBoxes(w);
    }
    ASSERT_TRUE(boxes.hasClose);
    // The window goes away with this click, so the test waits for the reader's outcome instead of
    // for an idle viewer.
    host::InjectClick(w->LeftEdge + boxes.close.Left + boxes.close.Width / 2,
                      w->TopEdge + boxes.close.Top + boxes.close.Height / 2);
    Outcome o = result.get();
    EXPECT_TRUE(o.handle);
    EXPECT_TRUE(guide::ListGuideViewers().empty());
}

TEST_F(GuideViewer, FindsTheDocumentAlongTheSearchPath) {
    // Names are repeated across drawers on purpose, so that a hit shows which place wins and not
    // merely which has the file.
    for (const char* file : {"Help/Viewer.guide", "Help/Both.guide", "Prog/Both.guide", "Prog/InProg.guide"})
        WriteContents(file, kOther);
    struct Case {
        const char* name;
        const char* drawer;  // the reader's current drawer
        const char* lock;    // the drawer of nag_Lock, "" none
        const char* found;
    } cases[] = {
        {"Viewer.guide", "Docs", "", "Docs/Viewer.guide"},  // the current drawer first
        {"Both.guide", "Docs", "", "Help/Both.guide"},      // then HELP:
        {"InProg.guide", "Docs", "", "Prog/InProg.guide"},  // then PROGDIR:
        {"Viewer.guide", "Prog", "", "Help/Viewer.guide"},
        {"Viewer.guide", "Prog", "Docs", "Docs/Viewer.guide"},  // the lock's drawer before all
    };
    // In the last row the current drawer lacks the file and HELP: has it, yet the lock on Docs
    // decides.
    for (const Case& c : cases) {
        auto result = Show(c.name, c.drawer, nullptr, c.lock);
        EXPECT_EQ(Viewer().file, root_ + "/" + c.found) << c.name;
        Close(result);
    }
}

// The picture of the viewer in docs/amigaguide.md, taken as a script
// would: with spoolctl. It goes to $SPOOLSTEWARD_PICTURES when set, else
// into the test's root.
TEST_F(GuideViewer, PictureOfTheExampleGuide) {
    const char* source = std::getenv("SPOOLSTEWARD_SOURCE");
    // Without the variable the source tree is taken to be the working directory.
    std::filesystem::copy_file(std::string(source != nullptr ? source : ".") + "/docs/amigaguide-example.guide",
                               root_ + "/Help/amigaguide-example.guide");
    ASSERT_TRUE(bridge::StartBridge());
    auto result = Show("amigaguide-example.guide");
    EXPECT_EQ(Viewer().node, "main");
    // Puts the focus on the first link before the picture is taken.
    Key("Tab");
    const char* pictures = std::getenv("SPOOLSTEWARD_PICTURES");
    std::string path = std::string(pictures != nullptr ? pictures : root_.c_str()) + "/amigaguide-viewer.png";
    EXPECT_EQ(spoolctl_run::Run(root_, {"screenshot", path}).code, 0);
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    Close(result);
}

TEST_F(GuideViewer, TheLibraryIsOptional) {
    Library* base = IExec->OpenLibrary("amigaguide.library", 0);
    ASSERT_NE(base, nullptr);
    EXPECT_GE(base->lib_Version, 40);
    IExec->CloseLibrary(base);
    SetLibraryAbsent("amigaguide.library", TRUE);
    EXPECT_EQ(IExec->OpenLibrary("amigaguide.library", 0), nullptr);
    // Put back so that the library can be opened again after this test.
    SetLibraryAbsent("amigaguide.library", FALSE);
}

TEST_F(GuideViewer, ADocumentFoundNowhereGivesNullAndNoWindow) {
    // Waits on the outcome directly, since Viewer() would wait forever for a window that never
    // opens.
    Outcome o = Show("Missing.guide").get();
    EXPECT_FALSE(o.handle);
    EXPECT_EQ(o.ioErr, ERROR_OBJECT_NOT_FOUND);
    gfx::DisplayLock lock(gfx::DisplayMutex());
    EXPECT_TRUE(intui::WindowsFrontToBack(screen).empty());
}

}  // namespace
