// The lines a service manager reads: with the journal's priority prefix
// and on one line under one, unchanged elsewhere; and which variables say
// that one started the machine.
#include "desktop/service_log.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ServiceLog, PrefixesAndJoinsTheLinesOnlyUnderAServiceManager) {
    using desktop::Priority;
    struct Case {
        Priority priority;
        bool underServiceManager;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {Priority::Error, true, "display: requester \"Spoolsteward\": Printer not ready [Continue]",
         "<3>display: requester \"Spoolsteward\": Printer not ready [Continue]"},
        {Priority::Warning, true, "Do you really want to remove 'a'?\nSure [Yes|No]",
         "<4>Do you really want to remove 'a'? Sure [Yes|No]"},
        {Priority::Notice, true, "taken\r\n", "<5>taken  "},
        {Priority::Error, false, "two\nlines", "two\nlines"},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::LogLine(c.priority, c.text, c.underServiceManager), c.line);
}

TEST(ServiceLog, AServiceManagerIsToldByItsVariables) {
    const char* names[] = {"JOURNAL_STREAM", "INVOCATION_ID", "NOTIFY_SOCKET"};
    for (const char* name : names) unsetenv(name);
    EXPECT_FALSE(desktop::UnderServiceManager());
    for (const char* name : names) {
        setenv(name, "", 1);
        EXPECT_FALSE(desktop::UnderServiceManager()) << name << " empty";
        setenv(name, "8:1234", 1);
        EXPECT_TRUE(desktop::UnderServiceManager()) << name;
        unsetenv(name);
    }
}

}  // namespace
