// The queue commands; see queue_commands.h. Each argument goes to the
// port as one quoted word, so a name with blanks or quotes stays one.
#include "queue_commands.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "bridge_client.h"
#include "bridge_protocol.h"
#include "host_text.h"
#include "queue_listing.h"

namespace spoolctl {

namespace {

const char* const kPortName = "SPOOLSTEWARD";
const int exitFailed = 1;
const int exitUsage = 2;

// The port's quoting: "word", with * written ** and " written *".
std::string Quoted(const std::string& word) {
    // For example, a"b*c becomes "a*"b**c" with the outer quotes included.
    std::string quoted = "\"";
    for (char c : word) {
        if (c == '*' || c == '"') quoted += '*';
        quoted += c;
    }
    return quoted + "\"";
}

using namespace bridge;

// The entries of the answer to `jobs` (POSITION NAME FILE COPIES SIZE DATE
// STATE) or `jobs long` (ID and CREATED too): `count` fields a line, as
// host texts.
std::vector<std::vector<std::string>> Entries(const std::string& answer, size_t count) {
    std::vector<std::vector<std::string>> entries;
    std::istringstream lines(answer);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields = bridge::SplitFields(line);
        // Lines with another number of fields are dropped whole, so JobsTable and JobsJson can
        // index an entry's fields without checking its size.
        if (fields.size() != count) continue;
        for (std::string& field : fields) field = HostText(field);
        entries.push_back(fields);
    }
    return entries;
}

std::string JsonString(const std::string& text) {
    std::string json = "\"";
    // Unsigned matters: where char is signed, the bytes of a UTF-8 sequence would be negative and
    // fall into the branch for control characters.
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

// Counts columns, not bytes: "é" is two bytes but one column, so it still gets width - 1 blanks.
// Longer text is never cut.
std::string Padded(const std::string& text, size_t width) {
    size_t used = HostWidth(text);
    return used >= width ? text : text + std::string(width - used, ' ');
}

}  // namespace

std::string IsoDate(const std::string& stamp) {
    long days, minute, tick;
    // Catches trailing text: "3 61 100x" converts four items instead of three and is refused. A
    // tick is a fiftieth of a second, so a minute has 3000 of them.
    char end;
    if (std::sscanf(stamp.c_str(), "%ld %ld %ld%c", &days, &minute, &tick, &end) != 3 || days < 0 || minute < 0 ||
        minute >= 24 * 60 || tick < 0 || tick >= 60 * 50) {
        return "";
    }
    // The machine's date stamp is local time counted from 1978-01-01.
    std::tm local{};
    // The month stays 0 (January) and the day and minute may run far past their usual ranges;
    // mktime carries them over. "3 61 100" gives day 4, minute 61, second 2, which is 1978-01-04
    // 01:01:02.
    local.tm_year = 78;
    local.tm_mday = 1 + static_cast<int>(days);
    local.tm_min = static_cast<int>(minute);
    local.tm_sec = static_cast<int>(tick / 50);
    // Lets mktime work out whether daylight saving applied on that date; a fixed 0 would put
    // summer stamps an hour off.
    local.tm_isdst = -1;
    std::time_t time = std::mktime(&local);
    if (time == static_cast<std::time_t>(-1) || !localtime_r(&time, &local)) return "";
    char text[40];
    if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local) == 0) return "";
    std::string iso = text;
    iso.insert(iso.size() - 2, ":");  // +0100 -> +01:00
    return iso;
}

