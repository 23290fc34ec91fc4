// Processes: CreateNewProc, what a process owns and frees when it ends,
// the shell process of the host entry, GetProgramName and Cli.
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>

#include "dos/dos_boot.h"
#include "dos/dos_calls.h"
#include "dos/dos_internal.h"
#include "exec/kernel.h"
#include "utility/tag_lists.h"

namespace dos {

namespace {

// The handles a process was given at its start; these are closed at its
// end, whatever SelectInput and SelectOutput made of pr_CIS and pr_COS.
struct Owned {
    // Output stays ZERO for a process whose one stream serves both ways, as the shell and
    // Workbench set-ups below record the input alone.
    BPTR input = ZERO;
    BPTR output = ZERO;
    // Backing store for pr_Arguments, which points into this string and is valid no longer than
    // the entry.
    std::string arguments;
};
// Guards the map below; processes start and end in different tasks.
std::mutex ownedMutex;
// Keyed by the process's address, so an entry must be erased when its process ends, before that
// address can come round again for a new process.
std::map<Process*, Owned> owned;

// The name is copied, so the caller's string may go afterwards; FreeCli releases both allocations.
// Interactivity is judged by the input handle alone.
CommandLineInterface* NewCli(CONST_STRPTR commandName, BPTR input, BPTR output) {
    auto* cli = new CommandLineInterface{};
    size_t length = strlen(commandName);
    cli->cli_CommandName = new char[length + 1];
    memcpy(cli->cli_CommandName, commandName, length + 1);
    cli->cli_StandardInput = cli->cli_CurrentInput = input;
    cli->cli_StandardOutput = cli->cli_CurrentOutput = output;
    cli->cli_Interactive = calls::IsInteractive(nullptr, input);
    cli->cli_DefaultStack = 4096;
    return cli;
}

void FreeCli(CommandLineInterface* cli) {
    if (!cli) return;
    delete[] cli->cli_CommandName;
    delete cli;
}

}  // namespace

// Frees according to pr_Flags, so whoever sets up a process must set a flag for each thing it
// hands over. Flags and pointers are cleared on the way, which leaves a second call nothing to
// free.
void ReleaseProcessResources(Process* process) {
    Owned mine;
    {
        std::lock_guard<std::mutex> guard(ownedMutex);
        auto found = owned.find(process);
        if (found != owned.end()) {
            // Moved out and erased under the mutex, so that the closes and the unlock below run
            // without holding it.
            mine = std::move(found->second);
            owned.erase(found);
        }
    }
    // The directory comes from the process itself, not from the record: whichever lock is current
    // at the end is the one released.
    if (process->pr_Flags & PRF_FREECURRDIR) calls::UnLock(nullptr, process->pr_CurrentDir);
    process->pr_CurrentDir = ZERO;
    if (process->pr_Flags & PRF_CLOSEINPUT) calls::Close(nullptr, mine.input);
    // One handle may serve as both input and output; the comparison keeps it from being closed
    // twice.
    if ((process->pr_Flags & PRF_CLOSEOUTPUT) && mine.output != mine.input) calls::Close(nullptr, mine.output);
    process->pr_CIS = process->pr_COS = ZERO;
    if (process->pr_Flags & PRF_FREECLI) FreeCli(reinterpret_cast<CommandLineInterface*>(process->pr_CLI));
    process->pr_CLI = ZERO;
    if (process->pr_Flags & PRF_FREEARGS) process->pr_Arguments = nullptr;
    process->pr_Flags = 0;
}

void PrepareShellProcess(Process* process, CONST_STRPTR programName, int terminal) {
    FileObject* stream = NewStream(StreamKind::console, MODE_READWRITE);
    // The stream takes over the terminal descriptor. Without a stream nothing would own it, so it
    // is closed here.
    if (stream) {
        stream->fd = terminal;
    } else if (terminal >= 0) {
        close(terminal);
    }
    BPTR console = MKBADDR(stream);
    process->pr_CIS = process->pr_COS = console;
    process->pr_CLI = MKBADDR(NewCli(programName, console, console));
    // Input and output are the same handle, hence PRF_CLOSEINPUT without PRF_CLOSEOUTPUT.
    process->pr_Flags |= PRF_FREECLI | PRF_CLOSEINPUT;
    std::lock_guard<std::mutex> guard(ownedMutex);
    owned[process].input = console;
}

// The process takes over the drawer lock: PRF_FREECURRDIR has it unlocked at the end. No CLI is
// made, so pr_CLI is left untouched.
void PrepareWorkbenchProcess(Process* process, BPTR drawer) {
    BPTR nil = calls::Open(nullptr, "NIL:", MODE_READWRITE);
    process->pr_CIS = process->pr_COS = nil;
    process->pr_CurrentDir = drawer;
    process->pr_Flags |= PRF_CLOSEINPUT | PRF_FREECURRDIR;
    std::lock_guard<std::mutex> guard(ownedMutex);
    owned[process].input = nil;
}

// Gathers everything from the tags first, then hands kernel::StartTask three steps: prepare fills
// in the process, body runs the entry, finish frees and reports. Returns null with IoErr set when
// the entry is missing or the task can't be started.
Process* CreateProcess(const TagItem* tags, std::function<void(Process*)> started, std::function<void(LONG)> ended) {
    DOSIFace* self = nullptr;
    using utility::FindTagItem;
    using utility::GetTagData;
    auto entry = reinterpret_cast<LONG (*)()>(GetTagData(NP_Entry, 0, tags));
    if (!entry) {
        SetIoErrCode(ERROR_REQUIRED_ARG_MISSING);
        return nullptr;
    }
    auto name = reinterpret_cast<CONST_STRPTR>(GetTagData(NP_Name, reinterpret_cast<uintptr_t>("New Process"), tags));
    // Defaults as on the platform: NIL: for input and output, a copy of the
    // creator's current directory; the new process frees all three.
    BPTR input = FindTagItem(NP_Input, tags) ? static_cast<BPTR>(GetTagData(NP_Input, 0, tags))
                                             : calls::Open(self, "NIL:", MODE_OLDFILE);
    BPTR output = FindTagItem(NP_Output, tags) ? static_cast<BPTR>(GetTagData(NP_Output, 0, tags))
                                               : calls::Open(self, "NIL:", MODE_NEWFILE);
    BPTR currentDir;
    if (FindTagItem(NP_CurrentDir, tags)) {
        // A tag given with 0 means no current directory; it does not fall back to the creator's.
        currentDir = static_cast<BPTR>(GetTagData(NP_CurrentDir, 0, tags));
    } else {
        Process* creator = CurrentProcess();
        // A duplicate, because the new process unlocks its directory at the end while the creator
        // goes on using its own.
        currentDir = creator && creator->pr_CurrentDir ? calls::DupLock(self, creator->pr_CurrentDir) : ZERO;
    }
    bool closeInput = GetTagData(NP_CloseInput, TRUE, tags) != 0;
    bool closeOutput = GetTagData(NP_CloseOutput, TRUE, tags) != 0;
    bool withCli = GetTagData(NP_Cli, FALSE, tags) != 0;
    auto commandName =
        reinterpret_cast<CONST_STRPTR>(GetTagData(NP_CommandName, reinterpret_cast<uintptr_t>(name), tags));
    auto arguments = reinterpret_cast<CONST_STRPTR>(GetTagData(NP_Arguments, 0, tags));
    APTR userData = reinterpret_cast<APTR>(GetTagData(NP_UserData, 0, tags));

    kernel::TaskStart start;
    start.name = name;
    start.priority = static_cast<LONG>(GetTagData(NP_Priority, 0, tags));
    start.stackSize = static_cast<ULONG>(GetTagData(NP_StackSize, 4096, tags));
    start.isProcess = true;
    // commandName and arguments are captured as pointers, not as text, so the caller's strings
    // must stay valid until this has run.
    start.prepare = [=](Task* task) {
        auto* process = reinterpret_cast<Process*>(task);
        task->tc_UserData = userData;
        process->pr_CurrentDir = currentDir;
        process->pr_CIS = input;
        process->pr_COS = output;
        process->pr_Entry = entry;
        // PRF_FREECURRDIR is set for a lock passed with NP_CurrentDir too: ownership goes to the
        // new process.
        process->pr_Flags = PRF_FREECURRDIR | (closeInput ? PRF_CLOSEINPUT : 0) | (closeOutput ? PRF_CLOSEOUTPUT : 0);
        {
            std::lock_guard<std::mutex> guard(ownedMutex);
            Owned& mine = owned[process];
            mine.input = input;
            mine.output = output;
            if (arguments) {
                mine.arguments = arguments;
                // The pointer stays good while other processes come and go, since a std::map does
                // not move its elements on insertion or erasure.
                process->pr_Arguments = mine.arguments.data();
                process->pr_Flags |= PRF_FREEARGS;
            }
            if (withCli) {
                process->pr_CLI = MKBADDR(NewCli(commandName, input, output));
                process->pr_Flags |= PRF_FREECLI;
            }
        }
        // Called once the process is fully set up and ownedMutex is released, so the callback may
        // itself take that mutex.
        if (started) started(process);
    };
    start.body = [entry] {
        LONG result = entry();
        if (Process* process = CurrentProcess()) process->pr_ExitCode = result;
    };
    start.finish = [ended](Task* task) {
        auto* process = reinterpret_cast<Process*>(task);
        // Resources go first, so `ended` finds the handles already closed; the release leaves
        // pr_ExitCode alone, so it can still be read.
        ReleaseProcessResources(process);
        if (ended) ended(process->pr_ExitCode);
    };
    Task* task = kernel::StartTask(start);
    if (!task) {
        // Undoes just the defaults made above. Handles and locks that came in by tag remain the
        // caller's when the start fails.
        if (!FindTagItem(NP_Input, tags)) calls::Close(self, input);
        if (!FindTagItem(NP_Output, tags)) calls::Close(self, output);
        if (!FindTagItem(NP_CurrentDir, tags)) calls::UnLock(self, currentDir);
        // Set after the cleanup, so that this is the code the caller finds.
        SetIoErrCode(ERROR_NO_FREE_STORE);
        return nullptr;
    }
    return reinterpret_cast<Process*>(task);
}

}  // namespace dos

