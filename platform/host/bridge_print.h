// A print through the bridge: a client process of the machine, named after
// the printing program, reads the data from a host descriptor and writes it
// through printer.device (or straight to a port device and unit) as one
// job: one open period of the device.
#pragma once

#include <string>

#include "platform/types.h"

namespace bridge {

struct PrintJob {
    int dataFd = -1;     // where the data comes from; the job closes it
    int replyFd = -1;    // where the answer goes, or -1; the job closes it
    std::string name;    // the client process's name: the job's name
    bool raw = false;    // PRD_RAWWRITE rather than CMD_WRITE to printer.device
    std::string device;  // empty: printer.device unit 0
    ULONG unit = 0;
};

// Jobs started from now on wait before they open a device, until the
// program serves (HostProgramReady). The bridge holds them from its start.
void HoldPrintJobs();

// Whether the program serves: HostProgramReady came since the bridge's
// start.
bool ProgramServes();

// Starts the job's process; it answers "ok" once the device is closed and
// its close result says the data was taken (on disk, or printed), else
// "error" with what failed and why. A job whose client goes away before
// the data ends closes the device and answers nobody. On FALSE (too many
// prints at once, or no process) the data's descriptor is closed and the
// answer is the caller's.
bool StartPrintJob(const PrintJob& job);

// Ends every job: held ones before they open anything, the others with the
// write out aborted and the device closed; each answers "error". Returns
// once every job has ended.
void StopPrintJobs();

}  // namespace bridge
