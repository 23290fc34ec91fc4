// A small reader of JSON texts, enough to read back what our tools write
// (objects, arrays, strings, integers, true, false and null); false for a
// text that is not JSON, so a test sees output that other readers would
// refuse.
#pragma once

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// Parses a JSON text by recursive descent into a tree of JsonValue nodes, where kind tells which
// of the other fields holds the value. Read makes a reader for one text, and its position at_ only
// moves forward as Value looks at the next character, picks the kind and calls itself for nested
// values. The first mismatch returns false through all levels, leaving the tree partly filled.
struct JsonValue {
    enum Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = kNull;
    bool flag = false;
    long long number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    // The member `name` of an object, or a null value.
    const JsonValue& operator[](const std::string& name) const {
        // Static, so the returned reference stays valid and a chain of lookups through absent
        // names ends in null.
        static const JsonValue none;
        for (const auto& member : members) {
            // With duplicate names the first one wins, as Value appends members in text order.
            if (member.first == name) return member.second;
        }
        return none;
    }
};

class JsonReader {
public:
    // Reads the whole of `text` into `value`.
    static bool Read(const std::string& text, JsonValue* value) {
        JsonReader reader(text);
        // Only blanks may follow the value: "1 x" stops at the x and is refused.
        return reader.Value(value) && (reader.Blanks(), reader.at_ == text.size());
    }

private:
    explicit JsonReader(const std::string& text) : text_(text) {}

    void Blanks() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    bool Take(char c) {
        Blanks();
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool Word(const char* word) {
        std::string w(word);
        // compare throws when at_ is past the end, which Value rules out first; a cut-off word
        // such as "tr" just compares unequal.
        if (text_.compare(at_, w.size(), w) != 0) return false;
        at_ += w.size();
        return true;
    }
    bool String(std::string* out) {
        if (!Take('"')) return false;
        for (; at_ < text_.size() && text_[at_] != '"'; ++at_) {
            char c = text_[at_];
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // refused here.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                *out += c;
                continue;
            }
            if (++at_ >= text_.size()) return false;
            switch (text_[at_]) {
                case '"':
                    *out += '"';
                    break;
                case '\\':
                    *out += '\\';
                    break;
                case '/':
                    *out += '/';
                    break;
                case 'n':
                    *out += '\n';
                    break;
                case 't':
                    *out += '\t';
                    break;
                case 'u': {
                    // at_ is on the 'u', so the last of the four digits is at at_ + 4.
                    if (at_ + 4 >= text_.size()) return false;
                    long code = std::strtol(text_.substr(at_ + 1, 4).c_str(), nullptr, 16);
                    if (code > 0x7F) return false;  // our tools escape only control characters
                    *out += static_cast<char>(code);
                    // Stops on the last digit; the loop's own step passes it.
                    at_ += 4;
                    break;
                }
                default:
                    return false;
            }
        }
        return Take('"');
    }
    bool Value(JsonValue* value) {
        Blanks();
        if (at_ >= text_.size()) return false;
        char c = text_[at_];
        if (c == '{') {
            value->kind = JsonValue::kObject;
            ++at_;
            if (Take('}')) return true;
            do {
                std::pair<std::string, JsonValue> member;
                if (!String(&member.first) || !Take(':') || !Value(&member.second)) return false;
                value->members.push_back(std::move(member));
            } while (Take(','));
            return Take('}');
        }
        if (c == '[') {
            value->kind = JsonValue::kArray;
            ++at_;
            if (Take(']')) return true;
            do {
                // Filled in place: the recursion grows only the new element's own vectors, so the
                // pointer to it holds.
                value->items.emplace_back();
                if (!Value(&value->items.back())) return false;
            } while (Take(','));
            return Take(']');
        }
        if (c == '"') {
            value->kind = JsonValue::kString;
            return String(&value->text);
        }
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            size_t start = at_++;
            while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
            value->kind = JsonValue::kNumber;
            value->number = std::strtoll(text_.substr(start, at_ - start).c_str(), nullptr, 10);
            // A lone "-" leaves at_ at start + 1 and is refused. In "1.5" the digits end at the
            // point, which the caller then refuses.
            return text_[start] != '-' || at_ > start + 1;
        }
        // Any other character is tried as "false", so Word refuses it.
        value->kind = c == 'n' ? JsonValue::kNull : JsonValue::kBool;
        value->flag = c == 't';
        return Word(c == 'n' ? "null" : c == 't' ? "true" : "false");
    }

    const std::string& text_;
    size_t at_ = 0;
};
