// RawDoFmt: exec's formatter. The format is walked once, front to back;
// each conversion is parsed whole before anything of it is printed, so that
// a conversion cut short by the end of the format can be printed as it
// stands without reading past the closing NUL.
#include "exec/raw_do_fmt.h"

#include <cstring>

namespace exec {

namespace {

// Where the characters go: a caller's procedure, or a buffer that advances.
class Output {
public:
    Output(PutChProc proc, APTR data) : proc_(proc), data_(data), buffer_(static_cast<char*>(data)) {}

    void Put(char ch) {
        if (proc_) {
            proc_(static_cast<UBYTE>(ch), data_);
        } else {
            *buffer_++ = ch;
        }
    }
    void Text(const char* text, size_t length) {
        for (size_t i = 0; i < length; ++i) Put(text[i]);
    }
    void Repeat(char ch, ULONG count) {
        for (ULONG i = 0; i < count; ++i) Put(ch);
    }

private:
    PutChProc proc_;
    APTR data_;
    char* buffer_;
};

struct Conversion {
    bool leftAlign = false;
    bool zeroPad = false;
    ULONG width = 0;
    bool hasLimit = false;
    ULONG limit = 0;
    bool isLong = false;
    char type = '\0';  // '\0' when the format ended inside the conversion
};

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Reads decimal digits; a width beyond any sensible output saturates
// rather than overflowing.
ULONG ReadCount(const char*& p) {
    constexpr ULONG kMax = 0xFFFFFFFFUL / 10 - 1;
    ULONG value = 0;
    while (IsDigit(*p)) {
        if (value < kMax) value = value * 10 + static_cast<ULONG>(*p - '0');
        ++p;
    }
    return value;
}

// Parses %[-][0][width][.limit][l]type starting just after the '%'. Returns
// the position after the type, or the closing NUL when the format ended
// first (then conv.type is '\0').
const char* ParseConversion(const char* p, Conversion& conv) {
    for (;; ++p) {
        if (*p == '-') {
            conv.leftAlign = true;
        } else if (*p == '0') {
            conv.zeroPad = true;
        } else {
            break;
        }
    }
    conv.width = ReadCount(p);
    if (*p == '.') {
        ++p;
        conv.hasLimit = true;
        conv.limit = ReadCount(p);
    }
    if (*p == 'l') {
        conv.isLong = true;
        ++p;
    }
    conv.type = *p;
    return *p ? p + 1 : p;
}

// Prints sign (if any) and body in a field of conv.width characters.
void PrintField(Output& out, const Conversion& conv, char sign, const char* body, size_t length) {
    ULONG used = static_cast<ULONG>(length) + (sign ? 1 : 0);
    ULONG pad = conv.width > used ? conv.width - used : 0;
    if (conv.leftAlign) {
        if (sign) out.Put(sign);
        out.Text(body, length);
        out.Repeat(' ', pad);
    } else if (conv.zeroPad) {
        // The zeros go between sign and digits: "-0042", not "00-42".
        if (sign) out.Put(sign);
        out.Repeat('0', pad);
        out.Text(body, length);
    } else {
        out.Repeat(' ', pad);
        if (sign) out.Put(sign);
        out.Text(body, length);
    }
}

void PrintNumber(Output& out, const Conversion& conv, RawDoFmtArg slot) {
    ULONG bits = conv.isLong ? static_cast<ULONG>(slot) : static_cast<ULONG>(slot & 0xFFFF);
    ULONG magnitude = bits;
    char sign = '\0';
    if (conv.type == 'd' || conv.type == 'D') {
        LONG value = conv.isLong ? static_cast<LONG>(bits) : static_cast<WORD>(bits);
        if (value < 0) {
            sign = '-';
            magnitude = 0UL - static_cast<ULONG>(value);
        } else {
            magnitude = static_cast<ULONG>(value);
        }
    }

    ULONG base = 10;
    const char* digits = "0123456789abcdef";
    if (conv.type == 'x') base = 16;
    if (conv.type == 'X') {
        base = 16;
        digits = "0123456789ABCDEF";
    }

    char text[16];
    char* end = text + sizeof text;
    char* p = end;
    do {
        *--p = digits[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    PrintField(out, conv, sign, p, static_cast<size_t>(end - p));
}

void PrintString(Output& out, const Conversion& conv, RawDoFmtArg slot) {
    const char* text = reinterpret_cast<const char*>(slot);
    if (!text) text = "";
    // With a limit the string need not be terminated within it.
    size_t length = conv.hasLimit ? strnlen(text, conv.limit) : strlen(text);
    PrintField(out, conv, '\0', text, length);
}

}  // namespace

APTR RawDoFmt(CONST_STRPTR formatString, APTR dataStream, PutChProc putChProc, APTR putChData) {
    Output out(putChProc, putChData);
    auto* args = static_cast<RawDoFmtArg*>(dataStream);
    const char* p = formatString;

    while (*p) {
        if (*p != '%') {
            out.Put(*p++);
            continue;
        }
        const char* start = p;
        Conversion conv;
        p = ParseConversion(p + 1, conv);
        switch (conv.type) {
            case 'd':
            case 'D':
            case 'u':
            case 'U':
            case 'x':
            case 'X':
                PrintNumber(out, conv, *args++);
                break;
            case 's':
                PrintString(out, conv, *args++);
                break;
            case 'c': {
                char ch = static_cast<char>(*args++ & 0xFF);
                PrintField(out, conv, '\0', &ch, 1);
                break;
            }
            case '%':
                out.Put('%');
                break;
            default:
                // Unknown or cut short: show it as written, take no argument.
                out.Text(start, static_cast<size_t>(p - start));
                break;
        }
    }
    out.Put('\0');
    return args;
}

}  // namespace exec
