// One connection to the LPD input (lpd_session.h).
//
// Design notes: a connection's states, and what moves each on.
// - command: the daemon command's line is read. "Receive a printer job"
//   is acknowledged and goes on to receiving. "Send queue state" is
//   answered with the program's listing, "remove jobs" with a line that
//   refuses it, "print waiting jobs" with nothing (jobs print as they
//   come); each then ends. A line that is no daemon command ends it.
// - receiving: subcommand lines, each answered with one byte, 0 for yes
//   and 1 for no. A file's line is answered, its bytes and its NUL are
//   read (the control file into memory, the data files one after the
//   other into the job's file, port_job_file.h), and it is answered
//   again once it is kept (ReceiveFile). A job that is complete then
//   (lpd_job.h) is stored first (Store), so that its last answer comes
//   once it is in the queue, or is a 1 when it could not be taken; so
//   the jobs of one connection also enter the queue in their order, and
//   another may follow on the same connection.
//   "Abort job" drops the job and goes on.
// - ended: the client closes at the start of a line, or a read ends it
//   (the idle time-out, the machine's stop). A job under way is dropped.
// Every failure of a job goes through Drop: a line on standard error, the
// job's file closed, nothing printed; where the client waits for an
// answer it gets a 1 first, and the connection ends.
#include "host/lpd_session.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "host/bounded_line.h"
#include "host/bridge_print.h"
#include "host/lpd_commands.h"
#include "host/lpd_job.h"
#include "host/port_job_file.h"
#include "host/port_listener.h"

namespace bridge {

namespace {

const uint64_t maxControlFile = 64 * 1024;
const size_t chunkSize = 64 * 1024;
const char yes = 0;
const char no = 1;
// A job whose name cannot be a job's name (control characters) is called so.
const char* const defaultName = "lpd";

enum class Got { Data, End, Cut };

// Reads the connection through a buffer of its own, each read with the
// listener's idle time-out.
class Reader {
public:
    explicit Reader(PortConnection* connection) : connection_(connection), buffer_(chunkSize) {}

    // A line up to its LF, without it. End when the connection closed
    // before its first byte; Cut when it ended within the line or the line
    // is longer than `max`.
    Got Line(std::string* line, size_t max) {
        switch (ReadBoundedLine(buffer_, begin_, end_, max, line, [this] { return Fill(); })) {
            case LineEnd::Line:
                return Got::Data;
            case LineEnd::NoMore:
                return line->empty() && ended_ ? Got::End : Got::Cut;
            default:
                why_ = LineTooLongText(max);
                return Got::Cut;
        }
    }

    // Exactly `count` bytes, handed to `take` piece by piece; Cut when the
    // connection ends first or `take` refuses a piece. *got tells how many
    // came.
    template <typename Take>
    Got Bytes(uint64_t count, uint64_t* got, Take take) {
        for (*got = 0; *got < count;) {
            if (begin_ == end_ && !Fill()) return Got::Cut;
            size_t n = static_cast<size_t>(std::min<uint64_t>(count - *got, end_ - begin_));
            if (!take(buffer_.data() + begin_, n)) return Got::Cut;
            begin_ += n;
            *got += n;
        }
        return Got::Data;
    }

    // Why the last read came short.
    const std::string& Why() const { return why_; }

private:
    bool Fill() {
        begin_ = end_ = 0;
        ULONG got = 0;
        PortRead read = ReadPortConnection(connection_, buffer_.data(), static_cast<ULONG>(buffer_.size()), &got);
        if (read == PORT_DATA) {
            end_ = got;
            return true;
        }
        ended_ = read == PORT_END;
        why_ = PortReadText(read);
        return false;
    }

    PortConnection* connection_;
    std::vector<char> buffer_;
    size_t begin_ = 0, end_ = 0;
    bool ended_ = false;
    std::string why_;
};

class Session {
public:
    explicit Session(PortConnection* connection) : connection_(connection), reader_(connection) {}
    ~Session() { Clear(); }

    void Serve(const LpdQueueState& queueState) {
        std::string line;
        lpd::DaemonCommand command;
        if (reader_.Line(&line, lpd::kMaxCommandLine) != Got::Data || !lpd::ParseDaemonCommand(line, &command)) return;
        switch (command.code) {
            case lpd::kReceiveJob:
                Reply(yes);
                Receive();
                break;
            case lpd::kSendQueueShort:
            case lpd::kSendQueueLong: {
                std::string listing, error;
                if (!queueState(command.code == lpd::kSendQueueLong, &listing, &error))
                    listing = "spoolsteward: " + error + "\n";
                Send(listing);
                break;
            }
            case lpd::kRemoveJobs:
                Send("spoolsteward: jobs are not removed through this port\n");
                break;
            default:
                break;
        }
    }

private:
    void Reply(char answer) { Send(std::string(1, answer)); }
    void Send(const std::string& text) { (void)!send(connection_->fd, text.data(), text.size(), MSG_NOSIGNAL); }

