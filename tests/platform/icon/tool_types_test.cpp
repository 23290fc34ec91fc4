// FindToolType and MatchToolValue, as programs call them.
#include <string>

#include "icon_fixture.h"

namespace {

using ToolTypes = IconTest;

TEST_F(ToolTypes, FindToolTypeGivesTheValueOfTheNamedOne) {
    // The literal with \xDF is split because a hex escape takes in as many hex digits as follow,
    // and the e is one of them. The two LATER entries and the one without a name are there for the
    // rules on duplicates and empty names.
    CONST_STRPTR toolTypes[] = {"DONOTWAIT",
                                "CX_POPKEY=shift alt p",
                                "(CX_PRIORITY=?)",
                                "FORMULA=a=b",
                                "EMPTY=",
                                "=nameless",
                                "LATER=first",
                                "LATER=second",
                                "Stra\xDF"
                                "e=street",
                                nullptr};
    struct Case {
        const char* name;
        // nullptr and an empty string must stay apart: the first means the tool type is absent,
        // the second that it is present without a value.
        const char* value;  // nullptr: not found
    } cases[] = {
        {"CX_POPKEY", "shift alt p"},
        {"cx_popkey", "shift alt p"},  // names ignore case
        {"DONOTWAIT", ""},             // one without '=' has an empty value
        {"FORMULA", "a=b"},            // the value runs from the first '='
        {"EMPTY", ""},
        {"", "nameless"},
        {"LATER", "first"},        // the first of the name
        {"LATER=first", nullptr},  // the name is all before the '='
        {"STRA\xDF"
         "E",
         "street"},  // in ISO-8859-1
        {"STRASSE", nullptr},
        {"CX_PRIORITY", nullptr},  // switched off by its parentheses
        {"(CX_PRIORITY", "?)"},
        {"CX_POP", nullptr},  // no partial names
        {"CX_POPKEYS", nullptr},
        {"MISSING", nullptr},
    };
    for (const Case& c : cases) {
        // The result starts just behind the first '='. FORMULA= has 8 characters, so its value
        // begins at offset 8 of that entry. Nothing is copied, so the value lasts only as long as
        // the array's text.
        STRPTR value = icon_->FindToolType(toolTypes, c.name);
        if (!c.value) {
            EXPECT_EQ(value, nullptr) << c.name;
        } else {
            ASSERT_NE(value, nullptr) << c.name;
            EXPECT_STREQ(value, c.value) << c.name;
        }
    }
    // No array and an array without entries are both searched without a find.
    EXPECT_EQ(icon_->FindToolType(nullptr, "DONOTWAIT"), nullptr);
    CONST_STRPTR none[] = {nullptr};
    EXPECT_EQ(icon_->FindToolType(none, "DONOTWAIT"), nullptr);
    // The value points into the array's own text.
    EXPECT_EQ(icon_->FindToolType(toolTypes, "FORMULA"), toolTypes[3] + 8);
}

TEST_F(ToolTypes, MatchToolValueComparesWholeWordsIgnoringCase) {
    struct Case {
        const char* typeString;
        // The value is compared with one word between bars at a time. "a||b" has the words a,
        // nothing and b, so an empty value matches; "a|b" has no empty word. A value with a bar in
        // it can never equal a word.
        const char* value;
        BOOL matches;
    } cases[] = {
        {"a|b|c", "b", TRUE},
        {"a|b|c", "a", TRUE},
        {"a|b|c", "c", TRUE},
        {"a|b|c", "d", FALSE},
        {"a|b|c", "a|b", FALSE},
        {"text|ascii", "TEXT", TRUE},
        {"TEXT|ASCII", "ascii", TRUE},
        {"text", "tex", FALSE},
        {"text", "texts", FALSE},
        {"ilbm|text", "ilbm|", FALSE},
        {"", "", TRUE},
        {"a||b", "", TRUE},
        {"a|b", "", FALSE},
        {"", "a", FALSE},
        {"a|", "", TRUE},
        {"\xC4RGER|x", "\xE4rger", TRUE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(icon_->MatchToolValue(c.typeString, c.value), c.matches) << c.typeString << " / " << c.value;
    }
    // A null on either side is no match, even though two empty strings match.
    EXPECT_FALSE(icon_->MatchToolValue(nullptr, "a"));
    EXPECT_FALSE(icon_->MatchToolValue("a", nullptr));
}

}  // namespace
