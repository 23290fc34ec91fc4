// ImageDataEncoder; see image_data_encoder.h. RunLengthDecode reads a
// length byte n: 0 to 127 copies the next n + 1 bytes, 129 to 255 repeats
// the next byte 257 - n times, 128 ends the data. Runs of three or more
// are repeated; anything else is copied, up to 128 bytes a time.
// LZWDecode reads codes of 9 to 12 bits, the first bit first: 256 clears
// the table, 257 ends the data, and each code after the first adds the
// string before it and its own first byte; the decoder widens its codes
// one code early (its default EarlyChange), which the encoder, a code
// ahead of it, does once its next code reaches the wider range.
#include "devices/printer/image_data_encoder.h"

#include <algorithm>

namespace printer {

namespace {

const size_t kLongestRun = 128;
// A line ends at the first group that reaches it, within the 255
// characters a line of a PostScript document may have.
const int kLineLength = 250;
// The most text of one group: five digits and a line's end.
const size_t kGroupText = 6;
const int kClearTable = 256, kEndOfData = 257, kFirstCode = 258;
// The table is cleared before the decoder's would outgrow 12 bits.
const int kLastCode = 4093;
// An entry of the table: the generation above a code's 12 bits.
const int kCodeBits = 12;
const uint32_t kCodeMask = (uint32_t(1) << kCodeBits) - 1;

}  // namespace

void ImageDataEncoder::Begin(Packing packing, bool binary) {
    packing_ = packing;
    binary_ = binary;
    filled_ = 0;
    column_ = 0;
    if (packing != Packing::Lzw) return;
    entries_.assign(size_t(1) << 20, 0);
    generation_ = 0;
    string_ = -1;
    bits_ = 0;
    pending_ = 0;
    width_ = 9;
    ClearTable();
}

void ImageDataEncoder::Add(const UBYTE* samples, size_t count, std::string& out) {
    switch (packing_) {
        case Packing::Runs:
            AddRuns(samples, count, out);
            break;
        case Packing::Lzw:
            AddLzw(samples, count, out);
            break;
        case Packing::None:
            Packed(samples, count, out);
            break;
    }
}

void ImageDataEncoder::AddRuns(const UBYTE* samples, size_t count, std::string& out) {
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

// The loop keeps the codes' bits, their width and the next code in
// locals, and writes the codes' bytes straight into room made for them
// (two bytes a sample are more than its codes can take).
void ImageDataEncoder::AddLzw(const UBYTE* samples, size_t count, std::string& out) {
    size_t at = 0;
    if (string_ < 0 && count > 0) string_ = samples[at++];
    uint32_t* entries = entries_.data();
    uint32_t generation = generation_ << kCodeBits;
    uint32_t string = uint32_t(string_);
    size_t start = codeBytes_.size();
    codeBytes_.resize(start + 2 * count + 8);
    UBYTE* put = codeBytes_.data() + start;
    uint64_t bits = bits_;
    int pending = pending_, width = width_, next = next_;
    auto code = [&](uint32_t value) {
        bits = bits << width | value;
        pending += width;
        while (pending >= 8) {
            pending -= 8;
            *put++ = UBYTE(bits >> pending);
        }
    };
    for (; at < count; ++at) {
        uint32_t& entry = entries[string << 8 | samples[at]];
        if ((entry & ~kCodeMask) == generation) {
            string = entry & kCodeMask;
            continue;
        }
        code(string);
        entry = generation | uint32_t(next++);
        if (next >= 1 << width && width < 12) ++width;
        if (next > kLastCode) {
            code(kClearTable);
            ClearTable();
            generation = generation_ << kCodeBits;
            next = next_;
            width = width_;
        }
        string = samples[at];
    }
    string_ = int(string);
    bits_ = ULONG(bits & ((uint64_t(1) << pending) - 1));
    pending_ = pending;
    width_ = width;
    next_ = next;
    codeBytes_.resize(size_t(put - codeBytes_.data()));
    Packed(codeBytes_.data(), codeBytes_.size(), out);
    codeBytes_.clear();
}

// The table holds the single bytes alone again; the generation stamped
// into the entries makes every older entry a stranger. The 20 bits of
// generations last for any image: a clear follows at least 3836 codes of
// a byte or more, and an image of 32767 × 32767 samples of three bytes
// makes fewer than 840,000 of them.
void ImageDataEncoder::ClearTable() {
    ++generation_;
    next_ = kFirstCode;
    width_ = 9;
}

void ImageDataEncoder::Code(UWORD code) {
    while (width_ < 12 && next_ >= 1 << width_) ++width_;
    bits_ = bits_ << width_ | code;
    pending_ += width_;
    while (pending_ >= 8) {
        pending_ -= 8;
        codeBytes_.push_back(UBYTE(bits_ >> pending_));
    }
    bits_ &= (ULONG(1) << pending_) - 1;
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
    if (packing_ == Packing::Runs) {
        const UBYTE end = 128;
        Packed(&end, 1, out);
    } else if (packing_ == Packing::Lzw) {
        if (string_ >= 0) {
            Code(UWORD(string_));
            ++next_;  // the entry the decoder adds on reading that code
        }
        Code(kEndOfData);
        if (pending_ > 0) codeBytes_.push_back(UBYTE(bits_ << (8 - pending_)));
        Packed(codeBytes_.data(), codeBytes_.size(), out);
        codeBytes_.clear();
        pending_ = 0;
        string_ = -1;
    }
    if (binary_) {
        out += '\n';
        return;
    }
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
    if (binary_) {
        out.append(reinterpret_cast<const char*>(bytes), count);
        return;
    }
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
