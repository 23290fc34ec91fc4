// Reading a job's title from PJL and PostScript. The scan starts again from
// the first byte whenever more has come; the look-ahead is a few KiB, so
// that costs nothing worth keeping state for.
//
// PJL: lines "@PJL COMMAND OPTIONS" ended by LF or CR LF; the prefix and
// the words are read ignoring case, a string value is in double quotes
// and holds no quote and no line end, so a name whose quote does not
// close names nothing. "@PJL ENTER LANGUAGE" ends the PJL part.
// PostScript: the header comments are the lines after "%!" that begin
// with "%%" or "%!", up to "%%EndComments"; a title is the rest of its
// line, or a PostScript string there when it begins with '('.
#include "host/print_title.h"

#include <strings.h>

#include <cctype>

namespace bridge {

namespace {

constexpr std::string_view exitLanguage = "\x1b%-12345X";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool StartsWith(std::string_view text, std::string_view word) {
    return text.substr(0, word.size()) == word;
}

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Whether `text` is `word` cut short: more bytes may make it the word.
bool BeginsWord(std::string_view text, std::string_view word, bool ignoreCase) {
    if (text.size() >= word.size()) return false;
    return ignoreCase ? SameWord(text, word.substr(0, text.size())) : text == word.substr(0, text.size());
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

struct Line {
    std::string_view text;  // without its end
    size_t next;            // where the next line begins
};

// The line at `pos`, ended by CR, LF or CR LF; at the data's end only when
// it is complete. FALSE when the line may go on in bytes not here yet.
bool LineAt(std::string_view data, size_t pos, bool complete, Line* line) {
    size_t end = data.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
        if (!complete) return false;
        end = data.size();
    }
    line->text = data.substr(pos, end - pos);
    line->next = end < data.size() ? end + 1 : end;
    if (end < data.size() && data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n') ++line->next;
    return true;
}

// The next blank-separated word of *text, or the '=' between a name and
// its value as a word of its own; a quoted value keeps its quotes. *text
// moves past it.
std::string_view NextWord(std::string_view* text) {
    *text = Trim(*text);
    size_t end = 0;
    if (text->empty()) {
        end = 0;
    } else if (text->front() == '=') {
        end = 1;
    } else if (text->front() == '"') {
        size_t close = text->find('"', 1);
        end = close == std::string_view::npos ? text->size() : close + 1;
    } else {
        while (end < text->size() && !IsBlank((*text)[end]) && (*text)[end] != '=') ++end;
    }
    std::string_view word = text->substr(0, end);
    text->remove_prefix(end);
    return word;
}

// The NAME option of a PJL JOB command's options.
bool PjlJobName(std::string_view options, std::string* title) {
    for (std::string_view word = NextWord(&options); !word.empty(); word = NextWord(&options)) {
        std::string_view rest = options;
        if (NextWord(&rest) != "=") continue;
        std::string_view value = NextWord(&rest);
        options = rest;
        if (!SameWord(word, "NAME")) continue;
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return false;
        *title = Trim(value.substr(1, value.size() - 2));
        return true;
    }
    return false;
}

// The PJL lines at *pos: TITLE_FOUND with the job's name, TITLE_MORE, or
// TITLE_NONE with *pos at what follows them.
TitleScan ScanPjl(std::string_view data, size_t* pos, bool complete, std::string* title) {
    for (;;) {
        std::string_view rest = data.substr(*pos);
        if (StartsWith(rest, exitLanguage)) {
            *pos += exitLanguage.size();
            continue;
        }
        if (rest.size() >= 4 && SameWord(rest.substr(0, 4), "@PJL") &&
            (rest.size() == 4 || !isalnum(static_cast<unsigned char>(rest[4])))) {
            Line line;
            if (!LineAt(data, *pos, complete, &line)) return TITLE_MORE;
            std::string_view words = line.text.substr(4);
            std::string_view command = NextWord(&words);
            if (SameWord(command, "JOB") && PjlJobName(words, title)) return TITLE_FOUND;
            *pos = line.next;
            if (SameWord(command, "ENTER")) return TITLE_NONE;
            continue;
        }
        bool cutShort = BeginsWord(rest, "@PJL", true) || BeginsWord(rest, exitLanguage, false);
        return !complete && cutShort ? TITLE_MORE : TITLE_NONE;
    }
}

// A PostScript string's text: its escapes read, balanced parentheses kept.
// FALSE when it does not close on its line.
bool PostScriptString(std::string_view text, std::string* out) {
    int depth = 1;
    for (size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            char e = text[++i];
            if (e >= '0' && e <= '7') {
                int value = e - '0';
                for (int digits = 1; digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7';
                     ++digits) {
                    value = value * 8 + (text[++i] - '0');
                }
                *out += static_cast<char>(value & 0xFF);
            } else {
                static const char escapes[] = "n\nr\rt\tb\bf\f";
                const char* known = nullptr;
                for (const char* p = escapes; *p; p += 2) {
                    if (*p == e) known = p + 1;
                }
                *out += known ? *known : e;
            }
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return true;
        *out += c;
    }
    return false;
}

std::string TitleText(std::string_view value) {
    value = Trim(value);
    std::string text;
    if (!value.empty() && value.front() == '(' && PostScriptString(value, &text)) return std::string(Trim(text));
    return std::string(value);
}

// A PostScript file's header comments from `pos`.
TitleScan ScanPostScript(std::string_view data, size_t pos, bool complete, std::string* title) {
    if (pos < data.size() && data[pos] == '\x04') ++pos;  // the end-of-job byte some drivers send first
    std::string_view rest = data.substr(pos);
    if (!StartsWith(rest, "%!")) return !complete && BeginsWord(rest, "%!", false) ? TITLE_MORE : TITLE_NONE;
    for (bool first = true;; first = false) {
        if (pos >= data.size()) return complete ? TITLE_NONE : TITLE_MORE;
        if (!first && data[pos] != '%') return TITLE_NONE;  // told before the line is whole
        Line line;
        if (!LineAt(data, pos, complete, &line)) return TITLE_MORE;
        if (!first && !StartsWith(line.text, "%%") && !StartsWith(line.text, "%!")) return TITLE_NONE;
        if (StartsWith(line.text, "%%EndComments")) return TITLE_NONE;
        if (StartsWith(line.text, "%%Title:")) {
            *title = TitleText(line.text.substr(8));
            return TITLE_FOUND;
        }
        pos = line.next;
    }
}

}  // namespace

TitleScan ScanPrintTitle(std::string_view data, bool complete, std::string* title) {
    if (data.size() >= kTitleLookAhead) {
        data = data.substr(0, kTitleLookAhead);
        complete = true;
    }
    size_t pos = 0;
    TitleScan pjl = ScanPjl(data, &pos, complete, title);
    return pjl != TITLE_NONE ? pjl : ScanPostScript(data, pos, complete, title);
}

}  // namespace bridge
