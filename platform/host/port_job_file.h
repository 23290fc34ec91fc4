// The file a network job is taken into while its connection sends it, so
// that the job enters the queue only once it is whole and no connection
// holds the printer for the others: one file of its own in the private
// root, unlinked at once, so that nothing of it is left whatever becomes
// of the job.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace bridge {

class PortJobFile {
public:
    PortJobFile() = default;
    ~PortJobFile() { Clear(); }
    PortJobFile(const PortJobFile&) = delete;
    PortJobFile& operator=(const PortJobFile&) = delete;

    // Makes the file, if not made yet; FALSE (errno says why) when it
    // cannot be made.
    bool Open();

    // Appends the bytes, making the file first; FALSE (errno says why)
    // when they cannot be stored.
    bool Add(const char* data, size_t size);

    UQUAD Bytes() const { return bytes_; }

    // The file, read from its start, for the caller to close; the job
    // file is empty again. -1 when nothing was added.
    int Take();

    // Drops what was added.
    void Clear();

private:
    int fd_ = -1;
    UQUAD bytes_ = 0;
};

}  // namespace bridge
