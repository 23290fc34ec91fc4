// An LPD control file (RFC 1179) as the LPD input reads it: the text that
// tells what a received job is (its name, its user, the data files to
// print). Pure text in, a plain record out; the connection's code decides
// what to do with it.
//
// The rules (docs/lpd.md):
// - Lines end with LF; the last one may lack it; a CR before the LF is
//   dropped; empty lines are skipped.
// - The first byte of a line is its command, the rest its operand. Read
//   are H (host), P (user), J (job name), N (the source file's name; the
//   first one counts) and the print lines c d f g l n o p r t v, whose
//   operand names a data file of the job. Every other line (U, banner,
//   title, fonts, lines of other clients' own) is skipped.
// - Malformed, so the job is refused: a NUL byte, a line longer than
//   kMaxControlLine, a print line without a file name, or no print line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lpd {

inline constexpr size_t kMaxControlLine = 1024;

struct ControlFile {
    std::string host;                    // H, or empty
    std::string user;                    // P, or empty
    std::string jobName;                 // J, or empty
    std::string sourceName;              // the first N, or empty
    std::vector<std::string> dataFiles;  // the print lines' files, in order, each once
};

// Parses `text` into *file; FALSE with the reason in *error when it is
// malformed.
bool ParseControlFile(const std::string& text, ControlFile* file, std::string* error);

// What the job is called: J, else N, else its first data file's name. Not
// yet made safe: the job's name is cleaned where every job's name is.
std::string JobName(const ControlFile& file);

}  // namespace lpd
