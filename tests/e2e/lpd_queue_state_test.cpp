// The LPD input of the real Spoolsteward binary answers queue state from
// the program's queue: a job it received is listed under its name, short
// and long.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/lpd_client.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

TEST(LpdInputOfTheProgram, QueueStateListsTheReceivedJob) {
    TempRoot temp;
    const std::string root = temp.Path().string();
    const int port = FreeLoopbackPort();
    std::ofstream(root + "/host.conf") << "[bridge]\nlpdport = " << port << "\n";
    ProgramProcess machine(root);
    // PAUSED: the job stays in the queue instead of being printed.
    ASSERT_TRUE(machine.Start({"PAUSED=YES"}));
    ASSERT_TRUE(machine.WaitFor([&] { return spoolctl_run::Captures(root); })) << machine.Errors();
    {
        LpdClient client(port);
        ASSERT_EQ(client.ReceiveJob(), 0);
        ASSERT_EQ(client.SendControlFile("cfA001vm", "Hvm\nPann\nJQuarterly Report\nldfA001vm\n"), 0);
        ASSERT_EQ(client.SendDataFile("dfA001vm", "eleven byte"), 0);
    }
    std::string spooled = root + "/T/spool/sw000Quarterly Report";
    ASSERT_TRUE(machine.WaitFor([&] {
        std::error_code error;
        return std::filesystem::file_size(spooled, error) == 11;
    })) << machine.Errors();
    std::string shortForm, longForm;
    // The program lists the job once its spool file is closed.
    ASSERT_TRUE(machine.WaitFor([&] {
        LpdClient client(port);
        client.Send("\x03spoolsteward\n");
        shortForm = client.ReadToEnd();
        return shortForm.find("11 bytes") != std::string::npos;
    })) << shortForm;
    EXPECT_NE(shortForm.find("Quarterly Report"), std::string::npos) << shortForm;
    EXPECT_EQ(shortForm.find("sw000"), std::string::npos) << shortForm;
    LpdClient client(port);
    client.Send("\x04spoolsteward\n");
    longForm = client.ReadToEnd();
    EXPECT_NE(longForm.find("sw000Quarterly Report"), std::string::npos) << longForm;
    EXPECT_NE(longForm.find("11 bytes"), std::string::npos) << longForm;
    EXPECT_NE(machine.Errors().find("spoolsteward: lpd: \"Quarterly Report\", 11 bytes, from 127.0.0.1:"),
              std::string::npos)
        << machine.Errors();
}

}  // namespace
