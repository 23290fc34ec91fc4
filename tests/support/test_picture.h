// The printer tests' picture and how a printed copy is compared with it:
// red grows to the right, green downwards, and only the top left quarter
// is blue, so a copy turned, mirrored, stretched or with its channels
// swapped looks different.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/types.h"

// A picture of red, green and blue channels.
struct RgbImage {
    ULONG width = 0;
    ULONG height = 0;
    std::vector<std::array<UBYTE, 3>> pixels;  // row by row
    const std::array<UBYTE, 3>& At(ULONG x, ULONG y) const { return pixels[size_t(y) * width + x]; }
};

// The test picture, 48 × 32 pixels of 256 pens.
const ULONG kPictureWidth = 48;
const ULONG kPictureHeight = 32;

// Its pens are 3-3-2 bits of red, green and blue; each pixel has the pen
// nearest its colour.
inline std::array<UBYTE, 3> PenColour(UBYTE pen) {
    return {UBYTE((pen >> 5) * 255 / 7), UBYTE(((pen >> 2) & 7) * 255 / 7), UBYTE((pen & 3) * 255 / 3)};
}
inline UBYTE PicturePen(ULONG x, ULONG y) {
    ULONG red = x * 7 * 2 / (kPictureWidth - 1), green = y * 7 * 2 / (kPictureHeight - 1);
    ULONG blue = x < kPictureWidth / 2 && y < kPictureHeight / 2 ? 3 : 0;
    return UBYTE(((red + 1) / 2) << 5 | ((green + 1) / 2) << 2 | blue);
}

inline RgbImage SourcePicture() {
    RgbImage image;
    image.width = kPictureWidth;
    image.height = kPictureHeight;
    for (ULONG y = 0; y < kPictureHeight; ++y) {
        for (ULONG x = 0; x < kPictureWidth; ++x) image.pixels.push_back(PenColour(PicturePen(x, y)));
    }
    return image;
}

// The source seen as grey, as the printer sees brightness.
inline RgbImage Grey(const RgbImage& image) {
    RgbImage grey = image;
    for (auto& pixel : grey.pixels) {
        UBYTE level = UBYTE((299 * pixel[0] + 587 * pixel[1] + 114 * pixel[2]) / 1000);
        pixel = {level, level, level};
    }
    return grey;
}

// The mean difference of two pictures of the same proportions, over
// blocks of `block` × `block` source pixels (so that dithering's dots
// average out), the largest of any block and channel, 0 to 255.
inline int LargestBlockDifference(const RgbImage& printed, const RgbImage& source, ULONG block) {
    int largest = 0;
    for (ULONG by = 0; by < source.height; by += block) {
        for (ULONG bx = 0; bx < source.width; bx += block) {
            for (int channel = 0; channel < 3; ++channel) {
                double want = 0, got = 0;
                ULONG wantCount = 0, gotCount = 0;
                for (ULONG y = by; y < by + block && y < source.height; ++y) {
                    for (ULONG x = bx; x < bx + block && x < source.width; ++x, ++wantCount) {
                        want += source.At(x, y)[channel];
                    }
                }
                ULONG x0 = bx * printed.width / source.width,
                      x1 = std::min(bx + block, source.width) * printed.width / source.width;
                ULONG y0 = by * printed.height / source.height,
                      y1 = std::min(by + block, source.height) * printed.height / source.height;
                for (ULONG y = y0; y < y1; ++y) {
                    for (ULONG x = x0; x < x1; ++x, ++gotCount) got += printed.At(x, y)[channel];
                }
                int difference = int(std::abs(want / wantCount - got / std::max<ULONG>(gotCount, 1)));
                largest = std::max(largest, difference);
            }
        }
    }
    return largest;
}

// Pictures of true colour for the printers' quality: a smooth gradient
// of every channel, and a photograph's soft fields, sun and sensor grain.
inline RgbImage GradientPicture(ULONG width, ULONG height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    for (ULONG y = 0; y < height; ++y) {
        for (ULONG x = 0; x < width; ++x) {
            image.pixels.push_back({UBYTE(x * 255 / (width - 1)), UBYTE(y * 255 / (height - 1)),
                                    UBYTE((x + y) * 255 / (width + height - 2))});
        }
    }
    return image;
}

inline RgbImage PhotographPicture(ULONG width, ULONG height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    uint32_t noise = 2463534242u;
    for (ULONG y = 0; y < height; ++y) {
        double v = double(y) / height;
        for (ULONG x = 0; x < width; ++x) {
            double u = double(x) / width;
            bool sky = v < 0.62 + 0.08 * std::sin(u * 7.0);
            bool sun = std::hypot(u - 0.7, (v - 0.25) * 0.66) < 0.06;
            double field = std::sin(u * 40.0 + v * 9.0) * 0.5 + 0.5;
            double channels[3] = {60 + 70 * field, 110 + 60 * (1 - v) + 30 * field, 40 + 20 * field};
            if (sky) channels[0] = 70 + 120 * v, channels[1] = 110 + 100 * v, channels[2] = 200 + 40 * v;
            if (sky && sun) channels[0] = 255, channels[1] = 240, channels[2] = 190;
            std::array<UBYTE, 3> pixel;
            for (int c = 0; c < 3; ++c) {
                noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
                pixel[c] = UBYTE(std::clamp(channels[c] + int(noise % 13) - 6, 0.0, 255.0));
            }
            image.pixels.push_back(pixel);
        }
    }
    return image;
}

// The peak signal-to-noise ratio of a printed copy against its source,
// in dB: each printed pixel against the source's pixel under it.
inline double Psnr(const RgbImage& printed, const RgbImage& source) {
    double squares = 0;
    for (ULONG y = 0; y < printed.height; ++y) {
        for (ULONG x = 0; x < printed.width; ++x) {
            const auto& want = source.At(x * source.width / printed.width, y * source.height / printed.height);
            for (int c = 0; c < 3; ++c) squares += std::pow(double(printed.At(x, y)[c]) - want[c], 2);
        }
    }
    double mean = squares / (3.0 * printed.width * printed.height);
    return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}
