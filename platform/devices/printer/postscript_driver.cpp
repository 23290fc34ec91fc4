// The PostScript driver (level 2): the open period is one document of
// pages of the paper size. Text is set in Courier line by line from the
// top left margin, in the encoding of postscript_encoding.h (Latin-1 and
// the characters beyond it that Courier has); a new line below the bottom
// margin, and a form feed, begin a new page. The printer commands change the font's
// style, pitch, underline and line spacing. A picture is an image at the
// left margin, its top at the top of the current line, on a new page when
// it does not fit below; the text goes on under it. Its samples are the
// picture's own pixels where it prints larger (the image matrix scales
// them), packed with LZW (grey and colour) or runs (black and white) and
// written as ASCII85, or as binary data where the preferences' channel
// passes every byte; a JPEG handed on with the picture goes as it is,
// through DCTDecode.
//
// The document begins with the first text or picture (so that raw data
// sent before, such as a job's name, stays ahead of it) and ends at the
// device's close with the last page.
#include <cstdio>

#include "devices/printer/image_data_encoder.h"
#include "devices/printer/paper.h"
#include "devices/printer/postscript_encoding.h"
#include "devices/printer/printer_driver.h"

namespace printer {

namespace {

// The procedures the document's text and pictures use. PW PH: the page;
// M: the margin; st: bold 1, italic 2; hs: the pitch's width; ld: the
// line spacing.
const char kProlog[] =
    "/ReEnc { findfont dup length dict begin { 1 index /FID ne { def } { pop pop } ifelse } forall\n"
    " /Encoding Enc def currentdict end definefont pop } def\n"
    "/F0 /Courier ReEnc /F1 /Courier-Bold ReEnc /F2 /Courier-Oblique ReEnc /F3 /Courier-BoldOblique ReEnc\n"
    "/st 0 def /hs 1 def /ld 12 def /ul false def\n"
    "/SF { [/F0 /F1 /F2 /F3] st get findfont [12 hs mul 0 0 12 0 0] makefont setfont } def\n"
    "/TOP { M PH M sub 10 sub moveto } def\n"
    "/PG { showpage SF TOP } def\n"
    "/NL { M currentpoint exch pop ld sub dup M lt { pop PG } { moveto } ifelse } def\n"
    "/CR { M currentpoint exch pop moveto } def\n"
    "/S { ul { currentpoint /y0 exch def /x0 exch def show currentpoint pop /x1 exch def\n"
    " gsave newpath x0 y0 2 sub moveto x1 y0 2 sub lineto 0.8 setlinewidth stroke grestore } { show } ifelse } def\n"
    "/P { /ph exch def currentpoint exch pop 10 add dup ph sub M lt { pop PG currentpoint exch pop 10 add } if\n"
    " ph sub /py exch def } def\n"
    "/PE { M py 10 sub moveto } def\n"
    "%%EndProlog\n";

std::string Format(const char* format, double a, double b = 0) {
    char text[96];
    std::snprintf(text, sizeof(text), format, a, b);
    return text;
}

class PostScriptDriver : public PrinterDriver {
public:
    PostScriptDriver(UBYTE paperSize, bool binary) : paper_(PaperOf(paperSize)), binary_(binary) {}

    void Text(const UBYTE* bytes, size_t count, std::string& out) override {
        Begin(out);
        std::string run;
        for (size_t i = 0; i < count; ++i) {
            UBYTE byte = bytes[i];
            if (byte >= 0x80 && byte < 0xA0) continue;  // Latin-1's C1 controls: no glyph
            if (byte >= 0x20 && byte != 0x7F) {
                AddGlyph(byte, run);
                continue;
            }
            if (byte == '\t') {
                do {
                    run += ' ';
                } while (++column_ % 8 != 0);
                continue;
            }
            Show(run, out);
            if (byte == '\n') {
                out += "NL\n";
                column_ = 0;
            } else if (byte == '\r') {
                out += "CR\n";
                column_ = 0;
            } else if (byte == '\f') {
                out += "PG\n";
                column_ = 0;
                marked_ = false;
            }
        }
        Show(run, out);
    }

    bool SetsCharacter(char32_t code) const override { return PostScriptGlyphCode(code) != 0; }
    void Character(char32_t code, std::string& out) override {
        Begin(out);
        std::string run;
        AddGlyph(PostScriptGlyphCode(code), run);
        Show(run, out);
    }

    void Command(PrinterCommand command, std::string& out) override {
        Begin(out);
        switch (command) {
            case PrinterCommand::Reset:
            case PrinterCommand::Initialise:
                style_ = 0;
                out += "/ul false def /hs 1 def /ld 12 def ";
                break;
            case PrinterCommand::Normal:
                style_ = 0;
                out += "/ul false def ";
                break;
            case PrinterCommand::BoldOn:
                style_ |= 1;
                break;
            case PrinterCommand::BoldOff:
                style_ &= ~1;
                break;
            case PrinterCommand::ItalicOn:
                style_ |= 2;
                break;
            case PrinterCommand::ItalicOff:
                style_ &= ~2;
                break;
            case PrinterCommand::UnderlineOn:
                out += "/ul true def\n";
                return;
            case PrinterCommand::UnderlineOff:
                out += "/ul false def\n";
                return;
            case PrinterCommand::PitchNormal:
            case PrinterCommand::EliteOff:
            case PrinterCommand::CondensedOff:
                out += "/hs 1 def ";
                break;
            case PrinterCommand::EliteOn:
                out += "/hs 10 12 div def ";
                break;
            case PrinterCommand::CondensedOn:
                out += "/hs 10 17 div def ";
                break;
            case PrinterCommand::LineSpacing8:
                out += "/ld 9 def\n";
                return;
            case PrinterCommand::LineSpacing6:
                out += "/ld 12 def\n";
                return;
        }
        out += "/st " + std::to_string(style_) + " def SF\n";
    }

