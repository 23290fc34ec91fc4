// Reading the items of an argument line.
#include "dos/arg_items.h"

namespace dos {

namespace {
bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\r';
}
// The end of the source (-1), a newline and a NUL all end the line; none of them is a blank, so
// SkipBlanks stops there.
bool EndsLine(int c) {
    return c < 0 || c == '\n' || c == '\0';
}
}  // namespace

void SkipBlanks(CharSource& source) {
    while (IsBlank(source.Peek())) source.Next();
}

ArgItem ReadArgItem(CharSource& source, bool splitEquals) {
    ArgItem item;
    SkipBlanks(source);
    int c = source.Peek();
    // The line's end is only peeked at, so it stays in the source and a further call returns
    // ITEM_NOTHING again.
    if (EndsLine(c)) return item;
    if (c == '=' && splitEquals) {
        source.Next();
        item.type = ITEM_EQUAL;
        return item;
    }
    if (c == '"') {
        source.Next();
        for (;;) {
            c = source.Next();
            if (EndsLine(c)) {
                item.type = ITEM_ERROR;
                return item;
            }
            if (c == '"') break;
            if (c == '*') {
                // Only a known escape uses up the character after the star; in "*x" the star is
                // kept and x is read as usual.
                int escaped = source.Peek();
                if (escaped == 'N' || escaped == 'n') {
                    source.Next();
                    c = '\n';
                } else if (escaped == 'E' || escaped == 'e') {
                    source.Next();
                    c = 0x1B;
                } else if (escaped == '"' || escaped == '*') {
                    c = source.Next();
                }
            }
            item.text.push_back(static_cast<char>(c));
        }
        item.type = ITEM_QUOTED;
        return item;
    }
    // The first character is neither blank nor an end, and a splitting '=' was handled above, so
    // the item gets at least one character.
    for (;;) {
        c = source.Peek();
        if (EndsLine(c) || IsBlank(c)) break;
        if (c == '=' && splitEquals) break;
        if (c == '"' && !item.text.empty() && item.text.back() == '=' && !splitEquals) break;
        item.text.push_back(static_cast<char>(source.Next()));
    }
    item.type = ITEM_UNQUOTED;
    return item;
}

}  // namespace dos
