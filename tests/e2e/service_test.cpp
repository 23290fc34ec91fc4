// Spoolsteward as a user service: the unit that scripts/install-desktop
// installs passes systemd's own check, and the machine tells the service
// manager it is ready only once it catches printer output, and that it
// stops when it does.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/host_file.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

TEST(Service, TheInstalledUnitPassesSystemdsCheck) {
    if (access("/usr/bin/systemd-analyze", X_OK) != 0) GTEST_SKIP() << "no systemd-analyze (Debian's systemd)";
    TempRoot temp;
    std::filesystem::path home = temp.Path();
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    std::string environment = "HOME='" + home.string() + "' XDG_DATA_HOME= XDG_CONFIG_HOME= XDG_RUNTIME_DIR='" +
                              home.string() + "/run' PATH='" + home.string() + "/.local/bin':\"$PATH\" ";
    std::string install = environment + "'" + std::getenv("SPOOLSTEWARD_SOURCE") + "/scripts/install-desktop' '" +
                          SPOOLSTEWARD_BINARY + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0);
    std::filesystem::path unit = home / ".config/systemd/user/spoolsteward.service";
    std::string text = HostFileContents(unit);
    for (const char* line :
         {"\nType=notify\n", "\nRestartPreventExitStatus=20\n", "\nExecStart=%h/.local/bin/spoolsteward\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }
    std::string verify = environment + "systemd-analyze --user verify '" + unit.string() + "' > '" +
                         (home / "verify.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(verify.c_str()), 0) << HostFileContents(home / "verify.txt");
}

// The service manager's end of NOTIFY_SOCKET: a datagram socket of its own.
class NotifySocket {
public:
    explicit NotifySocket(const std::filesystem::path& path) : path_(path) {
        fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~NotifySocket() { close(fd_); }
    bool Bound() const { return bound_; }

    // The next datagram within `seconds`, or "" when none came.
    std::string Next(int seconds) {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, seconds * 1000) != 1) return "";
        char buffer[512];
        ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, n) : "";
    }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool bound_ = false;
};

TEST(Service, ReadyOnceItServesPrintsAndStoppingAtItsEnd) {
    TempRoot root;
    ASSERT_FALSE(root.Path().empty());
    NotifySocket manager(root.Path() / "notify");
    ASSERT_TRUE(manager.Bound());
    setenv("NOTIFY_SOCKET", (root.Path() / "notify").c_str(), 1);
    ProgramProcess program(root.Path());
    bool started = program.Start({});
    unsetenv("NOTIFY_SOCKET");
    ASSERT_TRUE(started);
    EXPECT_EQ(manager.Next(20), "READY=1") << program.Errors();
    // Ready means a print is caught at once. It is printed before the quit,
    // which a job in print would refuse.
    std::filesystem::path file = root.Path() / "job.txt";
    StoreHostFile(file, "printed after READY\n");
    EXPECT_EQ(spoolctl_run::Run(root.Path(), {"print", "--raw", "--name", "AfterReady", file.string()}).code, 0);
    EXPECT_TRUE(program.WaitFor([&] {
        return HostFileContents(root.Path() / "Output/parallel0") == "printed after READY\n" &&
               !std::filesystem::exists(root.Path() / "T/spool/sw000AfterReady");
    })) << program.Errors();
    program.Signal(SIGINT);
    EXPECT_EQ(manager.Next(20), "STOPPING=1");
    EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
}

}  // namespace