    void Finish(std::string& out) override {
        if (!begun_) return;
        if (marked_) out += "showpage\n";
        out += "%%EOF\n";
    }

    bool PassesText() const override { return false; }
    bool ContinuousTone() const override { return true; }
    ULONG Dpi(UBYTE density) const override {
        static const DensityTable dpi = {72, 100, 150, 200, 300, 400, 600};
        return DensityDpi(dpi, density);
    }

    void BeginPicture(const DriverPicture& picture, std::string& out) override {
        // LZW packs the grain of grey and colour, runs black and white.
        bool lzw = picture.bits == 8;
        Image(picture, lzw ? "/LZWDecode" : "/RunLengthDecode", out);
        samples_.Begin(lzw ? Packing::Lzw : Packing::Runs, binary_);
    }
    bool PrintsJpeg() const override { return true; }
    void BeginJpeg(const DriverPicture& picture, std::string& out) override {
        Image(picture, "/DCTDecode", out);
        samples_.Begin(Packing::None, binary_);
    }
    void JpegBytes(const UBYTE* bytes, size_t count, std::string& out) override { samples_.Add(bytes, count, out); }
    void PictureRow(const UBYTE* row, std::string& out) override {
        size_t bytes = picture_.bits == 1 ? (picture_.width + 7) / 8 : size_t(picture_.width) * picture_.planes;
        samples_.Add(row, bytes, out);
    }
    void EndPicture(std::string& out) override {
        samples_.Finish(out);
        out += "grestore PE\n";
    }

private:
    // The head of an image whose data follows through `filter`.
    void Image(const DriverPicture& picture, const char* filter, std::string& out) {
        Begin(out);
        picture_ = picture;
        double width = picture.columns * 72.0 / picture.dpi, height = picture.rows * 72.0 / picture.dpi;
        out += Format("%.3f P gsave M py translate %.3f ", height, width) + Format("%.3f scale\n", height);
        out += picture.planes == 3 ? "/DeviceRGB" : "/DeviceGray";
        out += " setcolorspace\n<< /ImageType 1 /Width " + std::to_string(picture.width) + " /Height " +
               std::to_string(picture.height) + " /BitsPerComponent " + std::to_string(picture.bits);
        // One bit a dot is black where set.
        out += picture.bits == 1 ? " /Decode [1 0]" : picture.planes == 3 ? " /Decode [0 1 0 1 0 1]" : " /Decode [0 1]";
        out += " /ImageMatrix [" + std::to_string(picture.width) + " 0 0 -" + std::to_string(picture.height) + " 0 " +
               std::to_string(picture.height) + "]\n /DataSource currentfile " +
               (binary_ ? "" : "/ASCII85Decode filter ") + filter + " filter >> image\n";
        marked_ = true;
    }
    void Begin(std::string& out) {
        if (begun_) return;
        begun_ = true;
        double width = paper_.widthMils * 72.0 / 1000, height = paper_.heightMils * 72.0 / 1000;
        out += "%!PS-Adobe-3.0\n%%LanguageLevel: 2\n";
        if (binary_) out += "%%DocumentData: Binary\n";
        out += Format("%%%%BoundingBox: 0 0 %.0f %.0f\n", width, height);
        out += "%%EndComments\n";
        out += Format("/PW %.2f def /PH %.2f def ", width, height) + Format("/M %.2f def\n", kMarginMils * 72.0 / 1000);
        out += "%%BeginProlog\n" + PostScriptEncoding() + kProlog;
        out += "%%BeginSetup\n<< /PageSize [PW PH] >> setpagedevice\n%%EndSetup\nSF TOP\n";
    }
    // The glyph of `code` in the fonts' encoding, one column on.
    void AddGlyph(UBYTE code, std::string& run) {
        if (code == '(' || code == ')' || code == '\\') run += '\\';
        if (code >= 0x20 && code < 0x7F) {
            run += char(code);
        } else {
            const char octal[] = {'\\', char('0' + (code >> 6)), char('0' + ((code >> 3) & 7)), char('0' + (code & 7))};
            run.append(octal, sizeof octal);
        }
        ++column_;
    }
    // A run that follows the show of the one before joins it, as when the
    // text of a write comes in pieces (around a character beyond Latin-1).
    void Show(std::string& run, std::string& out) {
        if (run.empty()) return;
        const std::string shown = ")S\n";
        bool joins = out.size() >= shown.size() && out.compare(out.size() - shown.size(), shown.size(), shown) == 0;
        if (joins) out.resize(out.size() - shown.size());
        out += (joins ? "" : "(") + run + shown;
        run.clear();
        marked_ = true;
    }

    PaperSize paper_;
    bool binary_;  // pictures' data as bytes, not ASCII85 text
    bool begun_ = false;
    bool marked_ = false;  // the page has something on it
    int style_ = 0;
    ULONG column_ = 0;
    DriverPicture picture_;
    ImageDataEncoder samples_;
};

}  // namespace

std::unique_ptr<PrinterDriver> MakePostScriptDriver(UBYTE paperSize, bool binary) {
    return std::make_unique<PostScriptDriver>(paperSize, binary);
}

}  // namespace printer
