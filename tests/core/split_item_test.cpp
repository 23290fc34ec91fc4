// SplitItem: items of a comma-separated option, empty ones included.
#include "core/split_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every item of `text` and whether the last call returned NULL.
std::vector<std::string> Items(CONST_STRPTR text, ULONG size = 32) {
    std::vector<std::string> items;
    // The size passed to Items must not exceed these 64 bytes.
    char item[64];
    CONST_STRPTR rest = text;
    do {
        // Runs at least once, so an empty text still yields one item. A null result marks the last
        // item.
        rest = SplitItem(item, size, rest, ',');
        items.push_back(item);
    } while (rest);
    return items;
}

TEST(SplitItem, YieldsEveryItemEmptyOnesIncluded) {
    EXPECT_EQ(Items("a,,b"), (std::vector<std::string>{"a", "", "b"}));
    // After the comma the rest is an empty string, not null, which gives the second item.
    EXPECT_EQ(Items("a,"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(Items("a"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Items(""), (std::vector<std::string>{""}));
    EXPECT_EQ(Items(" a , b"), (std::vector<std::string>{" a ", " b"}));  // nothing trimmed
}

TEST(SplitItem, NullSourceGivesAnEmptyItemAndNull) {
    // Filled beforehand to show that the item is really cleared.
    char item[8] = "junk";
    EXPECT_EQ(SplitItem(item, sizeof(item), nullptr, ','), nullptr);
    EXPECT_STREQ(item, "");
}

TEST(SplitItem, CutsAnItemToTheDestinationAndStillFindsTheRest) {
    // Size 4 leaves room for three characters and the NUL; the uncopied "defgh" is skipped up to
    // the comma.
    EXPECT_EQ(Items("abcdefgh,xy", 4), (std::vector<std::string>{"abc", "xy"}));
    EXPECT_EQ(Items("abc,x", 4), (std::vector<std::string>{"abc", "x"}));
}

}  // namespace
