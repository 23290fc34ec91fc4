// The program's commodity: its broker as the exchange lists it, the hot key
// that opens the window and is taken from the active window, the
// exchange's commands through the main loop, and a second copy.
#include "workbench/commodity.h"

#include <string>
#include <vector>

#include "capture/interception.h"
#include "core/messages.h"
#include "platform/commodities.h"
#include "support/commodity_messages.h"
#include "support/window_fixture.h"

namespace {

// Runs the program's commodity against a working exchange, with injected keys, broker commands and
// competing brokers. A test writes its settings first, calls Start, causes an event, and then
// calls ServeBroker, which gives the program the one main loop round in which it reacts. Until
// that round mainWindow and captureDisabled don't show the effect. A second window records which
// keys get past the hot key, and Listed shows the broker as the exchange sees it.
constexpr UWORD kP = 0x19, kX = 0x32, kA = 0x20;

class Commodity : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        // The tests call ICommodities directly, so they need the interface even before the program
        // sets its commodity up.
        ASSERT_NE(OpenInterface("commodities.library", ICommodities), nullptr);
    }
    // The extra brokers go before the port they were created with, and the extra window before the
    // base class shuts the system down. RemoveCommodity also runs here after tests that already
    // called it themselves.
    void TearDown() override {
        RemoveCommodity();
        for (CxObj* broker : others_) ICommodities->DeleteCxObjAll(broker);
        DeletePort(othersPort_);
        if (active_) IIntuition->CloseWindow(active_);
        WindowTest::TearDown();
    }

    void Start() { ASSERT_EQ(SetupCommodity(), COMMODITY_READY); }
    // The commodity's share of a main loop round, as the program's Wait
    // would have returned it.
    static void ServeBroker() {
        // Injected input must have passed through the exchange before the signal is read, or the
        // round would miss it. SetSignal returns the old signals and clears the broker's bit, as
        // Wait does; the mask keeps other signals out of the round.
        host::WaitInputIdle();
        ServeMainLoopRound(IExec->SetSignal(0, brokerSignal) & brokerSignal);
    }
    static void Command(LONG command) {
        // The exchange finds the broker by its name and posts the command to its port; the program
        // acts on it only in the round that follows.
        ASSERT_EQ(ICommodities->BrokerCommand("Spoolsteward", command), CMDE_OK);
        ServeBroker();
    }
    // Another program's broker of `name` and priority.
    CxObj* Other(const char* name, BYTE pri, LONG* error) {
        // One port serves all brokers made here and is created on first use. It stays in the
        // fixture because the brokers refer to it until TearDown.
        if (!othersPort_) othersPort_ = IExec->CreateMsgPort();
        // NBU_UNIQUE makes creation fail if the name is taken, and NBU_NOTIFY asks for a message
        // when somebody else tries this name later. The two tests about a second copy depend on
        // them.
        NewBroker nb{
            NB_VERSION, const_cast<STRPTR>(name), nullptr, nullptr, NBU_UNIQUE | NBU_NOTIFY, 0, pri, othersPort_, 0};
        CxObj* broker = ICommodities->CxBroker(&nb, error);
        // A refused broker is null and is not recorded, so TearDown deletes only those that exist.
        if (broker) others_.push_back(broker);
        return broker;
    }
    // The brokers as the exchange lists them: name, title, description, flags.
    static std::vector<std::string> Listed() {
        List list;
        IExec->NewList(&list);
        ICommodities->CopyBrokerList(&list);
        std::vector<std::string> out;
        // An Exec list ends in a tail node whose ln_Succ is null, so the loop stops before reading
        // the tail as a broker. The texts are copied into strings because FreeBrokerList releases
        // the nodes.
        for (Node* n = list.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            auto* copy = reinterpret_cast<BrokerCopy*>(n);
            out.push_back(std::string(copy->bc_Name) + "|" + copy->bc_Title + "|" + copy->bc_Descr + "|" +
                          std::to_string(copy->bc_Flags));
        }
        ICommodities->FreeBrokerList(&list);
        return out;
    }
    // An active window of another program that takes raw keys.
    void OpenActiveWindow() {
        active_ = IIntuition->OpenWindowTags(WA_Left, 300, WA_Top, 300, WA_Width, 200, WA_Height, 100, WA_Flags,
                                             WFLG_ACTIVATE, WA_IDCMP, IDCMP_RAWKEY, WA_Title, "Editor", TAG_DONE);
        ASSERT_NE(active_, nullptr);
        // Drops any keys that arrived while the window opened, so that later calls return only
        // what the test injected.
        KeysAtActive();
    }
    // The raw key presses the other window got, replied.
    std::vector<UWORD> KeysAtActive() {
        host::WaitInputIdle();
        std::vector<UWORD> codes;
        while (auto* m = reinterpret_cast<IntuiMessage*>(IExec->GetMsg(active_->UserPort))) {
            // A release carries the up prefix on top of the key's code, P's 0x19 becoming 0x99,
            // and is left out. Qualifiers are not recorded, so a shifted P also counts as 0x19.
            if (m->Class == IDCMP_RAWKEY && !(m->Code & IECODE_UP_PREFIX)) codes.push_back(m->Code);
            IExec->ReplyMsg(&m->ExecMessage);
        }
        return codes;
    }

    static Window* ActiveWindow() {
        host::WaitInputIdle();
        return intui::ActiveWindow();
    }
    // The front of the list is the topmost window. mainWindow must be open, since its screen is
    // the one looked at.
    static Window* FrontWindow() { return intui::WindowsFrontToBack(mainWindow->WScreen).front(); }

    Window* active_ = nullptr;
    MsgPort* othersPort_ = nullptr;
    std::vector<CxObj*> others_;
};

