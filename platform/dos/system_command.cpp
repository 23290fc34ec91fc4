// SystemTagList: a command whose first word names one of the machine's
// own programs starts that program (the runner that programs/ sets); every other
// command runs through /bin/sh, with DOS handles as its standard input and
// output.
//
// A command runs in the caller's current directory. Synchronously the call
// waits and returns the exit code (128 + the signal for a command killed by
// one); with SYS_Asynch it returns 0 at once and a watcher thread closes the
// given handles when the command has ended, as the started program owns
// them. -1 means the command could not be started.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "dos/dos_boot.h"
#include "dos/dos_calls.h"
#include "dos/dos_internal.h"
#include "utility/host_text.h"
#include "utility/tag_lists.h"

extern char** environ;

namespace dos {

namespace {

std::atomic<MachineCommandRunner> machineCommands{nullptr};

struct Watcher {
    pid_t pid;
    std::thread thread;
};
std::mutex watcherMutex;
std::vector<Watcher*> watchers;

// The host descriptor for a handle: a file's own, the terminal for the
// console, and /dev/null for NIL: and for none. Note: a console window
// is no host descriptor either; host commands given one see /dev/null. `opened` collects what
// must be closed again after the start.
int DescriptorFor(BPTR handle, int terminal, std::vector<int>& opened) {
    FileObject* file = ToFile(handle);
    if (file && file->kind == StreamKind::file) {
        std::lock_guard<std::mutex> guard(file->ioMutex);
        SyncBuffer(file);
        return file->fd;
    }
    if (file && file->kind == StreamKind::console) {
        std::lock_guard<std::mutex> guard(file->ioMutex);
        SyncBuffer(file);
        return ConsoleDescriptor(file, terminal);
    }
    int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) opened.push_back(null);
    return null;
}

int ExitCode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// /bin/sh's answer for a command it could not find.
const int shellNotFound = 127;

int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return ExitCode(status);
}

}  // namespace

void SetMachineCommandRunner(MachineCommandRunner runner) {
    machineCommands = runner;
}

LONG CommandNotFound(CONST_STRPTR word, BPTR output) {
    if (output) {
        char text[300];
        FormatFault(ERROR_OBJECT_NOT_FOUND, word, text, sizeof text);
        std::string line = std::string(text) + "\n";
        calls::Write(nullptr, output, line.data(), static_cast<LONG>(line.size()));
    }
    SetIoErrCode(ERROR_OBJECT_NOT_FOUND);
    return RETURN_FAIL;
}

void StopCommands() {
    machineCommands = nullptr;
    std::vector<Watcher*> ending;
    {
        std::lock_guard<std::mutex> guard(watcherMutex);
        ending.swap(watchers);
    }
    // Commands still running when the machine goes down are ended.
    for (Watcher* watcher : ending) kill(watcher->pid, SIGTERM);
    for (Watcher* watcher : ending) {
        watcher->thread.join();
        delete watcher;
    }
}

}  // namespace dos

namespace dos::calls {

LONG SystemTagList(DOSIFace* self, CONST_STRPTR command, const TagItem* tags) {
    if (!command) {
        SetIoErrCode(ERROR_REQUIRED_ARG_MISSING);
        return -1;
    }
    using utility::FindTagItem;
    using utility::GetTagData;
    BPTR input = FindTagItem(SYS_Input, tags) ? static_cast<BPTR>(GetTagData(SYS_Input, 0, tags)) : Input(self);
    BPTR output;
    if (const TagItem* item = FindTagItem(SYS_Output, tags)) {
        // No output given: the input's console when it is one, else nothing.
        output = item->ti_Data ? static_cast<BPTR>(item->ti_Data) : (IsInteractive(self, input) ? input : ZERO);
    } else {
        output = Output(self);
    }
    bool asynch = GetTagData(SYS_Asynch, FALSE, tags) != 0;
    LONG result = 0;
    MachineCommandRunner runMachineCommand = machineCommands.load();
    if (runMachineCommand != nullptr &&
        runMachineCommand(command, input, output, asynch, static_cast<ULONG>(GetTagData(NP_StackSize, 0, tags)),
                          &result)) {
        return result;
    }

    std::vector<int> opened;
    int in = DescriptorFor(input, STDIN_FILENO, opened);
    int out = DescriptorFor(output, STDOUT_FILENO, opened);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    std::string directory = CurrentDirPath();
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    // The host entry blocks break signals in every thread; a command starts
    // with none blocked and default handling.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    char shell[] = "/bin/sh";
    char option[] = "-c";
    // The host's text of the command, its names as the host's file names.
    std::string text = utility::HostName(command);
    char* argv[] = {shell, option, text.data(), nullptr};
    int error = posix_spawn(&pid, shell, &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    for (int fd : opened) close(fd);
    if (error != 0) {
        SetIoErrCode(ErrnoToDos(error));
        return -1;
    }
    if (!asynch) {
        int code = WaitFor(pid);
        // Note: /bin/sh has said so on the host's standard error as well.
        if (code != shellNotFound) return code;
        size_t start = text.find_first_not_of(" \t");
        std::string word =
            start == std::string::npos ? "" : text.substr(start, text.find_first_of(" \t\n", start) - start);
        return CommandNotFound(word.c_str(), output);
        return code;
    }

    auto* watcher = new Watcher{pid, {}};
    BPTR closeInput = input;
    BPTR closeOutput = output != input ? output : ZERO;
    watcher->thread = std::thread([pid, closeInput, closeOutput] {
        WaitFor(pid);
        Close(nullptr, closeInput);
        Close(nullptr, closeOutput);
    });
    std::lock_guard<std::mutex> guard(watcherMutex);
    watchers.push_back(watcher);
    return 0;
}

}  // namespace dos::calls
