// The host entry of Spoolsteward: boots the machine and runs the program's
// main process on it, with the program's own icon for its drawer.
#include "core/settings.h"
#include "core/version.h"
#include "platform/host.h"
#include "program/program.h"
#include "program/shipped_icon.h"

#include <string>

// Both help texts are built on every start, whatever the arguments are, because HostMain takes
// them ready-made along with the untouched argc and argv. Its result becomes the exit status.
int main(int argc, char** argv) {
    // "$VER: Spoolsteward 39.38 (28.12.2006)" without its "$VER: ".
    std::string version = VersionIdString() + 1;
    std::string usage =
        "Usage: spoolsteward [OPTION=VALUE | SWITCH]...\n"
        "       spoolsteward --workbench\n"
        "       spoolsteward ?\n"
        "\n"
        "Spoolsteward is a printer spooler: it catches the printer output of the\n"
        "programs of its machine, keeps each job as a file in its spool drawer and\n"
        "prints the jobs one after the other, with a window to steer the queue.\n"
        "It runs on the root $SPOOLSTEWARD_ROOT, else $XDG_DATA_HOME/spoolsteward\n"
        "(~/.local/share/spoolsteward). When a Spoolsteward already runs there, the\n"
        "arguments go to it and its window comes to the front.\n"
        "\n"
        "  --workbench   start as from the program's icon, with its saved settings\n"
        "  ?             print the option template and read the options from\n"
        "                standard input\n"
        "  -h, --help    print this help and exit\n"
        "  --version     print the version and exit\n"
        "\n"
        "Options, as the template reads them (/S switch, /T on or off, /N number,\n"
        "/K keyword needed):\n  ";
    // The template, wrapped at its commas.
    size_t column = 2;
    // The column counts the two spaces of indent, so it starts at 2 here and again after each
    // break.
    for (const char* c = settingsTemplate; *c; ++c) {
        usage += *c;
        ++column;
        // A break comes only after a comma, so no option is split: a comma that brings the column
        // to 66 stays on the line, one that brings it to 67 ends it.
        if (*c == ',' && column > 66) {
            usage += "\n  ";
            column = 2;
        }
    }
    usage +=
        "\n\n"
        "Print into it with spoolctl(1); the manual is spoolsteward(1).\n";
    // The struct takes bare pointers into both strings, so usage must be complete by now: a later
    // append could move its buffer.
    HostHelp help{version.c_str(), usage.c_str()};
    return HostMain(argc, argv, "Spoolsteward", SpoolstewardMain, shippedIcon, &help);
}
