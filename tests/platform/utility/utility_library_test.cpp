#include <gtest/gtest.h>

#include <string>

#include "platform/utility.h"
#include "support/booted_platform.h"

namespace {

// utility.library opened the way programs open it.
class UtilityLibrary : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        ASSERT_TRUE(booted_);
        library_ = OpenInterface("utility.library", utility_);
        ASSERT_NE(library_, nullptr);
    }

    Library* library_ = nullptr;
    UtilityIFace* utility_ = nullptr;
};

int Sign(LONG v) {
    return (v > 0) - (v < 0);
}

TEST_F(UtilityLibrary, IsNamedAndVersioned) {
    EXPECT_STREQ(library_->lib_Node.ln_Name, "utility.library");
    EXPECT_GE(library_->lib_Version, 53);
    EXPECT_EQ(IExec->OpenLibrary("utility.library", library_->lib_Version + 1u), nullptr);
}

struct CompareCase {
    const char* a;
    const char* b;
    LONG length;   // for Strnicmp; Stricmp ignores it
    int stricmp;   // sign of Stricmp
    int strnicmp;  // sign of Strnicmp
};

const CompareCase kCompares[] = {
    {"always", "ALWAYS", 6, 0, 0}, {"", "", 1, 0, 0},
    {"abc", "abd", 3, -1, -1},     {"abd", "ABC", 3, 1, 1},
    {"ab", "abc", 3, -1, -1},      {"abc", "ab", 3, 1, 1},
    {"abcX", "ABCy", 3, -1, 0},  // the difference lies past the length
    {"ab", "AB", 10, 0, 0},      // the end of the strings ends the comparison
    {"a", "b", 0, -1, 0},        // nothing to compare
    {"a", "b", -1, -1, 0},         {"\xC4\xD6\xDC\xDE", "\xE4\xF6\xFC\xFE", 4, 0, 0},  // ÄÖÜÞ and äöüþ
    {"\xD7", "\xF7", 1, -1, -1},  // × and ÷ are no pair of letters
    {"_", "a", 1, 1, 1},          // compared in upper case: '_' sorts after 'A'
    {"\xE9", "z", 1, 1, 1},       // é sorts by its code, after the ASCII letters
};

TEST_F(UtilityLibrary, ComparesIgnoringCase) {
    for (const CompareCase& c : kCompares) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(Sign(utility_->Stricmp(c.a, c.b)), c.stricmp);
        EXPECT_EQ(Sign(utility_->Strnicmp(c.a, c.b, c.length)), c.strnicmp);
    }
}

struct CaseMapping {
    ULONG lower;
    ULONG upper;
};

// Pairs that map onto each other in both directions.
const CaseMapping kPairs[] = {
    {'a', 'A'},
    {'z', 'Z'},
    {0xE0, 0xC0} /* à À */,
    {0xE9, 0xC9} /* é É */,
    {0xF6, 0xD6} /* ö Ö */,
    {0xF8, 0xD8} /* ø Ø */,
    {0xFE, 0xDE} /* þ Þ */,
};

// Characters without another case.
const ULONG kCaseless[] = {'0',          '@',          '[',          '`',          '{',          0x7F, 0xA0,
                           0xB5 /* µ */, 0xD7 /* × */, 0xDF /* ß */, 0xF7 /* ÷ */, 0xFF /* ÿ */, 0};

TEST_F(UtilityLibrary, MapsLatin1Case) {
    for (const CaseMapping& pair : kPairs) {
        SCOPED_TRACE(pair.lower);
        EXPECT_EQ(utility_->ToUpper(pair.lower), pair.upper);
        EXPECT_EQ(utility_->ToUpper(pair.upper), pair.upper);
        EXPECT_EQ(utility_->ToLower(pair.upper), pair.lower);
        EXPECT_EQ(utility_->ToLower(pair.lower), pair.lower);
    }
    for (ULONG ch : kCaseless) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(utility_->ToUpper(ch), ch);
        EXPECT_EQ(utility_->ToLower(ch), ch);
    }
}

TEST_F(UtilityLibrary, CaseMappingLooksAtTheLowByteOnly) {
    EXPECT_EQ(utility_->ToUpper(0x161UL), 'A');
    EXPECT_EQ(utility_->ToLower(0xFFFFFF41UL), 'a');
}

enum : Tag { TAG_A = TAG_USER + 1, TAG_B, TAG_C, TAG_D, TAG_E };

TEST_F(UtilityLibrary, WalksTagListsPastControlTags) {
    TagItem tail[] = {{TAG_D, 4}, {TAG_DONE, 0}};
    TagItem list[] = {
        {TAG_A, 1},    {TAG_IGNORE, 99},
        {TAG_SKIP, 1}, {TAG_E, 5},  // skipped
        {TAG_B, 2},    {TAG_MORE, reinterpret_cast<uintptr_t>(tail)},
        {TAG_C, 3},  // never reached: TAG_MORE left this list
    };

    TagItem* walk = list;
    EXPECT_EQ(utility_->NextTagItem(&walk), &list[0]);
    EXPECT_EQ(utility_->NextTagItem(&walk), &list[4]);
    EXPECT_EQ(utility_->NextTagItem(&walk), &tail[0]);
    EXPECT_EQ(utility_->NextTagItem(&walk), nullptr);
    EXPECT_EQ(utility_->NextTagItem(&walk), nullptr);  // stays at the end

    EXPECT_EQ(utility_->FindTagItem(TAG_D, list), &tail[0]);
    EXPECT_EQ(utility_->FindTagItem(TAG_E, list), nullptr);
    EXPECT_EQ(utility_->FindTagItem(TAG_C, list), nullptr);
    EXPECT_EQ(utility_->GetTagData(TAG_B, 0, list), 2u);
    EXPECT_EQ(utility_->GetTagData(TAG_E, 77, list), 77u);
}

TEST_F(UtilityLibrary, FoundItemsAreTheCallersToChange) {
    TagItem list[] = {{TAG_A, 1}, {TAG_A, 2}, {TAG_DONE, 0}};
    TagItem* item = utility_->FindTagItem(TAG_A, list);
    ASSERT_EQ(item, &list[0]);  // the first of two
    item->ti_Data = 10;
    EXPECT_EQ(utility_->GetTagData(TAG_A, 0, list), 10u);
}

TEST_F(UtilityLibrary, MissingListsHoldNothing) {
    EXPECT_EQ(utility_->FindTagItem(TAG_A, nullptr), nullptr);
    EXPECT_EQ(utility_->GetTagData(TAG_A, 5, nullptr), 5u);
    TagItem* walk = nullptr;
    EXPECT_EQ(utility_->NextTagItem(&walk), nullptr);
    EXPECT_EQ(utility_->NextTagItem(nullptr), nullptr);
}

}  // namespace
