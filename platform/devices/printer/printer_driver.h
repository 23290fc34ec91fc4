// A printer driver: the printer language of one printer type. It turns
// the text of CMD_WRITE, the printer commands found in it and the rows of
// a PRD_DUMPRPORT picture into the bytes that go to the printer's port.
//
// One driver serves one open period of printer.device, so it may keep
// state (a page begun, the current style) from one request to the next;
// the device calls it for one request at a time.
#pragma once

#include <memory>
#include <string>

#include "platform/preferences.h"

namespace printer {

// The printer commands of the command sequences (docs/printer-commands.md).
enum class PrinterCommand {
    Reset,
    Initialise,
    Normal,  // bold, italic and underline off
    BoldOn,
    BoldOff,
    ItalicOn,
    ItalicOff,
    UnderlineOn,
    UnderlineOff,
    PitchNormal,  // 10 characters an inch
    EliteOn,      // 12
    EliteOff,
    CondensedOn,  // about 17
    CondensedOff,
    LineSpacing8,  // 8 lines an inch
    LineSpacing6,  // 6 lines an inch
};

// A picture as the driver receives it: `height` rows of `width` samples,
// top row first, printed `columns` × `rows` dots at `dpi` (for a printer
// of dots, a sample a dot; one that shades itself may get fewer samples,
// the picture's own pixels, and scales them). With `bits` 8 a row holds
// `planes` bytes a sample (1: grey, 0 black; 3: red, green, blue); with
// `bits` 1 it holds `planes` planes one after the other, each
// (width + 7) / 8 bytes, high bit first, a set bit an inked dot (1 plane:
// black; 3: cyan, magenta, yellow).
struct DriverPicture {
    ULONG width = 0;
    ULONG height = 0;
    ULONG columns = 0;
    ULONG rows = 0;
    ULONG dpi = 0;
    UBYTE planes = 1;
    UBYTE bits = 1;
};

class PrinterDriver {
public:
    virtual ~PrinterDriver() = default;

    // Plain bytes of CMD_WRITE (no command sequence among them), Latin-1.
    virtual void Text(const UBYTE* bytes, size_t count, std::string& out) = 0;
    // Characters beyond Latin-1, of a text that came as UTF-8: TRUE when
    // the printer sets `code` itself, with Character; else the text has
    // the machine's substitute for it (utility/host_text.h).
    virtual bool SetsCharacter(char32_t) const { return false; }
    virtual void Character(char32_t, std::string&) {}
    // One printer command; one the printer has no code for adds nothing.
    virtual void Command(PrinterCommand command, std::string& out) = 0;
    // The end of the open period: what closes the document.
    virtual void Finish(std::string&) {}
    // TRUE when Text passes its bytes on unchanged now, so that a write
    // without a command sequence can go to the port as it is.
    virtual bool PassesText() const { return true; }

    // Graphics; a driver without them refuses PRD_DUMPRPORT.
    virtual bool PrintsGraphics() const { return true; }
    // TRUE when the printer takes grey and colour samples of 8 bits and
    // shades them itself; else the pictures come dithered to dots.
    virtual bool ContinuousTone() const { return false; }
    // The resolution of a density setting, 1 to 7.
    virtual ULONG Dpi(UBYTE density) const = 0;
    virtual void BeginPicture(const DriverPicture&, std::string&) {}
    virtual void PictureRow(const UBYTE*, std::string&) {}
    virtual void EndPicture(std::string&) {}
    // TRUE when the printer reads a baseline JPEG itself; then a picture
    // may come as BeginJpeg, the JPEG's bytes in pieces, EndPicture.
    virtual bool PrintsJpeg() const { return false; }
    virtual void BeginJpeg(const DriverPicture&, std::string&) {}
    virtual void JpegBytes(const UBYTE*, size_t, std::string&) {}
};

// A printer's resolutions of the density settings 1 to 7, and the one of
// `density` among them (a setting outside 1 to 7 counts as the default 3).
using DensityTable = ULONG[7];
ULONG DensityDpi(const DensityTable& table, UBYTE density);

// The driver of the preferences' printer type (the generic one for a type
// it does not know); its pages are of the preferences' paper size.
std::unique_ptr<PrinterDriver> MakePrinterDriver(const Preferences& preferences);

std::unique_ptr<PrinterDriver> MakeGenericDriver();
// `binary`: the channel passes every byte, so pictures go as binary data.
std::unique_ptr<PrinterDriver> MakePostScriptDriver(UBYTE paperSize, bool binary);
std::unique_ptr<PrinterDriver> MakePclDriver();
std::unique_ptr<PrinterDriver> MakeEscp2Driver();

}  // namespace printer