namespace dos::calls {

Process* CreateNewProc(DOSIFace*, const TagItem* tags) {
    return CreateProcess(tags, nullptr, nullptr);
}

LONG GetProgramName(DOSIFace*, STRPTR buffer, LONG length) {
    if (!buffer || length <= 0) return DOSFALSE;
    // From here on, a failure leaves the caller an empty string.
    buffer[0] = '\0';
    Process* process = CurrentProcess();
    auto* cli = process ? reinterpret_cast<CommandLineInterface*>(process->pr_CLI) : nullptr;
    if (!cli || !cli->cli_CommandName) {
        SetIoErrCode(ERROR_OBJECT_WRONG_TYPE);
        return DOSFALSE;
    }
    size_t size = strlen(cli->cli_CommandName);
    // The name is never cut short: a name of 4 characters needs a length of 5, and with 4 the call
    // fails.
    if (size + 1 > static_cast<size_t>(length)) {
        SetIoErrCode(ERROR_LINE_TOO_LONG);
        return DOSFALSE;
    }
    memcpy(buffer, cli->cli_CommandName, size + 1);
    return DOSTRUE;
}

// Null outside a process, and for a process started without NP_Cli.
CommandLineInterface* Cli(DOSIFace*) {
    Process* process = CurrentProcess();
    return process ? reinterpret_cast<CommandLineInterface*>(process->pr_CLI) : nullptr;
}

}  // namespace dos::calls
