// Parsing LPD control files (lpd_control_file.h).
#include "host/lpd_control_file.h"

#include <algorithm>
#include <cstring>

namespace lpd {

namespace {

// The print lines' commands: each names a data file, in one of LPD's
// print kinds. The input prints every kind as raw data.
bool IsPrintCommand(char command) {
    // strchr also finds the string's own terminator, so a NUL would pass as a print command
    // without the first test.
    return command != '\0' && std::strchr("cdfglnoprtv", command) != nullptr;
}

// Takes one line's command; FALSE with *error for a malformed one.
bool TakeLine(const std::string& line, ControlFile* file, std::string* error) {
    if (line.empty()) return true;
    char command = line[0];
    std::string operand = line.substr(1);
    if (IsPrintCommand(command)) {
        if (operand.empty()) {
            *error = "a print line of the control file names no data file";
            return false;
        }
        // A file named by two print lines is listed once. The job is complete when as many files
        // came as are listed here, so a duplicate would keep it waiting for good.
        if (std::find(file->dataFiles.begin(), file->dataFiles.end(), operand) == file->dataFiles.end())
            file->dataFiles.push_back(operand);
    } else if (command == 'H') {
        // For H, P and J a later line replaces an earlier one, unlike N.
        file->host = operand;
    } else if (command == 'P') {
        file->user = operand;
    } else if (command == 'J') {
        file->jobName = operand;
    } else if (command == 'N' && file->sourceName.empty()) {
        file->sourceName = operand;
    }
    return true;
}

}  // namespace

bool ParseControlFile(const std::string& text, ControlFile* file, std::string* error) {
    *file = ControlFile{};
    if (text.find('\0') != std::string::npos) {
        *error = "the control file holds a NUL byte";
        return false;
    }
    for (size_t start = 0; start < text.size();) {
        // Without a last LF, find gives npos, and min turns it into the text's size; start then
        // passes the end and the loop stops.
        size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        // Dropped before the length test, so a CR does not count towards the limit.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kMaxControlLine) {
            *error = "a line of the control file is longer than " + std::to_string(kMaxControlLine) + " bytes";
            return false;
        }
        if (!TakeLine(line, file, error)) return false;
        start = end + 1;
    }
    // With an empty list, the job would count as complete before any data had come.
    if (file->dataFiles.empty()) {
        *error = "the control file names no data file to print";
        return false;
    }
    return true;
}

std::string JobName(const ControlFile& file) {
    if (!file.jobName.empty()) return file.jobName;
    if (!file.sourceName.empty()) return file.sourceName;
    // Empty only for a record that ParseControlFile has not filled successfully.
    return file.dataFiles.empty() ? std::string() : file.dataFiles.front();
}

}  // namespace lpd
