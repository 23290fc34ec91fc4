// The network inputs of the real Spoolsteward: a raw print port connection
// that stays open holds no other job, and each job of an LPD connection is
// a spool file in the drawer by the time it is answered, in the order the
// jobs came, however many come (none is dropped for a limit of waiting
// prints), and still there after a kill -9.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/loopback_printer.h"
#include "support/lpd_client.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

TEST(NetworkJobs, EachAnsweredLpdJobIsInTheDrawerInOrderWhileARawConnectionStaysOpen) {
    TempRoot temp;
    const std::string root = temp.Path().string();
    const int lpdPort = FreeLoopbackPort();
    const int printPort = FreeLoopbackPort();
    std::ofstream(root + "/host.conf") << "[bridge]\nlpdport = " << lpdPort << "\nprintport = " << printPort << "\n";
    ProgramProcess machine(root);
    // PAUSED: the jobs stay in the queue, so their files can be seen.
    ASSERT_TRUE(machine.Start({"PAUSED=YES"}));
    ASSERT_TRUE(machine.WaitFor([&] { return spoolctl_run::Captures(root); })) << machine.Errors();
    int raw = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = LoopbackAddress(std::to_string(printPort));
    ASSERT_EQ(connect(raw, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(send(raw, "%!PS-Adobe-3.0\n", 15, MSG_NOSIGNAL), 15);  // and more to come

    const int jobs = 70;
    LpdClient client(lpdPort);
    ASSERT_EQ(client.ReceiveJob(), 0);
    for (int i = 0; i < jobs; ++i) {
        std::string name = "Job" + std::to_string(100 + i);
        std::string data = "data of " + name;
        ASSERT_EQ(client.SendControlFile("cfA" + std::to_string(i) + "vm",
                                         "J" + name + "\nldfA" + std::to_string(i) + "vm\n"),
                  0);
        ASSERT_EQ(client.SendDataFile("dfA" + std::to_string(i) + "vm", data), 0) << name << machine.Errors();
        std::error_code error;
        EXPECT_EQ(std::filesystem::file_size(root + "/T/spool/sw000" + name, error), data.size())
            << name << " answered before it was in the drawer";
    }
    std::string listing;
    ASSERT_TRUE(machine.WaitFor([&] {
        std::unique_ptr<ProgramProcess> spoolctl(spoolctl_run::New(root));
        listing = spoolctl->Start({"jobs"}, "/dev/null") && spoolctl->ExitCode() == 0 ? spoolctl->Output() : "";
        return listing.find("Job" + std::to_string(100 + jobs - 1)) != std::string::npos;
    })) << listing;
    for (int i = 1; i < jobs; ++i) {
        EXPECT_LT(listing.find("Job" + std::to_string(99 + i)), listing.find("Job" + std::to_string(100 + i)))
            << listing;
    }
    machine.Signal(SIGKILL);
    machine.Wait();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/T/spool"))
        files += entry.path().filename().string().rfind("sw000Job", 0) == 0;
    EXPECT_EQ(files, jobs);
    close(raw);
}

}  // namespace
