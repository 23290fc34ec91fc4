// UTF-8 to Latin-1 (ipp_text.h).
#include "host/ipp_text.h"

namespace ipp {

namespace {

const char substitute = '?';

}  // namespace

std::string Latin1Text::Convert(std::string_view piece) {
    std::string out;
    out.reserve(piece.size());
    for (char byte : piece) {
        auto c = static_cast<unsigned char>(byte);
        if (missing_ > 0) {
            if ((c & 0xC0) == 0x80) {
                code_ = code_ << 6 | (c & 0x3F);
                // Only a two-byte character can be Latin-1; a longer one that is
                // would be overlong, and no valid UTF-8.
                if (--missing_ == 0) out += twoBytes_ && code_ <= 0xFF ? static_cast<char>(code_) : substitute;
                continue;
            }
            out += substitute;  // the character broke off; this byte starts anew
            missing_ = 0;
        }
        if (c < 0x80) {
            out += byte;
        } else if (c >= 0xC2 && c < 0xE0) {
            code_ = c & 0x1F;
            missing_ = 1;
            twoBytes_ = true;
        } else if (c >= 0xE0 && c < 0xF0) {
            code_ = c & 0x0F;
            missing_ = 2;
            twoBytes_ = false;
        } else if (c >= 0xF0 && c < 0xF5) {
            code_ = c & 0x07;
            missing_ = 3;
            twoBytes_ = false;
        } else {
            out += substitute;
        }
    }
    return out;
}

std::string Latin1Text::Finish() {
    bool cut = missing_ > 0;
    missing_ = 0;
    return cut ? std::string(1, substitute) : std::string();
}

}  // namespace ipp
