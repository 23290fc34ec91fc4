// printer.device on a fresh machine whose printer is a file: the test
// chooses the printer preferences, prints text and the test picture
// (support/test_picture.h), and reads what reached the printer.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "../port_fixture.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "support/test_picture.h"

class PrinterOutput : public PortFixture {
protected:
    void SetUp() override {
        Boot(HostConf());
        request_ = reinterpret_cast<IODRPReq*>(NewRequest<IODRPTagsReq>());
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

    // Sends the test picture as PRD_DUMPRPORT (PRD_DUMPRPORTTAGS with
    // `tags`); its io_Error.
    BYTE Dump(LONG columns, LONG rows, UWORD special, TagItem* tags = nullptr) {
        request_->io_Command = tags ? PRD_DUMPRPORTTAGS : PRD_DUMPRPORT;
        reinterpret_cast<IODRPTagsReq*>(request_)->io_TagList = tags;
        request_->io_RastPort = &rastPort_;
        request_->io_ColorMap = &colorMap_;
        request_->io_Modes = 0;
        request_->io_SrcX = 0;
        request_->io_SrcY = 0;
        request_->io_SrcWidth = UWORD(width_);
        request_->io_SrcHeight = UWORD(height_);
        request_->io_DestCols = columns;
        request_->io_DestRows = rows;
        request_->io_Special = special;
        return IExec->DoIO(Req());
    }

    // One open period that prints the test picture; what reached the printer.
    std::string PrintPicture(LONG columns, LONG rows, UWORD special, TagItem* tags = nullptr) {
        EXPECT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
        EXPECT_EQ(Dump(columns, rows, special, tags), 0);
        IExec->CloseDevice(Req());
        return Contents("Output/parallel0");
    }

    // The picture to print from now on: `image` in a bitmap of true colour.
    void UseTrueColour(const RgbImage& image) {
        pixels_.clear();
        for (const auto& pixel : image.pixels) pixels_.insert(pixels_.end(), pixel.begin(), pixel.end());
        bitMapRecord_.BytesPerRow = UWORD(3 * image.width);
        bitMapRecord_.Rows = UWORD(image.height);
        bitMapRecord_.Depth = BITMAP_TRUECOLOR_DEPTH;
        bitMapRecord_.Planes[0] = pixels_.data();
        width_ = image.width;
        height_ = image.height;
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
    ULONG width_ = kPictureWidth;
    ULONG height_ = kPictureHeight;
    BitMap bitMapRecord_{};
};
