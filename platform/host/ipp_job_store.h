// The IPP printer's job table kept across a restart of the machine: a
// text file in the private root, one job a line, so that a client still
// finds the jobs it handed in, and those that ended, after a restart.
//
// Its safety:
// 1. The table is written whole into a new file beside it, which then
//    takes the old one's place in one step: the file is at every moment
//    the old table or the new one.
// 2. It is read within bounds: at most kMaxStoredBytes, at most
//    kMaxStoredJobs jobs, each field of its syntax and length.
// 3. The file is the user's, so one who can change it is the user already;
//    it is outside input all the same: a line that is not a job as the
//    printer writes one is left out, and a file that is no table at all
//    is read as none, each said in one line on standard error, so that no
//    file stops or breaks the machine.
#pragma once

#include <string>
#include <vector>

#include "host/ipp_jobs.h"

namespace ipp {

inline constexpr size_t kMaxStoredJobs = kMaxOpenJobs + kEndedJobsKept;
inline constexpr size_t kMaxStoredBytes = 4 << 20;

// The table's file in the root.
std::string JobStorePath();

// Writes `jobs` to `path`; FALSE (said on stderr) when it cannot.
bool StoreJobs(const std::vector<IppJob>& jobs, const std::string& path);

// The jobs `path` holds, oldest first; none when there is no file.
std::vector<IppJob> ReadStoredJobs(const std::string& path);

// The file's text for `jobs`, and the jobs of such a text (at most
// kMaxStoredJobs), with the count of its lines left out in *leftOut; FALSE
// for a text that is no table.
std::string JobsText(const std::vector<IppJob>& jobs);
bool ParseJobsText(const std::string& text, std::vector<IppJob>* jobs, size_t* leftOut);

}  // namespace ipp
