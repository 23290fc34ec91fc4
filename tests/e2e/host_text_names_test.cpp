// Job names from the host through every input of the real binaries
// (spoolctl, the LPD input, the raw print port, the IPP printer, a file
// dropped on the AppIcon) and out again through every output (the spool file's host name,
// `spoolctl jobs --json`, the LPD queue state, the index): each name is the
// machine's Latin-1, cut by characters, shown to the host as UTF-8, with
// one substitute for what Latin-1 lacks and for invalid UTF-8. And the
// user who submitted each job, kept with it.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "support/host_file.h"
#include "support/host_name_cases.h"
#include "support/ipp_client.h"
#include "support/json_reader.h"
#include "support/loopback_printer.h"
#include "support/lpd_client.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

class HostTextNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        std::ofstream(root_ + "/host.conf")
            << "[bridge]\nlpdport = " << lpdPort_ << "\nprintport = " << rawPort_ << "\nippport = " << ippPort_ << "\n";
        // PAUSED: the jobs stay in the queue, so their names can be seen.
        ASSERT_TRUE(machine_.Start({"PAUSED=YES"}));
        ASSERT_TRUE(machine_.WaitFor([this] { return spoolctl_run::Captures(root_); })) << machine_.Errors();
    }

    void ThroughSpoolctl(const std::string& name, const std::string& data = "page\n") {
        std::string file = root_ + "/page.txt";
        std::ofstream(file) << data;
        EXPECT_EQ(spoolctl_run::Run(root_, {"print", "--raw", "--name", name, file}).code, 0) << name;
    }
    void ThroughLpd(const std::string& name, const std::string& user = "ann", const std::string& data = "page\n") {
        LpdClient client(lpdPort_);
        ASSERT_EQ(client.ReceiveJob(), 0);
        ASSERT_EQ(client.SendControlFile("cfA001vm", "Hvm\nP" + user + "\nJ" + name + "\nldfA001vm\n"), 0);
        ASSERT_EQ(client.SendDataFile("dfA001vm", data), 0);
    }
    void ThroughRawPort(const std::string& name) {
        RawPortData("%!PS-Adobe-3.0\n%%Title: " + name + "\n%%EndComments\nshowpage\n");
    }
    void RawPortData(const std::string& data) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = LoopbackAddress(std::to_string(rawPort_));
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(send(fd, data.data(), data.size(), MSG_NOSIGNAL), static_cast<ssize_t>(data.size()));
        shutdown(fd, SHUT_WR);
        char byte;
        EXPECT_EQ(read(fd, &byte, 1), 0);
        close(fd);
    }

    // The status of the Print-Job request.
    ipp_status_t ThroughIpp(const std::string& name, const std::string& user = "ann") {
        ipp_status_t status;
        IppClient(ippPort_).Print("page\n", name, "application/octet-stream", &status, user);
        return status;
    }

    std::set<std::string> SpoolFiles() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root_ + "/T/spool")) {
            std::string name = entry.path().filename().string();
            if (name.rfind("sw", 0) == 0) names.insert(name);
        }
        return names;
    }
    // The jobs of `spoolctl jobs --json` but for the marker: each one's name
    // and owner, "(null)" for none.
    using Jobs = std::multiset<std::pair<std::string, std::string>>;
    Jobs JsonJobs() {
        std::unique_ptr<ProgramProcess> spoolctl(spoolctl_run::New(root_));
        if (!spoolctl->Start({"jobs", "--json"}) || spoolctl_run::Finish(*spoolctl).code != 0) return {};
        JsonValue jobs;
        if (!JsonReader::Read(spoolctl->Output(), &jobs)) return {{"(no valid JSON)", ""}};
        Jobs found;
        for (const JsonValue& job : jobs.items) {
            const JsonValue& owner = job["owner"];
            if (!job["marker"].flag)
                found.insert({job["name"].text, owner.kind == JsonValue::kNull ? "(null)" : owner.text});
        }
        return found;
    }
    std::set<std::string> JsonNames() {
        std::set<std::string> names;
        for (const auto& [name, owner] : JsonJobs()) names.insert(name);
        return names;
    }
    std::string LpdState() {
        LpdClient client(lpdPort_);
        client.Send("\x03spoolsteward\n");
        return client.ReadToEnd();
    }

    TempRoot temp_;
    const std::string root_ = temp_.Path().string();
    const int lpdPort_ = FreeLoopbackPort();
    const int rawPort_ = [this] {
        int port = FreeLoopbackPort();
        while (port == lpdPort_) port = FreeLoopbackPort();
        return port;
    }();
    const int ippPort_ = [this] {
        int port = FreeLoopbackPort();
        while (port == lpdPort_ || port == rawPort_) port = FreeLoopbackPort();
        return port;
    }();
    ProgramProcess machine_{root_};
};

