// Brokers and objects without input: CxBroker's errors, unique names and
// the notice the running broker gets, what AttachCxObj refuses, deleting,
// and the exchange's view: the broker list and commands sent by name.
#include <string>
#include <vector>

#include "host/bridge_exchange.h"
#include "host/protocol/bridge_protocol.h"
#include "platform/commodities.h"
#include "platform/host.h"
#include "support/booted_platform.h"
#include "support/commodity_messages.h"

namespace {

// Drives the broker side of commodities.library on a booted platform, with no key or mouse events,
// and checks results, error codes and the messages reaching two ports. SetUp opens the library and
// makes the ports. Tests create brokers through a helper that remembers them for TearDown, and
// read commands through another that empties the port, so a check sees only what came since the
// last one. The base class starts first and ends last, because the interface and ports depend on
// it.
class Brokers : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        // A fatal failure in the base SetUp only returns from that function; without this check
        // the rest would run on a platform that did not boot.
        if (HasFatalFailure()) return;
        library_ = OpenInterface("commodities.library", ICommodities);
        ASSERT_NE(library_, nullptr);
        // Taking each pointer by reference makes the assignment inside the assertion fill the
        // array. If one port fails, the later entries stay null, which TearDown has to expect.
        for (MsgPort*& port : ports) ASSERT_NE(port = IExec->CreateMsgPort(), nullptr);
    }
    void TearDown() override {
        if (ICommodities != nullptr) {
            // Brokers go before the ports they were made with, so none is left holding a deleted
            // port. This runs even when a test stopped early at an ASSERT.
            for (CxObj* broker : made_) ICommodities->DeleteCxObjAll(broker);
        }
        for (MsgPort* port : ports) {
            if (port != nullptr && ICommodities != nullptr) DrainCxMessages(ICommodities, port);
            IExec->DeleteMsgPort(port);
        }
        BootedPlatform::TearDown();
    }

    // A broker the test owns; deleted at the end (deleting one twice is harmless).
    CxObj* Broker(const char* name, WORD unique, MsgPort* port, BYTE pri = 0, LONG* error = nullptr, WORD flags = 0,
                  const char* title = "title", const char* descr = "descr") {
        // The struct is filled by position, and its order differs from the parameters': flags come
        // before priority and port. The casts are there because the string fields are not const.
        NewBroker nb{NB_VERSION,
                     const_cast<STRPTR>(name),
                     const_cast<STRPTR>(title),
                     const_cast<STRPTR>(descr),
                     unique,
                     flags,
                     pri,
                     port,
                     0};
        CxObj* broker = ICommodities->CxBroker(&nb, error);
        // A refused broker is null and is not recorded; the caller learns the reason from error.
        if (broker != nullptr) made_.push_back(broker);
        return broker;
    }
    // Returns the ids in the order they were drained. A message that is no command fails the test,
    // but its id is still listed, so the comparison that follows shows it too.
    std::vector<LONG> Commands(MsgPort* port) {
        std::vector<LONG> out;
        for (const ReceivedCxMessage& m : DrainCxMessages(ICommodities, port)) {
            EXPECT_EQ(m.type, ULONG{CXM_COMMAND});
            out.push_back(m.id);
        }
        return out;
    }

    Library* library_ = nullptr;
    CommoditiesIFace* ICommodities = nullptr;
    // Two ports let a test tell which of two brokers got a message.
    MsgPort* ports[2] = {nullptr, nullptr};

private:
    // Entries stay after a test deletes its broker itself, so TearDown may meet them a second
    // time.
    std::vector<CxObj*> made_;
};

TEST_F(Brokers, TheLibraryReportsItsVersionAndOpensForVersionZero) {
    EXPECT_EQ(library_->lib_Version, 53);
    Library* again = IExec->OpenLibrary("commodities.library", 53);
    EXPECT_EQ(again, library_);
    // Balances the second open only; the interface from SetUp is still in use.
    IExec->CloseLibrary(again);
}

