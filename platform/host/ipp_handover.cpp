// The hand-over process of the IPP printer (ipp_handover.h).
#include "host/ipp_handover.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>

#include "dos/dos_calls.h"
#include "host/bridge_print.h"
#include "host/idle_timer.h"
#include "host/ipp_jobs.h"
#include "host/protocol/bridge_protocol.h"
#include "platform/dos.h"

namespace ipp {

namespace {

// How often the program is asked again while it does not answer (a
// requester of its window is open, or it has not started), a second of
// platform time apart: five minutes.
const int answerTries = 300;
// How often, a second apart, the journal is searched for a job that
// printer.device has taken, before it counts as printed past the queue.
const int spoolLooks = 5;

std::mutex mutex;
std::condition_variable changed;
std::deque<StoredJob> waiting;
bool running = false;   // the process runs
bool stopping = false;  // StopHandOver was called
int stopFd = -1;

void Abort(const StoredJob& job, const std::string& why) {
    EndJob(job.id, IPP_JSTATE_ABORTED, "aborted-by-system", why);
}

bool Stopping() {
    std::lock_guard<std::mutex> guard(mutex);
    return stopping;
}

// The print job's answer line: "ok" or "error" with its text. The empty
// text at the stop.
std::string AwaitAnswer(int fd) {
    std::string answer;
    for (;;) {
        pollfd waits[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return answer;
        }
        if (waits[0].revents) {
            char buffer[512];
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) {
                answer.append(buffer, static_cast<size_t>(n));
                if (answer.size() < 4096 && answer.back() != '\n') continue;
            }
            return answer;
        }
        if (waits[1].revents) return answer;
    }
}

bool Cancelled(int id) {
    IppJob job;
    return !FindJob(id, &job) || job.cancelWanted || job.state >= IPP_JSTATE_CANCELED;
}

// A job once in the queue is removed when the client canceled it
// meanwhile.
void Settle(const StoredJob& stored) {
    IppJob job;
    if (!FindJob(stored.id, &job) || job.spoolFile.empty() || job.state >= IPP_JSTATE_CANCELED) return;
    std::string answer;
    if (job.cancelWanted) AskQueue("job \"" + job.spoolFile + "\" remove", &answer);
    RefreshJobs();
}

// The copies a client asks for are the job's from its arrival, before it
// may print: the marker's copies, which every new job gets, are set for
// the time the job passes printer.device, where no other client's job
// passes meanwhile. The marker's own copies in *kept, 0 when unchanged.
// Note: the window shows the marker with those copies meanwhile, and a
// change the user makes to them then is undone.
void GiveCopies(const StoredJob& stored, int* kept) {
    int copies = 0, position = 0;
    std::string answer;
    *kept = 0;
    if (stored.copies > 1 && MarkerCopies(&copies, &position) && copies != stored.copies &&
        AskQueue("job " + std::to_string(position) + " copies " + std::to_string(stored.copies), &answer))
        *kept = copies;
}

void RestoreCopies(int kept) {
    int copies = 0, position = 0;
    std::string answer;
    if (kept && MarkerCopies(&copies, &position))
        AskQueue("job " + std::to_string(position) + " copies " + std::to_string(kept), &answer);
}

// Waits a second of platform time; FALSE at the stop, which ends the wait.
bool Pause() {
    return bridge::PauseUnlessStopped(1000, stopFd);
}

// Asks `ask` until the program answers, the stop, or the tries are done.
template <typename Ask>
bool UntilAnswered(Ask ask) {
    for (int n = 0; n < answerTries && !Stopping(); ++n) {
        if (ask()) return true;
        if (!Pause()) return false;
    }
    return false;
}

void Deliver(const StoredJob& stored) {
    if (Cancelled(stored.id)) {
        close(stored.fd);
        EndJob(stored.id, IPP_JSTATE_CANCELED, "job-canceled-by-user", "canceled before it reached the queue");
        return;
    }
    ULONG before = 0;
    if (!UntilAnswered([&before] { return LatestJournalEvent(&before); })) {
        close(stored.fd);
        Abort(stored, "Spoolsteward did not answer");
        return;
    }
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        close(stored.fd);
        Abort(stored, "out of resources");
        return;
    }
    bridge::PrintJob print;
    print.dataFd = stored.fd;
    print.replyFd = pair[1];
    print.name = stored.name;
    print.hostName = stored.hostName;
    print.owner = stored.owner;
    // As a network printer takes it: data that needs no conversion is
    // written as it came.
    print.raw = true;
    print.convert = true;
    print.format = stored.format;
    print.pages = stored.pages;
    int kept = 0;
    GiveCopies(stored, &kept);
    if (!bridge::StartPrintJob(print)) {
        RestoreCopies(kept);
        close(pair[0]);
        close(pair[1]);
        Abort(stored, "the machine takes no print now");
        return;
    }
    std::vector<std::string> answer = bridge::SplitFields(AwaitAnswer(pair[0]));
    close(pair[0]);
    if (answer.empty() || answer[0] != "ok") {
        RestoreCopies(kept);
        std::string why = answer.size() > 1 ? answer[1] : "the machine shut down before the job was done";
        if (!why.empty() && why.back() == '\n') why.pop_back();
        Abort(stored, why);
        return;
    }
    // The program may carry out the question before the notice of the new
    // spool file, which came first but waits for the main loop's next
    // round; so a job found nowhere is looked for a few times more.
    Adoption adoption = Adoption::NoAnswer;
    for (int look = 0; look < spoolLooks && adoption != Adoption::Adopted; ++look) {
        if (look > 0 && !Pause()) break;
        UntilAnswered([&] {
            adoption = AdoptSpooledJob(stored.id, before, stored.name);
            return adoption != Adoption::NoAnswer;
        });
    }
    // The job takes the marker's copies when it enters the queue, which
    // may come after the answer: they are given back once it is found.
    RestoreCopies(kept);
    if (adoption == Adoption::NoneSpooled) {
        // The program's queue did not stand between: printer.device gave
        // the data to the printer itself.
        EndJob(stored.id, IPP_JSTATE_COMPLETED, "job-completed-successfully", "printed past Spoolsteward's queue");
    } else if (adoption == Adoption::NoAnswer) {
        Abort(stored, "Spoolsteward did not tell where the job went");
    } else {
        Settle(stored);
    }
}

