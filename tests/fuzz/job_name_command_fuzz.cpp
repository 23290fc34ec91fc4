#include "job_name_command_fuzz.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/job_name_command.h"
#include "utility/host_text.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

int FuzzJobNameCommand(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<UBYTE> chunk(data, data + size);
    ULONG length = static_cast<ULONG>(size);
    std::string kept = bridge::TakeHostJobNameCommand(chunk.data(), &length);
    // The chunk is rewritten in place: it never grows, and the command's
    // NUL and what follows it stay as they were; without a NUL there is no
    // command to rewrite.
    Check(length <= size);
    const void* nul = std::memchr(data, '\0', size);
    if (nul == nullptr) {
        Check(length == size && std::memcmp(chunk.data(), data, size) == 0 && kept.empty());
    } else {
        size_t tail = size - static_cast<size_t>(static_cast<const uint8_t*>(nul) - data);
        Check(length >= tail && std::memcmp(chunk.data() + length - tail, nul, tail) == 0);
    }
    // A name kept for the host is UTF-8 text; a rewritten command names
    // the job in the machine's text, which reads the same the second time.
    Check(kept.empty() || utility::IsUtf8Text(kept, true));
    ULONG again = length;
    bridge::TakeHostJobNameCommand(chunk.data(), &again);
    Check(again == length);
    return 0;
}
