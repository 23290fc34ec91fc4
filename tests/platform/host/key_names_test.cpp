// The key names the bridge takes: the list spoolctl shows for `key` names
// only keys that RawKeyByName knows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "display/display_control.h"

namespace {

TEST(KeyNames, EveryListedNameIsAKey) {
    std::istringstream names(host::KeyNames());
    int named = 0;
    for (std::string name; names >> name;) {
        if (name.find('-') != std::string::npos && name.size() > 1) continue;  // a range: a-z, f1-f10, ...
        EXPECT_GE(host::RawKeyByName(name), 0) << name;
        ++named;
    }
    EXPECT_GT(named, 30);
    for (const char* range : {"a", "z", "0", "9", "f1", "f10", "0x00", "0x7f"}) {
        EXPECT_GE(host::RawKeyByName(range), 0) << range;
    }
    EXPECT_EQ(host::RawKeyByName("f11"), -1);
    EXPECT_EQ(host::RawKeyByName("0x80"), -1);
}

}  // namespace
