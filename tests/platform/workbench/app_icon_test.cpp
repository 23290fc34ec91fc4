// AppIcons: drawn on the backdrop with their label, a double click and a
// drop each send one AppMessage, Snapshot writes the icon's place into its
// DiskObject, and messages outlive the AppIcon until they are replied.
#include "dos/dos_calls.h"
#include "intuition/intuition_platform.h"
#include "intuition/menu_strip.h"
#include "support/workbench_fixture.h"
#include "workbench/app_message.h"
#include "workbench/workbench_input.h"

namespace {

using AppIcons = WorkbenchTest;

// Must differ from pen 1, which the label check counts as text, and from the pen of the bare
// backdrop, since the picture counts as gone once its middle no longer shows this pen.
const UBYTE kIconPen = 6;

// The same box is looked at twice, with the AppIcon there and after its removal, so the second
// look proves that both picture and label were erased and not merely dropped from the icon list.
TEST_F(AppIcons, IsDrawnWithItsLabel) {
    auto icon = MakeIcon(kIconPen);
    AppIcon* appIcon = IWorkbench->AddAppIcon(7, 0, "Spooler", port, ZERO, &icon->object, TAG_DONE);
    ASSERT_NE(appIcon, nullptr);
    wb::WaitWorkbenchIdle();
    IconBox box;
    ASSERT_TRUE(FindIcon("", "Spooler", &box));
    EXPECT_EQ(box.width, 24);
    EXPECT_EQ(box.height, 16);
    // The picture's pen in its middle; the label: text pixels in the band
    // below the picture.
    auto look = [&](int* textPixels) {
        // Composes the screen anew on each call, so a look after the removal sees the current
        // pixels. Pens lie row by row, one byte each, so x, y is at y * w + x; at() throws if an
        // icon near the edge puts the band off the screen's end.
        UWORD w = 0, h = 0;
        std::vector<UBYTE> pens = host::ComposeScreenPens(nullptr, &w, &h);
        auto pen = [&](LONG x, LONG y) { return pens.at(static_cast<size_t>(y) * w + x); };
        *textPixels = 0;
        // The band is 14 rows high, from 2 to 15 below the picture, and reaches 20 pixels past it
        // on either side, because a label may be wider than its picture: for a width of 24 that is
        // 64 columns.
        for (LONG y = box.y + box.height + 2; y < box.y + box.height + 16; ++y) {
            for (LONG x = box.x - 20; x < box.x + box.width + 20; ++x) *textPixels += pen(x, y) == 1;
        }
        // 12, 8 is the middle of the 24 by 16 picture whose size was checked above.
        return pen(box.x + 12, box.y + 8);
    };
    int text = 0;
    EXPECT_EQ(look(&text), kIconPen);
    EXPECT_GT(text, 20);

    ASSERT_TRUE(IWorkbench->RemoveAppIcon(appIcon));
    wb::WaitWorkbenchIdle();
    IconBox gone;
    EXPECT_FALSE(FindIcon("", "Spooler", &gone));
    EXPECT_NE(look(&text), kIconPen);
    EXPECT_EQ(text, 0);
}

// The two clicks land on the same point, and the port is checked between them, so the message can
// only come from the second. The last check shows that the pair sent one message, not one per
// click.
TEST_F(AppIcons, DoubleClickSendsAMessageWithoutArguments) {
    auto icon = MakeIcon(kIconPen);
    ASSERT_NE(IWorkbench->AddAppIcon(7, 0x5151, "Spooler", port, ZERO, &icon->object, TAG_DONE), nullptr);
    wb::WaitWorkbenchIdle();
    IconBox box;
    ASSERT_TRUE(FindIcon("", "Spooler", &box));
    host::InjectClick(box.x + 4, box.y + 4);
    EXPECT_FALSE(MessageWaits());  // one click only selects it
    host::InjectClick(box.x + 4, box.y + 4);
    AppMessage* msg = NextMessage();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->am_Type, AMTYPE_APPICON);
    EXPECT_EQ(msg->am_Class, AMCLASSICON_Open);
    EXPECT_EQ(msg->am_ID, 7u);
    EXPECT_EQ(msg->am_UserData, 0x5151u);
    EXPECT_EQ(msg->am_NumArgs, 0);
    IExec->ReplyMsg(&msg->am_Message);
    EXPECT_FALSE(MessageWaits());
}

// Adds one AppIcon with ID 3 and writes two files to drop on it. Tests pass the host paths in
// `paths` to the drop calls and aim at `box`, which holds the icon's place as it was at the end of
// SetUp.
class DroppedFiles : public WorkbenchTest {
protected:
    void SetUp() override {
        WorkbenchTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the lines below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        WriteContents("T/first.txt", "one");
        WriteContents("T/second.txt", "two");
        paths = {root_ + "/T/first.txt", root_ + "/T/second.txt"};
        icon = MakeIcon(kIconPen);
        appIcon = IWorkbench->AddAppIcon(3, 0, "Spooler", port, ZERO, &icon->object, TAG_DONE);
        ASSERT_NE(appIcon, nullptr);
        wb::WaitWorkbenchIdle();
        ASSERT_TRUE(FindIcon("", "Spooler", &box));
    }

