// Print jobs of the bridge. The data moves in two chunks of a fixed size,
// so memory stays flat whatever the job's size: while one chunk is at the
// device, the next is read into the other.
//
// Design notes: a job's process, from its start to its answer.
// - held: until the program serves (HostProgramReady) the job waits,
//   before it opens anything, so that an early print is not printed past
//   the program's capture. A stop ends it here with no device opened.
// - preparing: a job to convert has its document typed and, by the
//   printer's type, passed, converted or refused (PrepareDocument); a stop
//   ends a conversion under way.
// - printing: the device is open; a picture document is one dump of it
//   (PrintPictureDocument), PWG raster one a page (PrintRasterDocument),
//   other data goes in chunks read and written in
//   turn. Printing ends at the end of the data, at a read error, at the
//   first failed write (nothing more is sent), when the client's
//   connection closes or hangs up (the client is gone: the job ends as if
//   it had closed the device early), or at a stop (the write out is
//   aborted). A picture's dump is not aborted by a stop: the stop waits
//   for its end.
// - closing: CloseDevice; its close result (io_Error, with the DOS error
//   code of the cause in io_Actual) tells whether the device took the
//   data. The answer is "ok" only when nothing failed; else it says what
//   failed and why.
// - ended: the descriptors are closed and the job's `ended` is called.
// Stops come from StopPrintJobs as the machine shuts down: the flag
// `stopping`, `stopFd` for a job that waits for data, and CTRL-C for one
// that waits in exec (held, or for a write). The flag stays until the
// bridge starts again (HoldPrintJobs), so that no job starts past a stop.
#include "host/bridge_print.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "dos/dos_calls.h"
#include "exec/exec_calls.h"
#include "host/document_conversion.h"
#include "host/host_job_names.h"
#include "host/job_name_command.h"
#include "host/picture_print.h"
#include "host/protocol/bridge_protocol.h"
#include "host/service_notify.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/printer.h"
#include "platform/serial.h"
#include "utility/host_text.h"

namespace bridge {

namespace {

const ULONG chunkSize = 512 * 1024;
// Prints beyond this many at once are refused: each holds a process, and
// printer.device lets them through one at a time anyway.
const int maxRunning = 64;
// What wakes a job's process: CTRL-C for a stop, CTRL-D once the program
// serves. The flags below decide; a break from elsewhere only wakes it.
const ULONG stopSignal = SIGBREAKF_CTRL_C;
const ULONG serveSignal = SIGBREAKF_CTRL_D;

std::mutex jobsMutex;
std::condition_variable jobsChanged;
std::vector<Task*> jobs;  // the running jobs' processes
bool serving = false;     // the program serves: held jobs go on
bool stopping = false;    // the machine shuts down
int stopFd = -1;          // raised by StopPrintJobs; jobsMutex for its lifetime

const char* stoppedText = "the machine shut down before the job was done";

// Signals every job's process; jobsMutex held.
void SignalJobs(ULONG signals) {
    for (Task* task : jobs) exec::Signal(task, signals);
}

// Waits until the program serves; FALSE when the machine stops first.
bool AwaitServing() {
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(jobsMutex);
            if (stopping) return false;
            if (serving) return true;
        }
        exec::Wait(serveSignal | stopSignal);
    }
}

bool Stopping() {
    std::lock_guard<std::mutex> guard(jobsMutex);
    return stopping;
}

enum class ReadEnd { Data, End, Failed, ClientGone, Stopped };

