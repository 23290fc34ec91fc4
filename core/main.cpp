// The host entry of Spoolsteward: boots the machine and runs the program's
// main process on it.
#include "platform/exec.h"
#include "platform/host.h"

namespace {

// The program's start-up comes with the program core; until then the main
// process only waits for its quit signal.
LONG ProgramMain() {
    IExec->Wait(SIGBREAKF_CTRL_C);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return HostMain(argc, argv, "Spoolsteward", ProgramMain);
}