TEST_F(Commodity, TheExchangeListsItWithTitleDescriptionAndShowHide) {
    Start();
    EXPECT_EQ(Listed(), std::vector<std::string>{"Spoolsteward| Spoolsteward 39.3|Printer spooler|" +
                                                 std::to_string(COF_ACTIVE | COF_SHOW_HIDE)});
    EXPECT_NE(brokerSignal, 0u);
    // The signal must be among those the main loop waits for, or a hot key would never wake the
    // program. After removal it is 0 again and adds nothing to the wait.
    EXPECT_NE(MainLoopSignals() & brokerSignal, 0u);
    RemoveCommodity();
    EXPECT_EQ(Listed(), std::vector<std::string>{});
    EXPECT_EQ(brokerSignal, 0u);
}

struct HotKeyCase {
    const char* name;
    const char* popKey;  // NULL: the default
    UWORD code;
    UWORD qualifier;
};

class HotKey : public Commodity, public ::testing::WithParamInterface<HotKeyCase> {};

TEST_P(HotKey, OpensTheWindowAndNeverReachesTheActiveWindow) {
    const HotKeyCase& c = GetParam();
    // The description is read while the commodity is set up, so it has to be in the settings
    // before Start. Without one the preset hot key stays.
    if (c.popKey) settings[OPT_CX_POPKEY] = reinterpret_cast<intptr_t>(c.popKey);
    Start();
    OpenActiveWindow();
    host::InjectKey(c.code, 0, false);  // the key alone is no hot key: the window gets it
    host::InjectKey(c.code, 0, true);
    ServeBroker();
    EXPECT_EQ(KeysAtActive(), std::vector<UWORD>{c.code});
    EXPECT_EQ(mainWindow, nullptr);
    // With its qualifiers the same code is the hot key: the window opens, and the other window
    // gets nothing.
    host::InjectKey(c.code, c.qualifier, false);
    ServeBroker();
    EXPECT_NE(mainWindow, nullptr);
    EXPECT_EQ(KeysAtActive(), std::vector<UWORD>{});
    // Pressed again with the window open, it brings it to the front.
    IIntuition->WindowToFront(active_);
    IIntuition->ActivateWindow(active_);
    // Makes sure that the other window really has the input again; otherwise the checks below
    // would pass without the hot key doing anything.
    ASSERT_EQ(ActiveWindow(), active_);
    host::InjectKey(c.code, c.qualifier, false);
    ServeBroker();
    EXPECT_EQ(ActiveWindow(), mainWindow);
    EXPECT_EQ(FrontWindow(), mainWindow);
    EXPECT_EQ(KeysAtActive(), std::vector<UWORD>{});
}