TEST_F(Brokers, CxBrokerReportsWhyItRefuses) {
    // The value -1 is no CBERR code. It is set again before the later calls, so a call that left
    // error untouched could not pass on the result of the one before.
    LONG error = -1;
    EXPECT_EQ(ICommodities->CxBroker(nullptr, &error), nullptr);
    EXPECT_EQ(error, CBERR_SYSERR);

    NewBroker noName{NB_VERSION, nullptr, nullptr, nullptr, 0, 0, 0, ports[0], 0};
    error = -1;
    EXPECT_EQ(ICommodities->CxBroker(&noName, &error), nullptr);
    EXPECT_EQ(error, CBERR_SYSERR);

    NewBroker newer{NB_VERSION + 1, const_cast<STRPTR>("Newer"), nullptr, nullptr, 0, 0, 0, ports[0], 0};
    error = -1;
    EXPECT_EQ(ICommodities->CxBroker(&newer, &error), nullptr);
    EXPECT_EQ(error, CBERR_VERSION);

    error = -1;
    FailNextAllocations(1);
    EXPECT_EQ(Broker("NoMemory", NBU_UNIQUE, ports[0], 0, &error), nullptr);
    EXPECT_EQ(error, CBERR_SYSERR);

    error = -1;
    // The same unique name as in the failed attempt: had that attempt left its entry behind, this
    // would report CBERR_DUP instead of CBERR_OK.
    CxObj* broker = Broker("NoMemory", NBU_UNIQUE, ports[0], 0, &error);
    ASSERT_NE(broker, nullptr);
    EXPECT_EQ(error, CBERR_OK);
    EXPECT_EQ(ICommodities->CxObjType(broker), ULONG{CX_BROKER});
    // ActivateCxObj returns the state before the call, so FALSE here describes the new broker
    // although the call switches it on.
    EXPECT_EQ(ICommodities->ActivateCxObj(broker, TRUE), FALSE);  // a broker starts inactive
}

TEST_F(Brokers, ASecondBrokerOfAUniqueNameIsRefusedAndTheFirstToldWhenItAsked) {
    // One row gives the unique flags of both brokers, the second one's name, the error expected
    // for the second and the commands the first receives. The rows show that one unique side is
    // enough for a refusal, that case does not count in names, and that only the first broker's
    // NBU_NOTIFY decides about the notice. With a duplicate first and a unique, notifying second,
    // the answer is CBERR_DUP and nobody is told.
    struct Case {
        WORD first, second;
        const char* secondName;
        LONG error;
        std::vector<LONG> firstGets;
    } cases[] = {
        {NBU_UNIQUE | NBU_NOTIFY, NBU_UNIQUE | NBU_NOTIFY, "Spooler", CBERR_DUP, {CXCMD_UNIQUE}},
        {NBU_UNIQUE | NBU_NOTIFY, NBU_UNIQUE | NBU_NOTIFY, "SPOOLER", CBERR_DUP, {CXCMD_UNIQUE}},
        {NBU_UNIQUE, NBU_UNIQUE, "Spooler", CBERR_DUP, {}},
        {NBU_UNIQUE | NBU_NOTIFY, NBU_DUPLICATE, "Spooler", CBERR_DUP, {CXCMD_UNIQUE}},
        {NBU_DUPLICATE, NBU_UNIQUE | NBU_NOTIFY, "Spooler", CBERR_DUP, {}},
        {NBU_DUPLICATE, NBU_DUPLICATE, "Spooler", CBERR_OK, {}},
        {NBU_UNIQUE | NBU_NOTIFY, NBU_UNIQUE | NBU_NOTIFY, "Other", CBERR_OK, {}},
    };
    for (const Case& c : cases) {
        LONG error = -1;
        CxObj* first = Broker("Spooler", c.first, ports[0], 0, &error);
        ASSERT_NE(first, nullptr);
        // Overwrites the error of the first creation, so the check below is about the second
        // broker alone.
        CxObj* second = Broker(c.secondName, c.second, ports[1], 0, &error);
        EXPECT_EQ(error, c.error) << c.first << " " << c.second << " " << c.secondName;
        EXPECT_EQ(second == nullptr, c.error != CBERR_OK);
        // CxBroker sends before it returns: what is not there now never comes.
        EXPECT_EQ(Commands(ports[0]), c.firstGets) << c.first << " " << c.second;
        EXPECT_TRUE(Commands(ports[1]).empty());
        // Clears the name for the next row; a unique "Spooler" left over would make that row's
        // first broker fail. In the refused rows second is null, and DeleteCxObjAll has to accept
        // that.
        ICommodities->DeleteCxObjAll(first);
        ICommodities->DeleteCxObjAll(second);
    }
}

