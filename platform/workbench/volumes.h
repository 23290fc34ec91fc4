// The volumes the Workbench shows as disks: SYS:, and Home:, a drawer of
// the user's home that host.conf's [workbench] section names
// (home = PATH; "~" or "~/..." is the user's home, a relative path is
// taken from the root; by default the home itself).
#pragma once

#include <string>
#include <vector>

namespace wb {

struct Volume {
    std::string label;  // as the disk icon reads
    std::string path;   // "NAME:"
};

// Sets the Home: assign and returns the volumes that are there.
std::vector<Volume> MountVolumes();

}  // namespace wb
