// spoolctl: prints files into the running Spoolsteward, sends break
// signals to its tasks, shows its printers' state and sets that of its
// simulated ones.
//
//   spoolctl print [--name NAME] [--raw] [--device DEVICE --unit N] [FILE...]
//   spoolctl break TASK C|D|E|F
//   spoolctl printer [--device DEVICE] [--unit N] [STATE...]
//   spoolctl screenshot FILE
//   spoolctl requester [answer N]
//   spoolctl menu TITLE ITEM
//   spoolctl type TEXT
//   spoolctl filerequester [answer DRAWER [FILE ...] | cancel]
//   spoolctl key [NAME] | click X Y | drag X0 Y0 X1 Y1
//   spoolctl gadgets
//   spoolctl screen size WIDTH HEIGHT
//   spoolctl workbench icons [WINDOW] | drop X Y FILE... | dropon NAME FILE...
//                      | open LABEL | snapshot LABEL [X Y] | tool TEXT
//                      | close | reopen [WIDTHxHEIGHT]
//   spoolctl exchange [show|hide|enable|disable|kill NAME]
//   spoolctl windows
//   spoolctl jobs [--json] | job FILE|N ACTION [VALUE] | hold | release
//                      | schedule [HH:MM|cancel] | quit   (queue_commands.h)
//
// Each FILE (none, or "-": standard input) is one job, printed through
// printer.device or, with --device, written straight to that device and
// unit. The job carries NAME, by default the name of the program that runs
// spoolctl. A print returns once its data is on disk.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bridge_client.h"
#include "bridge_protocol.h"
#include "host_text.h"
#include "queue_commands.h"

namespace {

const int exitFailed = 1;
const int exitUsage = 2;

const char kUsage[] =
    "usage: spoolctl print [--name NAME] [--raw] [--device DEVICE --unit N] [FILE...]\n"
    "       spoolctl break TASK C|D|E|F\n"
    "       spoolctl printer [--device DEVICE] [--unit N] "
    "[online|offline|busy|paperout|slow=N|query|noquery...]\n"
    "       spoolctl screenshot FILE\n"
    "       spoolctl requester [answer N]\n"
    "       spoolctl menu TITLE ITEM\n"
    "       spoolctl type TEXT\n"
    "       spoolctl filerequester [answer DRAWER [FILE ...] | cancel]\n"
    "       spoolctl key [NAME] | click X Y | drag X0 Y0 X1 Y1\n"
    "       spoolctl gadgets\n"
    "       spoolctl screen size WIDTH HEIGHT\n"
    "       spoolctl workbench icons [WINDOW] | drop X Y FILE... | dropon NAME FILE...\n"
    "                          | open LABEL | snapshot LABEL [X Y] | tool TEXT | close | reopen [WxH]\n"
    "       spoolctl exchange [show|hide|enable|disable|kill NAME]\n"
    "       spoolctl windows\n"
    "       spoolctl jobs [--json]\n"
    "       spoolctl job FILE|N remove|up|down|activate|pause|lock|unlock|duplicate\n"
    "       spoolctl job FILE|N copies K | rename NEW\n"
    "       spoolctl hold | release | quit\n"
    "       spoolctl schedule [HH:MM|cancel]\n"
    "       spoolctl --help | --version\n";

// A command used wrongly: the usage on standard error.
int Usage() {
    fputs(kUsage, stderr);
    return exitUsage;
}

// The printing program: the one that runs spoolctl.
std::string ParentName() {
    std::ifstream comm("/proc/" + std::to_string(getppid()) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name.empty() ? "spoolctl" : name;
}

bool IsUnit(const std::string& text) {
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

// Reports an answer; TRUE when it was a success.
bool Report(const spoolctl::Answer& answer, const std::string& what) {
    if (answer.ok) return true;
    fprintf(stderr, "spoolctl: %s%s\n", answer.reached ? what.c_str() : "", answer.text.c_str());
    return false;
}

int Print(const std::vector<std::string>& args) {
    std::string name = ParentName();
    std::string device = "-";
    std::string unit = "0";
    bool raw = false;
    bool unitGiven = false;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--name" && i + 1 < args.size()) {
            name = bridge::TitleAsName(args[++i]);
        } else if (args[i] == "--raw") {
            raw = true;
        } else if (args[i] == "--device" && i + 1 < args.size()) {
            device = args[++i];
        } else if (args[i] == "--unit" && i + 1 < args.size() && IsUnit(args[i + 1])) {
            unit = args[++i];
            unitGiven = true;
        } else if (args[i].rfind("--", 0) == 0) {
            return Usage();
        } else {
            files.push_back(args[i]);
        }
    }
    if (unitGiven && device == "-") return Usage();
    // Checked here, before a tab in it could split the request's fields;
    // the machine counts the characters it makes of the name, not bytes.
    if (name.empty() || spoolctl::HostWidth(name) > bridge::kMaxNameLength || !bridge::FieldIsClean(name)) {
        fprintf(stderr, "spoolctl: %s\n", bridge::kBadName);
        return exitUsage;
    }
    if (files.empty()) files.push_back("-");
    int result = 0;
    for (const std::string& file : files) {
        int fd = file == "-" ? 0 : open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            fprintf(stderr, "spoolctl: cannot open %s: %s\n", file.c_str(), strerror(errno));
            result = exitFailed;
            continue;
        }
        spoolctl::Answer answer = spoolctl::Ask({"print", name, raw ? "1" : "0", device, unit}, fd);
        if (fd != 0) close(fd);
        if (!Report(answer, file == "-" ? "" : file + ": ")) {
            result = exitFailed;
            if (!answer.reached) break;  // no machine: the other files would fail alike
        }
    }
    return result;
}

