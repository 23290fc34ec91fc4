// Brokers in the input chain: a hot key reaches its sender and is taken
// away before Intuition while other keys pass, brokers take their turns by
// priority, a disabled broker lets everything by, and a broker deleted with
// its messages still waiting leaves them readable.
#include <vector>

#include "platform/commodities.h"
#include "support/commodity_messages.h"
#include "support/display_fixture.h"

namespace {

constexpr UWORD kCtrlAlt = IEQUALIFIER_CONTROL | IEQUALIFIER_LALT;
constexpr UWORD kX = 0x32, kA = 0x20, kF1 = 0x50;

class HotKeys : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("commodities.library", ICommodities), nullptr);
        ASSERT_NE(port = IExec->CreateMsgPort(), nullptr);
        window = OpenTestWindow(20, 30, 300, 200, WFLG_ACTIVATE, IDCMP_RAWKEY);
        ASSERT_NE(window, nullptr);
        Drain(window);
    }
    void TearDown() override {
        if (ICommodities != nullptr) {
            for (CxObj* broker : brokers_) ICommodities->DeleteCxObjAll(broker);
        }
        if (port != nullptr) {
            DrainCxMessages(ICommodities, port);
            IExec->DeleteMsgPort(port);
        }
        if (window != nullptr) IIntuition->CloseWindow(window);
        DisplayTest::TearDown();
    }

    // An active broker with one filter, a sender to `port` with `id`, and,
    // when `swallow`, a translator that takes the event away.
    CxObj* HotKey(const char* name, BYTE pri, const char* description, LONG id, bool swallow = true) {
        NewBroker nb{NB_VERSION, const_cast<STRPTR>(name), nullptr, nullptr, NBU_UNIQUE, 0, pri, port, 0};
        LONG error = -1;
        CxObj* broker = ICommodities->CxBroker(&nb, &error);
        EXPECT_EQ(error, CBERR_OK);
        if (broker == nullptr) return nullptr;
        brokers_.push_back(broker);
        CxObj* filter = ICommodities->CxFilter(description);
        ICommodities->AttachCxObj(filter, ICommodities->CxSender(port, id));
        if (swallow) ICommodities->AttachCxObj(filter, ICommodities->CxTranslate(nullptr));
        ICommodities->AttachCxObj(broker, filter);
        EXPECT_EQ(ICommodities->CxObjError(filter), 0);
        ICommodities->ActivateCxObj(broker, TRUE);
        return broker;
    }
    // The raw key codes the window got; Drain returns once the input task
    // has served every event, so a key missing here never comes.
    std::vector<UWORD> WindowKeys() {
        std::vector<UWORD> codes;
        for (const ReceivedMessage& m : Drain(window)) {
            if (m.cls == IDCMP_RAWKEY) codes.push_back(m.code);
        }
        return codes;
    }
    // The ids of the input events at the port.
    std::vector<LONG> SentIds() {
        std::vector<LONG> ids;
        for (const ReceivedCxMessage& m : DrainCxMessages(ICommodities, port)) {
            EXPECT_EQ(m.type, ULONG{CXM_IEVENT});
            ids.push_back(m.id);
        }
        return ids;
    }

    CommoditiesIFace* ICommodities = nullptr;
    MsgPort* port = nullptr;
    Window* window = nullptr;

private:
    std::vector<CxObj*> brokers_;
};

TEST_F(HotKeys, TheHotKeyReachesTheSenderAndNotTheWindowWhileOtherKeysPass) {
    ASSERT_NE(HotKey("Spoolsteward", 0, "ctrl alt x", 1), nullptr);
    host::InjectKeyStroke(kX, kCtrlAlt);
    host::InjectKeyStroke(kA, 0);
    host::InjectKeyStroke(kX, IEQUALIFIER_CONTROL);  // not the hot key
    // The press was the hot key's; its release is no hot key and passes.
    EXPECT_EQ(WindowKeys(),
              (std::vector<UWORD>{kX | IECODE_UP_PREFIX, kA, kA | IECODE_UP_PREFIX, kX, kX | IECODE_UP_PREFIX}));
    std::vector<ReceivedCxMessage> sent = DrainCxMessages(ICommodities, port);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, ULONG{CXM_IEVENT});
    EXPECT_EQ(sent[0].id, 1);
    EXPECT_EQ(sent[0].eventClass, IECLASS_RAWKEY);
    EXPECT_EQ(sent[0].code, kX);
    EXPECT_EQ(sent[0].qualifier, kCtrlAlt);
}

TEST_F(HotKeys, BrokersTakeTheirTurnsByPriorityAndTheFirstToSwallowEndsIt) {
    // Made lowest first, so that the order is the priorities', not the making's.
    HotKey("Low", -5, "f1", -5, false);
    HotKey("Same", 3, "f1", 31, false);
    CxObj* high = HotKey("High", 10, "f1", 10, false);
    HotKey("SameLater", 3, "f1", 32, false);
    host::InjectKey(kF1, 0, false);
    EXPECT_EQ(WindowKeys(), std::vector<UWORD>{kF1});
    EXPECT_EQ(SentIds(), (std::vector<LONG>{10, 31, 32, -5}));

    ICommodities->DeleteCxObjAll(high);
    HotKey("High", 10, "f1", 10, true);
    host::InjectKey(kF1, 0, false);
    EXPECT_TRUE(WindowKeys().empty());
    EXPECT_EQ(SentIds(), std::vector<LONG>{10});
}

TEST_F(HotKeys, ADisabledBrokerPassesTheKeyAndSendsNothing) {
    CxObj* broker = HotKey("Spoolsteward", 0, "shift alt p", 1);
    ASSERT_NE(broker, nullptr);
    EXPECT_EQ(ICommodities->ActivateCxObj(broker, FALSE), TRUE);
    host::InjectKey(0x19, IEQUALIFIER_RSHIFT | IEQUALIFIER_RALT, false);
    EXPECT_EQ(WindowKeys(), std::vector<UWORD>{0x19});
    EXPECT_TRUE(SentIds().empty());

    EXPECT_EQ(ICommodities->ActivateCxObj(broker, TRUE), FALSE);
    host::InjectKey(0x19, IEQUALIFIER_RSHIFT | IEQUALIFIER_RALT, false);
    EXPECT_TRUE(WindowKeys().empty());
    EXPECT_EQ(SentIds(), std::vector<LONG>{1});
}

TEST_F(HotKeys, ABrokerDeletedWithMessagesWaitingLeavesThemReadable) {
    CxObj* broker = HotKey("Spoolsteward", 0, "ctrl alt x", 7);
    for (int i = 0; i < 3; ++i) host::InjectKey(kX, kCtrlAlt, false);
    host::WaitInputIdle();
    ICommodities->DeleteCxObjAll(broker);
    host::InjectKey(kX, kCtrlAlt, false);
    EXPECT_EQ(WindowKeys(), std::vector<UWORD>{kX});  // nothing takes it any more
    // Two are read and replied; the third is left at the port when it goes,
    // and freed with the library.
    for (int i = 0; i < 2; ++i) {
        auto* m = reinterpret_cast<CxMsg*>(IExec->GetMsg(port));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(ICommodities->CxMsgType(m), ULONG{CXM_IEVENT});
        EXPECT_EQ(ICommodities->CxMsgID(m), 7);
        EXPECT_EQ(ICommodities->CxMsgData(m)->ie_Code, kX);
        IExec->ReplyMsg(reinterpret_cast<Message*>(m));
    }
    ASSERT_FALSE(IsListEmpty(&port->mp_MsgList));
    IExec->DeleteMsgPort(port);
    port = nullptr;
}

}  // namespace
