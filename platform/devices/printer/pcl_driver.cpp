// The HP PCL driver (LaserJet): text passes unchanged in the ISO 8859-1
// Latin 1 symbol set (ESC ( 0 N; the printer's default is Roman-8), the printer
// commands become PCL escape sequences, pictures become raster graphics
// at the cursor: one plane of black dots, or three of cyan, magenta and
// yellow (ESC*r-3U), rows uncompressed.
#include <cstdio>

#include "devices/printer/escape_code_driver.h"

namespace printer {

namespace {

std::string Code(PrinterCommand command) {
    switch (command) {
        case PrinterCommand::Reset:
        case PrinterCommand::Initialise:
            return "\033E";
        case PrinterCommand::Normal:
            return "\033(s0B\033(s0S\033&d@";
        case PrinterCommand::BoldOn:
            return "\033(s3B";
        case PrinterCommand::BoldOff:
            return "\033(s0B";
        case PrinterCommand::ItalicOn:
            return "\033(s1S";
        case PrinterCommand::ItalicOff:
            return "\033(s0S";
        case PrinterCommand::UnderlineOn:
            return "\033&d0D";
        case PrinterCommand::UnderlineOff:
            return "\033&d@";
        case PrinterCommand::PitchNormal:
        case PrinterCommand::EliteOff:
        case PrinterCommand::CondensedOff:
            return "\033(s10H";
        case PrinterCommand::EliteOn:
            return "\033(s12H";
        case PrinterCommand::CondensedOn:
            return "\033(s16.67H";
        case PrinterCommand::LineSpacing8:
            return "\033&l8D";
        case PrinterCommand::LineSpacing6:
            return "\033&l6D";
    }
    return "";
}

std::string Number(const char* format, long value) {
    char text[32];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

const DensityTable kDpi = {75, 100, 150, 200, 300, 300, 600};

// The primary symbol set ISO 8859-1 Latin 1.
const char kLatin1[] = "\033(0N";

class PclDriver : public EscapeCodeDriver {
public:
    PclDriver() : EscapeCodeDriver(&Code, kDpi, kLatin1) {}

    void BeginPicture(const DriverPicture& picture, std::string& out) override {
        picture_ = picture;
        out += Number("\033*t%ldR", long(picture.dpi));
        out += Number("\033*r%ldS", long(picture.width));
        out += Number("\033*r%ldT", long(picture.height));
        if (picture.planes == 3) out += "\033*r-3U";
        out += "\033*b0M\033*r1A";
    }
    void PictureRow(const UBYTE* row, std::string& out) override {
        size_t bytes = (picture_.width + 7) / 8;
        for (UBYTE plane = 0; plane < picture_.planes; ++plane) {
            // Every plane but the last leaves the row open (V); the last ends it (W).
            out += Number(plane + 1 < picture_.planes ? "\033*b%ldV" : "\033*b%ldW", long(bytes));
            out.append(reinterpret_cast<const char*>(row) + plane * bytes, bytes);
        }
    }
    void EndPicture(std::string& out) override { out += "\033*rC"; }

private:
    DriverPicture picture_;
};

}  // namespace

std::unique_ptr<PrinterDriver> MakePclDriver() {
    return std::make_unique<PclDriver>();
}

}  // namespace printer
