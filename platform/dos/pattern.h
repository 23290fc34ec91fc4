// The platform's wildcard patterns, compiled and matched.
//
// Syntax: ? any character, #x any number of x, #? anything, [a-z] and
// [~a-z] character classes, (a|b) alternatives, ~x anything that x does not
// match, % the empty string, 'c the character c itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace dos {

struct PatternNode;

class Pattern {
public:
    // FALSE for a pattern that is not well formed.
    Pattern();
    ~Pattern();
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    bool Compile(const std::string& text);
    // Whether the compiled pattern has wildcards at all.
    bool IsWild() const { return wild_; }
    bool Matches(const std::string& text) const;

private:
    std::vector<std::unique_ptr<PatternNode>> nodes_;
    PatternNode* root_ = nullptr;
    bool wild_ = false;
    friend class PatternParser;
};

// Latin-1 upper case, as the platform compares names.
char UpperChar(char c);
std::string UpperText(const std::string& text);

}  // namespace dos
