// The IPP printer's job table against the program's command port as the
// test plays it: a job adopted while a refresh had read the journal
// further than the adoption did still learns what those events said of it.
#include "host/ipp_jobs.h"

#include <atomic>
#include <string>

#include "support/booted_platform.h"
#include "support/played_program.h"

namespace {

class IppJobs : public BootedPlatform {};

// The job is spooled and prints at once. A refresh reads both events and
// applies them before the job knows its file; the adoption's own reading
// of the journal came before the print.
TEST_F(IppJobs, AJobPrintedBeforeItsAdoptionIsCompleted) {
    const std::string spooled = "1\tspooled\tsw000Doc\t\t0", printed = "2\tprinted\tsw000Doc\t\t0";
    int id = 0, readsFromTheStart = 0;
    ipp::Adoption adoption = ipp::Adoption::NoAnswer;
    std::atomic<bool> done{false};
    PlayedProgram program;
    Start("ipp", [&] {
        ipp::ResetJobTable();
        id = ipp::CreateJob("Doc", "ann", 1);
        ipp::RefreshJobs();
        adoption = ipp::AdoptSpooledJob(id, 0, "Doc");
        done = true;
    });
    program.Play(
        [&](const std::string& line) -> std::string {
            if (line == "jobs") return "";  // it has left the queue
            if (line == "journal 0" && ++readsFromTheStart == 1) return spooled + "\n" + printed;  // the refresh's
            if (line == "journal 0") return spooled;  // the adoption's, read before the print
            return line == "journal 1" ? printed : "";
        },
        [&] { return done.load(); });
    ASSERT_TRUE(done);
    EXPECT_EQ(adoption, ipp::Adoption::Adopted);
    ipp::IppJob job;
    ASSERT_TRUE(ipp::FindJob(id, &job));
    EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED) << job.message;
}

}  // namespace