TEST_F(Brokers, AttachRefusesWhatItCannotTakeAndSaysSoInTheHead) {
    CxObj* broker = Broker("Attach", NBU_UNIQUE, ports[0]);
    CxObj* filter = ICommodities->CxFilter("f1");
    CxObj* sender = ICommodities->CxSender(ports[0], 1);
    CxObj* other = Broker("Other", NBU_UNIQUE, ports[1]);
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(sender, nullptr);

    // AttachCxObj returns nothing, so each refusal is read from the head object. The error is
    // cleared in between, so that one attach cannot answer for the next.
    ICommodities->AttachCxObj(filter, nullptr);
    EXPECT_EQ(ICommodities->CxObjError(filter), COERR_NULLATTACH);
    ICommodities->ClearCxObjError(filter);
    ICommodities->AttachCxObj(filter, other);  // a broker goes below nothing
    EXPECT_EQ(ICommodities->CxObjError(filter), COERR_BADTYPE);
    ICommodities->ClearCxObjError(filter);
    ICommodities->AttachCxObj(sender, filter);  // a sender has no list
    EXPECT_EQ(ICommodities->CxObjError(sender), COERR_BADTYPE);
    // These two attaches are valid and build the chain broker, filter, sender, which the deletion
    // at the end takes down as a whole.
    ICommodities->AttachCxObj(filter, sender);
    ICommodities->AttachCxObj(broker, filter);
    ICommodities->AttachCxObj(filter, filter);  // a loop
    EXPECT_EQ(ICommodities->CxObjError(filter), COERR_BADTYPE);
    // The broker headed only a valid attach, so the filter's error must not show up in it.
    EXPECT_EQ(ICommodities->CxObjError(broker), 0);
    EXPECT_EQ(ICommodities->CxObjError(nullptr), COERR_ISNULL);

    EXPECT_EQ(ICommodities->CxSender(nullptr, 1), nullptr);
    InputEvent event{};
    EXPECT_EQ(ICommodities->CxTranslate(&event), nullptr);
    EXPECT_EQ(ICommodities->CreateCxObj(CX_BROKER, 0, 0), nullptr);

    // DeleteCxObjAll takes everything below; afterwards they are no objects.
    ICommodities->DeleteCxObjAll(broker);
    // The pointers now name deleted objects, so the library has to recognise them as such before
    // it reads anything through them.
    EXPECT_EQ(ICommodities->CxObjType(filter), ULONG{CX_INVALID});
    EXPECT_EQ(ICommodities->CxObjType(sender), ULONG{CX_INVALID});
    EXPECT_EQ(ICommodities->CxObjError(filter), COERR_ISNULL);
}

TEST_F(Brokers, DeleteCxObjLeavesWhatHungBelowAndANullHeadDeletesTheObject) {
    CxObj* filter = ICommodities->CxFilter("f2");
    CxObj* sender = ICommodities->CxSender(ports[0], 2);
    ICommodities->AttachCxObj(filter, sender);
    ICommodities->DeleteCxObj(filter);
    EXPECT_EQ(ICommodities->CxObjType(filter), ULONG{CX_INVALID});
    EXPECT_EQ(ICommodities->CxObjType(sender), ULONG{CX_SEND});

    CxObj* other = ICommodities->CxFilter("f3");
    // The sender that survived its filter can be attached again, so it was released from the old
    // head and not merely left alive.
    ICommodities->AttachCxObj(other, sender);
    ICommodities->AttachCxObj(nullptr, other);
    EXPECT_EQ(ICommodities->CxObjType(other), ULONG{CX_INVALID});
    EXPECT_EQ(ICommodities->CxObjType(sender), ULONG{CX_INVALID});
}

TEST_F(Brokers, TheListShowsEachBrokerInPriorityOrderWithItsState) {
    // Longer than a list entry's name field: with CBD_NAMELEN at 24, the copy keeps 23 of the 30
    // letters and the terminator.
    std::string longName(30, 'n');
    CxObj* spooler = Broker("Spoolsteward", NBU_UNIQUE | NBU_NOTIFY, ports[0], 5, nullptr, COF_SHOW_HIDE,
                            " Spoolsteward 39.3", "Printer spooler");
    ASSERT_NE(Broker(longName.c_str(), NBU_UNIQUE, nullptr, 7, nullptr, 0, "Quiet", ""), nullptr);
    ASSERT_NE(spooler, nullptr);
    ICommodities->ActivateCxObj(spooler, TRUE);

    List list;
    IExec->NewList(&list);
    // The count must be exactly two before the code below walks two nodes.
    ASSERT_EQ(ICommodities->CopyBrokerList(&list), 2);
    // The cast works because the list node is the first member of BrokerCopy.
    auto* first = reinterpret_cast<BrokerCopy*>(list.lh_Head);
    auto* second = reinterpret_cast<BrokerCopy*>(first->bc_Node.ln_Succ);
    EXPECT_EQ(std::string(first->bc_Name), std::string(CBD_NAMELEN - 1, 'n'));  // priority 7 first
    EXPECT_EQ(std::string(first->bc_Title), "Quiet");
    EXPECT_EQ(first->bc_Flags, 0);
    EXPECT_EQ(std::string(second->bc_Name), "Spoolsteward");
    EXPECT_EQ(std::string(second->bc_Node.ln_Name), "Spoolsteward");
    EXPECT_EQ(std::string(second->bc_Title), " Spoolsteward 39.3");
    EXPECT_EQ(std::string(second->bc_Descr), "Printer spooler");
    // COF_SHOW_HIDE comes from the flags given at creation, COF_ACTIVE from the ActivateCxObj
    // call; after deactivation only the former remains.
    EXPECT_EQ(second->bc_Flags, COF_ACTIVE | COF_SHOW_HIDE);
    EXPECT_EQ(second->bc_Port, ports[0]);
    ICommodities->FreeBrokerList(&list);
    EXPECT_TRUE(IsListEmpty(&list));

    ICommodities->ActivateCxObj(spooler, FALSE);
    IExec->NewList(&list);
    ICommodities->CopyBrokerList(&list);
    // The last node is the spooler, since its priority 5 sorts behind 7.
    EXPECT_EQ(reinterpret_cast<BrokerCopy*>(list.lh_TailPred)->bc_Flags, COF_SHOW_HIDE);
    ICommodities->FreeBrokerList(&list);
}

