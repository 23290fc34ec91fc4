// EncodeBase64 and DecodeBase64; see base64.h.
#include "icon/base64.h"

namespace icon {

namespace {

// Turns bytes into base64 text and back, three bytes to four characters at a time. Both directions
// gather a group in one 24-bit number with its first byte or character at the top. Encoding
// indexes kAlphabet by six bits, and decoding asks Value for that index.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string EncodeBase64(const std::string& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        // A single byte "M" (77) gives "TQ==": 77 << 16 yields the indexes 19 and 16, and the two
        // missing bytes become '='.
        text += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
    }
    return text;
}

// Empty text decodes to no bytes. After a bad character, bytes still holds the groups decoded
// before it.
bool DecodeBase64(const std::string& text, std::string& bytes) {
    if (text.size() % 4 != 0) return false;
    bytes.clear();
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int padding = 0;
        unsigned group = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            int value = Value(c);
            if (value < 0) {
                // '=' only ends the last group: "xx==" or "xxx=".
                if (c != '=' || !last || k < 2 || (k == 2 && text[i + 3] != '=')) return false;
                ++padding;
                value = 0;
            }
            group = group << 6 | static_cast<unsigned>(value);
        }
        // "xx==" carries one byte and "xxx=" two, so padding decides how many are kept.
        bytes += static_cast<char>(group >> 16);
        if (padding < 2) bytes += static_cast<char>(group >> 8 & 0xFF);
        if (padding < 1) bytes += static_cast<char>(group & 0xFF);
    }
    return true;
}

}  // namespace icon
