// Keeping the IPP printer's job table (ipp_job_store.h).
#include "host/ipp_job_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "host/protocol/bridge_protocol.h"
#include "machine/root.h"
#include "utility/host_text.h"

namespace ipp {

namespace {

// First line of the table, written by JobsText and compared byte for byte by ParseJobsText.
// Changing it makes each table already on disk read as no table, so its jobs are dropped at the
// next start.
const char* const header = "spoolsteward ipp jobs 1";

// The order of the fields in a line: JobLine must write them in this order, as ParseJob picks them
// by these indexes. A field added before kStoreFields changes the count, and lines stored earlier
// are then left out.
enum StoreField {
    kId,
    kState,
    kReason,
    kCreated,
    kProcessing,
    kEnded,
    kCopies,
    kBytes,
    kStored,
    kFile,
    kQueueId,
    kUser,
    kFormat,
    kName,
    kMessage,
    kStoreFields
};

const size_t maxText = 1023;  // a name, a user, a message: more than IPP's 255 octets

// Only digits pass, because strtoull by itself would also take leading blanks and a sign. Twenty
// digits are the length of the largest 64-bit value, 18446744073709551615; twenty nines pass the
// length test but overflow, which errno shows.
bool Number(const std::string& text, UQUAD max, UQUAD* value) {
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    unsigned long long n = strtoull(text.c_str(), nullptr, 10);
    if (errno || n > max) return false;
    *value = n;
    return true;
}

// Text of UTF-8 (ASCII among it), as IPP's names and texts are.
bool Text(const std::string& escaped, size_t max, std::string* text) {
    *text = bridge::UnescapeText(escaped);
    bool ascii = std::all_of(text->begin(), text->end(), [](char c) { return static_cast<UBYTE>(c) < 0x80; });
    return text->size() <= max && (ascii || utility::IsUtf8Text(*text, true));
}

bool Keyword(const std::string& text) {
    return !text.empty() && text.size() <= 64 &&
           text.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") == std::string::npos;
}

// A spool file's name as the queue has them: it goes into the program's
// command lines, so nothing that could leave its quotes.
bool SpoolFile(const std::string& text) {
    return text.size() <= 64 && bridge::FieldIsClean(text) && text.find_first_of("/:\"*") == std::string::npos;
}

// One line as StoreJobs writes it; FALSE for anything else.
bool ParseJob(const std::string& line, IppJob* job) {
    std::vector<std::string> f = bridge::SplitFields(line);
    if (f.size() != kStoreFields) return false;
    UQUAD id, state, created, processing, ended, copies, bytes, stored, queueId;
    // The bounds make the casts below lossless. Id 0 is refused because CreateJob returns 0 for no
    // job.
    if (!Number(f[kId], INT_MAX, &id) || id == 0 || !Number(f[kState], IPP_JSTATE_COMPLETED, &state) ||
        state < IPP_JSTATE_PENDING || !Keyword(f[kReason]) || !Number(f[kCreated], ULLONG_MAX, &created) ||
        !Number(f[kProcessing], ULLONG_MAX, &processing) || !Number(f[kEnded], ULLONG_MAX, &ended) ||
        !Number(f[kCopies], 999, &copies) || copies == 0 || !Number(f[kBytes], ULLONG_MAX, &bytes) ||
        !Number(f[kStored], 1, &stored) || !SpoolFile(f[kFile]) || !Number(f[kQueueId], ULONG_MAX, &queueId))
        return false;
    // These write straight into the job, so a FALSE from here leaves it partly filled;
    // ParseJobsText then discards it.
    if (!Text(f[kUser], maxText, &job->user) || !Text(f[kFormat], 255, &job->format) ||
        !Text(f[kName], maxText, &job->name) || !Text(f[kMessage], maxText, &job->message))
        return false;
    job->id = static_cast<int>(id);
    job->state = static_cast<ipp_jstate_t>(state);
    job->reason = f[kReason];
    job->createdAt = created;
    job->processingAt = processing;
    job->endedAt = ended;
    job->copies = static_cast<int>(copies);
    job->bytes = bytes;
    job->stored = stored != 0;
    job->spoolFile = f[kFile];
    job->queueId = static_cast<ULONG>(queueId);
    return true;
}

// Flags such as cancelWanted and renamed are not stored and come back at their defaults. JobsText
// puts nothing between the lines, so each must carry its own line end from JoinFields.
std::string JobLine(const IppJob& job) {
    auto number = [](UQUAD n) { return std::to_string(n); };
    return bridge::JoinFields({number(job.id), number(job.state), job.reason, number(job.createdAt),
                               number(job.processingAt), number(job.endedAt), number(job.copies), number(job.bytes),
                               job.stored ? "1" : "0", job.spoolFile, number(job.queueId), bridge::EscapeText(job.user),
                               bridge::EscapeText(job.format), bridge::EscapeText(job.name),
                               bridge::EscapeText(job.message)});
}

}  // namespace

std::string JobStorePath() {
    return host::RootPath() + "/ipp-jobs";
}

std::string JobsText(const std::vector<IppJob>& jobs) {
    std::string text = std::string(header) + "\n";
    for (const IppJob& job : jobs) text += JobLine(job);
    return text;
}

bool ParseJobsText(const std::string& text, std::vector<IppJob>* jobs, size_t* leftOut) {
    jobs->clear();
    *leftOut = 0;
    size_t end = text.find('\n');
    if (end == std::string::npos || text.compare(0, end, header) != 0) return false;
    std::set<int> ids;
    // The last line may lack its LF: end is then the text's size, and the next start lies beyond
    // it, which ends the loop.
    for (size_t start = end + 1; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        IppJob job;
        // The order matters: an id is claimed only by a line that parsed, so a malformed line
        // cannot shut out a good one. Of two jobs with id 7 the first stays and the second counts
        // as left out, as does each line once the table is full.
        if (jobs->size() < kMaxStoredJobs && ParseJob(text.substr(start, end - start), &job) &&
            ids.insert(job.id).second)
            jobs->push_back(job);
        else
            ++*leftOut;
    }
    return true;
}

bool StoreJobs(const std::vector<IppJob>& jobs, const std::string& path) {
    std::string text = JobsText(jobs);
    // In the same directory, hence on the same file system, as rename needs.
    std::string fresh = path + ".new";
    int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // A short write counts as failure, so a cut table never replaces the old one.
    bool written = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close can report a write error that write itself did not.
    if (fd >= 0 && close(fd) != 0) written = false;
    if (written && rename(fresh.c_str(), path.c_str()) == 0) return true;
    // Said before unlink, which may change errno.
    fprintf(stderr, "spoolsteward: ipp: the table of jobs cannot be kept in %s: %s\n", path.c_str(), strerror(errno));
    unlink(fresh.c_str());
    return false;
}

std::vector<IppJob> ReadStoredJobs(const std::string& path) {
    std::vector<IppJob> jobs;
    struct stat about;
    // Silent, since a first start has no table yet.
    if (stat(path.c_str(), &about) != 0) return jobs;
    // Checked before opening: a FIFO could block the read, and a huge file would fill memory.
    if (!S_ISREG(about.st_mode) || about.st_size > static_cast<off_t>(kMaxStoredBytes)) {
        fprintf(stderr, "spoolsteward: ipp: %s is no table of jobs (larger than %zu bytes, or no file): not read\n",
                path.c_str(), kMaxStoredBytes);
        return jobs;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t left = 0;
    // On FALSE the jobs are empty, as ParseJobsText clears them first.
    if (!ParseJobsText(text, &jobs, &left)) {
        fprintf(stderr, "spoolsteward: ipp: %s is no table of jobs: not read\n", path.c_str());
    } else if (left) {
        fprintf(stderr, "spoolsteward: ipp: %zu lines of %s are no jobs, or more than %zu: left out\n", left,
                path.c_str(), kMaxStoredJobs);
    }
    return jobs;
}

}  // namespace ipp
