// A received LPD job, file by file: complete with its control file and
// every data file it names, in either order, and refused on the files that
// do not fit.
#include "host/lpd_job.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A file of the job: "cf:TEXT" a control file, else a data file's name.
using Files = std::vector<std::string>;

// Adds the files in turn; the step after each.
std::vector<lpd::JobStep> Steps(const Files& files, std::string* error) {
    lpd::ReceivedJob job;
    std::vector<lpd::JobStep> steps;
    for (const std::string& file : files) {
        bool control = file.rfind("cf:", 0) == 0;
        steps.push_back(control ? lpd::AddControlFile(&job, file.substr(3), error)
                                : lpd::AddDataFile(&job, file, error));
        if (steps.back() != lpd::JobStep::Waiting) break;
    }
    return steps;
}

TEST(LpdJob, CompleteOnceTheControlFileAndEveryDataFileCame) {
    using S = lpd::JobStep;
    struct Case {
        const char* what;
        Files files;
        std::vector<S> steps;
    };
    const Case cases[] = {
        {"control file first", {"cf:Jx\nldfA1\n", "dfA1"}, {S::Waiting, S::Complete}},
        {"control file last", {"dfA1", "cf:Jx\nldfA1\n"}, {S::Waiting, S::Complete}},
        {"two data files", {"cf:ldfA1\nldfA2\n", "dfA2", "dfA1"}, {S::Waiting, S::Waiting, S::Complete}},
        {"two data files around it", {"dfA1", "cf:ldfA1\nldfA2\n", "dfA2"}, {S::Waiting, S::Waiting, S::Complete}},
        {"data files alone never complete", {"dfA1", "dfA2"}, {S::Waiting, S::Waiting}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Steps(c.files, &error), c.steps) << c.what << ": " << error;
    }
}

TEST(LpdJob, FilesThatDoNotFitRefuseTheJob) {
    struct Case {
        Files files;
        const char* error;
    };
    const Case cases[] = {
        {{"cf:ldfA1\n", "dfB1"}, "the control file does not name the data file dfB1"},
        {{"dfB1", "cf:ldfA1\n"}, "the control file does not name the data file dfB1"},
        {{"dfA1", "dfA1"}, "the data file dfA1 came twice"},
        {{"cf:ldfA1\nldfA2\n", "cf:ldfA1\n"}, "a second control file came for the job"},
        {{"dfA1", "cf:Jname only\n"}, "the control file names no data file to print"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::vector<lpd::JobStep> steps = Steps(c.files, &error);
        ASSERT_EQ(steps.size(), c.files.size()) << c.error;
        EXPECT_EQ(steps.back(), lpd::JobStep::Refused) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
