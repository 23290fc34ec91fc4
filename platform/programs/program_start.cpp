// Starting machine programs as processes: the shell start (an argument
// line, the caller's handles, waited for unless asynchronous) and the
// Workbench start (a WBStartup at the process's port, freed at its end).
// Every program that runs is listed, so that a shutdown can end them.
#include "programs/program_start.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos_boot.h"
#include "dos/dos_calls.h"
#include "dos/dos_platform.h"
#include "exec/exec_calls.h"
#include "exec/kernel.h"

namespace programs {

namespace {

// The machine programs that run; kernel lock.
std::vector<Process*> running;
std::condition_variable runningChanged;

const ULONG defaultStack = 16384;

Process* Launch(const TagItem* tags, std::function<void(Process*)> started, std::function<void(LONG)> ended) {
    return dos::CreateProcess(
        tags,
        [started](Process* process) {
            {
                kernel::KernelLock lock;
                running.push_back(process);
            }
            if (started) started(process);
        },
        [ended](LONG result) {
            if (ended) ended(result);
            kernel::KernelLock lock;
            running.erase(std::remove(running.begin(), running.end(), dos::CurrentProcess()), running.end());
            runningChanged.notify_all();
        });
}

// The end of a program started synchronously, as its caller waits for it.
struct Completion {
    bool done = false;
    LONG result = 0;
    std::condition_variable changed;
};

// The command word, platform style: up to the first blank, or in double
// quotes; `rest` is what follows, without its leading blanks and the
// newline at its end.
bool SplitCommand(const std::string& line, std::string& word, std::string& rest) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    size_t end;
    if (line[start] == '"') {
        end = line.find('"', start + 1);
        if (end == std::string::npos) return false;
        word = line.substr(start + 1, end - start - 1);
        ++end;
    } else {
        end = line.find_first_of(" \t\n", start);
        if (end == std::string::npos) end = line.size();
        word = line.substr(start, end - start);
    }
    size_t from = line.find_first_not_of(" \t", end);
    rest = from == std::string::npos ? "" : line.substr(from);
    while (!rest.empty() && (rest.back() == '\n' || rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
    return !word.empty();
}

LONG StartShellProgram(const MachineProgram* program, const std::string& word, const std::string& rest, BPTR input,
                       BPTR output, bool asynch, ULONG stackSize) {
    std::string arguments = rest + "\n";
    TagItem tags[] = {
        {NP_Entry, reinterpret_cast<uintptr_t>(program->entry)},
        {NP_Name, reinterpret_cast<uintptr_t>(dos::calls::FilePart(nullptr, program->path))},
        {NP_Cli, TRUE},
        {NP_CommandName, reinterpret_cast<uintptr_t>(word.c_str())},
        {NP_Arguments, reinterpret_cast<uintptr_t>(arguments.c_str())},
        {NP_Input, static_cast<uintptr_t>(input)},
        {NP_Output, static_cast<uintptr_t>(output)},
        // Waited for, the program uses the caller's handles; started
        // asynchronously, it owns them.
        {NP_CloseInput, uintptr_t{asynch}},
        {NP_CloseOutput, uintptr_t{asynch}},
        {NP_StackSize, stackSize ? stackSize : defaultStack},
        {TAG_END, 0},
    };
    if (asynch) return Launch(tags, nullptr, nullptr) ? 0 : -1;

    auto completion = std::make_shared<Completion>();
    Process* process = Launch(tags, nullptr, [completion](LONG result) {
        kernel::KernelLock lock;
        completion->result = result;
        completion->done = true;
        completion->changed.notify_all();
    });
    if (!process) return -1;
    kernel::KernelLock lock;
    completion->changed.wait(lock.Held(), [&] { return completion->done; });
    return completion->result;
}

}  // namespace

bool RunMachineCommand(CONST_STRPTR command, BPTR input, BPTR output, bool asynch, ULONG stackSize, LONG* result) {
    std::string word, rest;
    if (!command || !SplitCommand(command, word, rest)) return false;
    const MachineProgram* program = FindMachineProgram(ZERO, word.c_str());
    if (!program) program = FindOnCommandPath(word.c_str());
    if (program) {
        *result = StartShellProgram(program, word, rest, input, output, asynch, stackSize);
        return true;
    }
    // A device or an assign is nothing /bin/sh could find.
    if (word.find(':') == std::string::npos) return false;
    *result = dos::CommandNotFound(word.c_str(), output);
    if (asynch) {
        // The handles were given to the command, which has ended.
        dos::calls::Close(nullptr, input);
        if (output != input) dos::calls::Close(nullptr, output);
    }
    return true;
}

bool StopMachinePrograms() {
    kernel::KernelLock lock;
    for (Process* process : running) kernel::SignalLocked(&process->pr_Task, SIGBREAKF_CTRL_C);
    return runningChanged.wait_for(lock.Held(), std::chrono::seconds(5), [] { return running.empty(); });
}

}  // namespace programs

LONG StartWorkbenchProgram(BPTR drawerLock, CONST_STRPTR name, const WBArg* extraArgs, LONG extraCount) {
    using namespace programs;
    const MachineProgram* program = FindMachineProgram(drawerLock, name);
    if (!program) {
        dos::SetIoErrCode(ERROR_OBJECT_NOT_FOUND);
        return DOSFALSE;
    }
    CONST_STRPTR iconName = dos::calls::FilePart(nullptr, program->path);
    std::string drawerPath(program->path,
                           static_cast<size_t>(dos::calls::PathPart(nullptr, program->path) - program->path));
    BPTR drawer = dos::calls::Lock(nullptr, drawerPath.c_str(), SHARED_LOCK);
    if (!drawer) return DOSFALSE;
    BPTR currentDir = dos::calls::DupLock(nullptr, drawer);
    WBStartup* startup = NewWorkbenchStartup(drawer, iconName, extraArgs, extraCount);
    if (!startup) {
        dos::calls::UnLock(nullptr, currentDir);
        return DOSFALSE;
    }
    // The program stands in its own drawer, as Workbench starts it.
    TagItem tags[] = {
        {NP_Entry, reinterpret_cast<uintptr_t>(program->entry)},
        {NP_Name, reinterpret_cast<uintptr_t>(iconName)},
        {NP_CurrentDir, static_cast<uintptr_t>(currentDir)},
        {NP_StackSize, defaultStack},
        {TAG_END, 0},
    };
    Process* process = Launch(
        tags,
        [startup](Process* started) {
            startup->sm_Process = &started->pr_MsgPort;
            exec::PutMsg(&started->pr_MsgPort, &startup->sm_Message);
        },
        [startup](LONG) { FreeWorkbenchStartup(startup); });
    if (!process) {
        dos::calls::UnLock(nullptr, currentDir);
        FreeWorkbenchStartup(startup);
        return DOSFALSE;
    }
    return DOSTRUE;
}
