#include "input_description_fuzz.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "commodities/input_description.h"

namespace {

bool Same(const IX& a, const IX& b) {
    return std::memcmp(&a, &b, sizeof(IX)) == 0;
}

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

int FuzzInputDescription(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();
    IX ix{};
    bool parsed = cx::ParseDescription(text.c_str(), &ix);
    // Words are read without case: the text in capitals means the same.
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    IX again{};
    Check(cx::ParseDescription(upper.c_str(), &again) == parsed);
    if (!parsed) return 0;
    Check(Same(ix, again));
    Check(ix.ix_Class == IECLASS_RAWKEY || ix.ix_Class == IECLASS_RAWMOUSE);
    // The event the expression describes matches it, with either key of a
    // pair, and not with control added when control was not named.
    InputEvent event{};
    event.ie_Class = ix.ix_Class;
    event.ie_Code = ix.ix_Code;
    event.ie_Qualifier = ix.ix_Qualifier;
    Check(cx::MatchExpression(&event, &ix));
    if (ix.ix_QualSame & IXSYM_SHIFT) {
        event.ie_Qualifier = static_cast<UWORD>(ix.ix_Qualifier & ~IEQUALIFIER_RSHIFT);
        Check(cx::MatchExpression(&event, &ix));
    }
    event.ie_Qualifier = static_cast<UWORD>(ix.ix_Qualifier ^ IEQUALIFIER_CONTROL);
    Check(!cx::MatchExpression(&event, &ix));
    return 0;
}
