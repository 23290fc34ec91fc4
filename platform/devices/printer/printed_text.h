// The text of CMD_WRITE in one open period, read as the machine's Latin-1
// or as UTF-8, the host's text, and handed to the command scanner and the
// driver: the period's first write that holds a byte beyond ASCII decides
// the reading, UTF-8 when the text from that byte on (its first 4 KB, in
// that write) reads as UTF-8, else Latin-1. Read as UTF-8, a character of
// Latin-1 is its byte, so the printer command sequences are the same; one
// beyond goes to the driver whole when its printer sets it
// (PrinterDriver::Character), else it is its substitute in the text; a
// byte of no valid sequence is '?'.
//
// Note: the platform's printer.device takes text of 8 bits only; here text
// from the host (a UTF-8 file printed from the window, a print through the
// bridge) reaches the driver as its characters, so that a printer whose
// font has more than Latin-1 prints them.
#pragma once

#include <string>

#include "devices/printer/command_scanner.h"
#include "devices/printer/printer_driver.h"
#include "utility/host_text.h"

namespace printer {

class PrintedText {
public:
    // Hands the text of one write on; the driver's output to `out`. A
    // character cut at the write's end waits for the next write.
    void Write(const UBYTE* bytes, size_t count, CommandScanner& scanner, PrinterDriver& driver, std::string& out);
    // At the end of the period: a character cut short there is '?' in
    // UTF-8; before the reading is decided, it is Latin-1.
    void Flush(CommandScanner& scanner, PrinterDriver& driver, std::string& out);
    // TRUE when `bytes` would go to the scanner as they are.
    bool AsItIs(const UBYTE* bytes, size_t count) const;

private:
    enum class Reading { Undecided, Latin1, Utf8 };

    void Hand(const std::u32string& characters, CommandScanner& scanner, PrinterDriver& driver, std::string& out);

    Reading reading_ = Reading::Undecided;
    std::string held_;  // undecided: a first character beyond ASCII cut at a write's end
    utility::Utf8Stream utf8_;
};

}  // namespace printer
