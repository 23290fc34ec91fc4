// The raw print port of the real Spoolsteward: a job's title becomes the
// name of its spool file by the rule every job name follows, a job-name
// command in the data still names the job, and the machine's standard
// error holds the start line and one line per job, nothing else.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/host_file.h"
#include "support/loopback_printer.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

class PrintPortJobs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        int fd = ListenOnLoopback(&port_);  // a free port
        close(fd);
        std::ofstream(root_ + "/host.conf") << "[bridge]\nprintport = " << port_ << "\n";
        // PAUSED: the jobs stay in the queue, so their files can be seen.
        ASSERT_TRUE(machine_.Start({"PAUSED=YES"}));
        ASSERT_TRUE(machine_.WaitFor([this] { return spoolctl_run::Captures(root_); })) << machine_.Errors();
    }

    // Sends one job and waits until the port has ended it.
    void Print(const std::string& data) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = LoopbackAddress(port_);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(send(fd, data.data(), data.size(), MSG_NOSIGNAL), static_cast<ssize_t>(data.size()));
        shutdown(fd, SHUT_WR);
        char byte;
        EXPECT_EQ(read(fd, &byte, 1), 0);
        close(fd);
    }

    std::set<std::string> SpoolFiles() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root_ + "/T/spool")) {
            std::string name = entry.path().filename().string();
            if (name.rfind("sw", 0) == 0) names.insert(name);
        }
        return names;
    }

    std::string Listed() const {
        std::string list;
        for (const std::string& name : SpoolFiles()) list += "\"" + name + "\" ";
        return list;
    }

    TempRoot temp_;
    const std::string root_ = temp_.Path().string();
    ProgramProcess machine_{root_};
    std::string port_;
};

TEST_F(PrintPortJobs, TitlesNameTheSpoolFilesAsEveryJobNameIsMade) {
    const std::string pjl = "\x1b%-12345X@PJL JOB NAME=\"Quarterly Report\"\r\n@PJL ENTER LANGUAGE=POSTSCRIPT\r\n";
    struct Case {
        std::string data;
        std::string file;
    };
    const Case cases[] = {
        {pjl + "%!PS\nshowpage\n", "sw000Quarterly Report"},  // first: its line is checked below
        {"%!PS-Adobe-3.0\n%%Title: (Say \"hi\")\n", "sw000Say _hi_"},
        {"%!PS-Adobe-3.0\n%%Title: ../../etc/passwd\n", "sw000.._.._etc_passwd"},  // a name, never a path
        {"%!PS-Adobe-3.0\n%%Title: Re: Meeting\n", "sw000Re_ Meeting"},
        {"%!PS-Adobe-3.0\n%%Title: A title of more than twenty-five characters\n", "sw000A title of more than twen"},
        {std::string("@{SWCMD:NAMEJOB/Letter}\0", 24) + pjl, "sw000Letter"},
        {"no title\n", "sw000printport"},
    };
    std::set<std::string> expected;
    for (const Case& c : cases) {
        Print(c.data);
        expected.insert(c.file);
        EXPECT_TRUE(Within(5, [&] { return SpoolFiles() == expected; })) << c.file << " among " << Listed();
    }
    EXPECT_FALSE(std::filesystem::exists(root_ + "/etc"));
    // The start line, and a line for each job.
    ASSERT_TRUE(Within(5, [&] {
        std::istringstream errors(machine_.Errors());
        int jobs = 0;
        for (std::string line; std::getline(errors, line);) jobs += line.rfind("spoolsteward: print port: ", 0) == 0;
        return jobs == 7;
    }));
    std::istringstream errors(machine_.Errors());
    for (std::string line; std::getline(errors, line);) {
        EXPECT_TRUE(line.rfind("Spoolsteward: runs headless on the root ", 0) == 0 ||
                    line.rfind("spoolsteward: print port: \"", 0) == 0)
            << line;
    }
    EXPECT_NE(machine_.Errors().find("spoolsteward: print port: \"Quarterly Report\", " +
                                     std::to_string(cases[0].data.size()) + " bytes, from 127.0.0.1:"),
              std::string::npos)
        << machine_.Errors();
}

}  // namespace
