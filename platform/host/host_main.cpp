// The host program entry: one Linux process is one machine running one
// program. Host signals reach the program's main process as break signals
// through a thread that waits for them, so no signal handler ever touches
// the kernel; SIGTERM is the host's orderly shutdown (host_shutdown.h). A second start on a root whose machine runs
// boots nothing: it hands its arguments to that machine, which starts the program there again, and exits with that
// copy's result. The program's drawer in the root is its PROGDIR:, with its icon; `--workbench` starts the program as
// from that icon (a WBStartup naming it) instead of with the host arguments.
#include <pthread.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "display/display.h"
#include "dos/dos_boot.h"
#include "dos/dos_calls.h"
#include "exec/exec_calls.h"
#include "exec/kernel.h"
#include "host/bridge.h"
#include "host/bridge_start.h"
#include "host/host_shutdown.h"
#include "host/host_window_icon.h"
#include "host/protocol/bridge_protocol.h"
#include "host/protocol/machine_root.h"
#include "host/service_notify.h"
#include "machine/assigns.h"
#include "machine/root.h"
#include "platform/host.h"
#include "programs/program_start.h"

namespace {

// The text as one item of an argument line: in quotes, with the '*'
// escapes, when it holds blanks, quotes or line breaks (or nothing).
std::string Item(const std::string& text) {
    if (!text.empty() && text.find_first_of(" \t\"\n") == std::string::npos) return text;
    std::string item = "\"";
    for (char c : text) {
        if (c == '"' || c == '*') item += '*';
        item += c == '\n' ? 'N' : c;
    }
    return item + "\"";
}

// The argument line as a shell hands it to a program: the host arguments
// separated by blanks and ended by a newline. KEY=VALUE keeps its key
// outside the quotes, so that ReadArgs still sees the keyword.
std::string ArgumentLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (i > 1) line += ' ';
        size_t equals = argument.find('=');
        std::string key = equals == std::string::npos ? "" : argument.substr(0, equals);
        if (!key.empty() && Item(key) == key) {
            line += key + "=" + Item(argument.substr(equals + 1));
        } else {
            line += Item(argument);
        }
    }
    return line + '\n';
}

// A word for /bin/sh: as it is when nothing in it is special to the
// shell, else in single quotes.
std::string ShellWord(const std::string& text) {
    if (!text.empty() &&
        text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+,:@%") ==
            std::string::npos) {
        return text;
    }
    std::string word = "'";
    for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// spoolctl as its user would type it: beside the program when installed,
// in tools/spoolctl/ of the build tree, from the current directory when it
// lies below it; else whatever spoolctl the search path finds.
std::string SpoolctlCommand() {
    std::string drawer = host::ProgramDrawer();
    char cwd[4096];
    std::string here = getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" : "";
    for (const char* place : {"/spoolctl", "/tools/spoolctl/spoolctl"}) {
        std::string path = drawer + place;
        if (access(path.c_str(), X_OK) != 0) continue;
        if (!here.empty() && path.rfind(here, 0) == 0) return ShellWord(path.substr(here.size()));
        return ShellWord(path);
    }
    return "spoolctl";
}

// Nobody sees a headless machine: one line says where it runs and how to
// print into it.
void AnnounceHeadless(CONST_STRPTR programName) {
    const std::string& root = host::RootPath();
    std::string environment = root == host::DefaultRoot() ? "" : "SPOOLSTEWARD_ROOT=" + ShellWord(root) + " ";
    std::fprintf(stderr, "%s: runs headless on the root %s; print into it with: %s%s print FILE\n", programName,
                 root.c_str(), environment.c_str(), SpoolctlCommand().c_str());
}

// The start-up message of a start as from the program's icon in its
// drawer.
WBStartup* StartupFromIcon(CONST_STRPTR programName) {
    BPTR drawer = dos::calls::Lock(nullptr, "PROGDIR:", SHARED_LOCK);
    if (!drawer) return nullptr;
    return programs::NewWorkbenchStartup(drawer, programName, nullptr, 0);
}

// A second start on a root whose machine runs: the program starts there
// once more with these arguments (and so decides, as any second copy in
// the machine does), and this process ends with that copy's result. A
// start as from the icon (--workbench, the desktop launcher's) hands over
// without arguments, so that the copy running there shows its window.
int HandOver(int argc, char** argv, CONST_STRPTR programName) {
    const std::string& root = host::HeldRoot();
    bool fromIcon = argc > 1 && std::strcmp(argv[1], "--workbench") == 0;
    std::string line = ArgumentLine(fromIcon ? 1 : argc, argv);
    line.pop_back();  // the newline; the machine puts it back
    LONG result = 0;
    std::string why;
    if (!bridge::HandOverStart(host::BridgeSocketPath(root), line, &result, &why)) {
        std::fprintf(stderr, "%s: a Spoolsteward runs on the root %s but cannot be reached: %s\n", programName,
                     root.c_str(), why.c_str());
        return 20;
    }
    return static_cast<int>(result);
}

// A host file descriptor, closed when it goes out of scope.
struct HostFd {
    int fd;
    ~HostFd() {
        if (fd >= 0) close(fd);
    }
};

ULONG BreakFor(int hostSignal) {
    switch (hostSignal) {
        case SIGINT:
        case SIGTERM:
            return SIGBREAKF_CTRL_C;
        case SIGUSR1:
            return SIGBREAKF_CTRL_E;
        case SIGUSR2:
            return SIGBREAKF_CTRL_F;
        default:
            return 0;
    }
}

}  // namespace