    bool Pending() const { return inFile_ || job_.haveControl || !job_.dataFiles.empty(); }

    void Clear() {
        file_.Clear();
        job_ = lpd::ReceivedJob{};
        inFile_ = false;
    }

    // What the lines on standard error call the job.
    std::string Described() const {
        return job_.haveControl ? "\"" + PortJobName(lpd::JobName(job_.control), defaultName) + "\""
                                : std::string("a job");
    }

    void Drop(const std::string& why) {
        if (Pending()) LogPortDrop(connection_, Described(), why);
        Clear();
    }

    void Receive() {
        for (;;) {
            std::string line, error;
            Got got = reader_.Line(&line, lpd::kMaxCommandLine);
            if (got == Got::End) {
                Drop("the connection ended before the job was complete");
                return;
            }
            if (got == Got::Cut) {
                Drop(reader_.Why());
                return;
            }
            lpd::Subcommand subcommand;
            if (!lpd::ParseSubcommand(line, &subcommand, &error)) {
                Reply(no);
                inFile_ = true;  // the client meant to send something of a job
                Drop(error);
                return;
            }
            if (subcommand.code == lpd::kAbortJob) {
                Drop("the client aborted it");
                continue;
            }
            if (!ReceiveFile(subcommand)) return;
        }
    }

    // Reads one file and answers it; FALSE when the job was dropped.
    bool ReceiveFile(const lpd::Subcommand& file) {
        inFile_ = true;
        bool control = file.code == lpd::kReceiveControlFile;
        std::string refusal;
        if (control && file.count > maxControlFile) {
            refusal = "the control file is larger than 64 KiB";
        } else if (!control && file.count == 0) {
            refusal = "a data file of unknown length";
        } else if (!control && !file_.Open()) {
            refusal = "the data cannot be stored: " + std::string(strerror(errno));
        }
        if (!refusal.empty()) {
            Reply(no);
            Drop(refusal);
            return false;
        }
        Reply(yes);
        std::string text, storeError;
        uint64_t got = 0;
        Got end = reader_.Bytes(file.count, &got, [&](const char* data, size_t size) {
            if (control) {
                text.append(data, size);
                return true;
            }
            if (file_.Add(data, size)) return true;
            storeError = "the data cannot be stored: " + std::string(strerror(errno));
            return false;
        });
        char nul = 1;
        uint64_t one = 0;
        if (end == Got::Data) {
            end = reader_.Bytes(1, &one, [&nul](const char* data, size_t) {
                nul = *data;
                return true;
            });
        }
        if (!storeError.empty() || end != Got::Data) {
            if (!storeError.empty()) Reply(no);
            Drop(!storeError.empty() ? storeError
                                     : "the " + std::string(control ? "control" : "data") + " file " + file.name +
                                           " ended after " + std::to_string(got) + " of " + std::to_string(file.count) +
                                           " bytes (" + reader_.Why() + ")");
            return false;
        }
        if (nul != 0) {
            Reply(no);
            Drop("the " + std::string(control ? "control" : "data") + " file " + file.name +
                 " does not end with a NUL after its " + std::to_string(file.count) + " bytes");
            return false;
        }
        std::string error;
        lpd::JobStep step =
            control ? lpd::AddControlFile(&job_, text, &error) : lpd::AddDataFile(&job_, file.name, &error);
        if (step == lpd::JobStep::Refused) {
            Reply(no);
            Drop(error);
            return false;
        }
        if (step == lpd::JobStep::Complete) {
            std::string refusal = Store();
            if (!refusal.empty()) {
                Reply(no);
                Drop(refusal);
                return false;
            }
            Clear();
        }
        inFile_ = false;
        Reply(yes);
        return true;
    }

    // Stores the complete job; the empty text once it is kept, else why
    // not. The next job's time limit counts from here.
    std::string Store() {
        std::string refusal =
            StorePortJob(connection_, lpd::JobName(job_.control), defaultName, file_.Take(), job_.control.user);
        RestartPortJobLimit(connection_);
        return refusal;
    }

    PortConnection* connection_;
    Reader reader_;
    lpd::ReceivedJob job_;
    PortJobFile file_;     // the job's data files, one after the other
    bool inFile_ = false;  // a file's line came and the file is not yet kept
};

}  // namespace

void ServeLpdSession(PortConnection* connection, const LpdQueueState& queueState) {
    Session(connection).Serve(queueState);
}

}  // namespace bridge
