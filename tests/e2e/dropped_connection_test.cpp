// A network printer that drops the connection in the middle of a job,
// through the real binaries: the job is not taken as printed, and the
// retry sends it whole, from its first byte, on a new connection.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <future>

#include "support/host_file.h"
#include "support/loopback_printer.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

TEST(DroppedConnection, TheRetryPrintsTheWholeJobOnANewConnection) {
    setenv("SPOOLSTEWARD_REQUESTER_TIMEOUT", "0", 1);  // the failure's requester answers at once
    TempRoot temp;
    const std::filesystem::path root = temp.Path();
    std::string port;
    int listener = ListenOnLoopback(&port);
    ASSERT_GE(listener, 0);
    std::ofstream(root / "host.conf") << "[parallel.device]\nunit0 = tcp:127.0.0.1:" << port << "\n";

    std::string data(4 * 1024 * 1024, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 131 % 251);
    std::filesystem::path file = root / "big.job";
    std::ofstream(file, std::ios::binary) << data;

    // The first connection takes 1 MiB and drops; the second takes all.
    auto printer = std::async(std::launch::async, [listener] {
        int first = accept(listener, nullptr, nullptr);
        std::string dropped = ReadToEnd(first, 1024 * 1024);
        close(first);
        int second = accept(listener, nullptr, nullptr);
        std::string whole = ReadToEnd(second);
        close(second);
        return std::make_pair(dropped.size(), whole);
    });
    // A test that ends early wakes the printer's accept, so it can end too.
    struct Wake {
        int fd;
        ~Wake() { shutdown(fd, SHUT_RDWR); }
    } wake{listener};

    ProgramProcess program(root);
    ASSERT_TRUE(program.Start({}));
    ASSERT_TRUE(program.WaitUntilRunning()) << program.Errors();
    ASSERT_TRUE(program.WaitFor([&] { return spoolctl_run::Captures(root); })) << program.Errors();
    spoolctl_run::Result result = spoolctl_run::Run(root, {"print", "--name", "Big", file.string()});
    ASSERT_EQ(result.code, 0) << result.errors;
    ASSERT_EQ(printer.wait_for(std::chrono::seconds(60)), std::future_status::ready) << program.Errors();
    auto [dropped, whole] = printer.get();
    EXPECT_EQ(dropped, 1024u * 1024u);
    EXPECT_EQ(whole.size(), data.size());
    EXPECT_TRUE(whole == data) << "the retry did not send the job from its first byte";
    EXPECT_NE(program.Errors().find("Printing 'Big' failed at parallel.device"), std::string::npos) << program.Errors();
    ASSERT_TRUE(program.WaitFor([&] { return !std::filesystem::exists(root / "T" / "spool" / "sw000Big"); }));

    program.Signal(SIGINT);
    int status = program.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(listener);
    unsetenv("SPOOLSTEWARD_REQUESTER_TIMEOUT");
}

}  // namespace
