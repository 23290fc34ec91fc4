// Finds the printer command sequences in the text of CMD_WRITE, one
// request after the other, so that a sequence may be split between two
// writes. The driver gets the text between them and the commands; a
// sequence that is no printer command is text like any other byte.
#pragma once

#include <string>

#include "devices/printer/printer_driver.h"

namespace printer {

class CommandScanner {
public:
    // Hands `count` bytes to `driver`, its output to `out`. A sequence not
    // yet complete at the end is held back for the next call.
    void Scan(const UBYTE* bytes, size_t count, PrinterDriver& driver, std::string& out);
    // A character beyond Latin-1 for `driver`: it ends a sequence not yet
    // complete, which was no command.
    void Character(char32_t code, PrinterDriver& driver, std::string& out);
    // TRUE while no part of a sequence is held back.
    bool Idle() const { return pending_.empty(); }
    // At the end of the text: what is held back was no command.
    void Flush(PrinterDriver& driver, std::string& out);

private:
    void Take(UBYTE byte, PrinterDriver& driver, std::string& out);

    std::string pending_;  // an ESC and what followed it so far
};

}  // namespace printer
