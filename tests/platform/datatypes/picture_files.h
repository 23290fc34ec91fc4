// Small picture files made in memory: one per format, of a picture given
// as RGB pixels, so that a decoder's result can be checked pixel by pixel.
#pragma once

#include <gif_lib.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

struct Rgb {
    // Three bytes in this order and no padding: PalettePng hands an array of these to libpng as
    // its colour map.
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// A 4 × 2 picture of four colours.
inline std::vector<Rgb> Palette4() {
    return {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
}
// Pens are indexes into Palette4. The second row is the first one reversed, so a picture flipped
// top to bottom or left to right no longer matches.
inline std::vector<uint8_t> Pens4x2() {
    return {0, 1, 2, 3, 3, 2, 1, 0};
}

// Highest byte first, as IFF wants it.
inline void Big32(std::string* s, uint32_t v) {
    for (int shift : {24, 16, 8, 0}) s->push_back(char(v >> shift));
}
inline void Big16(std::string* s, uint32_t v) {
    s->push_back(char(v >> 8));
    s->push_back(char(v));
}
// Lowest byte first, as BMP and RIFF want it: 40 in 4 bytes is 28 00 00 00. Higher bytes that do
// not fit are dropped.
inline void Little(std::string* s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s->push_back(char(v >> (8 * i)));
}

// The id must have four characters. The size counts the data without the pad byte that makes an
// odd length even: 3 bytes of data give a size of 3 and a chunk of 12 bytes.
inline std::string IffChunk(const char* id, const std::string& data) {
    std::string out(id, 4);
    Big32(&out, uint32_t(data.size()));
    out += data;
    if (data.size() & 1) out.push_back(0);
    return out;
}
inline std::string IffForm(const char* type, const std::string& chunks) {
    return IffChunk("FORM", std::string(type, 4) + chunks);
}

// ByteRun1: runs of three or more as a repeat, the rest as literals.
inline std::string ByteRun1(const std::string& row) {
    std::string out;
    for (size_t i = 0; i < row.size();) {
        // A run stops at 128, the most that one packet can repeat.
        size_t run = 1;
        while (i + run < row.size() && row[i + run] == row[i] && run < 128) ++run;
        if (run >= 3) {
            // The count is stored as 1 - run: 4 equal bytes give -3, the byte FD, and 128 give
            // -127. The value -128, which means no operation, never comes up.
            out.push_back(char(1 - int(run)));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        size_t start = i;
        // Literals stop before three equal bytes, which the next round packs as a repeat. The
        // branch above has ruled out such a run at the start, so each round takes at least one
        // byte.
        while (i < row.size() && i - start < 128 &&
               !(i + 2 < row.size() && row[i] == row[i + 1] && row[i] == row[i + 2]))
            ++i;
        // Stored as the length less one, so the limit of 128 above fits as 127.
        out.push_back(char(i - start - 1));
        out += row.substr(start, i - start);
    }
    return out;
}

// The planes must be enough for the highest pen, as higher bits are left out: 2 planes hold pens 0
// to 3.
inline std::string Ilbm(int width, int height, int planes, const std::vector<uint8_t>& pens,
                        const std::vector<Rgb>& colours, bool compress) {
    std::string bmhd;
    Big16(&bmhd, width);
    Big16(&bmhd, height);
    Big32(&bmhd, 0);  // x, y
    // Planes, masking, packing and a pad byte.
    bmhd += {char(planes), 0, char(compress ? 1 : 0), 0};
    Big16(&bmhd, 0);
    bmhd += {10, 11};
    Big16(&bmhd, width);
    Big16(&bmhd, height);
    std::string cmap;
    for (const Rgb& c : colours) cmap += {char(c.r), char(c.g), char(c.b)};
    // Rows are filled up to whole 16-bit words: a width of 4 takes 2 bytes.
    size_t rowBytes = ((width + 15) / 16) * 2;
    std::string body;
    for (int y = 0; y < height; ++y) {
        for (int plane = 0; plane < planes; ++plane) {
            std::string row(rowBytes, '\0');
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel is the highest bit. Pens 0 1 2 3 give 50 in plane 0 (pens 1
                // and 3) and 30 in plane 1 (pens 2 and 3), both in hex.
                if (pens[y * width + x] & (1 << plane)) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
            }
            // The planes of one row follow each other, and each is packed on its own, so no packet
            // runs over the end of a row.
            body += compress ? ByteRun1(row) : row;
        }
    }
    return IffForm("ILBM", IffChunk("BMHD", bmhd) + IffChunk("CMAP", cmap) + IffChunk("BODY", body));
}

// bits 8: pens and a colour table; bits 24: the pixels' colours.
inline std::string Bmp(int width, int height, int bits, const std::vector<uint8_t>& pens,
                       const std::vector<Rgb>& colours) {
    std::string table;
    if (bits == 8) {
        // Four bytes per entry, blue first, the last one unused.
        for (const Rgb& c : colours) table += {char(c.b), char(c.g), char(c.r), 0};
    }
    // Rows are filled up to 4 bytes. A width of 4 takes 4 bytes at 8 bits and 12 at 24, so the 4 ×
    // 2 picture needs no padding at either depth.
    size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
    std::string pixels;
    for (int y = height - 1; y >= 0; --y) {  // bottom-up
        std::string row;
        for (int x = 0; x < width; ++x) {
            uint8_t pen = pens[y * width + x];
            if (bits == 8) {
                row.push_back(char(pen));
            } else {
                row += {char(colours[pen].b), char(colours[pen].g), char(colours[pen].r)};
            }
        }
        row.resize(stride, '\0');
        pixels += row;
    }
    // The pixels begin after the file header, the info header and the table: at 70 with four
    // colours, at 54 without a table.
    uint32_t offset = 14 + 40 + uint32_t(table.size());
    std::string out = "BM";
    Little(&out, offset + uint32_t(pixels.size()), 4);
    Little(&out, 0, 4);
    Little(&out, offset, 4);
    Little(&out, 40, 4);
    Little(&out, width, 4);
    Little(&out, height, 4);
    Little(&out, 1, 2);
    Little(&out, bits, 2);
    Little(&out, 0, 4);  // no compression
    Little(&out, uint32_t(pixels.size()), 4);
    Little(&out, 2835, 4);
    Little(&out, 2835, 4);
    Little(&out, bits == 8 ? uint32_t(colours.size()) : 0, 4);
    Little(&out, 0, 4);
    return out + table + pixels;
}

inline std::vector<uint8_t> RgbOf(const std::vector<uint8_t>& pens, const std::vector<Rgb>& colours) {
    std::vector<uint8_t> rgb;
    for (uint8_t pen : pens) rgb.insert(rgb.end(), {colours[pen].r, colours[pen].g, colours[pen].b});
    return rgb;
}

inline std::string Png(int width, int height, const std::vector<uint8_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    // The first call has no buffer and only asks for the size; the second writes and sets size to
    // the bytes used. A failure gives an empty string, which no decoder can take for a picture.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return "";
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) return "";
    out.resize(size);
    return out;
}

// A PNG of pens and their colours (at most 256), kept as a palette.
inline std::string PalettePng(int width, int height, const std::vector<uint8_t>& pens,
                              const std::vector<Rgb>& colours) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    // The pixels are one-byte indexes into this many colours, so each pen must be below the count.
    image.colormap_entries = png_uint_32(colours.size());
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pens.data(), 0, colours.data())) return "";
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pens.data(), 0, colours.data())) return "";
    out.resize(size);
    return out;
}

