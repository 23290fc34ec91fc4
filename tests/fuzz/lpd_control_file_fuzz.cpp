#include "lpd_control_file_fuzz.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "host/lpd_control_file.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

bool Clean(const std::string& field) {
    return field.find('\n') == std::string::npos && field.find('\0') == std::string::npos &&
           field.size() < lpd::kMaxControlLine;
}

// The record written back as a control file, with CR LF lines so that a
// field's own trailing CR survives.
std::string Write(const lpd::ControlFile& file) {
    std::string text;
    auto line = [&text](char command, const std::string& operand) {
        if (!operand.empty()) text += command + operand + "\r\n";
    };
    line('H', file.host);
    line('P', file.user);
    line('J', file.jobName);
    line('N', file.sourceName);
    for (const std::string& name : file.dataFiles) line('l', name);
    return text;
}

}  // namespace

int FuzzLpdControlFile(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    lpd::ControlFile file;
    std::string error;
    if (!lpd::ParseControlFile(text, &file, &error)) {
        Check(!error.empty());
        return 0;
    }
    // A job to print: files that are named, each once, and a name.
    Check(!file.dataFiles.empty());
    for (auto name = file.dataFiles.begin(); name != file.dataFiles.end(); ++name) {
        Check(!name->empty() && Clean(*name));
        Check(std::find(file.dataFiles.begin(), name, *name) == name);
    }
    for (const std::string* field : {&file.host, &file.user, &file.jobName, &file.sourceName}) Check(Clean(*field));
    Check(!lpd::JobName(file).empty());
    // What was read reads back the same.
    lpd::ControlFile again;
    Check(lpd::ParseControlFile(Write(file), &again, &error));
    Check(again.host == file.host && again.user == file.user && again.jobName == file.jobName &&
          again.sourceName == file.sourceName && again.dataFiles == file.dataFiles);
    return 0;
}
