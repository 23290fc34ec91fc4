// The host entry of Spoolsteward: boots the machine and runs the program's
// main process on it.
#include "core/program.h"
#include "platform/host.h"

int main(int argc, char** argv) {
    return HostMain(argc, argv, "Spoolsteward", SpoolstewardMain);
}
