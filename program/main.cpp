// The host entry of Spoolsteward: boots the machine and runs the program's
// main process on it.
#include "platform/host.h"
#include "program/program.h"

int main(int argc, char** argv) {
    return HostMain(argc, argv, "Spoolsteward", SpoolstewardMain);
}
