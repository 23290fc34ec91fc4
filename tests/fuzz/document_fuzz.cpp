#include "document_fuzz.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/document_format.h"
#include "host/pwg_raster.h"
#include "utility/host_text.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

int FuzzDocument(const uint8_t* data, size_t size) {
    std::string whole(reinterpret_cast<const char*>(data), size);
    bridge::TypeDocument(whole.substr(0, bridge::kDocumentHead));

    // Text in pieces is the text whole, and never longer.
    utility::MachineTextStream once, pieces;
    std::string all = once.Convert(whole, true), joined;
    for (size_t at = 0; at < size; at += 7) joined += pieces.Convert(whole.substr(at, 7), at + 7 >= size);
    if (size == 0) joined += pieces.Convert("", true);
    Check(all == joined);
    Check(all.size() <= size);

    // A host file name comes back from its machine form as itself, and a
    // host text from the machine's.
    Check(utility::HostName(utility::MachineName(whole)) == whole);
    Check(utility::MachineText(utility::HostText(utility::MachineText(whole))) == utility::MachineText(whole));

    // Every page the reader gives is whole.
    int fd = memfd_create("document", MFD_CLOEXEC);
    Check(fd >= 0 && write(fd, data, size) == static_cast<ssize_t>(size) && lseek(fd, 0, SEEK_SET) == 0);
    bridge::PwgRasterReader reader(fd);
    bridge::PwgPage page;
    std::string why;
    for (int pages = 0; pages < 4 && reader.NextPage(&page, &why); ++pages) {
        Check(page.pixels.size() == size_t(page.width) * page.height * page.bytesPerPixel);
        Check(page.width <= bridge::kPwgMaxWidth && page.height <= bridge::kPwgMaxHeight);
    }
    close(fd);
    return 0;
}