int HostMain(int argc, char** argv, CONST_STRPTR programName, LONG (*entry)(), CONST_STRPTR iconText,
             const HostHelp* help) {
    if (help && argc == 2) {
        // Answered here, before the root or anything in it is made.
        if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
            std::fputs(help->usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[1], "--version") == 0) {
            std::printf("%s\n", help->version);
            return 0;
        }
    }
    bool workbench = argc > 1 && std::strcmp(argv[1], "--workbench") == 0;
    if (workbench && argc > 2) {
        std::fprintf(stderr, "%s: --workbench takes no other arguments\n", programName);
        return 20;
    }
    // Nobody could reach a machine on a root whose socket has no place.
    if (std::string root = host::FindRoot(); !root.empty() && host::BridgeSocketPath(root).empty()) {
        std::fprintf(stderr,
                     "%s: the root's path is too long for its bridge socket, and XDG_RUNTIME_DIR is not set: %s\n",
                     programName, root.c_str());
        return 20;
    }
    sigset_t breaks;
    sigemptyset(&breaks);
    for (int s : {SIGINT, SIGTERM, SIGUSR1, SIGUSR2}) sigaddset(&breaks, s);
    pthread_sigmask(SIG_BLOCK, &breaks, nullptr);  // every thread started from here inherits this
    HostFd hostSignals{signalfd(-1, &breaks, SFD_CLOEXEC)};
    HostFd stopForwarding{eventfd(0, EFD_CLOEXEC)};
    if (hostSignals.fd < 0 || stopForwarding.fd < 0) {
        std::fprintf(stderr, "%s: cannot watch for host signals\n", programName);
        return 20;
    }

    PlatformConfig config;
    config.workbench = true;
    if (!BootPlatform(config)) {
        if (!host::HeldRoot().empty()) return HandOver(argc, argv, programName);
        std::fprintf(stderr, "%s: cannot start the machine\n", programName);
        return 20;
    }
    bridge::SetHostProgram(programName, entry);
    host::SetHostWindowName(programName);
    // Without the bridge the machine still runs; it has said why.
    if (bridge::StartBridge() && std::strcmp(host::DisplayBackendName(), "headless") == 0) {
        AnnounceHeadless(programName);
    }
    host::AssignProgramDrawer(programName);
    std::string icon = std::string("PROGDIR:") + programName;
    programs::ProvideToolIcon(icon.c_str(), iconText);  // without one the program still runs, on its defaults
    host::ShowIconOnHostWindows(icon.c_str());
    WBStartup* startup = workbench ? StartupFromIcon(programName) : nullptr;
    if (workbench && !startup) {
        std::fprintf(stderr, "%s: cannot start the program as from its icon\n", programName);
        bridge::StopBridge();
        ShutdownPlatform();
        return 20;
    }
    Task* host = exec::FindTask(nullptr);
    std::string arguments = ArgumentLine(argc, argv);
    std::atomic<LONG> result{0};
    Task* program = nullptr;  // valid while `ended` is false; kernel lock
    bool ended = false;

    kernel::TaskStart start;
    start.name = programName;
    start.isProcess = true;
    start.prepare = [&](Task* task) {
        auto* process = reinterpret_cast<Process*>(task);
        if (startup) {
            // As Workbench starts it: in its drawer, with the message waiting.
            dos::PrepareWorkbenchProcess(process, dos::calls::DupLock(nullptr, startup->sm_ArgList[0].wa_Lock));
            startup->sm_Process = &process->pr_MsgPort;
            exec::PutMsg(&process->pr_MsgPort, &startup->sm_Message);
        } else {
            process->pr_Arguments = arguments.data();
            dos::PrepareShellProcess(process, programName);
        }
    };
    start.body = [&] { result = entry(); };
    start.finish = [&](Task* task) {
        dos::ReleaseProcessResources(reinterpret_cast<Process*>(task));
        kernel::KernelLock lock;
        ended = true;
        exec::Signal(host, SIGF_CHILD);
    };
    {
        kernel::KernelLock lock;  // the program must not end before `program` is set
        program = kernel::StartTask(start);
    }
    if (!program) {
        std::fprintf(stderr, "%s: cannot start the program\n", programName);
        programs::FreeWorkbenchStartup(startup);
        bridge::StopBridge();
        ShutdownPlatform();
        return 20;
    }

    // The forwarder sleeps until a host signal comes or the program's end
    // wakes it, so that neither idle time nor the end waits on a timeout.
    std::thread forwarder([&] {
        pollfd waits[2] = {{hostSignals.fd, POLLIN, 0}, {stopForwarding.fd, POLLIN, 0}};
        for (;;) {
            if (poll(waits, 2, -1) < 0) continue;
            if (waits[1].revents) return;
            signalfd_siginfo info;
            if (!(waits[0].revents & POLLIN) || read(hostSignals.fd, &info, sizeof info) != sizeof info) continue;
            int hostSignal = static_cast<int>(info.ssi_signo);
            if (hostSignal == SIGTERM) host::BeginHostShutdown();
            kernel::KernelLock lock;
            if (!ended) exec::Signal(program, BreakFor(hostSignal));
        }
    });

    for (;;) {
        exec::Wait(SIGF_CHILD);
        kernel::KernelLock lock;
        if (ended) break;
    }
    host::NotifyServiceManager("STOPPING=1");
    eventfd_write(stopForwarding.fd, 1);
    forwarder.join();
    programs::FreeWorkbenchStartup(startup);  // replied at the program's end
    bridge::StopBridge();
    if (!ShutdownPlatform()) std::fprintf(stderr, "%s: tasks still running at shutdown\n", programName);
    return result;
}