LONG HandOverProcess() {
    for (;;) {
        StoredJob job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [] { return stopping || !waiting.empty(); });
            if (stopping) break;
            job = waiting.front();
            waiting.pop_front();
        }
        Deliver(job);
    }
    std::lock_guard<std::mutex> guard(mutex);
    for (const StoredJob& job : waiting) {
        close(job.fd);
        Abort(job, "the machine shut down before the job was done");
    }
    waiting.clear();
    running = false;
    changed.notify_all();
    return 0;
}

}  // namespace

bool StartHandOver() {
    std::lock_guard<std::mutex> guard(mutex);
    stopping = false;
    stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const TagItem tags[] = {{NP_Entry, reinterpret_cast<uintptr_t>(&HandOverProcess)},
                            {NP_Name, reinterpret_cast<uintptr_t>("ipp hand-over")},
                            {TAG_DONE, 0}};
    running = stopFd >= 0 && dos::calls::CreateNewProc(nullptr, tags) != nullptr;
    if (!running) {
        if (stopFd >= 0) close(stopFd);
        stopFd = -1;
        fprintf(stderr, "spoolsteward: cannot start the IPP printer's hand-over\n");
    }
    return running;
}

void StopHandOver() {
    std::unique_lock<std::mutex> lock(mutex);
    if (stopFd < 0) return;
    stopping = true;
    uint64_t one = 1;
    (void)!write(stopFd, &one, sizeof one);
    changed.notify_all();
    changed.wait(lock, [] { return !running; });
    close(stopFd);
    stopFd = -1;
}

bool HandOver(const StoredJob& job) {
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (running && !stopping) {
            waiting.push_back(job);
            changed.notify_all();
            return true;
        }
    }
    close(job.fd);
    return false;
}

}  // namespace ipp
