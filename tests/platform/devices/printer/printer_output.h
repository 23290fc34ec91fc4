// printer.device on a fresh machine whose printer is a file: the test
// chooses the printer preferences, prints text and pictures, and reads
// what reached the printer. The test picture and the readers of what the
// drivers make of it are here too.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../port_fixture.h"
#include "platform/graphics.h"
#include "platform/printer.h"

// A picture of red, green and blue channels.
struct RgbImage {
    ULONG width = 0;
    ULONG height = 0;
    std::vector<std::array<UBYTE, 3>> pixels;  // row by row
    const std::array<UBYTE, 3>& At(ULONG x, ULONG y) const { return pixels[size_t(y) * width + x]; }
};

// The test picture, 48 × 32 pixels of 256 pens: red grows to the right,
// green downwards, and only the top left quarter is blue, so a picture
// turned, mirrored, stretched or with its channels swapped looks
// different.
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

class PrinterOutput : public PortFixture {
protected:
    void SetUp() override {
        Boot(HostConf());
        request_ = NewRequest<IODRPReq>();
        MakePicture();
    }
    void TearDown() override {
        IExec->DeleteIORequest(Io(request_));
        PortFixture::TearDown();
    }

    // The machine's host.conf; "" for the defaults (parallel unit 0 a file).
    virtual std::string HostConf() const { return ""; }
    void Preferences(const std::string& text) { WriteContents("Env/Sys/printer.prefs", text); }
    IORequest* Req() { return Io(request_); }

    // One open period that writes `text` as CMD_WRITE requests split
    // where `splits` says; what reached the printer.
    std::string PrintText(const std::string& text, std::vector<size_t> splits = {}) {
        EXPECT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
        splits.push_back(text.size());
        size_t at = 0;
        for (size_t end : splits) {
            EXPECT_EQ(Write(Req(), text.data() + at, ULONG(end - at)), 0);
            EXPECT_EQ(reinterpret_cast<IOStdReq*>(request_)->io_Actual, end - at);
            at = end;
        }
        IExec->CloseDevice(Req());
        return Contents("Output/parallel0");
    }

    // Sends the test picture as PRD_DUMPRPORT; its io_Error.
    BYTE Dump(LONG columns, LONG rows, UWORD special) {
        request_->io_Command = PRD_DUMPRPORT;
        request_->io_RastPort = &rastPort_;
        request_->io_ColorMap = &colorMap_;
        request_->io_Modes = 0;
        request_->io_SrcX = 0;
        request_->io_SrcY = 0;
        request_->io_SrcWidth = UWORD(kPictureWidth);
        request_->io_SrcHeight = UWORD(kPictureHeight);
        request_->io_DestCols = columns;
        request_->io_DestRows = rows;
        request_->io_Special = special;
        return IExec->DoIO(Req());
    }

    // One open period that prints the test picture; what reached the printer.
    std::string PrintPicture(LONG columns, LONG rows, UWORD special) {
        EXPECT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
        EXPECT_EQ(Dump(columns, rows, special), 0);
        IExec->CloseDevice(Req());
        return Contents("Output/parallel0");
    }

    IODRPReq* request_ = nullptr;
    RastPort rastPort_{};
    ColorMap colorMap_{};

private:
    void MakePicture() {
        for (int pen = 0; pen < 256; ++pen) {
            auto colour = PenColour(UBYTE(pen));
            std::copy(colour.begin(), colour.end(), colours_ + 3 * pen);
        }
        colorMap_.Count = 256;
        colorMap_.ColorTable = colours_;
        pixels_.resize(kPictureWidth * kPictureHeight);
        for (ULONG y = 0; y < kPictureHeight; ++y) {
            for (ULONG x = 0; x < kPictureWidth; ++x) pixels_[y * kPictureWidth + x] = PicturePen(x, y);
        }
        bitMapRecord_.BytesPerRow = UWORD(kPictureWidth);
        bitMapRecord_.Rows = UWORD(kPictureHeight);
        bitMapRecord_.Depth = 8;
        bitMapRecord_.Planes[0] = pixels_.data();
        rastPort_.BitMap = &bitMapRecord_;
    }

    UBYTE colours_[3 * 256] = {};
    std::vector<UBYTE> pixels_;
    BitMap bitMapRecord_{};
};
