// The queue from the shell through the real binaries, with no window: a
// job printed while the queue is paused comes back after a restart below
// the marker and stopped; spoolctl lists it (as a table and as JSON), moves
// it above the marker, where it stays paused, and activates it, and it
// prints; refusals exit non-zero with their reason; and spoolctl quits the
// program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/host_file.h"
#include "support/json_reader.h"
#include "support/program_process.h"
#include "support/spoolctl_session.h"

namespace {

class CommandPortSession : public SpoolctlSession {
protected:
    void SetUp() override {
        SpoolctlSession::SetUp();
        std::filesystem::create_directories(machine_);
        std::ofstream(machine_ / "host.conf") << "[parallel.device]\nunit0 = file:Output/printer\n";
    }
    // The queue as `spoolctl jobs --json` gives it, read back.
    JsonValue Jobs() {
        std::string output;
        JsonValue jobs;
        if (Spoolctl({"jobs", "--json"}, &output).code != 0 || !JsonReader::Read(output, &jobs)) return {};
        return jobs;
    }
    // The words of an entry's state.
    static std::vector<std::string> State(const JsonValue& entry) {
        std::vector<std::string> words;
        for (const JsonValue& word : entry["state"].items) words.push_back(word.text);
        return words;
    }
    // Quits the program through its port; its exit code.
    int Quit(ProgramProcess& program) {
        spoolctl_run::Result quit = Spoolctl({"quit"});
        EXPECT_EQ(quit.code, 0) << quit.errors;
        int status = program.Wait();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::path Sink() const { return machine_ / "Output" / "printer"; }
};

TEST_F(CommandPortSession, ARestoredJobIsListedMovedUpActivatedAndPrinted) {
    const std::vector<std::string> args = {"SPOOLDRAWER=" + drawer_.string()};
    {
        ProgramProcess program(machine_);
        std::vector<std::string> paused = args;
        paused.push_back("PAUSED=YES");
        ASSERT_TRUE(program.Start(paused));
        ASSERT_TRUE(program.WaitFor([&] { return spoolctl_run::Captures(machine_); })) << program.Errors();
        ASSERT_TRUE(Print("report"));
        ASSERT_TRUE(program.WaitFor([&] {
            JsonValue jobs = Jobs();
            return jobs.items.size() == 2 && jobs.items[0]["size"].number == 12;
        })) << program.Errors();
        EXPECT_EQ(Quit(program), 0) << program.Errors();
    }
    ProgramProcess program(machine_);
    ASSERT_TRUE(program.Start(args));
    ASSERT_TRUE(program.WaitFor([&] { return Jobs().items.size() == 2; })) << program.Errors();

    // Restored: below the marker, stopped.
    JsonValue jobs = Jobs();
    ASSERT_EQ(jobs.kind, JsonValue::kArray);
    const JsonValue& marker = jobs.items[0];
    EXPECT_EQ(marker["position"].number, 1);
    EXPECT_TRUE(marker["marker"].flag);
    EXPECT_EQ(marker["name"].text, "<< Next Job >>");
    const JsonValue& job = jobs.items[1];
    EXPECT_EQ(job["position"].number, 2);
    EXPECT_EQ(job["name"].text, "report");
    EXPECT_EQ(job["file"].text, "sw000report");
    EXPECT_EQ(job["copies"].number, 1);
    EXPECT_EQ(job["size"].number, 12);
    EXPECT_FALSE(job["date"].text.empty());
    EXPECT_FALSE(job["marker"].flag);
    EXPECT_EQ(State(job), std::vector<std::string>{"paused"});

    std::string table;
    ASSERT_EQ(Spoolctl({"jobs"}, &table).code, 0);
    EXPECT_EQ(table.rfind("POS  NAME            FILE         COPIES  SIZE  DATE", 0), 0u) << table;
    EXPECT_NE(table.find("\n2    report          sw000report  1       12    "), std::string::npos) << table;

    // Up past the marker: still paused, nothing printed.
    std::string moved;
    ASSERT_EQ(Spoolctl({"job", "2", "up"}, &moved).code, 0);
    EXPECT_EQ(moved.rfind("1\treport\tsw000report\t1\t12\t", 0), 0u) << moved;
    EXPECT_EQ(moved.substr(moved.rfind('\t')), "\tpaused\n");
    EXPECT_TRUE(Jobs().items[1]["marker"].flag);
    EXPECT_FALSE(std::filesystem::exists(Sink()));

    // Refusals: non-zero, with the reason.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } refusals[] = {
        {{"job", "sw009none", "remove"}, "spoolctl: no job \"sw009none\" in the queue\n"},
        {{"job", "1", "up"}, "spoolctl: sw000report is at the top of the queue\n"},
        {{"job", "2", "remove"}, "spoolctl: the next-job marker cannot be removed\n"},
        {{"job", "1", "copies", "0"}, "spoolctl: bad copies \"0\": a number from 1 to 999\n"},
        {{"schedule", "25:00"}, "spoolctl: Weird time specified\n"},
    };
    for (const auto& r : refusals) {
        spoolctl_run::Result result = Spoolctl(r.args);
        EXPECT_EQ(result.code, 1) << r.args[0];
        EXPECT_EQ(result.errors, r.error);
    }

    // Activated, it prints, and leaves the queue.
    ASSERT_EQ(Spoolctl({"job", "sw000report", "activate"}).code, 0);
    ASSERT_TRUE(program.WaitFor([&] { return HostFileContents(Sink()) == "report page\n"; }))
        << HostFileContents(Sink()) << program.Errors();
    ASSERT_TRUE(program.WaitFor([&] { return Jobs().items.size() == 1; }));
    EXPECT_FALSE(std::filesystem::exists(drawer_ / "sw000report"));
    EXPECT_EQ(Quit(program), 0) << program.Errors();
}

TEST_F(CommandPortSession, WithoutAProgramEveryQueueCommandFails) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"jobs"}, {"job", "1", "remove"}, {"hold"}, {"release"}, {"quit"}}) {
        spoolctl_run::Result result = Spoolctl(args);
        EXPECT_EQ(result.code, 1) << args[0];
        EXPECT_NE(result.errors.find("spoolctl: no Spoolsteward runs for "), std::string::npos) << result.errors;
    }
    EXPECT_EQ(Spoolctl({"job", "1"}).code, 2);  // a bad command line
}

}  // namespace
