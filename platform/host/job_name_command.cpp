// The job-name command in the host's data (job_name_command.h).
#include "host/job_name_command.h"

#include <strings.h>

#include <cstddef>
#include <cstring>
#include <string_view>

#include "host/host_job_names.h"
#include "utility/host_text.h"

namespace bridge {

namespace {

// The program's command, as its spool server reads it: the name runs from
// here to the byte before the NUL, which closes the command.
constexpr std::string_view command = "@{SWCMD:NAMEJOB/";

}  // namespace

std::string TakeHostJobNameCommand(UBYTE* data, ULONG* size) {
    auto* text = reinterpret_cast<char*>(data);
    if (*size < command.size() || strncasecmp(text, command.data(), command.size()) != 0) return "";
    const char* nul = static_cast<const char*>(std::memchr(text, '\0', *size));
    if (!nul || nul - text < static_cast<ptrdiff_t>(command.size()) + 1) return "";
    size_t nameEnd = static_cast<size_t>(nul - text) - 1;  // the closing brace
    std::string name(text + command.size(), nameEnd - command.size());
    if (!utility::IsUtf8Text(name, true)) return "";
    std::string machine = utility::MachineText(name);
    std::memmove(text + command.size() + machine.size(), text + nameEnd, *size - nameEnd);
    std::memcpy(text + command.size(), machine.data(), machine.size());
    *size -= static_cast<ULONG>(name.size() - machine.size());
    return HostNameToKeep(name);
}

}  // namespace bridge
