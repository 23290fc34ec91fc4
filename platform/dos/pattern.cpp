// Compiling and matching wildcard patterns.
//
// Matching works on sets of string positions: each node turns the set of
// positions where it may start into the set where it may end. That keeps
// the cost polynomial in the pattern and the string, whatever the nesting
// of # and ~, so that no pattern can make a match run away.
#include "dos/pattern.h"

#include "utility/latin1_case.h"

namespace dos {

enum class NodeKind { literal, any, charClass, star, sequence, alternatives, negation, empty };

// Nodes point to each other without owning: the Pattern's nodes_ list holds them all and frees
// them together.
struct PatternNode {
    NodeKind kind;
    char literal = 0;
    bool negatedClass = false;
    // Both ends belong to the range; a single character is stored as a range from itself to
    // itself.
    std::vector<std::pair<char, char>> ranges;  // of a class
    std::vector<PatternNode*> children;         // sequence, alternatives; star and negation use [0]
};

using Positions = std::vector<char>;

char UpperChar(char c) {
    // The cast keeps characters above 127 from reaching ToUpper as negative numbers.
    return static_cast<char>(utility::ToUpper(static_cast<UBYTE>(c)));
}

std::string UpperText(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) c = UpperChar(c);
    return upper;
}

// Recursive descent with one method for each strength of binding: '|' binds weakest, then
// characters in a row, while '#' and '~' take just the one element after them. A null result means
// bad syntax and is passed straight up.
class PatternParser {
public:
    PatternParser(Pattern& pattern, const std::string& text) : pattern_(pattern), text_(text) {}

    bool Parse() {
        PatternNode* root = ParseAlternatives();
        // ParseSequence stops at a ')' that no group has opened, so text left over here means a
        // stray bracket, as in "a)b".
        if (!root || pos_ != text_.size()) return false;
        pattern_.root_ = root;
        return true;
    }

private:
    // Each node has its own allocation, so pointers to it stay valid when the list grows.
    PatternNode* New(NodeKind kind) {
        pattern_.nodes_.push_back(std::make_unique<PatternNode>());
        PatternNode* node = pattern_.nodes_.back().get();
        node->kind = kind;
        return node;
    }

    bool AtEnd() const { return pos_ >= text_.size(); }

    PatternNode* ParseAlternatives() {
        PatternNode* first = ParseSequence();
        if (!first) return nullptr;
        if (AtEnd() || text_[pos_] != '|') return first;
        pattern_.wild_ = true;
        PatternNode* node = New(NodeKind::alternatives);
        node->children.push_back(first);
        while (!AtEnd() && text_[pos_] == '|') {
            ++pos_;
            PatternNode* next = ParseSequence();
            if (!next) return nullptr;
            node->children.push_back(next);
        }
        return node;
    }

    // May come back with no children, which matches the empty string. That makes "a|" match "a" or
    // nothing, and an empty pattern match only an empty name.
    PatternNode* ParseSequence() {
        PatternNode* node = New(NodeKind::sequence);
        while (!AtEnd() && text_[pos_] != '|' && text_[pos_] != ')') {
            PatternNode* element = ParseElement();
            if (!element) return nullptr;
            node->children.push_back(element);
        }
        return node;
    }

    PatternNode* ParseElement() {
        // Each nested '#', '~' or '(' passes through here, so the limit bounds the recursion of
        // the parser and of Apply over the finished tree. The failure exit need not lower depth_,
        // because null ends the whole parse.
        if (++depth_ > maxDepth) return nullptr;
        PatternNode* node = ParseElementBody();
        --depth_;
        return node;
    }

    PatternNode* ParseElementBody() {
        char c = text_[pos_++];
        switch (c) {
            case '?':
                pattern_.wild_ = true;
                return New(NodeKind::any);
            case '%':
                pattern_.wild_ = true;
                return New(NodeKind::empty);
            case '#':
            case '~': {
                pattern_.wild_ = true;
                if (AtEnd()) return nullptr;
                // Takes one element only: "#ab" is a run of "a" and then one "b", while "#(ab)"
                // repeats the pair.
                PatternNode* child = ParseElement();
                if (!child) return nullptr;
                PatternNode* node = New(c == '#' ? NodeKind::star : NodeKind::negation);
                node->children.push_back(child);
                return node;
            }
            case '(': {
                pattern_.wild_ = true;
                PatternNode* inner = ParseAlternatives();
                if (!inner || AtEnd() || text_[pos_] != ')') return nullptr;
                ++pos_;
                return inner;
            }
            case '[':
                pattern_.wild_ = true;
                return ParseClass();
            // The quoted character stands for itself, and wild_ is not set: "'?" is a plain name.
            case '\'': {
                if (AtEnd()) return nullptr;
                PatternNode* node = New(NodeKind::literal);
                node->literal = text_[pos_++];
                return node;
            }
            default: {
                PatternNode* node = New(NodeKind::literal);
                node->literal = c;
                return node;
            }
        }
    }

