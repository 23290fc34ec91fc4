// The printer command sequences, as the platform's printer commands are
// written: ESC c, ESC #1 and the ANSI-like ESC [ n m, ESC [ n w and
// ESC [ n z. docs/printer-commands.md lists them.
#include "devices/printer/command_scanner.h"

#include <cstring>

namespace printer {

namespace {

const UBYTE kEsc = 0x1B;
const size_t kMostDigits = 3;

struct Sequence {
    const char* text;  // after ESC
    PrinterCommand command;
};
const Sequence kSequences[] = {
    {"c", PrinterCommand::Reset},           {"#1", PrinterCommand::Initialise},
    {"[0m", PrinterCommand::Normal},        {"[1m", PrinterCommand::BoldOn},
    {"[22m", PrinterCommand::BoldOff},      {"[3m", PrinterCommand::ItalicOn},
    {"[23m", PrinterCommand::ItalicOff},    {"[4m", PrinterCommand::UnderlineOn},
    {"[24m", PrinterCommand::UnderlineOff}, {"[0w", PrinterCommand::PitchNormal},
    {"[2w", PrinterCommand::EliteOn},       {"[1w", PrinterCommand::EliteOff},
    {"[4w", PrinterCommand::CondensedOn},   {"[3w", PrinterCommand::CondensedOff},
    {"[0z", PrinterCommand::LineSpacing8},  {"[1z", PrinterCommand::LineSpacing6},
};

// TRUE when `body` (what follows ESC) may still grow into a sequence.
bool MayGrow(const std::string& body) {
    if (body == "#") return true;
    if (body.empty() || body[0] != '[') return false;
    return body.size() - 1 <= kMostDigits && body.find_first_not_of("0123456789", 1) == std::string::npos;
}

}  // namespace

void CommandScanner::Flush(PrinterDriver& driver, std::string& out) {
    if (pending_.empty()) return;
    driver.Text(reinterpret_cast<const UBYTE*>(pending_.data()), pending_.size(), out);
    pending_.clear();
}

void CommandScanner::Character(char32_t code, PrinterDriver& driver, std::string& out) {
    Flush(driver, out);
    driver.Character(code, out);
}

void CommandScanner::Take(UBYTE byte, PrinterDriver& driver, std::string& out) {
    if (byte == kEsc) {
        // A new sequence begins; an unfinished one was no command.
        if (!pending_.empty()) Flush(driver, out);
        pending_ = char(kEsc);
        return;
    }
    pending_ += char(byte);
    std::string body = pending_.substr(1);
    for (const Sequence& sequence : kSequences) {
        if (body == sequence.text) {
            pending_.clear();
            driver.Command(sequence.command, out);
            return;
        }
    }
    if (!MayGrow(body)) Flush(driver, out);
}

void CommandScanner::Scan(const UBYTE* bytes, size_t count, PrinterDriver& driver, std::string& out) {
    size_t at = 0;
    while (at < count) {
        if (pending_.empty()) {
            // The text up to the next ESC goes to the driver as one run.
            const void* esc = std::memchr(bytes + at, kEsc, count - at);
            size_t end = esc ? size_t(static_cast<const UBYTE*>(esc) - bytes) : count;
            if (end > at) driver.Text(bytes + at, end - at, out);
            at = end;
            if (at == count) break;
        }
        Take(bytes[at++], driver, out);
    }
}

}  // namespace printer
