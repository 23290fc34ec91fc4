// The host entry of Spoolsteward: boots the machine and runs the program's
// main process on it, with the program's own icon for its drawer.
#include "platform/host.h"
#include "program/program.h"
#include "program/shipped_icon.h"

int main(int argc, char** argv) {
    return HostMain(argc, argv, "Spoolsteward", SpoolstewardMain, shippedIcon);
}