inline std::string Jpeg(int width, int height, const std::vector<uint8_t>& rgb) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard handler ends the process on an error, so no call below needs a check of its
    // own.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates the buffer and may replace it as it grows. Pointer and size are final
    // only after jpeg_finish_compress, and freeing the buffer is left to the caller.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines moves next_scanline on, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        auto row = const_cast<JSAMPROW>(rgb.data() + size_t(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

// Called by giflib for each piece of output; UserData is the string given to EGifOpen. Returning
// the full length reports success.
inline int GifWrite(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

inline std::string Gif(int width, int height, const std::vector<uint8_t>& pens, const std::vector<Rgb>& colours) {
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifWrite, &error);
    std::vector<GifColorType> table;
    for (const Rgb& c : colours) table.push_back({c.r, c.g, c.b});
    // giflib makes a map only for a power of two of colours, such as the four of Palette4, and
    // gives null for other counts.
    ColorMapObject* map = GifMakeMapObject(int(table.size()), table.data());
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    std::vector<GifPixelType> row(width);
    for (int y = 0; y < height; ++y) {
        // Copied into a row of its own because EGifPutLine takes a pointer it may write through.
        for (int x = 0; x < width; ++x) row[x] = pens[y * width + x];
        EGifPutLine(gif, row.data(), width);
    }
    // Closing writes the end of the file and frees gif, so out is complete only now. The map is
    // still the caller's, as the screen descriptor took a copy.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

// A RIFF WAVE of a few silent samples.
inline std::string Wave() {
    std::string fmt;
    Little(&fmt, 1, 2);     // PCM
    Little(&fmt, 1, 2);     // mono
    Little(&fmt, 8000, 4);  // rate
    Little(&fmt, 8000, 4);  // bytes per second
    Little(&fmt, 1, 2);     // block
    Little(&fmt, 8, 2);     // bits
    std::string body = "WAVEfmt ";
    Little(&body, uint32_t(fmt.size()), 4);
    body += fmt + "data";
    Little(&body, 4, 4);
    // Samples of 8 bits are unsigned, so silence is the middle value 0x80, not 0.
    body += std::string(4, char(0x80));
    std::string out = "RIFF";
    // The size leaves out "RIFF" and itself: 4 for WAVE, 24 for the fmt chunk and 12 for the data
    // chunk make 40.
    Little(&out, uint32_t(body.size()), 4);
    return out + body;
}