// Reads up to `size` bytes into *n. The client's connection sends nothing
// after its request, so any event on it means the client has gone.
ReadEnd ReadChunk(const PrintJob& job, UBYTE* buffer, ULONG size, ssize_t* n) {
    for (;;) {
        pollfd waits[3] = {{stopFd, POLLIN, 0}, {job.dataFd, POLLIN, 0}, {job.replyFd, POLLIN | POLLRDHUP, 0}};
        if (poll(waits, job.replyFd >= 0 ? 3 : 2, -1) < 0) {
            if (errno == EINTR) continue;
            return ReadEnd::Failed;
        }
        if (waits[0].revents & POLLIN) return ReadEnd::Stopped;
        if (waits[2].revents) return ReadEnd::ClientGone;
        if (waits[1].revents) {
            *n = read(job.dataFd, buffer, size);
            if (*n > 0) return ReadEnd::Data;
            if (*n == 0) return ReadEnd::End;
            if (errno != EINTR && errno != EAGAIN) return ReadEnd::Failed;
        }
    }
}

// Waits for the write out; a stop aborts it first. TRUE when stopped.
bool AwaitWrite(IOStdReq* request) {
    auto* io = reinterpret_cast<IORequest*>(request);
    ULONG replied = 1UL << request->io_Message.mn_ReplyPort->mp_SigBit;
    bool stopped = false;
    while (!stopped && !exec::CheckIO(io)) {
        if (exec::Wait(replied | stopSignal) & stopSignal) stopped = Stopping();
    }
    if (stopped) exec::AbortIO(io);
    exec::WaitIO(io);
    return stopped;
}

// The plain text of an I/O error code, for a device that names no cause.
std::string IoErrorText(BYTE error) {
    switch (error) {
        case IOERR_ABORTED:
            return "the data was not taken";
        case IOERR_NOCMD:
            return "the device does not know the command";
        case IOERR_BADLENGTH:
            return "the data's length was refused";
        case IOERR_BADADDRESS:
            return "the data's address was refused";
        case IOERR_UNITBUSY:
            return "the unit is busy";
        default:
            return "error " + std::to_string(error);
    }
}

// Why the device did not take the job: the DOS error text of the cause
// when there is one, else the text of the I/O error.
std::string FailureText(const std::string& device, BYTE error, ULONG cause) {
    char text[128] = "";
    if (cause != 0) dos::calls::Fault(nullptr, static_cast<LONG>(cause), nullptr, text, sizeof text);
    return "the job failed at " + device + ": " + (cause != 0 ? std::string(text) : IoErrorText(error));
}

// Sends the data in chunks, one read while the other is written: the
// document's head first when it has one. UTF-8 text goes as it is to
// printer.device's driver, which prints its characters as its printer
// can; written raw or to a port device, where no driver reads it, each
// chunk is made the machine's Latin-1 (utility/host_text.h); else the first
// chunk's job-name command of the host's is made the machine's
// (job_name_command.h). Sets *clientGone, *stopped and *bytes as Print
// says; the empty text, else why the data could not be read.
std::string WriteChunks(const PrintJob& job, const ReadyDocument& ready, IOStdReq* request, UBYTE* buffers,
                        BYTE* writeError, bool* clientGone, bool* stopped, UQUAD* bytes) {
    UWORD command = job.device.empty() && job.raw ? PRD_RAWWRITE : CMD_WRITE;
    // Room for a UTF-8 sequence cut at the last chunk's end: a character's
    // machine form never takes more bytes than its UTF-8.
    const ULONG readSize = chunkSize - 4;
    bool toDriver = job.device.empty() && command == CMD_WRITE;
    bool utf8 = (ready.utf8 || job.utf8Text) && !toDriver;
    utility::MachineTextStream text;
    std::string head = ready.head;
    std::string error;
    bool out = false;
    bool first = true;
    for (int current = 0;; current ^= 1) {
        UBYTE* chunk = buffers + current * chunkSize;
        ssize_t n = 0;
        ReadEnd end = ReadEnd::Data;
        if (!head.empty()) {
            std::memcpy(chunk, head.data(), head.size());
            n = static_cast<ssize_t>(head.size());
            head.clear();
        } else {
            end = ReadChunk(job, chunk, readSize, &n);
        }
        if (utf8 && (end == ReadEnd::Data || end == ReadEnd::End)) {
            // A character cut short by the data's end prints as its
            // substitute, in a chunk of its own.
            std::string latin1 = text.Convert(std::string_view(reinterpret_cast<char*>(chunk), n), end == ReadEnd::End);
            if (end == ReadEnd::End && !latin1.empty()) end = ReadEnd::Data;
            std::memcpy(chunk, latin1.data(), latin1.size());
            n = static_cast<ssize_t>(latin1.size());
        }
        if (end == ReadEnd::Failed) error = "cannot read the data: " + std::string(strerror(errno));
        *clientGone = end == ReadEnd::ClientGone;
        *stopped = end == ReadEnd::Stopped;
        if (out) {
            *stopped = AwaitWrite(request) || *stopped;
            *writeError = request->io_Error;
        }
        out = false;
        if (end != ReadEnd::Data || *writeError != 0 || *stopped || !error.empty()) return error;
        if (n == 0) continue;
        if (first && !utf8) {
            // Text is converted whole, the command's name with it.
            ULONG size = static_cast<ULONG>(n);
            std::string hostName = TakeHostJobNameCommand(chunk, &size);
            if (!hostName.empty()) SetTaskCommandHostName(IExec->FindTask(nullptr), hostName);
            n = static_cast<ssize_t>(size);
        }
        first = false;
        request->io_Command = command;
        request->io_Data = chunk;
        request->io_Length = static_cast<ULONG>(n);
        IExec->SendIO(reinterpret_cast<IORequest*>(request));
        out = true;
        *bytes += static_cast<UQUAD>(n);
    }
}

