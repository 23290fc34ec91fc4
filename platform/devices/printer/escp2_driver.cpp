// The Epson ESC/P 2 driver: text passes unchanged in the ISO Latin 1
// character table (the printer's default is PC437), the printer commands
// become ESC/P 2 codes, pictures become raster graphics (ESC .) at the
// print position, one dot row at a time: for each plane a carriage
// return, the colour (ESC r) and the row, then the paper moves on one row
// (ESC ( v) in the picture's own unit (ESC ( U).
#include "devices/printer/escape_code_driver.h"

namespace printer {

namespace {

std::string Code(PrinterCommand command) {
    switch (command) {
        case PrinterCommand::Reset:
        case PrinterCommand::Initialise:
            return "\033@";
        case PrinterCommand::Normal:
            return std::string("\033F\0335\033-\0", 7);
        case PrinterCommand::BoldOn:
            return "\033E";
        case PrinterCommand::BoldOff:
            return "\033F";
        case PrinterCommand::ItalicOn:
            return "\0334";
        case PrinterCommand::ItalicOff:
            return "\0335";
        case PrinterCommand::UnderlineOn:
            return "\033-\001";
        case PrinterCommand::UnderlineOff:
            return std::string("\033-\0", 3);
        case PrinterCommand::PitchNormal:
        case PrinterCommand::EliteOff:
            return "\033P";
        case PrinterCommand::EliteOn:
            return "\033M";
        case PrinterCommand::CondensedOn:
            return "\017";
        case PrinterCommand::CondensedOff:
            return "\022";
        case PrinterCommand::LineSpacing8:
            return "\0330";
        case PrinterCommand::LineSpacing6:
            return "\0332";
    }
    return "";
}

// ESC r's colours of the planes: black alone, or cyan, magenta, yellow.
const char kBlack = 0;
const char kColours[] = {2, 1, 4};

const DensityTable kDpi = {180, 180, 360, 360, 360, 720, 720};

// ISO Latin 1 (14 0) assigned to character table 1 (ESC ( t), which then
// prints (ESC t 1).
const std::string kLatin1("\033(t\003\000\001\016\000\033t\001", 10);

class Escp2Driver : public EscapeCodeDriver {
public:
    Escp2Driver() : EscapeCodeDriver(&Code, kDpi, kLatin1) {}

    void BeginPicture(const DriverPicture& picture, std::string& out) override {
        picture_ = picture;
        unit_ = char(3600 / picture.dpi);
        out += std::string("\033(U\001\000", 5) + unit_;
    }
    void PictureRow(const UBYTE* row, std::string& out) override {
        size_t bytes = (picture_.width + 7) / 8;
        for (UBYTE plane = 0; plane < picture_.planes; ++plane) {
            out += "\r\033r";
            out += picture_.planes == 3 ? kColours[plane] : kBlack;
            out += "\033.";
            out += char(0);  // uncompressed
            out += unit_;    // vertical and horizontal dot spacing
            out += unit_;
            out += char(1);  // one dot row
            out += char(picture_.width & 0xFF);
            out += char(picture_.width >> 8);
            out.append(reinterpret_cast<const char*>(row) + plane * bytes, bytes);
        }
        out += std::string("\033(v\002\000\001\000", 7);
    }
    void EndPicture(std::string& out) override { out += std::string("\r\033r\000", 4); }

private:
    DriverPicture picture_;
    char unit_ = 10;
};

}  // namespace

std::unique_ptr<PrinterDriver> MakeEscp2Driver() {
    return std::make_unique<Escp2Driver>();
}

}  // namespace printer