TEST_F(HostTextNames, EveryInputNamesTheJobInLatin1AndEveryOutputShowsItInUtf8) {
    std::set<std::string> files, shown;
    for (const NameCase& c : kNameCases) {
        ThroughSpoolctl(c.given);
        ThroughLpd(c.given);
        ThroughRawPort(c.given);
        EXPECT_EQ(ThroughIpp(c.given), c.invalid ? IPP_STATUS_ERROR_BAD_REQUEST : IPP_STATUS_OK) << c.shown;
        for (const char* number : {"sw000", "sw001", "sw002"}) files.insert(number + c.shown);
        if (!c.invalid) files.insert("sw003" + c.shown);
        shown.insert(c.sent);
        EXPECT_TRUE(machine_.WaitFor([&] { return SpoolFiles() == files; }, 10)) << c.shown;
    }
    std::set<std::string> json;
    EXPECT_TRUE(machine_.WaitFor([&] { return (json = JsonNames()) == shown; }, 10));
    EXPECT_EQ(json, shown);
    std::string state = LpdState();
    for (const NameCase& c : kNameCases)
        EXPECT_NE(state.find(c.sent + " "), std::string::npos) << c.sent << "\n" << state;

    // The index is the machine's file: Latin-1.
    EXPECT_EQ(spoolctl_run::Run(root_, {"quit"}).code, 0);
    EXPECT_EQ(machine_.Wait(), 0) << machine_.Errors();
    std::string index = HostFileContents(root_ + "/T/spool/.index");
    for (const NameCase& c : kNameCases)
        EXPECT_NE(index.find("\"sw002" + c.machine + "\""), std::string::npos) << index;

    // The spool files keep the names as sent through a restart.
    ProgramProcess again(root_);
    ASSERT_TRUE(again.Start({"PAUSED=YES"}));
    EXPECT_TRUE(again.WaitFor([&] { return (json = JsonNames()) == shown; }, 10));
    EXPECT_EQ(json, shown);
    EXPECT_EQ(spoolctl_run::Run(root_, {"quit"}).code, 0);
    EXPECT_EQ(again.Wait(), 0) << again.Errors();
}

