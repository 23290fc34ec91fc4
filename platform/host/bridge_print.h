// A print through the bridge: a client process of the machine, named after
// the printing program, reads the data from a host descriptor and writes it
// through printer.device (or straight to a port device and unit) as one
// job: one open period of the device.
#pragma once

#include <optional>
#include <string>

#include "host/document_format.h"
#include "platform/types.h"

namespace bridge {

struct PrintJob {
    int dataFd = -1;   // where the data comes from; the job closes it
    int replyFd = -1;  // where the answer goes, or -1; the job closes it
    std::string name;  // the client process's name: the job's name, in Latin-1
    // The name as the host gave it, when Latin-1 cannot hold it; else ""
    // (HostNameToKeep). The spool file made for the job keeps it, and the
    // host user who submitted the job, "" when not known (CheckedOwner;
    // host_job_names.h).
    std::string hostName;
    std::string owner;
    bool raw = false;  // PRD_RAWWRITE rather than CMD_WRITE to printer.device
    // The data is UTF-8 text, as its input declares: printer.device's
    // driver reads it with CMD_WRITE; written raw or to a port device, it
    // is made the machine's Latin-1 (utility/host_text.h) as it is sent.
    bool utf8Text = false;
    // Typed and made the printer's language first (document_conversion.h),
    // or refused; only for printer.device.
    bool convert = false;
    // The document's format as its client declared it; typed by its
    // content when there is none.
    std::optional<DocumentFormat> format;
    // The pages the client wants, where the conversion can choose them;
    // empty: all.
    PageRanges pages;
    std::string device;  // empty: printer.device unit 0
    ULONG unit = 0;
    // Called in the job's process once it has ended and closed its
    // descriptors, with the count of data bytes it sent to the device and
    // what failed (empty when the device took the data); NULL for none.
    void (*ended)(void* context, UQUAD bytes, const std::string& error) = nullptr;
    void* context = nullptr;
};

// Jobs started from now on wait before they open a device, until the
// program serves (HostProgramReady). The bridge holds them from its start;
// a stop before (StopPrintJobs) no longer refuses them.
void HoldPrintJobs();

// Whether the program serves: HostProgramReady came since the bridge's
// start.
bool ProgramServes();

// Starts the job's process; it answers "ok" once the device is closed and
// its close result says the data was taken (on disk, or printed), else
// "error" with what failed and why. A job whose client goes away before
// the data ends closes the device and answers nobody. On FALSE (too many
// prints at once, or no process) the data's descriptor is closed and the
// answer is the caller's, and `ended` is not called. Refused from
// StopPrintJobs on until the next HoldPrintJobs.
bool StartPrintJob(const PrintJob& job);

// Ends every job: held ones before they open anything, the others with the
// write out aborted and the device closed; each answers "error". Returns
// once every job has ended; later jobs are refused until HoldPrintJobs.
void StopPrintJobs();

}  // namespace bridge
