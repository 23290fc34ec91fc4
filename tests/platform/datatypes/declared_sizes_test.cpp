// Tiny files whose headers declare huge pictures: each is refused before
// the decoder asks for the memory the header claims. The largest single
// allocation made while decoding is watched through the sanitizers' hooks
// (the suites run under them; a plain build skips these tests).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "datatypes/picture.h"
#include "picture_files.h"

extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                                                  size_t),
                                                                               void (*freeHook)(const volatile void*));

namespace {

using datatypes::Picture;

// The largest allocation since WatchAllocations: raised by the hook on
// whichever thread allocates, reset and read by the test.
std::atomic<size_t> largestAllocation{0};

void Allocated(const volatile void*, size_t size) {
    size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
}
void Freed(const volatile void*) {}

bool WatchAllocations() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                  __sanitizer_install_malloc_and_free_hooks(Allocated, Freed) != 0;
    largestAllocation = 0;
    return installed;
}

// A small JPEG whose frame header says 40000 × 40000.
std::string HugeJpeg() {
    std::string file = Jpeg(8, 8, std::vector<uint8_t>(8 * 8 * 3, 128));
    size_t frame = file.find("\xFF\xC0");
    for (size_t at : {frame + 5, frame + 7}) {  // height, then width
        file[at] = char(40000 >> 8);
        file[at + 1] = char(40000 & 0xFF);
    }
    return file;
}

// A GIF of a 16 × 16 screen holding one image of 30000 × 30000.
std::string HugeGifImage() {
    std::string file = "GIF89a";
    Little(&file, 16, 2);
    Little(&file, 16, 2);
    file += {char(0x80), 0, 0};  // a global map of two colours
    file += {0, 0, 0, char(255), char(255), char(255)};
    file += ',';
    Little(&file, 0, 4);  // left, top
    Little(&file, 30000, 2);
    Little(&file, 30000, 2);
    file += {0, 2, 2, char(0x4C), 1, 0, ';'};  // code size 2, a few codes, the end
    return file;
}

// PNG's check sum of a chunk's type and data.
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

std::string PngChunk(const char* type, const std::string& data, uint32_t declared) {
    std::string chunk;
    Big32(&chunk, declared);
    std::string body = std::string(type, 4) + data;
    chunk += body;
    Big32(&chunk, Crc32(body));
    return chunk;
}

// A 1 × 1 PNG followed by a text chunk that says it is 1.1 GB long.
std::string HugePngText() {
    std::string header;
    Big32(&header, 1);
    Big32(&header, 1);
    header += {8, 2, 0, 0, 0};  // 8 bits, RGB
    std::string file = "\x89PNG\r\n\x1A\n" + PngChunk("IHDR", header, 13);
    return file + PngChunk("tEXt", "Comment", 0x44000000u).substr(0, 30);
}

TEST(DeclaredSizes, ATinyFileOfAHugePictureIsRefusedBeforeItsMemoryIsAskedFor) {
    if (!WatchAllocations()) GTEST_SKIP() << "no allocation hooks in this build";
    const struct {
        const char* name;
        LONG (*decode)(const UBYTE*, size_t, Picture*);
        std::string file;
    } cases[] = {
        {"JPEG of 40000 x 40000", datatypes::DecodeJpeg, HugeJpeg()},
        {"GIF image of 30000 x 30000", datatypes::DecodeGif, HugeGifImage()},
        {"PNG text of 1.1 GB", datatypes::DecodePng, HugePngText()},
    };
    for (const auto& c : cases) {
        ASSERT_LT(c.file.size(), 1000u) << c.name;
        WatchAllocations();
        Picture p;
        EXPECT_NE(c.decode(reinterpret_cast<const UBYTE*>(c.file.data()), c.file.size(), &p), 0) << c.name;
        EXPECT_LT(largestAllocation.load(), size_t(16) << 20) << c.name;
    }
}

}  // namespace