TEST_F(HostTextNames, ANameAsSentGivesWayToARename) {
    ThroughSpoolctl("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E Report");
    std::set<std::string> sent = {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E Report"};
    ASSERT_TRUE(machine_.WaitFor([&] { return JsonNames() == sent; }, 10));
    EXPECT_EQ(spoolctl_run::Run(root_, {"job", "1", "rename", "Memo"}).code, 0);
    std::set<std::string> renamed = {"Memo"};
    EXPECT_TRUE(machine_.WaitFor([&] { return JsonNames() == renamed; }, 10));
    // Named back, the job has the user's Latin-1 name, not the one sent.
    EXPECT_EQ(spoolctl_run::Run(root_, {"job", "1", "rename", "??? Report"}).code, 0);
    std::set<std::string> latin1 = {"??? Report"};
    EXPECT_TRUE(machine_.WaitFor([&] { return JsonNames() == latin1; }, 10));
}

// The user of each input stays with the job through a move, a rename, a
// Duplicate (a link, or with COPYDUPLICATES a copy) and a restart, in the
// JSON and in the LPD queue state; one not known, or not clean, is none.
TEST_F(HostTextNames, EveryInputKeepsTheJobsOwner) {
    passwd* me = getpwuid(geteuid());
    ASSERT_NE(me, nullptr);
    const std::string mine = me->pw_name;
    ThroughSpoolctl("Memo");
    ThroughLpd("Letter", "J\xC3\xBCrgen");
    ThroughLpd("Bad owner",
               "a\x7F"
               "b");
    ThroughLpd("Long owner", std::string(65, 'o'));
    ThroughRawPort("Raw");
    EXPECT_EQ(ThroughIpp("Form", "carol"), IPP_STATUS_OK);
    Jobs jobs = {{"Memo", mine},          {"Form", "carol"},        {"Letter", "J\xC3\xBCrgen"},
                 {"Bad owner", "(null)"}, {"Long owner", "(null)"}, {"Raw", "(null)"}};
    EXPECT_TRUE(machine_.WaitFor([&] { return JsonJobs() == jobs; }, 10)) << machine_.Errors();
    std::string state = LpdState();
    EXPECT_NE(state.find(" J\xC3\xBCrgen     Letter "), std::string::npos) << state;
    EXPECT_NE(state.find(" " + mine + std::string(mine.size() < 11 ? 11 - mine.size() : 1, ' ') + "Memo "),
              std::string::npos)
        << state;
    EXPECT_NE(state.find(" -          Raw "), std::string::npos) << state;

    // Moved, renamed, then duplicated (a link to the same file).
    ASSERT_EQ(spoolctl_run::Run(root_, {"job", "sw000Letter", "up"}).code, 0);
    ASSERT_EQ(spoolctl_run::Run(root_, {"job", "sw000Letter", "rename", "Invoice"}).code, 0);
    ASSERT_EQ(spoolctl_run::Run(root_, {"job", "sw000Invoice", "duplicate"}).code, 0);
    jobs.erase(jobs.find({"Letter", "J\xC3\xBCrgen"}));
    jobs.insert({"Invoice", "J\xC3\xBCrgen"});
    jobs.insert({"Invoice", "J\xC3\xBCrgen"});
    EXPECT_TRUE(machine_.WaitFor([&] { return JsonJobs() == jobs; }, 10));

    // Through a restart, and a Duplicate that copies the file.
    EXPECT_EQ(spoolctl_run::Run(root_, {"quit"}).code, 0);
    EXPECT_EQ(machine_.Wait(), 0) << machine_.Errors();
    ProgramProcess again(root_);
    ASSERT_TRUE(again.Start({"PAUSED=YES", "COPYDUPLICATES"}));
    EXPECT_TRUE(again.WaitFor([&] { return JsonJobs() == jobs; }, 10));
    ASSERT_EQ(spoolctl_run::Run(root_, {"job", "sw000Memo", "duplicate"}).code, 0);
    jobs.insert({"Memo", mine});
    EXPECT_TRUE(again.WaitFor([&] { return JsonJobs() == jobs; }, 10));
    struct stat copy {};
    ASSERT_EQ(stat((root_ + "/T/spool/sw001Memo").c_str(), &copy), 0);
    EXPECT_EQ(copy.st_nlink, 1u);  // a copy, not a link
    EXPECT_EQ(spoolctl_run::Run(root_, {"quit"}).code, 0);
    EXPECT_EQ(again.Wait(), 0) << again.Errors();
}

// The job-name command at the start of the host's data names the job as a
// title would: a UTF-8 name in Latin-1, kept as sent where Latin-1 cannot
// hold it; a name of Latin-1 bytes as the machine reads it.
TEST_F(HostTextNames, AJobNameCommandOfTheHostNamesTheJobAsATitleDoes) {
    auto command = [](const std::string& name) {
        return "@{SWCMD:NAMEJOB/" + name + "}" + std::string(1, '\0') + "page\n";
    };
    const std::string sent = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E Report";
    RawPortData(command(sent));
    ThroughSpoolctl("Other", command("Gr\xC3\xBC\xC3\x9F"
                                     "e"));
    ThroughLpd("Other", "ann", command("Gr\xFC\xDF"));
    std::set<std::string> files = {"sw000??? Report",
                                   "sw000Gr\xC3\xBC\xC3\x9F"
                                   "e",
                                   "sw000Gr\xC3\xBC\xC3\x9F"};
    EXPECT_TRUE(machine_.WaitFor([&] { return SpoolFiles() == files; }, 10)) << machine_.Errors();
    std::set<std::string> names = {sent,
                                   "Gr\xC3\xBC\xC3\x9F"
                                   "e",
                                   "Gr\xC3\xBC\xC3\x9F"};
    EXPECT_TRUE(machine_.WaitFor([&] { return JsonNames() == names; }, 10));
    EXPECT_EQ(HostFileContents(root_ + "/T/spool/sw000??? Report"), "page\n");
}

// A Duplicate shares the name as sent; a rename of one of the two gives
// that one the user's name alone, and the other keeps the name as sent.
TEST_F(HostTextNames, ADuplicateKeepsTheNameAsSent) {
    const std::string sent = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E Report";
    ThroughLpd(sent);
    ASSERT_TRUE(machine_.WaitFor([&] { return JsonJobs() == Jobs{{sent, "ann"}}; }, 10));
    ASSERT_EQ(spoolctl_run::Run(root_, {"job", "1", "duplicate"}).code, 0);
    EXPECT_TRUE(machine_.WaitFor([&] { return JsonJobs() == Jobs{{sent, "ann"}, {sent, "ann"}}; }, 10));
    ASSERT_EQ(spoolctl_run::Run(root_, {"job", "sw001??? Report", "rename", "Memo"}).code, 0);
    EXPECT_TRUE(machine_.WaitFor([&] { return JsonJobs() == Jobs{{sent, "ann"}, {"Memo", "ann"}}; }, 10));
}

TEST_F(HostTextNames, ADroppedHostFileIsQueuedByItsNameAndOpensAgain) {
    struct DropCase {
        std::string file;   // the host's name of the file
        std::string shown;  // the job's name to the host
    };
    const DropCase cases[] = {
        {"Gr\xC3\xBC\xC3\x9F"
         "e.txt",
         "Gr\xC3\xBC\xC3\x9F"
         "e.txt"},
        // Latin-1 cannot hold it: the escaped form, which opens the file
        {"\xE6\x97\xA5.txt",
         "\xC2\xA4"
         "65E5\xC2\xA4.txt"},
    };
    // The AppIcon shows while the queue holds a job.
    ThroughSpoolctl("first");
    ASSERT_TRUE(machine_.WaitFor([&] {
        std::unique_ptr<ProgramProcess> spoolctl(spoolctl_run::New(root_));
        return spoolctl->Start({"workbench", "icons"}) && spoolctl_run::Finish(*spoolctl).code == 0 &&
               spoolctl->Output().find("\nSpoolsteward ") != std::string::npos;
    }));
    std::set<std::string> shown = {"first"};
    for (const DropCase& c : cases) {
        std::string path = root_ + "/" + c.file;
        std::ofstream(path) << "dropped page\n";
        spoolctl_run::Result dropped = spoolctl_run::Run(root_, {"workbench", "dropon", "Spoolsteward", path});
        EXPECT_EQ(dropped.code, 0) << c.file << ": " << dropped.errors;
        shown.insert(c.shown);
        EXPECT_TRUE(machine_.WaitFor([&] { return JsonNames() == shown; }, 10)) << c.shown;
    }
}

}  // namespace
