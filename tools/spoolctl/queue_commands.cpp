// The queue commands; see queue_commands.h. Each argument goes to the
// port as one quoted word, so a name with blanks or quotes stays one.
#include "queue_commands.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "bridge_client.h"
#include "bridge_protocol.h"
#include "host_text.h"

namespace spoolctl {

namespace {

// Turns a queue command and its arguments into one line for the port, sends it with Ask and prints
// what comes back. QueueCommand checks the count and the characters of the arguments before
// anything is sent. The answer's text is unescaped once; for jobs it then goes to JobsJson or
// JobsTable, which both read it through Entries and so show the same rows in the same order.
const char* const kPortName = "SPOOLSTEWARD";
const int exitFailed = 1;
const int exitUsage = 2;

// The port's quoting: "word", with * written ** and " written *".
std::string Quoted(const std::string& word) {
    // For example, a"b* becomes "a*"b**".
    std::string quoted = "\"";
    for (char c : word) {
        if (c == '*' || c == '"') quoted += '*';
        quoted += c;
    }
    return quoted + "\"";
}

// The entries of the answer to `jobs`: the seven fields of each line,
// POSITION NAME FILE COPIES SIZE DATE STATE, as host texts.
enum { kPosition, kName, kFile, kCopies, kSize, kDate, kState, kFields };

std::vector<std::vector<std::string>> Entries(const std::string& answer) {
    std::vector<std::vector<std::string>> entries;
    std::istringstream lines(answer);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields = bridge::SplitFields(line);
        // A line without exactly seven fields is dropped, so callers can index an entry up to
        // kState without a check.
        if (fields.size() != kFields) continue;
        for (std::string& field : fields) field = HostText(field);
        entries.push_back(fields);
    }
    return entries;
}

std::string JsonString(const std::string& text) {
    std::string json = "\"";
    // Unsigned, so the bytes of a UTF-8 sequence are not taken for control characters below 0x20.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += static_cast<char>(c);
        }
    }
    return json + "\"";
}

std::string Padded(const std::string& text, size_t width) {
    size_t used = HostWidth(text);
    // A text as wide as the column or wider is returned whole, never cut.
    return used >= width ? text : text + std::string(width - used, ' ');
}

int Usage() {
    fprintf(stderr,
            "usage: spoolctl jobs [--json]\n"
            "       spoolctl job FILE|N remove|up|down|activate|pause|lock|unlock|duplicate\n"
            "       spoolctl job FILE|N copies K | rename NEW\n"
            "       spoolctl hold | release | quit\n"
            "       spoolctl schedule [HH:MM|cancel]\n");
    return exitUsage;
}

}  // namespace

bool IsQueueCommand(const std::string& command) {
    for (const char* queue : {"jobs", "job", "hold", "release", "schedule", "quit"}) {
        if (command == queue) return true;
    }
    return false;
}

std::string JobsTable(const std::string& answer) {
    std::vector<std::vector<std::string>> rows = {{"POS", "NAME", "FILE", "COPIES", "SIZE", "DATE", "STATE"}};
    for (const std::vector<std::string>& entry : Entries(answer)) rows.push_back(entry);
    size_t widths[kFields] = {};
    for (const std::vector<std::string>& row : rows) {
        // The head line is one of the rows, so a column is at least as wide as its title.
        for (size_t i = 0; i < kFields; ++i) widths[i] = std::max(widths[i], HostWidth(row[i]));
    }
    std::string table;
    for (const std::vector<std::string>& row : rows) {
        // Two blanks part the columns: if the longest name takes 10 columns, NAME takes 12. STATE
        // comes last and gets no padding.
        for (size_t i = 0; i + 1 < kFields; ++i) table += Padded(row[i], widths[i] + 2);
        table += row[kState] + "\n";
    }
    return table;
}

std::string JobsJson(const std::string& answer) {
    std::string json = "[";
    for (const std::vector<std::string>& e : Entries(answer)) {
        // More than the opening bracket means that an entry is already there.
        if (json.size() > 1) json += ",";
        std::string words;
        bool marker = false;
        // The state's words become an array, except marker, which sets a flag of its own: "a
        // marker b" gives "marker": true and "state": ["a", "b"].
        std::istringstream state(e[kState]);
        for (std::string word; state >> word;) {
            if (word == "marker") {
                marker = true;
            } else {
                words += (words.empty() ? "" : ", ") + JsonString(word);
            }
        }
        // Position, copies and size go in without quotes, so they must arrive as plain numbers for
        // the JSON to be valid.
        json += "\n  {\"position\": " + e[kPosition] + ", \"name\": " + JsonString(e[kName]) +
                ", \"file\": " + JsonString(e[kFile]) + ", \"copies\": " + e[kCopies] + ", \"size\": " + e[kSize] +
                ", \"date\": " + JsonString(e[kDate]) + ", \"marker\": " + (marker ? "true" : "false") +
                ", \"state\": [" + words + "]}";
    }
    return json + (json.size() > 1 ? "\n]\n" : "]\n");
}

int QueueCommand(const std::string& command, const std::vector<std::string>& args) {
    // The option is spoolctl's own and is not sent to the port. With any other argument, jobs
    // fails the count below.
    bool json = command == "jobs" && args.size() == 1 && args[0] == "--json";
    std::vector<std::string> words = json ? std::vector<std::string>{} : args;
    bool fits =
        command == "job" ? words.size() == 2 || words.size() == 3 : words.size() <= (command == "schedule" ? 1u : 0u);
    if (!fits) return Usage();
    std::string line = command;
    for (const std::string& word : words) {
        // Tested before the request is built, since a tab would split its fields.
        if (!bridge::FieldIsClean(word)) {
            fprintf(stderr, "spoolctl: an argument holds a control character\n");
            return exitUsage;
        }
        line += " " + Quoted(word);
    }
    Answer answer = Ask({"port", kPortName, line});
    std::string text = bridge::UnescapeText(answer.text);
    // A refusal and an unreached machine both end here, as ok is false for either.
    if (!answer.ok) {
        fprintf(stderr, "spoolctl: %s\n", HostText(text).c_str());
        return exitFailed;
    }
    if (command == "jobs") {
        // The jobs text is passed on unconverted because Entries does that field by field.
        fputs((json ? JobsJson(text) : JobsTable(text)).c_str(), stdout);
    } else if (!text.empty()) {
        printf("%s\n", HostText(text).c_str());
    }
    return 0;
}

}  // namespace spoolctl
