// The command port's commands; see port_commands.h and
// docs/command-port.md. Each one calls the operation that the window's
// button or menu item calls, and refuses what the window would not
// offer, so the list, the index save and the print engine see a command
// exactly as a click. Nothing here asks the user: what the window asks
// (the value, the time) is the command's argument, and what it would
// confirm (removing a locked job) is refused until the job is unlocked.
#include "program/port_commands.h"

#include <cstring>

#include "core/catalog.h"
#include "core/format_text.h"
#include "core/libraries.h"
#include "core/message_ids.h"
#include "core/settings.h"
#include "jobs/display_name.h"
#include "jobs/job.h"
#include "jobs/job_journal.h"
#include "printing/job_actions.h"
#include "printing/print_engine.h"
#include "printing/scheduler.h"
#include "program/program.h"

namespace {

constexpr ULONG kMaxLine = 256;
constexpr int kMaxWords = 6;
constexpr ULONG kTextSize = kMaxLine + 128;  // a format, and a word of the line

// The words of `line` into `buffer` (kMaxLine bytes); their number, or -1
// when the line is too long, has too many words or an open quote.
int SplitWords(CONST_STRPTR line, char* buffer, char** words) {
    if (std::strlen(line) >= kMaxLine) return -1;
    int count = 0;
    char* out = buffer;
    for (CONST_STRPTR in = line;;) {
        while (*in == ' ') ++in;
        if (!*in) return count;
        if (count == kMaxWords) return -1;
        words[count++] = out;
        if (*in == '"') {
            for (++in; *in != '"'; ++in) {
                if (!*in) return -1;
                if (*in == '*' && (in[1] == '"' || in[1] == '*')) ++in;
                *out++ = *in;
            }
            ++in;
        } else {
            while (*in && *in != ' ') *out++ = *in++;
        }
        *out++ = '\0';
    }
}

void Fail(PortReply* reply, CONST_STRPTR text) {
    FreeReply(reply);
    AddReply(reply, text);
    reply->result = RETURN_ERROR;
}

template <typename... Args>
void FailFormat(PortReply* reply, CONST_STRPTR format, Args... args) {
    char text[kTextSize];
    FormatText(text, format, args...);
    Fail(reply, text);
}

// A text of a catalog header and the DOS error in IoErr, as ShowError
// would show it.
void FailWithIoErr(PortReply* reply, LONG headerId) {
    char text[kTextSize];
    LONG code = IDOS->IoErr();
    if (code == 0 || !IDOS->Fault(code, GetString(headerId), text, sizeof text)) {
        Fail(reply, GetString(headerId));
        return;
    }
    Fail(reply, text);
}

// A field of a listing line: tabs and newlines would break the line, so
// every control character of a name shows as '?'.
void AddField(PortReply* reply, CONST_STRPTR text, bool last = false) {
    char field[kTextSize];
    size_t n = 0;
    for (; text[n] && n + 1 < sizeof field; ++n) {
        auto c = static_cast<unsigned char>(text[n]);
        field[n] = c < 0x20 || c == 0x7F ? '?' : text[n];
    }
    field[n] = '\0';
    AddReply(reply, field);
    if (!last) AddReply(reply, "\t");
}

void AddNumberField(PortReply* reply, ULONG number) {
    char text[12];
    FormatText(text, "%lu", number);  // sizes may pass 2 GB
    AddField(reply, text);
}

// The job's id: the disk key of its spool file, which stays the file's
// through reorders, renames and restarts; 0 for the marker and for a job
// without a spool file yet (a file printed through datatypes).
ULONG JobId(const Job* job) {
    if (job == nextJobMarker || job->sourceDir) return 0;
    BPTR lock = IDOS->Lock(job->fileName, SHARED_LOCK);
    if (!lock) return 0;
    FileInfoBlock info{};
    ULONG id = IDOS->Examine(lock, &info) ? static_cast<ULONG>(info.fib_DiskKey) : 0;
    IDOS->UnLock(lock);
    return id;
}

// POSITION NAME FILE COPIES SIZE DATE STATE, tab-separated; the long form
// (`jobs long`) adds ID and CREATED, the creation date as "DAYS MINUTE
// TICK", so that the host can write it in its own form.
void AddJobLine(PortReply* reply, Job* job, LONG position, bool longForm = false) {
    char name[DISPLAY_NAME_SIZE];
    FormatDisplayName(job, name);
    bool marker = job == nextJobMarker;
    AddNumberField(reply, static_cast<ULONG>(position));
    AddField(reply, name);
    AddField(reply, job->fileName);
    AddNumberField(reply, job->printCount);
    AddNumberField(reply, job->size);
    char date[2 * LEN_DATSTRING];
    FormatText(date, marker ? "" : "%s %s", static_cast<CONST_STRPTR>(job->dateText),
               static_cast<CONST_STRPTR>(job->timeText));
    AddField(reply, date);
    char state[64] = "";
    if (marker) std::strcat(state, "marker ");
    std::strcat(state, job->active ? "active" : "paused");
    if (job == currentJob) std::strcat(state, printing ? " printing" : " waiting");
    if (JobIsSpooling(job)) std::strcat(state, " spooling");
    if (job->locked) std::strcat(state, " locked");
    if (job->incomplete) std::strcat(state, " incomplete");
    AddField(reply, state, !longForm);
    if (!longForm) return;
    AddNumberField(reply, JobId(job));
    char created[40];
    FormatText(created, marker ? "" : "%ld %ld %ld", job->created.ds_Days, job->created.ds_Minute,
               job->created.ds_Tick);
    AddField(reply, created, true);
}

// The answer of a job command: the job's line as it stands now.
void AnswerJob(PortReply* reply, Job* job) {
    reply->result = RETURN_OK;
    AddJobLine(reply, job, EntryPosition(job) + 1);
}

bool IsNumber(CONST_STRPTR text) {
    if (!*text || std::strlen(text) > 9) return false;
    for (CONST_STRPTR c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
    }
    return true;
}

// The entry `name` gives: a position, or a spool file name of the queue.
Job* FindEntry(CONST_STRPTR name, PortReply* reply) {
    if (IsNumber(name)) {
        LONG position = 0;
        IDOS->StrToLong(name, &position);
        Job* job = FirstJob();
        for (LONG n = 1; job && n < position; ++n) job = NextJob(job);
        if (position >= 1 && job) return job;
        if (EntryCount() == 1)
            FailFormat(reply, "no entry %s: the queue holds the next-job marker alone", name);
        else
            FailFormat(reply, "no entry %s: the queue has %ld entries, the next-job marker among them", name,
                       EntryCount());
        return nullptr;
    }
    if (std::strpbrk(name, "/:")) {
        Fail(reply, "a job is named by its spool file name or its position, never by a path");
        return nullptr;
    }
    Job* job = FindJob(name);
    if (!job) FailFormat(reply, "no job \"%s\" in the queue", name);
    return job;
}

// ---- the job actions: each says why it refuses an entry, or runs.

CONST_STRPTR NotOnMarker(Job* job) {
    return job == nextJobMarker ? "not on the next-job marker" : nullptr;
}

CONST_STRPTR RefuseRemove(Job* job) {
    if (job == nextJobMarker) return "the next-job marker cannot be removed";
    return job->locked ? "%s is locked: unlock it first" : nullptr;
}

CONST_STRPTR RefuseUp(Job* job) {
    if (JobMayMoveUp(job)) return nullptr;
    if (job == FirstJob()) return "%s is at the top of the queue";
    return job == currentJob ? "%s is printing: it keeps its place" : "%s is right below the job in print";
}

CONST_STRPTR RefuseDown(Job* job) {
    if (JobMayMoveDown(job)) return nullptr;
    return job == currentJob ? "%s is printing: it keeps its place" : "%s is at the bottom of the queue";
}

// Why a job is no spooled raw job, for Rename and Duplicate.
CONST_STRPTR NotSpooled(Job* job) {
    if (job == nextJobMarker) return "not on the next-job marker";
    if (job->sourceDir) return "%s is a file printed through datatypes, not a spool file";
    return JobIsSpooling(job) ? "%s is still being spooled" : nullptr;
}

CONST_STRPTR RefuseRename(Job* job) {
    if (JobMayBeRenamed(job)) return nullptr;
    return job == currentJob && !NotSpooled(job) ? "%s is printing: its file keeps its name" : NotSpooled(job);
}

CONST_STRPTR RefuseDuplicate(Job* job) {
    return JobMayBeDuplicated(job) ? nullptr : NotSpooled(job);
}

void RunRemove(Job* job, CONST_STRPTR, PortReply* reply) {
    char fileName[SPOOL_NAME_SIZE];
    std::strcpy(fileName, job->fileName);
    if (!RemoveQueuedJob(job)) {
        // The file stays, and so does its job: told, not reported removed.
        char text[kTextSize];
        IDOS->Fault(IDOS->IoErr(), fileName, text, sizeof text);
        Fail(reply, text);
        return;
    }
    reply->result = RETURN_OK;
    AddReply(reply, "removed ");
    AddReply(reply, fileName);
}

void RunUp(Job* job, CONST_STRPTR, PortReply* reply) {
    MoveJobUp(job);
    AnswerJob(reply, job);
}

void RunDown(Job* job, CONST_STRPTR, PortReply* reply) {
    MoveJobDown(job);
    AnswerJob(reply, job);
}

// Activate, pause, lock and unlock set a flag of the job as its toggle in
// the window does, and leave one that is set so already.
void SetActive(Job* job, WORD active) {
    if ((job->active != 0) != (active != 0)) ToggleJobActive(job);
}

void SetLocked(Job* job, WORD locked) {
    if ((job->locked != 0) != (locked != 0)) SetJobLocked(job, locked);
}

template <void (*Set)(Job*, WORD), WORD Value>
void RunSet(Job* job, CONST_STRPTR, PortReply* reply) {
    Set(job, Value);
    AnswerJob(reply, job);
}

void RunCopies(Job* job, CONST_STRPTR value, PortReply* reply) {
    LONG count = 0;
    if (!IsNumber(value) || IDOS->StrToLong(value, &count) <= 0 || count < 1 || count > MAX_PRINT_COUNT) {
        FailFormat(reply, "bad copies \"%s\": a number from 1 to %ld", value, LONG(MAX_PRINT_COUNT));
        return;
    }
    SetPrintCount(job, count);
    AnswerJob(reply, job);
}

void RunRename(Job* job, CONST_STRPTR value, PortReply* reply) {
    if (!*value) {
        Fail(reply, "the new name is empty");
        return;
    }
    if (!RenameJob(job, value)) {
        FailWithIoErr(reply, MSG_CANNOT_RENAME);
        return;
    }
    AnswerJob(reply, job);
}

void RunDuplicate(Job* job, CONST_STRPTR, PortReply* reply) {
    Job* duplicate = DuplicateJob(job);
    if (!duplicate) {
        FailWithIoErr(reply, MSG_DUPLICATE_FAILED);
        return;
    }
    AnswerJob(reply, duplicate);
}

struct JobAction {
    CONST_STRPTR word;
    bool takesValue;
    CONST_STRPTR (*refuse)(Job* job);  // the refusal's format with the file name, or NULL
    void (*run)(Job* job, CONST_STRPTR value, PortReply* reply);
};

const JobAction jobActions[] = {
    {"remove", false, RefuseRemove, RunRemove},
    {"up", false, RefuseUp, RunUp},
    {"down", false, RefuseDown, RunDown},
    {"activate", false, nullptr, RunSet<SetActive, 1>},
    {"pause", false, nullptr, RunSet<SetActive, 0>},
    {"copies", true, nullptr, RunCopies},
    {"lock", false, NotOnMarker, RunSet<SetLocked, 1>},
    {"unlock", false, NotOnMarker, RunSet<SetLocked, 0>},
    {"rename", true, RefuseRename, RunRename},
    {"duplicate", false, RefuseDuplicate, RunDuplicate},
};

constexpr CONST_STRPTR kJobForms =
    "job JOB remove|up|down|activate|pause|lock|unlock|duplicate, job JOB copies K, job JOB rename NEW";

// ---- the commands.

void RunJobs(char** words, int count, PortReply* reply) {
    bool longForm = count == 2;
    if (longForm && IUtility->Stricmp(words[1], "long") != 0) {
        Fail(reply, "the listing's form is \"long\" or none");
        return;
    }
    reply->result = RETURN_OK;
    LONG position = 1;
    for (Job* job = FirstJob(); job; job = NextJob(job)) {
        if (position > 1) AddReply(reply, "\n");
        AddJobLine(reply, job, position++, longForm);
    }
}

void RunJob(char** words, int count, PortReply* reply) {
    for (const JobAction& action : jobActions) {
        if (IUtility->Stricmp(words[2], action.word) != 0) continue;
        if (count != (action.takesValue ? 4 : 3)) break;
        Job* job = FindEntry(words[1], reply);
        if (!job) return;
        if (CONST_STRPTR refusal = action.refuse ? action.refuse(job) : nullptr) {
            // The marker has no file name of its own to show.
            CONST_STRPTR who = job == nextJobMarker ? "the next-job marker" : job->fileName;
            FailFormat(reply, refusal, who);
            return;
        }
        action.run(job, action.takesValue ? words[3] : "", reply);
        return;
    }
    FailFormat(reply, "usage: %s", kJobForms);
}

// "journal" tells the latest event's number; "journal N" lists the events
// after N, one line each: SEQUENCE KIND FILE NEWFILE ERROR, tab-separated.
void RunJournal(char** words, int count, PortReply* reply) {
    LONG after = 0;
    if (count == 2 && (!IsNumber(words[1]) || IDOS->StrToLong(words[1], &after) <= 0)) {
        Fail(reply, "usage: journal [N]");
        return;
    }
    reply->result = RETURN_OK;
    if (count == 1) {
        char text[12];
        FormatText(text, "%lu", LatestJournalSequence());
        AddReply(reply, text);
        return;
    }
    for (const JournalEvent* event = NextJournalEvent(static_cast<ULONG>(after)); event;
         event = NextJournalEvent(event->sequence)) {
        if (reply->length) AddReply(reply, "\n");
        AddNumberField(reply, event->sequence);
        AddField(reply, JournalKindWord(event->kind));
        AddField(reply, event->fileName);
        AddField(reply, event->newFileName);
        char error[12];
        FormatText(error, "%ld", event->error);
        AddField(reply, error, true);
    }
}

void RunHold(char**, int, PortReply* reply) {
    HoldQueue();
    reply->result = RETURN_OK;
    AddReply(reply, "held");
}

// Release is what a schedule does when it fires; a schedule that runs
// goes on and releases once more at its time.
void RunRelease(char**, int, PortReply* reply) {
    ScheduleFired();
    reply->result = RETURN_OK;
    AddReply(reply, "released");
}

// One or two digits, ':' and one or two digits, and nothing after them.
// The requester's field holds five characters; a command may hold more,
// which the time's reader would pass over ("23:59:59:59" as 23:59).
bool PlainTime(CONST_STRPTR text) {
    size_t hour = std::strspn(text, "0123456789");
    if (hour == 0 || hour > 2 || text[hour] != ':') return false;
    CONST_STRPTR minute = text + hour + 1;
    size_t digits = std::strspn(minute, "0123456789");
    return digits > 0 && digits <= 2 && minute[digits] == '\0';
}

// The requester's three answers while a schedule runs are three forms
// here: "schedule" shows it (Continue), "schedule HH:MM" sets another
// time (Change), "schedule cancel" ends it (Abort).
void RunSchedule(char** words, int count, PortReply* reply) {
    if (count == 1) {
        reply->result = RETURN_OK;
        AddReply(reply, ScheduleRunning() ? scheduleTime : "none");
    } else if (IUtility->Stricmp(words[1], "cancel") == 0) {
        if (!ScheduleRunning()) {
            Fail(reply, "no schedule is set");
            return;
        }
        CancelSchedule();
        reply->result = RETURN_OK;
        AddReply(reply, "cancelled: the held jobs stay paused");
    } else if (PlainTime(words[1]) && ScheduleAt(words[1])) {
        reply->result = RETURN_OK;
        AddReply(reply, scheduleTime);
    } else {
        Fail(reply, GetString(MSG_WEIRD_TIME));
    }
}

void RunQuit(char**, int, PortReply* reply) {
    if (QuitRefused()) {
        Fail(reply, GetString(MSG_QUEUE_NOT_EMPTY));
        return;
    }
    reply->result = RETURN_OK;
    AddReply(reply, "quitting");
    Quit();
}

void RunHelp(char**, int, PortReply* reply);

struct Command {
    CONST_STRPTR word;
    int minWords, maxWords;  // the command's word included
    int readWords;           // up to this many words it only reads; 0 when it always changes
    void (*run)(char** words, int count, PortReply* reply);
    CONST_STRPTR usage;
};

const Command commands[] = {
    {"jobs", 1, 2, 2, RunJobs, "jobs [long]"},
    {"job", 3, 4, 0, RunJob, kJobForms},
    {"journal", 1, 2, 2, RunJournal, "journal [N]"},
    {"hold", 1, 1, 0, RunHold, "hold"},
    {"release", 1, 1, 0, RunRelease, "release"},
    {"schedule", 1, 2, 1, RunSchedule, "schedule [HH:MM|cancel]"},
    {"quit", 1, 1, 0, RunQuit, "quit"},
    {"help", 1, 1, 1, RunHelp, "help"},
};

void RunHelp(char**, int, PortReply* reply) {
    reply->result = RETURN_OK;
    for (const Command& command : commands) {
        if (reply->length) AddReply(reply, "\n");
        AddReply(reply, command.usage);
    }
}

}  // namespace

