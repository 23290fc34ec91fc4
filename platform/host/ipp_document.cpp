// Storing and converting the IPP printer's documents (ipp_document.h).
#include "host/ipp_document.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "host/ipp_text.h"
#include "host/root.h"

namespace ipp {

namespace {

const size_t chunkSize = 64 * 1024;

int NewFile() {
    std::string path = host::RootPath() + "/ipp-XXXXXX";
    int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0) unlink(path.c_str());
    return fd;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string DiskWhy() {
    return "the document could not be stored: " + std::string(strerror(errno));
}

}  // namespace

Store StoreDocument(HttpReader* body, StoredDocument* document, std::string* why) {
    *document = StoredDocument{};
    int fd = NewFile();
    if (fd < 0) {
        *why = DiskWhy();
        return Store::DiskFailed;
    }
    std::vector<char> buffer(chunkSize);
    for (;;) {
        long n = body->ReadBody(buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            close(fd);
            *why = "the document did not arrive whole: " + body->Why();
            return Store::BodyBroken;
        }
        if (document->bytes + static_cast<UQUAD>(n) > kMaxDocumentBytes) {
            close(fd);
            *why = "the document is larger than " + std::to_string(kMaxDocumentBytes >> 30) + " GiB";
            return Store::TooLarge;
        }
        if (document->head.size() < kTypingHead)
            document->head.append(buffer.data(), std::min<size_t>(n, kTypingHead - document->head.size()));
        if (!WriteAll(fd, buffer.data(), static_cast<size_t>(n))) {
            *why = DiskWhy();
            close(fd);
            return Store::DiskFailed;
        }
        document->bytes += static_cast<UQUAD>(n);
    }
    if (lseek(fd, 0, SEEK_SET) != 0) {
        *why = DiskWhy();
        close(fd);
        return Store::DiskFailed;
    }
    document->fd = fd;
    return Store::Stored;
}

bool MakeLatin1(StoredDocument* document, std::string* why) {
    int fd = NewFile();
    if (fd < 0) {
        *why = DiskWhy();
        return false;
    }
    Latin1Text text;
    std::vector<char> buffer(chunkSize);
    UQUAD bytes = 0;
    for (;;) {
        ssize_t n = read(document->fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        std::string out = n > 0 ? text.Convert(std::string_view(buffer.data(), static_cast<size_t>(n))) : text.Finish();
        if (n < 0 || !WriteAll(fd, out.data(), out.size())) {
            *why = DiskWhy();
            close(fd);
            return false;
        }
        bytes += out.size();
        if (n == 0) break;
    }
    if (lseek(fd, 0, SEEK_SET) != 0) {
        *why = DiskWhy();
        close(fd);
        return false;
    }
    close(document->fd);
    document->fd = fd;
    document->bytes = bytes;
    return true;
}

}  // namespace ipp
