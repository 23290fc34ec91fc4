// ReadArgs and its helpers FreeArgs, FindArg, ReadItem and StrToLong.
//
// A template is a list of items separated by commas; an item is one or more
// names joined by '=' (aliases) and its modifiers: /A required, /K keyword
// needed, /S switch, /T toggle (YES, NO, ON, OFF), /N number (the slot points
// to a LONG), /M several values (a NULL-ended array), /F the rest of the
// line. Values that the line does not give leave their slots untouched, so
// callers preset them with defaults.

#include <climits>
#include <cstring>
#include <memory>

#include "dos/arg_items.h"
#include "dos/dos_calls.h"
#include "dos/dos_internal.h"
#include "utility/latin1_case.h"

namespace dos {

namespace {

// One item of a template. Its index in the list is also its index in the caller's array and in the
// parser's values.
struct TemplateItem {
    std::vector<std::string> names;
    bool required = false, keyword = false, isSwitch = false, toggle = false, number = false, multiple = false,
         rest = false;
};

// Cuts the text at commas, then each part into names and modifiers: "FROM=SOURCE/A,TO/K" gives
// item 0 with two names and `required`, and item 1 with one name and `keyword`. On FALSE the list
// may be partly filled and must not be used.
bool ParseTemplate(CONST_STRPTR text, std::vector<TemplateItem>& items) {
    items.clear();
    if (!text) return false;
    std::string all(text);
    size_t start = 0;
    bool haveMultiple = false;
    for (;;) {
        size_t comma = all.find(',', start);
        std::string part = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        TemplateItem item;
        size_t slash = part.find('/');
        std::string names = part.substr(0, slash);
        size_t nameStart = 0;
        for (;;) {
            size_t equals = names.find('=', nameStart);
            std::string name =
                names.substr(nameStart, equals == std::string::npos ? std::string::npos : equals - nameStart);
            // Also rejects an empty template, a doubled comma and a part such as "/A", since each
            // of them gives an empty name.
            if (name.empty() || name.find_first_of(" \t\"") != std::string::npos) return false;
            item.names.push_back(name);
            if (equals == std::string::npos) break;
            nameStart = equals + 1;
        }
        while (slash != std::string::npos) {
            // A slash at the very end has no letter to read.
            if (slash + 1 >= part.size()) return false;
            switch (part[slash + 1]) {
                case 'A':
                case 'a':
                    item.required = true;
                    break;
                case 'K':
                case 'k':
                    item.keyword = true;
                    break;
                case 'S':
                case 's':
                    item.isSwitch = true;
                    break;
                case 'T':
                case 't':
                    item.toggle = true;
                    break;
                case 'N':
                case 'n':
                    item.number = true;
                    break;
                case 'M':
                case 'm':
                    item.multiple = true;
                    break;
                case 'F':
                case 'f':
                    item.rest = true;
                    break;
                default:
                    return false;
            }
            // Each modifier is a single letter, so "/A/K" passes and "/AK" does not.
            if (slash + 2 < part.size() && part[slash + 2] != '/') return false;
            slash = part.find('/', slash + 1);
        }
        // At most one item may take several values, since the parser could not tell where one list
        // ends and the next begins.
        if (item.multiple) {
            if (haveMultiple || item.isSwitch || item.toggle) return false;
            haveMultiple = true;
        }
        items.push_back(item);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Compares without regard to case and returns the item's index, whichever alias matched: with
// "FROM=SOURCE,TO", "source" gives 0 and "to" gives 1. The first match wins.
LONG FindItem(const std::vector<TemplateItem>& items, const std::string& word) {
    for (size_t i = 0; i < items.size(); ++i) {
        for (const std::string& name : items[i].names) {
            if (utility::Stricmp(name.c_str(), word.c_str()) == 0) return static_cast<LONG>(i);
        }
    }
    return -1;
}

// A whole text as a LONG; FALSE when it is no number or out of range.
bool WholeNumber(const std::string& text, LONG& value) {
    const char* p = text.c_str();
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // A sign alone is no number, nor is an empty text.
    if (!*p) return false;
    long long result = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        result = result * 10 + (*p - '0');
        // Stopping here keeps `result` far from overflowing. The limit is one above INT_MAX so
        // that "-2147483648" gets through; the same digits without the sign fail the range check
        // after the loop.
        if (result > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) result = -result;
    if (result > INT_MAX || result < INT_MIN) return false;
    value = static_cast<LONG>(result);
    return true;
}

// 1 for on, 0 for off, -1 for any other word.
int ToggleWord(const std::string& word) {
    if (utility::Stricmp(word.c_str(), "YES") == 0 || utility::Stricmp(word.c_str(), "ON") == 0) return 1;
    if (utility::Stricmp(word.c_str(), "NO") == 0 || utility::Stricmp(word.c_str(), "OFF") == 0) return 0;
    return -1;
}

// The values of one call, kept until FreeArgs: in blocks of their own, or,
// with RDAF_NOALLOC, in the caller's RDA_Buffer.
struct ArgStorage {
    // Set when ReadArgs made the RDArgs itself, which FreeArgs must then delete as well.
    bool ownsArgs = false;
    char* buffer = nullptr;  // RDAF_NOALLOC: the caller's buffer
    size_t bufferSize = 0;
    size_t used = 0;
    bool overflow = false;
    // The separate blocks go when this object is deleted; the caller's buffer is never freed.
    std::vector<std::unique_ptr<char[]>> blocks;

    // Without a caller's buffer each value gets its own block. With one, values are laid out one
    // after another, and the first that does not fit sets `overflow` and gives null.
    void* Allocate(size_t size, size_t alignment) {
        if (!buffer) {
            blocks.push_back(std::make_unique<char[]>(size));
            return blocks.back().get();
        }
        // Rounds the offset up to a multiple of the alignment: with 5 bytes used and an alignment
        // of 4, (5 + 3) / 4 * 4 gives 8.
        size_t start = (used + alignment - 1) / alignment * alignment;
        if (start + size > bufferSize) {
            overflow = true;
            return nullptr;
        }
        used = start + size;
        return buffer + start;
    }
    intptr_t Text(const std::string& text) {
        auto* copy = static_cast<char*>(Allocate(text.size() + 1, 1));
        if (copy) memcpy(copy, text.c_str(), text.size() + 1);
        return reinterpret_cast<intptr_t>(copy);
    }
    intptr_t Number(LONG value) {
        auto* slot = static_cast<LONG*>(Allocate(sizeof(LONG), alignof(LONG)));
        if (slot) *slot = value;
        return reinterpret_cast<intptr_t>(slot);
    }
};

// What the line gave for one item. Texts stay here until Store, so a line that fails to parse
// changes nothing of the caller's.
struct ItemValue {
    bool given = false;
    intptr_t flag = 0;                // /S and /T
    std::string text;                 // single values
    std::vector<std::string> values;  // /M
};

// Parse collects the values and Store hands them out. PresetToggles must come before Parse, as
// TryKeyword looks up the toggles' old states. The items, the source and the buffer are only
// referenced and must outlive the parser; source and buffer must cover the same text, since
// positions in one index the other.
class ArgParser {
public:
    ArgParser(std::vector<TemplateItem>& items, BufferSource& source, LONG length, const char* buffer)
        : items_(items), values_(items.size()), source_(source), length_(length), buffer_(buffer) {}

    LONG Parse() {
        for (;;) {
            // Kept because a /F item takes the raw line from here, not just the item that was
            // read.
            LONG itemStart = source_.Position();
            ArgItem item = ReadArgItem(source_, false);
            if (item.type == ITEM_NOTHING) break;
            if (item.type == ITEM_ERROR) return ERROR_UNMATCHED_QUOTES;
            // Only unquoted words can be keywords, so a quoted "TO" is an ordinary value. -1
            // passes the item on to Positional, 0 goes on with the line, and any other code ends
            // the parse.
            LONG code = item.type == ITEM_UNQUOTED ? TryKeyword(item.text) : -1;
            if (code == -1) code = Positional(item, itemStart);
            if (code != 0) return code;
        }
        // Values given to several values but needed by required items behind
        // them move over: "FROM/M,TO/A" with "a b c" gives TO the c.
        for (size_t m = 0; m < items_.size(); ++m) {
            if (!items_[m].multiple) continue;
            // Runs from the last item back, so that the last required item gets the last value and
            // the order of the line is kept.
            for (size_t i = items_.size(); i-- > m + 1;) {
                TemplateItem& later = items_[i];
                if (!later.required || later.keyword || later.isSwitch || later.toggle || values_[i].given) continue;
                // Nothing left to move; the check below then reports the item as missing.
                if (values_[m].values.empty()) break;
                values_[i].given = true;
                values_[i].text = values_[m].values.back();
                values_[m].values.pop_back();
            }
        }
        for (size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i].required) continue;
            // A list is judged by its contents, not by `given`, since the move above may have
            // emptied it: "FROM/A/M,TO/A" with only "a" gives TO the a and fails for FROM.
            if (items_[i].multiple ? values_[i].values.empty() : !values_[i].given) return ERROR_REQUIRED_ARG_MISSING;
        }
        return 0;
    }

    // Writes the values into the caller's array; FALSE when they do not fit
    // the caller's buffer (the array is left alone then).
    bool Store(intptr_t* array, ArgStorage& storage) {
        // Results are gathered here and copied to the array only once everything has been stored,
        // so an overflow halfway leaves the array untouched.
        std::vector<std::pair<size_t, intptr_t>> slots;
        for (size_t i = 0; i < items_.size(); ++i) {
            const TemplateItem& item = items_[i];
            const ItemValue& value = values_[i];
            LONG number = 0;
            if (item.multiple) {
                if (value.values.empty()) continue;
                // One more for the NULL that ends the list.
                size_t count = value.values.size() + 1;
                auto* list = static_cast<intptr_t*>(storage.Allocate(count * sizeof(intptr_t), alignof(intptr_t)));
                if (!list) return false;
                for (size_t v = 0; v < value.values.size(); ++v) {
                    const std::string& text = value.values[v];
                    // Every entry is a pointer, for a number to a LONG in the storage and
                    // otherwise to the text's copy.
                    list[v] = item.number ? (WholeNumber(text, number), storage.Number(number)) : storage.Text(text);
                }
                list[count - 1] = 0;
                slots.emplace_back(i, reinterpret_cast<intptr_t>(list));
            } else if (!value.given) {
                continue;
            } else if (item.isSwitch || item.toggle) {
                // Switches and toggles put their value into the slot itself and need no storage.
                slots.emplace_back(i, value.flag);
            } else if (item.number) {
                WholeNumber(value.text, number);
                slots.emplace_back(i, storage.Number(number));
            } else {
                slots.emplace_back(i, storage.Text(value.text));
            }
            // Text and Number return 0 when the buffer is full; this stops before such a slot can
            // reach the caller.
            if (storage.overflow) return false;
        }
        if (storage.overflow) return false;
        for (const auto& [index, slot] : slots) array[index] = slot;
        return true;
    }

    // Reads a slot for every item, so the array must have at least that many, all of them set.
    void PresetToggles(const intptr_t* array) {
        for (size_t i = 0; i < items_.size(); ++i) toggleBase_.push_back(array[i]);
    }

private:
    // The rest of the line from `start`, without its end of line and
    // trailing blanks.
    std::string RestOfLine(LONG start) {
        // The line ends at the first newline or NUL, or at the end of the buffer. Quotes have no
        // meaning here and stay in the text.
        LONG end = start;
        while (end < length_ && buffer_[end] != '\n' && buffer_[end] != '\0') ++end;
        // Moves the source to the end of the line but not past the newline, so the next read
        // starts there.
        source_.SetPosition(end);
        while (start < end && (buffer_[start] == ' ' || buffer_[start] == '\t')) ++start;
        while (end > start && (buffer_[end - 1] == ' ' || buffer_[end - 1] == '\t' || buffer_[end - 1] == '\r')) {
            --end;
        }
        return std::string(buffer_ + start, static_cast<size_t>(end - start));
    }

    // Stores one value, appending it for /M. Without /M a keyword given twice keeps the later
    // value. A bad number is refused before anything changes.
    LONG SetValue(size_t index, const std::string& text) {
        TemplateItem& item = items_[index];
        ItemValue& value = values_[index];
        if (item.number) {
            LONG number;
            if (!WholeNumber(text, number)) return ERROR_BAD_NUMBER;
        }
        if (item.multiple) {
            value.values.push_back(text);
        } else {
            value.text = text;
        }
        value.given = true;
        return 0;
    }

    // A keyword of the template, with its value; -1 when the word is none.
    LONG TryKeyword(const std::string& word) {
        // "TO=file" is split into the name "TO" and the attached value "file"; without '=' the
        // whole word is the name.
        size_t equals = word.find('=');
        std::string name = word.substr(0, equals);
        LONG index = FindItem(items_, name);
        if (index < 0) return -1;
        TemplateItem& item = items_[static_cast<size_t>(index)];
        ItemValue& value = values_[static_cast<size_t>(index)];
        bool hasEquals = equals != std::string::npos;
        std::string attached = hasEquals ? word.substr(equals + 1) : "";

        // Handled before NextIsEquals, so a switch never takes a '=' that stands behind it.
        if (item.isSwitch) {
            if (hasEquals) return ERROR_TOO_MANY_ARGS;
            value.given = true;
            value.flag = DOSTRUE;
            return 0;
        }
        // Matters for the other kinds too: it steps over a lone '=', so that the reads below start
        // at the value.
        if (!hasEquals && NextIsEquals()) hasEquals = true;
        if (item.toggle) {
            std::string word2 = attached;
            // For "KEY=" or "KEY = ON" the value is the next item, which may be quoted here.
            if (hasEquals && word2.empty()) {
                ArgItem next = ReadArgItem(source_, false);
                if (next.type != ITEM_UNQUOTED && next.type != ITEM_QUOTED) return ERROR_KEY_NEEDS_ARG;
                word2 = next.text;
            } else if (!hasEquals) {
                // A following toggle word sets it; otherwise the keyword flips it.
                LONG mark = source_.Position();
                // This is only a look ahead: any item but an unquoted toggle word is given back
                // and read again as the next argument.
                ArgItem next = ReadArgItem(source_, false);
                if (next.type == ITEM_UNQUOTED && ToggleWord(next.text) >= 0) {
                    word2 = next.text;
                } else {
                    source_.SetPosition(mark);
                    // Flips the state the line has set so far, or else the caller's preset: with a
                    // preset of 0, naming the keyword once gives DOSTRUE and naming it twice gives
                    // DOSFALSE.
                    intptr_t current = value.given ? value.flag : toggleBase_[static_cast<size_t>(index)];
                    value.given = true;
                    value.flag = current ? DOSFALSE : DOSTRUE;
                    return 0;
                }
            }
            int on = ToggleWord(word2);
            if (on < 0) return ERROR_BAD_NUMBER;
            value.given = true;
            value.flag = on ? DOSTRUE : DOSFALSE;
            return 0;
        }
        if (item.rest) {
            // Steps back over the text attached after '=', which has been read already but belongs
            // to the rest of the line.
            LONG start = source_.Position() - (attached.empty() ? 0 : static_cast<LONG>(attached.size()));
            std::string text = RestOfLine(start);
            if (text.empty()) return ERROR_KEY_NEEDS_ARG;
            return SetValue(static_cast<size_t>(index), text);
        }
        if (!attached.empty()) return SetValue(static_cast<size_t>(index), attached);
        ArgItem next = ReadArgItem(source_, false);
        if (next.type == ITEM_ERROR) return ERROR_UNMATCHED_QUOTES;
        if (next.type != ITEM_UNQUOTED && next.type != ITEM_QUOTED) return ERROR_KEY_NEEDS_ARG;
        return SetValue(static_cast<size_t>(index), next.text);
    }

    // "KEY = value": a lone '=' after a keyword.
    bool NextIsEquals() {
        LONG mark = source_.Position();
        SkipBlanks(source_);
        if (source_.Peek() == '=') {
            source_.Next();
            return true;
        }
        source_.SetPosition(mark);
        return false;
    }

    // Gives the value to the first item that takes values without a keyword and is still free. A
    // /M item is always free, so with "FROM/M,TO" both words of "a b" go to FROM.
    LONG Positional(const ArgItem& argument, LONG itemStart) {
        for (size_t i = 0; i < items_.size(); ++i) {
            const TemplateItem& item = items_[i];
            if (item.keyword || item.isSwitch || item.toggle) continue;
            if (values_[i].given && !item.multiple) continue;
            if (item.rest) return SetValue(i, RestOfLine(itemStart));
            return SetValue(i, argument.text);
        }
        // No item is left to take the value.
        return ERROR_TOO_MANY_ARGS;
    }

    std::vector<TemplateItem>& items_;
    // Parallel to items_: the same index means the same item.
    std::vector<ItemValue> values_;
    // The caller's array as it was before the parse, one entry for each item.
    std::vector<intptr_t> toggleBase_;
    BufferSource& source_;
    LONG length_;
    const char* buffer_;
};

constexpr size_t promptLineLength = 512;

// Shows the template (and, on a second "?", the extended help) and reads
// the line the user types instead of "?". FALSE with IoErr set on failure.
bool PromptForLine(DOSIFace* self, CONST_STRPTR argTemplate, RDArgs* args, std::string& line) {
    for (;;) {
        BPTR out = calls::Output(self);
        BPTR in = calls::Input(self);
        if (!out || !in) {
            SetIoErrCode(ERROR_REQUIRED_ARG_MISSING);
            return false;
        }
        calls::FPuts(self, out, argTemplate);
        calls::FPuts(self, out, ": ");
        calls::Flush(self, out);
        char buffer[promptLineLength + 1];
        // At the end of the input the user has given nothing, which counts as an empty line;
        // required items then fail in the parser.
        if (!calls::FGets(self, in, buffer, sizeof buffer)) {
            line.assign(1, '\n');
            return true;
        }
        size_t length = strlen(buffer);
        // A full buffer without a newline means that the line may go on, so it is refused rather
        // than cut.
        if (length == promptLineLength && buffer[length - 1] != '\n') {
            SetIoErrCode(ERROR_LINE_TOO_LONG);
            return false;
        }
        line = buffer;
        std::string trimmed = line;
        while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == ' ')) trimmed.pop_back();
        // Anything but a lone "?" is the answer. Another "?" shows the help, if there is any, and
        // asks again.
        if (trimmed != "?") return true;
        if (args && args->RDA_ExtHelp) {
            calls::FPuts(self, out, args->RDA_ExtHelp);
            calls::FPuts(self, out, "\n");
        }
    }
}

