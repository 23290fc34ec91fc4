// The window's rows of the names table's jobs: each row shows the job's
// Latin-1 name in the window's font, cut by characters as the machine cut
// it, whatever the host called the job.
#include "support/host_name_cases.h"
#include "support/main_window_fixture.h"
#include "ui/job_list.h"

namespace {

using JobRowNames = MainWindowTest;

TEST_F(JobRowNames, EachRowShowsTheMachinesName) {
    LONG n = 0;
    for (const NameCase& c : kNameCases) Queue(("sw00" + std::to_string(n++) + c.machine).c_str(), 5);
    n = 0;
    for (const NameCase& c : kNameCases) {
        Row row = RowAt(n);
        UWORD pen = Pen(n++ == 0 ? FILLTEXTPEN : TEXTPEN);  // the first entry is selected
        EXPECT_TRUE(ShowsText(c.machine.c_str(), row.x0, row.baseline, pen)) << c.shown;
    }
}

}  // namespace