namespace {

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

// main sends the commands named here to QueueCommand. One added without its own case in the
// argument count there accepts no arguments.
bool IsQueueCommand(const std::string& command) {
    for (const char* queue : {"jobs", "job", "hold", "release", "schedule", "quit"}) {
        if (command == queue) return true;
    }
    return false;
}

std::string JobsTable(const std::string& answer) {
    constexpr size_t kShown = kQueueFields;
    // The head is an ordinary row, so it counts towards the widths. It needs kQueueFields entries,
    // as the loops below index every row that far.
    std::vector<std::vector<std::string>> rows = {{"POS", "NAME", "FILE", "COPIES", "SIZE", "DATE", "STATE"}};
    for (const std::vector<std::string>& entry : Entries(answer, kQueueFields)) rows.push_back(entry);
    size_t widths[kShown] = {};
    for (const std::vector<std::string>& row : rows) {
        for (size_t i = 0; i < kShown; ++i) widths[i] = std::max(widths[i], HostWidth(row[i]));
    }
    std::string table;
    for (const std::vector<std::string>& row : rows) {
        // Two blanks part the columns: if the widest cell has 6 columns, each is padded to 8. The
        // last column is left unpadded, so lines have no trailing blanks.
        for (size_t i = 0; i + 1 < kShown; ++i) table += Padded(row[i], widths[i] + 2);
        table += row[kState] + "\n";
    }
    return table;
}

std::string JobsJson(const std::string& answer) {
    std::string json = "[";
    for (const std::vector<std::string>& e : Entries(answer, kHostQueueFields)) {
        // The text starts as "[" alone, so a longer one already holds an entry and needs a comma.
        if (json.size() > 1) json += ",";
        std::string words;
        bool marker = false;
        std::istringstream state(e[kState]);
        for (std::string word; state >> word;) {
            // This word becomes a flag of its own and stays out of the state array: "marker x"
            // gives marker true and state ["x"].
            if (word == "marker") {
                marker = true;
            } else {
                words += (words.empty() ? "" : ", ") + JsonString(word);
            }
        }
        std::string created = IsoDate(e[kCreated]);
        // Position, id, copies and size go in unquoted, so the output is valid JSON only while the
        // port sends numbers there. An id of 0 is written as null.
        json += "\n  {\"position\": " + e[kPosition] + ", \"id\": " + (e[kId] == "0" ? "null" : e[kId]) +
                ", \"name\": " + JsonString(e[kName]) + ", \"file\": " + JsonString(e[kFile]) +
                ", \"copies\": " + e[kCopies] + ", \"size\": " + e[kSize] + ", \"date\": " + JsonString(e[kDate]) +
                ", \"created\": " + (created.empty() ? "null" : JsonString(created)) +
                ", \"owner\": " + (e[kOwner].empty() ? "null" : JsonString(e[kOwner])) +
                ", \"marker\": " + (marker ? "true" : "false") + ", \"state\": [" + words + "]}";
    }
    return json + (json.size() > 1 ? "\n]\n" : "]\n");
}

int QueueCommand(const std::string& command, const std::vector<std::string>& args) {
    bool json = command == "jobs" && args.size() == 1 && args[0] == "--json";
    std::vector<std::string> words = json ? std::vector<std::string>{} : args;
    // A job takes its target and an action, plus a value for some: "job 3 copies 2" has three
    // words. The action itself is not checked here but left to the port.
    bool fits =
        command == "job" ? words.size() == 2 || words.size() == 3 : words.size() <= (command == "schedule" ? 1u : 0u);
    if (!fits) return Usage();
    std::string line = command;
    for (const std::string& word : words) {
        // Quoted escapes only * and ", so control characters have to be stopped before the line is
        // built.
        if (!bridge::FieldIsClean(word)) {
            fprintf(stderr, "spoolctl: an argument holds a control character\n");
            return exitUsage;
        }
        // "job 3 copies 2" becomes job "3" "copies" "2", which travels as one field of the
        // request.
        line += " " + Quoted(word);
    }
    if (json) line += " long";  // with each job's id, creation date and owner
    Answer answer = Ask({"port", kPortName, line});
    // Unescaped before anything else, because Entries splits the text at its line breaks.
    std::string text = bridge::UnescapeText(answer.text);
    // Covers both a refusal by the port and a machine that was not reached; the text holds the
    // reason either way.
    if (!answer.ok) {
        fprintf(stderr, "spoolctl: %s\n", HostText(text).c_str());
        return exitFailed;
    }
    if (command == "jobs") {
        fputs((json ? JobsJson(text) : JobsTable(text)).c_str(), stdout);
    } else if (!text.empty()) {
        printf("%s\n", HostText(text).c_str());
    }
    return 0;
}

}  // namespace spoolctl
