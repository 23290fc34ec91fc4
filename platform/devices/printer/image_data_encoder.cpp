// ImageDataEncoder; see image_data_encoder.h. RunLengthDecode reads a
// length byte n: 0 to 127 copies the next n + 1 bytes, 129 to 255 repeats
// the next byte 257 - n times, 128 ends the data. Runs of three or more
// are repeated; anything else is copied, up to 128 bytes a time.
#include "devices/printer/image_data_encoder.h"

#include <algorithm>

namespace printer {

namespace {

const size_t kLongestRun = 128;
const int kLineLength = 75;  // a line ends at the first group that reaches it
// The most text of one group: five digits and a line's end.
const size_t kGroupText = 6;

}  // namespace

void ImageDataEncoder::Begin(bool runs) {
    runs_ = runs;
    filled_ = 0;
    column_ = 0;
}

void ImageDataEncoder::Add(const UBYTE* samples, size_t count, std::string& out) {
    if (!runs_) {
        Packed(samples, count, out);
        return;
    }
    size_t literal = 0;  // where the bytes to copy begin
    for (size_t at = 0; at < count;) {
        size_t run = 1;
        while (at + run < count && samples[at + run] == samples[at] && run < kLongestRun) ++run;
        if (run < 3) {
            at += run;
            continue;
        }
        Copied(samples + literal, at - literal, out);
        const UBYTE repeat[2] = {UBYTE(257 - run), samples[at]};
        Packed(repeat, 2, out);
        at += run;
        literal = at;
    }
    Copied(samples + literal, count - literal, out);
}

void ImageDataEncoder::Copied(const UBYTE* bytes, size_t count, std::string& out) {
    for (size_t at = 0; at < count; at += kLongestRun) {
        size_t length = std::min(count - at, kLongestRun);
        UBYTE head = UBYTE(length - 1);
        Packed(&head, 1, out);
        Packed(bytes + at, length, out);
    }
}

void ImageDataEncoder::Finish(std::string& out) {
    const UBYTE end = 128;
    if (runs_) Packed(&end, 1, out);
    if (filled_ > 0) {  // a last group of n bytes is its first n + 1 digits
        for (int i = filled_; i < 4; ++i) group_[i] = 0;
        char digits[5];
        Digits(group_, digits);
        out.append(digits, size_t(filled_ + 1));
        filled_ = 0;
    }
    out += "~>\n";
    column_ = 0;
}

void ImageDataEncoder::Packed(const UBYTE* bytes, size_t count, std::string& out) {
    size_t at = 0;
    for (; at < count && filled_ > 0; ++at) {
        group_[filled_++] = bytes[at];
        if (filled_ == 4) {
            char text[kGroupText];
            out.append(text, size_t(Encoded(group_, text) - text));
            filled_ = 0;
        }
    }
    // Whole groups straight from the samples into the text.
    size_t start = out.size();
    out.resize(start + (count - at) / 4 * kGroupText);
    char* text = out.data() + start;
    for (; at + 4 <= count; at += 4) text = Encoded(bytes + at, text);
    out.resize(size_t(text - out.data()));
    for (; at < count; ++at) group_[filled_++] = bytes[at];
}

void ImageDataEncoder::Digits(const UBYTE* four, char* digits) {
    ULONG value = ULONG(four[0]) << 24 | ULONG(four[1]) << 16 | ULONG(four[2]) << 8 | four[3];
    for (int i = 4; i >= 0; --i, value /= 85) digits[i] = char('!' + value % 85);
}

// A whole group of four bytes at `text`, 'z' for four zeros, else five
// digits, and the line's end when it is long enough; the text's end.
char* ImageDataEncoder::Encoded(const UBYTE* four, char* text) {
    if ((four[0] | four[1] | four[2] | four[3]) == 0) {
        *text++ = 'z';
        column_ += 1;
    } else {
        Digits(four, text);
        text += 5;
        column_ += 5;
    }
    if (column_ >= kLineLength) {
        *text++ = '\n';
        column_ = 0;
    }
    return text;
}

}  // namespace printer