// The rows press left Shift with left Alt, and Control with right Alt: "shift" and "alt" in a
// description stand for either side's key.
INSTANTIATE_TEST_SUITE_P(
    Table, HotKey,
    ::testing::Values(HotKeyCase{"ShiftAltPByDefault", nullptr, kP, IEQUALIFIER_LSHIFT | IEQUALIFIER_LALT},
                      HotKeyCase{"CtrlAltX", "ctrl alt x", kX, IEQUALIFIER_CONTROL | IEQUALIFIER_RALT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commodity, AnUnparsableHotKeyRefusesTheSetupAndLeavesNoBroker) {
    settings[OPT_CX_POPKEY] = reinterpret_cast<intptr_t>("shift alt nosuchkey");
    EXPECT_EQ(SetupCommodity(), COMMODITY_REFUSED);
    // Removal must also cope with a setup that was refused halfway, and leave nothing in the
    // exchange.
    RemoveCommodity();
    EXPECT_EQ(Listed(), std::vector<std::string>{});
}

TEST_F(Commodity, ShowOpensTheWindowAndHideClosesIt) {
    Start();
    Command(CXCMD_APPEAR);
    ASSERT_NE(mainWindow, nullptr);
    Command(CXCMD_DISAPPEAR);
    EXPECT_EQ(mainWindow, nullptr);
    // A closed window's signal must not stay in the main loop's wait mask.
    EXPECT_EQ(windowSignal, 0u);
}

TEST_F(Commodity, DisableStopsTheCaptureAndSilencesTheHotKeyUntilEnable) {
    Start();
    OpenActiveWindow();
    Command(CXCMD_DISABLE);
    EXPECT_EQ(captureDisabled, 1);
    // Only COF_ACTIVE is gone; the broker stays listed, which is how the exchange can still reach
    // it with the enable command.
    EXPECT_EQ(Listed(), std::vector<std::string>{"Spoolsteward| Spoolsteward 39.3|Printer spooler|" +
                                                 std::to_string(COF_SHOW_HIDE)});
    host::InjectKey(kP, IEQUALIFIER_LSHIFT | IEQUALIFIER_LALT, false);
    ServeBroker();
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_EQ(KeysAtActive(), std::vector<UWORD>{kP});  // a key like any other while disabled
    Command(CXCMD_ENABLE);
    EXPECT_EQ(captureDisabled, 0);
    host::InjectKey(kP, IEQUALIFIER_LSHIFT | IEQUALIFIER_LALT, false);
    ServeBroker();
    EXPECT_NE(mainWindow, nullptr);
}

TEST_F(Commodity, KillWhileAJobPrintsIsRefusedAndTheProgramStays) {
    Start();
    Job* job = Queue("sw000a", true, 0);
    RequesterAnswers answers({0});
    // Setting currentJob by hand stands in for a job being printed. It goes back to null right
    // after the command, so that nothing later, TearDown included, takes the job for one in
    // progress.
    currentJob = job;
    Command(CXCMD_KILL);
    currentJob = nullptr;
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Print queue not empty"});
    EXPECT_EQ(Listed().size(), 1u);  // still in the exchange
}

struct PriorityCase {
    const char* name;
    LONG priority;
    std::vector<std::string> order;
};

class Priority : public Commodity, public ::testing::WithParamInterface<PriorityCase> {};

// The exchange lists brokers in the order they see events, by priority.
TEST_P(Priority, IsTheLowByteOfCxPriority) {
    const PriorityCase& c = GetParam();
    LONG error = -1;
    // These neighbours make the priority visible through the order: 45 and 43 leave room for
    // exactly 44, and -2 separates small negative values.
    ASSERT_NE(Other("At45", 45, &error), nullptr);
    ASSERT_NE(Other("At43", 43, &error), nullptr);
    ASSERT_NE(Other("AtMinus2", -2, &error), nullptr);
    // The setting holds the address of a LONG, not the number, so this variable has to live on
    // while the commodity is set up.
    LONG priority = c.priority;
    if (c.name != std::string("Absent")) settings[OPT_CX_PRIORITY] = reinterpret_cast<intptr_t>(&priority);
    Start();
    std::vector<std::string> names;
    for (const std::string& line : Listed()) names.push_back(line.substr(0, line.find('|')));
    EXPECT_EQ(names, c.order);
}

// Only eight bits survive, read as signed: 300 is 256 + 44 and gives 44, 255 gives -1, and 510 is
// 0x1FE, whose low byte 0xFE is -2. At equal priority the later broker is listed behind the
// earlier one, so the last row ends with the program.
INSTANTIATE_TEST_SUITE_P(
    Table, Priority,
    ::testing::Values(PriorityCase{"Absent", 0, {"At45", "At43", "Spoolsteward", "AtMinus2"}},
                      PriorityCase{"P300Is44", 300, {"At45", "Spoolsteward", "At43", "AtMinus2"}},
                      PriorityCase{"P255IsMinus1", 255, {"At45", "At43", "Spoolsteward", "AtMinus2"}},
                      PriorityCase{"P510IsMinus2", 510, {"At45", "At43", "AtMinus2", "Spoolsteward"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commodity, ASecondCopyIsRefusedAndTheFirstShowsItsWindow) {
    Start();
    LONG error = CBERR_OK;
    // The attempt fails, but it also makes the exchange notify the broker that holds the name; the
    // next round answers by opening the window.
    EXPECT_EQ(Other("Spoolsteward", 0, &error), nullptr);
    EXPECT_EQ(error, CBERR_DUP);
    ServeBroker();
    EXPECT_NE(mainWindow, nullptr);
}

TEST_F(Commodity, TheSecondCopyEndsAsAlreadyRunning) {
    LONG error = -1;
    ASSERT_NE(Other("Spoolsteward", 0, &error), nullptr);
    EXPECT_EQ(SetupCommodity(), COMMODITY_RUNNING);
    // The roles are swapped here: the other broker came first and asked to be notified, so the
    // program's failed attempt shows up as one message at its port.
    std::vector<ReceivedCxMessage> told = DrainCxMessages(ICommodities, othersPort_);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].id, CXCMD_UNIQUE);
}

}  // namespace