// A broker's title is its program's text: the exchange's list carries a
// backslash, a tab and a newline in it escaped, and reads back as it was.
TEST_F(Brokers, TheBridgesListCarriesATitleIntact) {
    const std::string odd = "a\\b\tc\nd";
    ASSERT_NE(Broker("Odd", NBU_UNIQUE, nullptr, 0, nullptr, 0, odd.c_str(), "descr"), nullptr);
    bool ok = false;
    std::string list;
    ASSERT_TRUE(bridge::ServeExchange({"exchange"}, &ok, &list));
    ASSERT_TRUE(ok);
    // Checked on the raw text, before unescaping brings the tab and newline back.
    EXPECT_TRUE(bridge::FieldIsClean(list)) << list;
    EXPECT_EQ(bridge::UnescapeText(list), "Odd [inactive] \"" + odd + "\" \"descr\"");
}

TEST_F(Brokers, ACommandByNameReachesTheBrokersPort) {
    ASSERT_NE(Broker("Spoolsteward", NBU_UNIQUE, ports[0]), nullptr);
    ASSERT_NE(Broker("Portless", NBU_UNIQUE, nullptr), nullptr);
    // The commands are only delivered, not carried out: after CXCMD_KILL the broker is still found
    // below, where the call gets as far as CMDE_NOMEM and not CMDE_NOBROKER.
    for (LONG command : {CXCMD_DISABLE, CXCMD_ENABLE, CXCMD_APPEAR, CXCMD_DISAPPEAR, CXCMD_KILL}) {
        EXPECT_EQ(ICommodities->BrokerCommand("spoolsteward", command), CMDE_OK);
    }
    EXPECT_EQ(Commands(ports[0]),
              (std::vector<LONG>{CXCMD_DISABLE, CXCMD_ENABLE, CXCMD_APPEAR, CXCMD_DISAPPEAR, CXCMD_KILL}));
    EXPECT_EQ(ICommodities->BrokerCommand("Nobody", CXCMD_KILL), CMDE_NOBROKER);
    EXPECT_EQ(ICommodities->BrokerCommand(nullptr, CXCMD_KILL), CMDE_NOBROKER);
    EXPECT_EQ(ICommodities->BrokerCommand("Portless", CXCMD_KILL), CMDE_NOPORT);
    FailNextAllocations(1);
    EXPECT_EQ(ICommodities->BrokerCommand("Spoolsteward", CXCMD_KILL), CMDE_NOMEM);
    EXPECT_TRUE(Commands(ports[0]).empty());
}

TEST_F(Brokers, ABrokerThatAskedIsToldOfEveryChangeOfTheOthers) {
    CxObj* exchange = Broker("Exchange", NBU_UNIQUE, ports[0], 0, nullptr, COF_LIST_CHG);
    ICommodities->ActivateCxObj(exchange, TRUE);  // its own change: no notice
    EXPECT_TRUE(Commands(ports[0]).empty());
    CxObj* other = Broker("Other", NBU_UNIQUE, ports[1]);
    ICommodities->ActivateCxObj(other, TRUE);
    ICommodities->ActivateCxObj(other, TRUE);  // no change
    ICommodities->ActivateCxObj(other, FALSE);
    ICommodities->DeleteCxObjAll(other);
    // Four notices: Other is created, activated, deactivated and deleted, while the repeated
    // activation adds none. The parentheses matter, as braces would make a list of two values.
    EXPECT_EQ(Commands(ports[0]), (std::vector<LONG>(4, CXCMD_LIST_CHG)));
    EXPECT_TRUE(Commands(ports[1]).empty());  // it did not ask
}

}  // namespace
