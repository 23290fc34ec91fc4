// The job that a "receive a printer job" command builds, file by file.
// LPD sends the control file and the data files in either order; the job
// is complete once the control file has come and every data file it
// names, and no other. Each file counts once it came whole (its bytes and
// its NUL, acknowledged). Pure bookkeeping: the connection's code keeps
// the files' bytes.
//
// States: waiting (more files to come), complete (print it), refused (the
// job is dropped). AddControlFile and AddDataFile make every transition.
#pragma once

#include <string>
#include <vector>

#include "host/lpd_control_file.h"

namespace lpd {

struct ReceivedJob {
    bool haveControl = false;
    ControlFile control;
    std::vector<std::string> dataFiles;  // the names of the data files that came, in order
};

enum class JobStep { Waiting, Complete, Refused };

// The control file `text` came whole. Refused with the reason in *error
// when it is malformed, when the job has one already, or when it does not
// name a data file that came.
JobStep AddControlFile(ReceivedJob* job, const std::string& text, std::string* error);

// The data file `name` came whole. Refused with the reason in *error when
// that name came already or the job's control file does not name it.
JobStep AddDataFile(ReceivedJob* job, const std::string& name, std::string* error);

}  // namespace lpd
