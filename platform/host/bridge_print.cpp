// Print jobs of the bridge. The data moves in two chunks of a fixed size,
// so memory stays flat whatever the job's size: while one chunk is at the
// device, the next is read into the other.
#include "host/bridge_print.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "dos/dos_calls.h"
#include "exec/exec_calls.h"
#include "host/protocol/bridge_protocol.h"
#include "platform/dos.h"
#include "platform/printer.h"
#include "platform/serial.h"

namespace bridge {

namespace {

const ULONG chunkSize = 512 * 1024;
// Prints beyond this many at once are refused: each holds a process, and
// printer.device lets them through one at a time anyway.
const int maxRunning = 64;

std::mutex jobsMutex;
std::condition_variable jobsChanged;
int running = 0;
int stopFd = -1;  // raised by StopPrintJobs; jobsMutex for its lifetime

// Reads up to `size` bytes; 0 at the end, -1 on an error or a stop.
ssize_t ReadChunk(int fd, UBYTE* buffer, ULONG size) {
    for (;;) {
        pollfd waits[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (waits[1].revents & POLLIN) {
            errno = ECANCELED;
            return -1;
        }
        ssize_t n = read(fd, buffer, size);
        if (n >= 0 || (errno != EINTR && errno != EAGAIN)) return n;
    }
}

// Prints the job; the empty text on success, else what went wrong.
std::string Print(const PrintJob& job) {
    MsgPort* port = IExec->CreateMsgPort();
    auto* request = port ? reinterpret_cast<IOStdReq*>(IExec->CreateIORequest(port, sizeof(IOExtSer))) : nullptr;
    auto* buffers = static_cast<UBYTE*>(IExec->AllocVec(2 * chunkSize, MEMF_PUBLIC));
    std::string device = job.device.empty() ? PRINTERNAME : job.device;
    ULONG unit = job.device.empty() ? 0 : job.unit;
    std::string error;
    if (!request || !buffers) {
        error = "out of memory";
    } else if (IExec->OpenDevice(device.c_str(), unit, reinterpret_cast<IORequest*>(request), 0) != 0) {
        error = "cannot open " + device + " unit " + std::to_string(unit);
    } else {
        UWORD command = job.device.empty() && job.raw ? PRD_RAWWRITE : CMD_WRITE;
        bool out = false;
        for (int current = 0;; current ^= 1) {
            UBYTE* chunk = buffers + current * chunkSize;
            ssize_t n = ReadChunk(job.dataFd, chunk, chunkSize);
            if (n < 0) error = "cannot read the data: " + std::string(strerror(errno));
            if (out && IExec->WaitIO(reinterpret_cast<IORequest*>(request)) != 0 && error.empty()) {
                error = device + " failed with error " + std::to_string(request->io_Error);
            }
            out = false;
            if (n <= 0 || !error.empty()) break;
            request->io_Command = command;
            request->io_Data = chunk;
            request->io_Length = static_cast<ULONG>(n);
            IExec->SendIO(reinterpret_cast<IORequest*>(request));
            out = true;
        }
        IExec->CloseDevice(reinterpret_cast<IORequest*>(request));
    }
    IExec->FreeVec(buffers);
    if (request) IExec->DeleteIORequest(reinterpret_cast<IORequest*>(request));
    if (port) IExec->DeleteMsgPort(port);
    return error;
}

LONG PrintProcess() {
    auto* job = static_cast<PrintJob*>(IExec->FindTask(nullptr)->tc_UserData);
    std::string error = Print(*job);
    if (job->replyFd >= 0) {
        std::string answer = JoinFields({error.empty() ? "ok" : "error", error.empty() ? "printed" : error});
        (void)!send(job->replyFd, answer.data(), answer.size(), MSG_NOSIGNAL);
        close(job->replyFd);
    }
    close(job->dataFd);
    delete job;
    std::lock_guard<std::mutex> guard(jobsMutex);
    --running;
    jobsChanged.notify_all();
    return 0;
}

}  // namespace

bool StartPrintJob(const PrintJob& job) {
    {
        std::lock_guard<std::mutex> guard(jobsMutex);
        if (stopFd < 0) stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (running >= maxRunning) {
            close(job.dataFd);
            return false;
        }
        ++running;
    }
    auto* mine = new PrintJob(job);
    // A CLI with the name as its program name: what a device records of
    // its opener, the job's name, is the printing program's name.
    const TagItem tags[] = {{NP_Entry, reinterpret_cast<uintptr_t>(&PrintProcess)},
                            {NP_Name, reinterpret_cast<uintptr_t>(mine->name.c_str())},
                            {NP_Cli, TRUE},
                            {NP_CommandName, reinterpret_cast<uintptr_t>(mine->name.c_str())},
                            {NP_UserData, reinterpret_cast<uintptr_t>(mine)},
                            {TAG_DONE, 0}};
    if (dos::calls::CreateNewProc(nullptr, tags)) return true;
    close(job.dataFd);
    delete mine;
    std::lock_guard<std::mutex> guard(jobsMutex);
    --running;
    jobsChanged.notify_all();
    return false;
}

void StopPrintJobs() {
    std::unique_lock<std::mutex> lock(jobsMutex);
    if (stopFd < 0) return;
    uint64_t one = 1;
    (void)!write(stopFd, &one, sizeof one);
    jobsChanged.wait(lock, [] { return running == 0; });
    close(stopFd);
    stopFd = -1;
}

}  // namespace bridge
