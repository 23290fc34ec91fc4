// Desktop notices on a session bus of the test's own, taken by a stand-in
// of the notification service: what arrives for each priority, machine
// text made UTF-8, and that notices posted while there is no bus or no
// service are lost without harm to those that come later.
#include "desktop/desktop_notice.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/session_bus.h"

namespace {

class DesktopNotice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus_.Address().empty()) << "dbus-daemon did not start";
        setenv("DBUS_SESSION_BUS_ADDRESS", bus_.Address().c_str(), 1);
    }
    void TearDown() override { desktop::StopNotices(); }

    SessionBus bus_;
};

TEST_F(DesktopNotice, CarriesTitleTextAndTheUrgencyOfItsPriority) {
    NotificationService service(bus_.Address());
    ASSERT_TRUE(service.Serving());
    using desktop::Priority;
    struct Case {
        Priority priority;
        const char* text;
        const char* body;
        int urgency;
    };
    const Case cases[] = {
        {Priority::Error, "Printing 'Report' failed at parallel.device: disk is full",
         "Printing 'Report' failed at parallel.device: disk is full", 2},
        {Priority::Warning, "Do you really want to remove 'Caf\xe9'?", "Do you really want to remove 'Caf\xc3\xa9'?",
         1},
        {Priority::Notice, "Print queue not empty", "Print queue not empty", 0},
    };
    for (const Case& c : cases) desktop::PostNotice(c.priority, "Spoolsteward", c.text);
    std::vector<NotificationService::Call> calls = service.Calls(std::size(cases));
    ASSERT_EQ(calls.size(), std::size(cases));
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].app, "Spoolsteward");
        EXPECT_EQ(calls[i].summary, "Spoolsteward");
        EXPECT_EQ(calls[i].body, cases[i].body);
        EXPECT_EQ(calls[i].urgency, cases[i].urgency) << cases[i].text;
    }
}

TEST_F(DesktopNotice, ANoticeWithoutBusOrServiceIsLostAndTheNextOneGoes) {
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_.Nowhere().c_str(), 1);
    desktop::PostNotice(desktop::Priority::Error, "Spoolsteward", "no bus");
    desktop::StopNotices();
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_.Address().c_str(), 1);
    desktop::PostNotice(desktop::Priority::Error, "Spoolsteward", "no service");
    desktop::StopNotices();  // once the call is over
    NotificationService service(bus_.Address());
    ASSERT_TRUE(service.Serving());
    desktop::PostNotice(desktop::Priority::Error, "Spoolsteward", "served");
    std::vector<NotificationService::Call> calls = service.Calls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].body, "served");
}

}  // namespace
