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
    if (filled_ > 0) {  // a last group of n bytes is its first n + 1 characters
        int bytes = filled_;
        for (int i = filled_; i < 4; ++i) group_[i] = 0;
        filled_ = 0;
        Characters(bytes + 1, out);
    }
    out += "~>\n";
    column_ = 0;
}

void ImageDataEncoder::Packed(const UBYTE* bytes, size_t count, std::string& out) {
    size_t at = 0;
    for (; at < count && filled_ > 0; ++at) {
        group_[filled_++] = bytes[at];
        if (filled_ == 4) Group(out);
    }
    for (; at + 4 <= count; at += 4) {  // whole groups straight from the samples
        std::copy(bytes + at, bytes + at + 4, group_);
        Group(out);
    }
    for (; at < count; ++at) group_[filled_++] = bytes[at];
}

// A whole group of four bytes: 'z' for four zeros, else five characters.
void ImageDataEncoder::Group(std::string& out) {
    filled_ = 0;
    if ((group_[0] | group_[1] | group_[2] | group_[3]) == 0) {
        out += 'z';
        EndLineAfter(1, out);
        return;
    }
    Characters(5, out);
}

// The first `count` of the group's five base-85 digits.
void ImageDataEncoder::Characters(int count, std::string& out) {
    ULONG value = ULONG(group_[0]) << 24 | ULONG(group_[1]) << 16 | ULONG(group_[2]) << 8 | group_[3];
    char text[5];
    for (int i = 4; i >= 0; --i, value /= 85) text[i] = char('!' + value % 85);
    out.append(text, size_t(count));
    EndLineAfter(count, out);
}

void ImageDataEncoder::EndLineAfter(int characters, std::string& out) {
    column_ += characters;
    if (column_ < kLineLength) return;
    out += '\n';
    column_ = 0;
}

}  // namespace printer