namespace {

// Carries out `line`, or with `dialog` open only a command that reads.
void Run(CONST_STRPTR line, CONST_STRPTR dialog, PortReply* reply) {
    char buffer[kMaxLine];
    char* words[kMaxWords];
    int count = SplitWords(line, buffer, words);
    if (count < 0) {
        Fail(reply, "a command is at most 6 words, 255 characters, with every quote closed");
        return;
    }
    if (count == 0) {
        Fail(reply, "no command; \"help\" lists them");
        return;
    }
    for (const Command& command : commands) {
        if (IUtility->Stricmp(words[0], command.word) != 0) continue;
        if (count < command.minWords || count > command.maxWords) {
            FailFormat(reply, "usage: %s", command.usage);
            return;
        }
        if (dialog && count > command.readWords) {
            FailFormat(reply, "refused while the requester \"%s\" is open: answer it first", dialog);
            return;
        }
        command.run(words, count, reply);
        return;
    }
    FailFormat(reply, "unknown command \"%s\"; \"help\" lists them", words[0]);
}

}  // namespace

void RunPortCommand(CONST_STRPTR line, struct PortReply* reply) {
    Run(line, nullptr, reply);
}

void RunPortCommandBehind(CONST_STRPTR line, CONST_STRPTR dialog, struct PortReply* reply) {
    Run(line, dialog, reply);
}
