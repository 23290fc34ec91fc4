// The commodities exchange as a machine program: its window lists the
// brokers and shows the selected one's title and description; Show, Hide,
// Inactive, Active and Remove reach that broker's port; it follows the
// list as brokers come and go, and ends by its close gadget.
#include "programs/exchange_program.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/commodities.h"
#include "platform/gadtools.h"
#include "programs_fixture.h"
#include "support/commodity_messages.h"

namespace {

class ExchangeProgram : public ProgramsTest {
protected:
    void SetUp() override {
        ProgramsTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("commodities.library", cx_), nullptr);
        ASSERT_NE(OpenInterface("gadtools.library", gadtools_), nullptr);
        ASSERT_NE(port_ = IExec->CreateMsgPort(), nullptr);
    }
    void TearDown() override {
        if (window_ && WindowTitled(programs::kExchangeTitle)) {
            Close();
            Eventually([] { return !Running("Exchange"); });
        }
        for (CxObj* broker : brokers_) cx_->DeleteCxObjAll(broker);
        if (port_) {
            DrainCxMessages(cx_, port_);
            IExec->DeleteMsgPort(port_);
        }
        ProgramsTest::TearDown();
    }

    CxObj* Broker(const char* name, const char* title, const char* descr) {
        NewBroker nb{NB_VERSION,
                     const_cast<STRPTR>(name),
                     const_cast<STRPTR>(title),
                     const_cast<STRPTR>(descr),
                     NBU_UNIQUE,
                     COF_SHOW_HIDE,
                     0,
                     port_,
                     0};
        CxObj* broker = cx_->CxBroker(&nb, nullptr);
        if (broker) {
            cx_->ActivateCxObj(broker, TRUE);
            brokers_.push_back(broker);
        }
        return broker;
    }
    // Starts the exchange from its icon and waits for its window.
    bool Start() {
        if (!workbench_->OpenWorkbenchObjectA("SYS:Tools/Commodities/Exchange", nullptr)) return false;
        return Eventually([&] { return (window_ = WindowTitled(programs::kExchangeTitle)) != nullptr; });
    }
    // Clicks row `row` until a broker is selected: the list is filled
    // after the window opens, and a click before that selects nothing.
    bool SelectRow(LONG row) {
        return Eventually([&] {
            ClickRow(row);
            return !Disabled(programs::EXCHANGE_SHOW);
        });
    }
    Gadget* GadgetOf(UWORD id) {
        gfx::DisplayLock guard(gfx::DisplayMutex());
        for (Gadget* g = window_->FirstGadget; g; g = g->NextGadget) {
            if (g->GadgetID == id && !(g->GadgetType & GTYP_SYSGADGET)) return g;
        }
        return nullptr;
    }
    // A click on row `row` of the list view.
    void ClickRow(LONG row) {
        Gadget* list = GadgetOf(programs::EXCHANGE_LIST);
        LONG x, y;
        {
            gfx::DisplayLock guard(gfx::DisplayMutex());
            LONG fontHeight = screen->Font->ta_YSize;
            x = window_->LeftEdge + list->LeftEdge + 20;
            y = window_->TopEdge + list->TopEdge + 2 + row * fontHeight + fontHeight / 2;
        }
        host::InjectClick(x, y);
        host::WaitInputIdle();
    }
    // Clicks the button and waits for one more command at the test's
    // brokers' port. The exchange serves its window's messages in order,
    // so once the command has come it has served every click before this
    // one too: a surplus click on the list, served late, would set the
    // cycle back to the broker's state after the test had cycled it, and
    // a button clicked before the exchange enabled it sends nothing.
    void ClickForCommand(UWORD id) {
        size_t count = commands_.size() + 1;
        if (!ClickGadget(window_, id)) return;
        Eventually([&] {
            for (const ReceivedCxMessage& m : DrainCxMessages(cx_, port_)) {
                if (m.type == CXM_COMMAND && m.id != CXCMD_LIST_CHG) commands_.push_back(m.id);
            }
            return commands_.size() >= count;
        });
    }
    bool Disabled(UWORD id) {
        Gadget* gadget = GadgetOf(id);
        gfx::DisplayLock guard(gfx::DisplayMutex());  // the exchange sets it under the lock
        return (gadget->Flags & GFLG_DISABLED) != 0;
    }
    void Close() {
        LONG x, y;
        {
            gfx::DisplayLock guard(gfx::DisplayMutex());
            x = window_->LeftEdge + 4;
            y = window_->TopEdge + 3;
        }
        host::InjectClick(x, y);
        host::WaitInputIdle();
    }

    CommoditiesIFace* cx_ = nullptr;
    GadToolsIFace* gadtools_ = nullptr;
    MsgPort* port_ = nullptr;
    Window* window_ = nullptr;
    std::vector<CxObj*> brokers_;
    std::vector<LONG> commands_;  // as they came to `port_`
};

TEST_F(ExchangeProgram, TheSelectedBrokerGetsEachCommand) {
    ASSERT_NE(Broker("Tester", "Tester 1.0", "Takes commands"), nullptr);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Disabled(programs::EXCHANGE_SHOW));  // nothing selected yet
    ASSERT_TRUE(SelectRow(0));                       // the brokers in order of priority: Tester came first
    for (UWORD id : {programs::EXCHANGE_SHOW, programs::EXCHANGE_HIDE, programs::EXCHANGE_ACTIVE,
                     programs::EXCHANGE_ACTIVE, programs::EXCHANGE_REMOVE}) {
        ClickForCommand(id);
    }
    EXPECT_EQ(commands_, (std::vector<LONG>{CXCMD_APPEAR, CXCMD_DISAPPEAR, CXCMD_DISABLE, CXCMD_ENABLE, CXCMD_KILL}));
}

TEST_F(ExchangeProgram, ItIsABrokerItselfAndEndsByItsCloseGadget) {
    ASSERT_TRUE(Start());
    List list;
    IExec->NewList(&list);
    ASSERT_EQ(cx_->CopyBrokerList(&list), 1);
    EXPECT_STREQ(list.lh_Head->ln_Name, "Exchange");
    cx_->FreeBrokerList(&list);
    Close();
    EXPECT_TRUE(Eventually([] { return !Running("Exchange"); }));
    EXPECT_EQ(cx_->BrokerCommand("Exchange", CXCMD_APPEAR), CMDE_NOBROKER);
}

// The manual's picture of the window goes to $SPOOLSTEWARD_PICTURES when
// set, else into the test's root.
TEST_F(ExchangeProgram, PictureOfTheWindow) {
    ASSERT_NE(Broker("Spoolsteward", " Spoolsteward 39.3", "Printer spooler"), nullptr);
    ASSERT_NE(Broker("Blanker", "Blanker 2.1", "Blanks the screen"), nullptr);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(SelectRow(0));
    const char* dir = std::getenv("SPOOLSTEWARD_PICTURES");
    std::string path = std::string(dir != nullptr ? dir : root_.c_str()) + "/exchange.png";
    EXPECT_TRUE(host::SaveScreenPicture(path.c_str(), screen));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