// Prints the job; the empty text on success, else what went wrong. Sets
// *clientGone when the client left before the data ended, and *bytes to
// the data bytes sent to the device. A job to convert has its data made
// ready first, which may replace its descriptor.
std::string Print(PrintJob& job, bool* clientGone, UQUAD* bytes) {
    if (!AwaitServing()) return stoppedText;
    ReadyDocument ready;
    if (job.convert && job.device.empty()) {
        DocumentRequest request;
        request.raw = job.raw;
        request.declared = job.format;
        request.pages = job.pages;
        std::string refusal = PrepareDocument(job.dataFd, request, stopFd, &ready);
        job.dataFd = ready.fd;
        if (!refusal.empty()) return Stopping() ? stoppedText : refusal;
        job.raw = ready.raw;
    }
    MsgPort* port = IExec->CreateMsgPort();
    auto* request =
        port ? reinterpret_cast<IOStdReq*>(IExec->CreateIORequest(port, std::max(sizeof(IOExtSer), sizeof(printerIO))))
             : nullptr;
    auto* buffers = static_cast<UBYTE*>(IExec->AllocVec(2 * chunkSize, MEMF_PUBLIC));
    std::string device = job.device.empty() ? PRINTERNAME : job.device;
    ULONG unit = job.device.empty() ? 0 : job.unit;
    std::string error;
    if (!request || !buffers) {
        error = "out of memory";
    } else if (IExec->OpenDevice(device.c_str(), unit, reinterpret_cast<IORequest*>(request), 0) != 0) {
        error = "cannot open " + device + " unit " + std::to_string(unit);
    } else {
        BYTE writeError = 0;
        bool stopped = false;
        if (ready.picture || ready.raster) {
            auto* printer = reinterpret_cast<printerIO*>(request);
            writeError = ready.picture ? PrintPictureDocument(job.dataFd, printer, &error)
                                       : PrintRasterDocument(job.dataFd, ready.pages, printer, &error);
            if (writeError < 0) writeError = 0;  // not loaded: said in `error`
            *bytes = static_cast<UQUAD>(lseek(job.dataFd, 0, SEEK_END));
        } else {
            error = WriteChunks(job, ready, request, buffers, &writeError, clientGone, &stopped, bytes);
        }
        // Cleared first: a device that gives no close result leaves them so.
        request->io_Error = 0;
        request->io_Actual = 0;
        IExec->CloseDevice(reinterpret_cast<IORequest*>(request));
        BYTE closeError = request->io_Error;
        ULONG cause = request->io_Actual;
        if (stopped) {
            error = stoppedText;
        } else if (error.empty() && (writeError != 0 || closeError != 0 || cause != 0)) {
            error = FailureText(device, closeError != 0 ? closeError : writeError, cause);
        }
    }
    IExec->FreeVec(buffers);
    if (request) IExec->DeleteIORequest(reinterpret_cast<IORequest*>(request));
    if (port) IExec->DeleteMsgPort(port);
    return error;
}

