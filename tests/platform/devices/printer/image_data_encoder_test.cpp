// The PostScript image data read back as an interpreter reads it:
// ASCII85 text to bytes, then RunLengthDecode's runs to samples. Rows of
// runs, of zeros ('z'), of no runs, and ends in every place of a group.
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
    for (const auto& rows : images) {
        printer::ImageDataEncoder encoder;
        std::string out, samples;
        for (const std::string& row : rows) {
            encoder.Add(reinterpret_cast<const UBYTE*>(row.data()), row.size(), out);
            samples += row;
        }
        encoder.Finish(out);
        ASSERT_EQ(out.substr(out.size() - 3), "~>\n");
        EXPECT_EQ(FromRunLength(FromAscii85(out)), samples) << rows[0].substr(0, 10);
        size_t longest = 0, line = 0;
        for (char c : out) {
            line = c == '\n' ? 0 : line + 1;
            longest = std::max(longest, line);
        }
        EXPECT_LE(longest, 80u);
    }
}

}  // namespace