int Break(const std::vector<std::string>& args) {
    if (args.size() != 2) return Usage();
    return Report(spoolctl::Ask({"break", args[0], args[1]}), "") ? 0 : exitFailed;
}

int Printer(const std::vector<std::string>& args) {
    std::vector<std::string> fields = {"printer", "parallel.device", "0"};
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--device" && i + 1 < args.size()) {
            fields[1] = args[++i];
        } else if (args[i] == "--unit" && i + 1 < args.size() && IsUnit(args[i + 1])) {
            fields[2] = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            return Usage();
        } else {
            fields.push_back(args[i]);
        }
    }
    spoolctl::Answer answer = spoolctl::Ask(fields);
    if (!Report(answer, "")) return exitFailed;
    printf("%s\n", answer.text.c_str());
    return 0;
}

// An answer of several lines, escaped as the bridge's protocol says.
void PrintLines(const std::string& escaped) {
    std::string text = bridge::UnescapeText(escaped);
    if (!text.empty()) printf("%s\n", text.c_str());
}

// The display requests: the lists of requesters, file requesters and
// gadgets are printed one entry a line.
int Display(const std::string& command, const std::vector<std::string>& args) {
    std::vector<std::string> fields = {command};
    for (const std::string& arg : args) fields.push_back(arg);
    if (command == "filerequester" && args.size() >= 2 && args[0] == "answer") {
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(args[1], error);
        if (error) return Usage();
        fields[2] = absolute.string();  // the drawer, as seen from here
    }
    if (command == "screenshot" && args.size() == 1) {
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(args[0], error);
        if (error) return Usage();
        fields[1] = absolute.string();  // the machine may run in another directory
    }
    spoolctl::Answer answer = spoolctl::Ask(fields);
    if (!Report(answer, "")) return exitFailed;
    if ((command == "requester" || command == "filerequester" || command == "gadgets" || command == "key") &&
        args.empty()) {
        PrintLines(answer.text);
    }
    return 0;
}

// The Workbench requests: dropped files go as absolute paths; the icons'
// list is printed one per line.
int Workbench(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
    std::vector<std::string> fields = {"workbench"};
    for (const std::string& arg : args) fields.push_back(arg);
    if (args[0] == "drop" || args[0] == "dropon") {
        size_t firstFile = args[0] == "drop" ? 4 : 3;
        if (fields.size() <= firstFile) return Usage();
        for (size_t i = firstFile; i < fields.size(); ++i) {
            std::error_code error;
            std::filesystem::path absolute = std::filesystem::absolute(fields[i], error);
            if (error) return Usage();
            fields[i] = absolute.lexically_normal().string();  // the machine may run in another directory
        }
    }
    spoolctl::Answer answer = spoolctl::Ask(fields);
    if (!Report(answer, "")) return exitFailed;
    if (args[0] == "icons") PrintLines(answer.text);
    return 0;
}

// The commodities exchange: the brokers one per line, or a command sent
// to one; and the windows shown, one per line.
// The windows list takes no arguments.
int Exchange(const std::string& command, const std::vector<std::string>& args) {
    if (args.size() != 0 && (args.size() != 2 || command != "exchange")) return Usage();
    std::vector<std::string> fields = {command};
    fields.insert(fields.end(), args.begin(), args.end());
    spoolctl::Answer answer = spoolctl::Ask(fields);
    if (!Report(answer, "")) return exitFailed;
    if (args.empty()) PrintLines(answer.text);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "--help" || command == "-h") {
        fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version") {
        printf("spoolctl of %s\n", SPOOLSTEWARD_VERSION);
        return 0;
    }
    if (command == "print") return Print(args);
    if (command == "break") return Break(args);
    if (command == "printer") return Printer(args);
    if (command == "workbench") return Workbench(args);
    if (command == "exchange" || command == "windows") return Exchange(command, args);
    if (spoolctl::IsQueueCommand(command)) return spoolctl::QueueCommand(command, args);
    for (const char* display :
         {"screenshot", "requester", "key", "click", "drag", "menu", "type", "filerequester", "gadgets"}) {
        if (command == display) return Display(command, args);
    }
    if (command == "screen" && args.size() == 3 && args[0] == "size") return Display(command, args);
    if (command != "screen") fprintf(stderr, "spoolctl: unknown command \"%s\"\n", command.c_str());
    return Usage();
}