LONG PrintProcess() {
    Task* self = IExec->FindTask(nullptr);
    auto* job = static_cast<PrintJob*>(self->tc_UserData);
    bool clientGone = false;
    UQUAD bytes = 0;
    SetTaskJobOrigin(self, job->hostName, job->owner);
    std::string error = Print(*job, &clientGone, &bytes);
    SetTaskJobOrigin(self, "", "");
    if (job->replyFd >= 0) {
        std::string answer =
            JoinFields({error.empty() ? "ok" : "error", error.empty() ? "printed" : utility::HostText(error)});
        if (!clientGone) (void)!send(job->replyFd, answer.data(), answer.size(), MSG_NOSIGNAL);
        close(job->replyFd);
    }
    if (job->dataFd >= 0) close(job->dataFd);
    if (job->ended) job->ended(job->context, bytes, error);
    delete job;
    std::lock_guard<std::mutex> guard(jobsMutex);
    jobs.erase(std::find(jobs.begin(), jobs.end(), self));
    jobsChanged.notify_all();
    return 0;
}

}  // namespace

void HoldPrintJobs() {
    std::lock_guard<std::mutex> guard(jobsMutex);
    serving = false;
    stopping = false;
}

bool ProgramServes() {
    std::lock_guard<std::mutex> guard(jobsMutex);
    return serving;
}

bool StartPrintJob(const PrintJob& job) {
    auto* mine = new PrintJob(job);
    // A CLI with the name as its program name: what a device records of
    // its opener, the job's name, is the printing program's name.
    const TagItem tags[] = {{NP_Entry, reinterpret_cast<uintptr_t>(&PrintProcess)},
                            {NP_Name, reinterpret_cast<uintptr_t>(mine->name.c_str())},
                            {NP_Cli, TRUE},
                            {NP_CommandName, reinterpret_cast<uintptr_t>(mine->name.c_str())},
                            {NP_UserData, reinterpret_cast<uintptr_t>(mine)},
                            {TAG_DONE, 0}};
    {
        // Under the lock until the process is listed, so that no stop or
        // serve passes it by; it takes the lock first thing when it ends.
        std::lock_guard<std::mutex> guard(jobsMutex);
        if (!stopping && static_cast<int>(jobs.size()) < maxRunning) {
            if (stopFd < 0) stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
            Task* task = reinterpret_cast<Task*>(dos::calls::CreateNewProc(nullptr, tags));
            if (task) {
                jobs.push_back(task);
                return true;
            }
        }
    }
    close(job.dataFd);
    delete mine;
    return false;
}

void StopPrintJobs() {
    std::unique_lock<std::mutex> lock(jobsMutex);
    stopping = true;
    if (stopFd < 0) return;
    uint64_t one = 1;
    (void)!write(stopFd, &one, sizeof one);
    SignalJobs(stopSignal);
    jobsChanged.wait(lock, [] { return jobs.empty(); });
    close(stopFd);
    stopFd = -1;
}

}  // namespace bridge

// Note: a native machine has no such call; here the bridge holds its
// prints until the program has its capture up.
// A service manager waiting for the machine hears that it is ready here:
// from now on nothing printed is lost.
void HostProgramReady() {
    std::lock_guard<std::mutex> guard(bridge::jobsMutex);
    if (!bridge::serving) host::NotifyServiceManager("READY=1");
    bridge::serving = true;
    bridge::SignalJobs(bridge::serveSignal);
}