    PatternNode* ParseClass() {
        PatternNode* node = New(NodeKind::charClass);
        if (!AtEnd() && text_[pos_] == '~') {
            node->negatedClass = true;
            ++pos_;
        }
        bool first = true;
        // A ']' right at the start is a member, not the end, so "[]a]" holds ']' and 'a'.
        while (!AtEnd() && (text_[pos_] != ']' || first)) {
            char low = text_[pos_++];
            if (low == '\'') {
                if (AtEnd()) return nullptr;
                low = text_[pos_++];
            }
            char high = low;
            // A '-' makes a range only when a character other than ']' follows: "[a-z]" is one
            // range, but "[a-]" holds 'a' and '-'.
            if (pos_ + 1 < text_.size() && text_[pos_] == '-' && text_[pos_ + 1] != ']') {
                ++pos_;
                high = text_[pos_++];
                if (high == '\'') {
                    if (AtEnd()) return nullptr;
                    high = text_[pos_++];
                }
            }
            node->ranges.emplace_back(low, high);
            first = false;
        }
        if (AtEnd()) return nullptr;
        ++pos_;  // ']'
        return node;
    }

    static constexpr int maxDepth = 200;
    Pattern& pattern_;
    const std::string& text_;
    size_t pos_ = 0;
    int depth_ = 0;
};

namespace {

bool CharMatches(const PatternNode* node, char c) {
    switch (node->kind) {
        case NodeKind::literal:
            return node->literal == c;
        case NodeKind::any:
            return true;
        case NodeKind::charClass: {
            unsigned char u = static_cast<unsigned char>(c);
            bool inside = false;
            for (const auto& [low, high] : node->ranges) {
                // Compared unsigned, so that characters above 127 sort after the ASCII ones. A
                // range whose low end is above its high end holds nothing.
                if (u >= static_cast<unsigned char>(low) && u <= static_cast<unsigned char>(high)) inside = true;
            }
            return inside != node->negatedClass;
        }
        default:
            return false;
    }
}

bool IsSingleChar(const PatternNode* node) {
    return node->kind == NodeKind::literal || node->kind == NodeKind::any || node->kind == NodeKind::charClass;
}

bool AnySet(const Positions& set) {
    for (char bit : set) {
        if (bit) return true;
    }
    return false;
}

// Index i stands for the place before character i, and index n for the end of the text. For "a#?"
// on "abc", {0} becomes {1} after the "a", then {1, 2, 3} after "#?"; 3 is the end, so the name
// matches.
Positions Apply(const PatternNode* node, const Positions& starts, const std::string& text) {
    size_t n = text.size();
    Positions ends(n + 1, 0);
    if (!AnySet(starts)) return ends;
    switch (node->kind) {
        case NodeKind::literal:
        case NodeKind::any:
        case NodeKind::charClass:
            for (size_t i = 0; i < n; ++i) {
                if (starts[i] && CharMatches(node, text[i])) ends[i + 1] = 1;
            }
            return ends;
        case NodeKind::empty:
            return starts;
        case NodeKind::sequence: {
            Positions current = starts;
            for (const PatternNode* child : node->children) current = Apply(child, current, text);
            return current;
        }
        case NodeKind::alternatives:
            for (const PatternNode* child : node->children) {
                Positions part = Apply(child, starts, text);
                for (size_t i = 0; i <= n; ++i) ends[i] |= part[i];
            }
            return ends;
        case NodeKind::star: {
            const PatternNode* child = node->children[0];
            // No repetition at all is allowed, so every start is also an end.
            ends = starts;
            if (IsSingleChar(child)) {
                // One pass is enough: an end set at i + 1 is seen as a start on the next turn.
                // "#a" on "aab" from 0 reaches 1 and 2, and stops at the "b".
                for (size_t i = 0; i < n; ++i) {
                    if (ends[i] && CharMatches(child, text[i])) ends[i + 1] = 1;
                }
                return ends;
            }
            Positions frontier = starts;
            // Goes on only from places not reached before. Each place enters the frontier at most
            // once after the start, so the loop ends even when the child can match nothing, as in
            // "#(a|%)".
            while (AnySet(frontier)) {
                Positions next = Apply(child, frontier, text);
                Positions fresh(n + 1, 0);
                for (size_t i = 0; i <= n; ++i) {
                    if (next[i] && !ends[i]) fresh[i] = ends[i] = 1;
                }
                frontier = std::move(fresh);
            }
            return ends;
        }
        case NodeKind::negation: {
            const PatternNode* child = node->children[0];
            // Each start is tried alone, because an end ruled out from one start may be right from
            // another. "~a" on "ab" from 0: the child ends at 1, so the result is 0 and 2.
            for (size_t start = 0; start <= n; ++start) {
                if (!starts[start]) continue;
                Positions one(n + 1, 0);
                one[start] = 1;
                Positions matched = Apply(child, one, text);
                for (size_t end = start; end <= n; ++end) {
                    if (!matched[end]) ends[end] = 1;
                }
            }
            return ends;
        }
    }
    return ends;
}

}  // namespace

Pattern::Pattern() = default;
// Defined here, where PatternNode is complete, as deleting the nodes needs its full type.
Pattern::~Pattern() = default;

// Can be called again on the same object, which drops the earlier pattern. After a failure root_
// is null, so Matches answers false rather than using half a tree.
bool Pattern::Compile(const std::string& text) {
    nodes_.clear();
    root_ = nullptr;
    wild_ = false;
    PatternParser parser(*this, text);
    if (parser.Parse()) return true;
    nodes_.clear();
    root_ = nullptr;
    return false;
}

// The pattern must cover the whole text, from place 0 to the end. Case counts here; a caller that
// wants it ignored puts both pattern and text through UpperText first.
bool Pattern::Matches(const std::string& text) const {
    if (!root_) return false;
    Positions starts(text.size() + 1, 0);
    starts[0] = 1;
    return Apply(root_, starts, text)[text.size()] != 0;
}

}  // namespace dos
