// The machine's texts on the host. The bridge sends them in UTF-8; a
// machine of an older version sent its Latin-1 bytes as they were, so a
// valid UTF-8 sequence stays as it is and every other byte is read as
// Latin-1, and what spoolctl prints is always UTF-8.
#pragma once

#include <cstddef>
#include <string>

namespace spoolctl {

std::string HostText(const std::string& machineText);
// The columns a UTF-8 text takes on a terminal: one a character.
size_t HostWidth(const std::string& hostText);

}  // namespace spoolctl