    // Both arguments are in T: by their names.
    void ExpectTheTwoFiles(const AppMessage* msg) {
        // ASSERT here leaves only this helper, so the calling test still goes on to reply the
        // message. It also keeps the loop from reading past the argument list.
        ASSERT_EQ(msg->am_NumArgs, 2);
        BPTR t = dos::calls::Lock(nullptr, "T:", SHARED_LOCK);
        const char* names[] = {"first.txt", "second.txt"};
        for (int i = 0; i < 2; ++i) {
            EXPECT_STREQ(msg->am_ArgList[i].wa_Name, names[i]);
            // Two locks on one directory are different values, so they are compared with SameLock
            // and not with ==. The arguments must come in the order of the dropped list.
            EXPECT_EQ(dos::calls::SameLock(nullptr, msg->am_ArgList[i].wa_Lock, t), LOCK_SAME);
        }
        dos::calls::UnLock(nullptr, t);
    }

    std::vector<std::string> paths;
    // A member rather than a local of SetUp: the AppIcon is added with a pointer to this object,
    // and the snapshot test shows that the Workbench writes to the object handed in.
    std::unique_ptr<TestIcon> icon;
    AppIcon* appIcon = nullptr;
    IconBox box;
};

TEST_F(DroppedFiles, TwoFilesArriveInOneMessage) {
    // The pointers borrow from the strings in `paths`, which must stay unchanged while the list is
    // in use.
    const char* list[] = {paths[0].c_str(), paths[1].c_str()};
    ASSERT_TRUE(wb::WorkbenchDropHostFiles(box.x + 2, box.y + 2, list, 2));
    AppMessage* msg = NextMessage();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->am_Type, AMTYPE_APPICON);
    EXPECT_EQ(msg->am_ID, 3u);
    ExpectTheTwoFiles(msg);
    IExec->ReplyMsg(&msg->am_Message);
    EXPECT_FALSE(MessageWaits());

    // By name too; a position where nothing takes drops sends nothing.
    ASSERT_TRUE(wb::WorkbenchDropHostFilesOn("Spooler", list, 2));
    msg = NextMessage();
    ASSERT_NE(msg, nullptr);
    ExpectTheTwoFiles(msg);
    IExec->ReplyMsg(&msg->am_Message);
    EXPECT_FALSE(wb::WorkbenchDropHostFiles(300, 300, list, 2));
    EXPECT_FALSE(wb::WorkbenchDropHostFilesOn("Nobody", list, 2));
    EXPECT_FALSE(MessageWaits());
}

// The order matters: the message is taken from the port first, the AppIcon removed next, and only
// then are the names and locks read. They must not depend on the AppIcon that sent them.
TEST_F(DroppedFiles, MessageStaysValidAfterTheAppIconIsRemovedUntilReplied) {
    const char* list[] = {paths[0].c_str(), paths[1].c_str()};
    ASSERT_TRUE(wb::WorkbenchDropHostFiles(box.x + 2, box.y + 2, list, 2));
    AppMessage* msg = NextMessage();
    ASSERT_NE(msg, nullptr);
    ASSERT_TRUE(IWorkbench->RemoveAppIcon(appIcon));
    wb::WaitWorkbenchIdle();
    ExpectTheTwoFiles(msg);
    EXPECT_EQ(wb::AppMessagesOut(), 1u);
    IExec->ReplyMsg(&msg->am_Message);
    // ReplyMsg only puts the message on its reply port; the count falls when the Workbench has
    // dealt with it, so the check is repeated until it holds.
    EXPECT_TRUE(Eventually([] {
        wb::WaitWorkbenchIdle();
        return wb::AppMessagesOut() == 0;
    }));
}

// The first file exists, so this shows that a drop is all or nothing: one bad path holds back the
// message for the good one too.
TEST_F(DroppedFiles, AMissingFileSendsNothing) {
    std::string missing = root_ + "/T/missing.txt";
    const char* list[] = {paths[0].c_str(), missing.c_str()};
    EXPECT_FALSE(wb::WorkbenchDropHostFiles(box.x + 2, box.y + 2, list, 2));
    EXPECT_FALSE(MessageWaits());
}

