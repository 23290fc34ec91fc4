// The PostScript image data read back as an interpreter reads it:
// ASCII85 text to bytes, then RunLengthDecode's runs or LZWDecode's codes
// to samples. Rows of runs, of zeros ('z'), of no runs, and ends in every
// place of a group; for LZW also enough grain to widen its codes to 12
// bits and clear its table, many times.
#include "devices/printer/image_data_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string FromAscii85(const std::string& text) {
    std::string bytes;
    ULONG value = 0;
    int digits = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        char c = text[at];
        if (c == '~') break;
        if (c == '\n') continue;
        if (c == 'z') {
            bytes.append(4, '\0');
            continue;
        }
        value = value * 85 + ULONG(c - '!');
        if (++digits == 5) {
            for (int shift : {24, 16, 8, 0}) bytes += char(value >> shift);
            value = 0, digits = 0;
        }
    }
    if (digits > 0) {  // n + 1 digits of a last group of n bytes, padded with the highest digit
        for (int i = digits; i < 5; ++i) value = value * 85 + 84;
        for (int i = 0; i < digits - 1; ++i) bytes += char(value >> (24 - 8 * i));
    }
    return bytes;
}

std::string FromRunLength(const std::string& packed) {
    std::string samples;
    for (size_t at = 0; at < packed.size();) {
        auto length = UBYTE(packed[at++]);
        if (length == 128) return samples;
        if (length < 128) {
            samples += packed.substr(at, length + 1u);
            at += length + 1u;
        } else {
            samples.append(257u - length, packed[at++]);
        }
    }
    ADD_FAILURE() << "no end of data";
    return samples;
}

// LZWDecode as level 2 reads it: codes of 9 to 12 bits, the first bit
// first, widened one code early.
std::string FromLzw(const std::string& packed) {
    std::vector<std::string> table;
    auto clear = [&table] {
        table.assign(258, "");
        for (int i = 0; i < 256; ++i) table[i] = std::string(1, char(i));
    };
    clear();
    std::string samples, previous;
    int width = 9, pending = 0;
    ULONG bits = 0;
    for (size_t at = 0;;) {
        while (pending < width) {
            if (at == packed.size()) {
                ADD_FAILURE() << "no end of data";
                return samples;
            }
            bits = bits << 8 | UBYTE(packed[at++]);
            pending += 8;
        }
        pending -= width;
        ULONG code = bits >> pending & ((1u << width) - 1);
        if (code == 257) return samples;
        if (code == 256) {
            clear();
            width = 9;
            previous.clear();
            continue;
        }
        std::string string;
        if (code < table.size()) {
            string = table[code];
        } else if (code == table.size() && !previous.empty()) {
            string = previous + previous[0];
        } else {
            ADD_FAILURE() << "code " << code << " not in the table of " << table.size();
            return samples;
        }
        if (!previous.empty()) table.push_back(previous + string[0]);
        if (table.size() + 1 >= (1u << width) && width < 12) ++width;
        samples += string;
        previous = string;
    }
}

TEST(ImageDataEncoder, ReadsBackAsTheSamples) {
    std::string noise;
    for (int i = 0; i < 700; ++i) noise += char(i * 37 % 251);
    const std::vector<std::vector<std::string>> images = {
        {std::string(300, 'a'), noise, std::string(9, '\0')},
        {"ab", "abbbc", std::string(129, 'x') + "y"},
        {"a"},
        {"abc"},
        {"abcde"},
        {std::string(8, '\0')},
    };
    std::string grain;
    uint32_t state = 1;
    for (int i = 0; i < 300000; ++i) {
        state = state * 1103515245u + 12345u;
        grain += char('a' + (state >> 16) % 5);
    }
    std::vector<std::vector<std::string>> lzwImages = images;
    lzwImages.push_back({grain.substr(0, 100000), grain.substr(100000)});
    lzwImages.push_back({});
    for (bool binary : {false, true})
        for (auto packing : {printer::Packing::Runs, printer::Packing::Lzw})
            for (const auto& rows : packing == printer::Packing::Lzw ? lzwImages : images) {
                printer::ImageDataEncoder encoder;
                encoder.Begin(packing, binary);
                std::string out, samples;
                for (const std::string& row : rows) {
                    encoder.Add(reinterpret_cast<const UBYTE*>(row.data()), row.size(), out);
                    samples += row;
                }
                encoder.Finish(out);
                // Binary data is the packed bytes and a line's end after them.
                ASSERT_EQ(out.substr(out.size() - (binary ? 1 : 3)), binary ? "\n" : "~>\n");
                std::string packed = binary ? out.substr(0, out.size() - 1) : FromAscii85(out);
                if (binary) {
                    EXPECT_EQ(packing == printer::Packing::Lzw ? FromLzw(packed) : FromRunLength(packed), samples);
                    continue;
                }
                EXPECT_EQ(packing == printer::Packing::Lzw ? FromLzw(packed) : FromRunLength(packed), samples)
                    << samples.substr(0, 10);
                size_t longest = 0, line = 0;
                for (char c : out) {
                    line = c == '\n' ? 0 : line + 1;
                    longest = std::max(longest, line);
                }
                EXPECT_LE(longest, 255u);
            }
}

}  // namespace