// Looks at the first line only and ignores blanks around it: for " ? " both positions are 1, which
// leaves "?". With "? x" it is FALSE.
bool IsQuestion(const char* buffer, LONG length) {
    std::string line(buffer, static_cast<size_t>(length));
    size_t end = line.find('\n');
    if (end != std::string::npos) line.resize(end);
    size_t first = line.find_first_not_of(" \t");
    size_t last = line.find_last_not_of(" \t\r");
    return first != std::string::npos && line.substr(first, last - first + 1) == "?";
}

}  // namespace

// What ReadArgs allocated for a result; used by FreeArgs and FreeDosObject.
void FreeArgStorage(RDArgs* args) {
    if (!args || !args->RDA_DAList) return;
    delete reinterpret_cast<ArgStorage*>(args->RDA_DAList);
    args->RDA_DAList = 0;
}

}  // namespace dos

namespace dos::calls {

// The line comes from the caller's source if there is one, otherwise from the process's arguments.
// On failure the result is null and the array is unchanged.
RDArgs* ReadArgs(DOSIFace* self, CONST_STRPTR argTemplate, intptr_t* array, RDArgs* args) {
    std::vector<TemplateItem> items;
    if (!ParseTemplate(argTemplate, items) || !array) {
        SetIoErrCode(ERROR_BAD_TEMPLATE);
        return nullptr;
    }
    std::string line;
    LONG start = 0;
    bool fromSource = args && args->RDA_Source.CS_Buffer;
    if (fromSource) {
        line.assign(args->RDA_Source.CS_Buffer,
                    static_cast<size_t>(args->RDA_Source.CS_Length > 0 ? args->RDA_Source.CS_Length : 0));
        start = args->RDA_Source.CS_CurChr;
        // A position outside the text counts as its end, so the line is then empty.
        if (start < 0 || start > static_cast<LONG>(line.size())) start = static_cast<LONG>(line.size());
    } else if (Process* process = CurrentProcess(); process && process->pr_Arguments) {
        line = process->pr_Arguments;
    }
    // A line from the caller's own source never prompts, even if it is "?".
    bool mayPrompt = !fromSource && !(args && (args->RDA_Flags & RDAF_NOPROMPT));
    if (mayPrompt && IsQuestion(line.data() + start, static_cast<LONG>(line.size()) - start)) {
        if (!PromptForLine(self, argTemplate, args, line)) return nullptr;
        // The typed line replaces the old one, so the old offset no longer applies.
        start = 0;
    }

    if (!AllocationAllowed()) return nullptr;
    // Source and parser point into `line`, which must not change from here on.
    BufferSource source(line.data(), static_cast<LONG>(line.size()), start);
    ArgParser parser(items, source, static_cast<LONG>(line.size()), line.data());
    parser.PresetToggles(array);
    LONG code = parser.Parse();
    if (code != 0) {
        SetIoErrCode(code);
        return nullptr;
    }
    auto* storage = new ArgStorage;
    // A size of 0 or less makes every allocation fail, so only switches and toggles can then be
    // returned.
    if (args && (args->RDA_Flags & RDAF_NOALLOC) && args->RDA_Buffer) {
        storage->buffer = args->RDA_Buffer;
        storage->bufferSize = static_cast<size_t>(args->RDA_BufSiz > 0 ? args->RDA_BufSiz : 0);
    }
    if (!args) {
        args = new RDArgs{};
        storage->ownsArgs = true;
    }
    // An RDArgs used again still holds the last call's values; they are freed here, and pointers
    // from that call become invalid.
    FreeArgStorage(args);
    args->RDA_DAList = reinterpret_cast<intptr_t>(storage);
    if (!parser.Store(array, *storage)) {
        // Read first, because the flag lies in the storage that the next call deletes.
        bool owns = storage->ownsArgs;
        FreeArgStorage(args);
        if (owns) delete args;
        SetIoErrCode(ERROR_LINE_TOO_LONG);
        return nullptr;
    }
    if (fromSource) {
        // Past the line read, so that a caller may read the next one.
        LONG end = source.Position();
        // With the newline at offset 5 the next call starts at 6. A failed call does not get here
        // and leaves CS_CurChr as it was.
        if (end < static_cast<LONG>(line.size()) && line[static_cast<size_t>(end)] == '\n') ++end;
        args->RDA_Source.CS_CurChr = end;
    }
    SetIoErrCode(0);
    return args;
}

void FreeArgs(DOSIFace*, RDArgs* args) {
    if (!args) return;
    // The flag has to be read before the storage that holds it is deleted.
    bool owns = args->RDA_DAList && reinterpret_cast<ArgStorage*>(args->RDA_DAList)->ownsArgs;
    FreeArgStorage(args);
    if (owns) delete args;
}

// The index of the item with that name, or -1 for an unknown name, a null keyword or a malformed
// template.
LONG FindArg(DOSIFace*, CONST_STRPTR argTemplate, CONST_STRPTR keyword) {
    std::vector<TemplateItem> items;
    if (!keyword || !ParseTemplate(argTemplate, items)) return -1;
    return FindItem(items, keyword);
}

LONG ReadItem(DOSIFace* self, STRPTR buffer, LONG maxChars, CSource* input) {
    if (!buffer || maxChars <= 0) return ITEM_ERROR;
    ArgItem item;
    if (input) {
        BufferSource source(input->CS_Buffer, input->CS_Buffer ? input->CS_Length : 0, input->CS_CurChr);
        item = ReadArgItem(source, true);
        // Moved on even when the item turns out too long for the buffer below.
        input->CS_CurChr = source.Position();
    } else {
        // Without a source the item comes from the process's input.
        class StreamSource : public CharSource {
        public:
            StreamSource(DOSIFace* dos, BPTR file) : dos_(dos), file_(file) {}
            int Peek() override {
                // Holds one character read ahead: -2 stands for none and -1 for the end of the
                // input, which is also what a missing input gives.
                if (peeked_ == -2) peeked_ = file_ ? FGetC(dos_, file_) : -1;
                return peeked_;
            }
            int Next() override {
                int c = Peek();
                peeked_ = -2;
                return c;
            }
            ~StreamSource() override {
                // Puts back the character looked at but not used, or the next reader of the stream
                // would miss it.
                if (peeked_ >= 0) UnGetC(dos_, file_, peeked_);
            }

        private:
            DOSIFace* dos_;
            BPTR file_;
            int peeked_ = -2;
        } source(self, Input(self));
        item = ReadArgItem(source, true);
    }
    // The text and its NUL must fit: 8 characters need a maxChars of 9. A longer item is an error
    // and is not cut.
    if (item.type == ITEM_ERROR || item.text.size() + 1 > static_cast<size_t>(maxChars)) {
        buffer[0] = '\0';
        return ITEM_ERROR;
    }
    memcpy(buffer, item.text.c_str(), item.text.size() + 1);
    return item.type;
}

// Returns the number of characters used, blanks and sign included, or -1 without a digit. Unlike
// WholeNumber it stops at the first other character: " 12ab" stores 12 and returns 3.
LONG StrToLong(DOSIFace*, CONST_STRPTR string, LONG* value) {
    if (!string || !value) return -1;
    const char* p = string;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return -1;
    long long result = 0;
    while (*p >= '0' && *p <= '9') {
        // Digits beyond the limit are still counted but no longer added, which prevents an
        // overflow. "99999999999" stops growing at 9999999999, is stored as INT_MAX and returns
        // 11.
        if (result <= static_cast<long long>(INT_MAX) + 1) result = result * 10 + (*p - '0');
        ++p;
    }
    if (negative) result = -result;
    if (result > INT_MAX) result = INT_MAX;
    if (result < INT_MIN) result = INT_MIN;
    *value = static_cast<LONG>(result);
    return static_cast<LONG>(p - string);
}

}  // namespace dos::calls