TEST_F(AppIcons, SnapshotWritesTheNewPlaceIntoTheDiskObject) {
    auto icon = MakeIcon(kIconPen);
    // Both tags are needed for what follows: the snapshot test without them, further down, gets no
    // message and an unchanged DiskObject.
    ASSERT_NE(IWorkbench->AddAppIcon(9, 0, "Spooler", port, ZERO, &icon->object, WBAPPICONA_SupportsSnapshot, TRUE,
                                     WBAPPICONA_PropagatePosition, TRUE, TAG_DONE),
              nullptr);
    wb::WaitWorkbenchIdle();
    IconBox before;
    ASSERT_TRUE(FindIcon("", "Spooler", &before));
    // Dragged along the backdrop, it stays where it was let go.
    host::InjectDrag(before.x + 4, before.y + 4, before.x - 96, before.y + 54);
    Settle();
    IconBox after;
    ASSERT_TRUE(FindIcon("", "Spooler", &after));
    // The icon moves by the pointer's way, not to the pointer: from 4 to -96 is -100 across, from
    // 4 to 54 is 50 down. Pressed at 604 on an icon at 600, it is let go at 504 and lies at 500.
    EXPECT_EQ(after.x, before.x - 100);
    EXPECT_EQ(after.y, before.y + 50);
    EXPECT_EQ(icon->object.do_CurrentX, NO_ICON_POSITION);  // not before the snapshot
    EXPECT_FALSE(MessageWaits());

    {
        // The lock covers both finding the active window and choosing from its menu. The block
        // ends it before NextMessage waits, as the Workbench may need the display to answer.
        gfx::DisplayLock lock(gfx::DisplayMutex());
        ASSERT_TRUE(intui::ChooseMenuItem(intui::ActiveWindow(), "Icons", "Snapshot"));
    }
    AppMessage* msg = NextMessage();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->am_Type, AMTYPE_APPICON);
    EXPECT_EQ(msg->am_Class, AMCLASSICON_Snapshot);
    EXPECT_EQ(msg->am_ID, 9u);
    EXPECT_EQ(msg->am_NumArgs, 0);
    Screen* screen = IIntuition->LockPubScreen("Workbench");
    // FindIcon gives screen positions, but do_CurrentY counts from the top of the backdrop, which
    // begins below the screen's title bar. With a BarHeight of 10 the backdrop starts at 11, and
    // an icon at screen row 111 is stored as 100. The x needs no such step.
    LONG backdropTop = screen->BarHeight + 1;
    IIntuition->UnlockPubScreen(nullptr, screen);
    EXPECT_EQ(icon->object.do_CurrentX, after.x);
    EXPECT_EQ(icon->object.do_CurrentY, after.y - backdropTop);
    IExec->ReplyMsg(&msg->am_Message);
}

// An AppIcon without a place of its own goes below the volumes at the
// right, not to the left where program windows open.
TEST_F(AppIcons, AnUnplacedAppIconGoesBelowTheVolumesAtTheRight) {
    auto icon = MakeIcon(kIconPen);
    ASSERT_NE(IWorkbench->AddAppIcon(9, 0, "Spooler", port, ZERO, &icon->object, TAG_DONE), nullptr);
    wb::WaitWorkbenchIdle();
    IconBox box;
    ASSERT_TRUE(FindIcon("", "Spooler", &box));
    Screen* screen = IIntuition->LockPubScreen("Workbench");
    // Copied while the screen is locked, since the pointer may not be used after UnlockPubScreen.
    LONG width = screen->Width;
    IIntuition->UnlockPubScreen(nullptr, screen);
    EXPECT_GT(box.x, width / 2);
    EXPECT_GT(box.y, 60);  // below the first volume
}

TEST_F(AppIcons, DraggedALittleItMovesRatherThanDropsOnItself) {
    auto icon = MakeIcon(kIconPen);
    ASSERT_NE(IWorkbench->AddAppIcon(9, 0, "Spooler", port, ZERO, &icon->object, TAG_DONE), nullptr);
    wb::WaitWorkbenchIdle();
    IconBox before, after;
    ASSERT_TRUE(FindIcon("", "Spooler", &before));
    // The pointer moves only 10 across and 5 down and ends at 14, 9 within the icon's old 24 by 16
    // box. A drop test that did not leave out the dragged icon would find it there and send it a
    // message.
    host::InjectDrag(before.x + 4, before.y + 4, before.x + 14, before.y + 9);
    Settle();
    ASSERT_TRUE(FindIcon("", "Spooler", &after));
    EXPECT_EQ(after.x, before.x + 10);
    EXPECT_EQ(after.y, before.y + 5);
    EXPECT_FALSE(MessageWaits());
}

TEST_F(AppIcons, WithoutSnapshotSupportSnapshotSendsNothing) {
    auto icon = MakeIcon(kIconPen);
    ASSERT_NE(IWorkbench->AddAppIcon(9, 0, "Spooler", port, ZERO, &icon->object, TAG_DONE), nullptr);
    std::string why;
    // The AppIcon was added without WBAPPICONA_SupportsSnapshot, so the call must fail and leave
    // the DiskObject without a position.
    EXPECT_FALSE(wb::SnapshotAppIconNamed("Spooler", true, 20, 30, &why));
    EXPECT_EQ(icon->object.do_CurrentX, NO_ICON_POSITION);
    EXPECT_FALSE(MessageWaits());
}

// Each call has just one argument missing, so each failure has a single cause.
TEST_F(AppIcons, AddWithoutPortOrIconFailsAndRemoveOfNothingIsRefused) {
    auto icon = MakeIcon(kIconPen);
    EXPECT_EQ(IWorkbench->AddAppIcon(1, 0, "x", nullptr, ZERO, &icon->object, TAG_DONE), nullptr);
    EXPECT_EQ(IWorkbench->AddAppIcon(1, 0, "x", port, ZERO, nullptr, TAG_DONE), nullptr);
    EXPECT_FALSE(IWorkbench->RemoveAppIcon(nullptr));
}

}  // namespace
