// Preparing a print job's document (document_conversion.h): its first
// bytes, the printer's type, then the plan's conversion. A document that
// cannot be read again from its start (a pipe) keeps its first bytes for
// the print to send first, or, for ghostscript, datatypes and raster,
// which read a whole file, is first taken whole into a file of its own.
#include "host/document_conversion.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "host/document_format.h"
#include "host/ghostscript_job.h"
#include "host/port_job_file.h"
#include "platform/preferences.h"
#include "prefs/printer_prefs.h"

namespace bridge {

namespace {

const size_t chunkSize = 64 * 1024;
const char* const stoppedText = "the machine shut down before the document was ready";

// Reads up to `size` bytes, waiting for them; 0 at the end, -1 on failure
// or at the stop (errno ECANCELED).
ssize_t ReadSome(int fd, char* buffer, size_t size, int stopFd) {
    for (;;) {
        pollfd waits[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (poll(waits, stopFd >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (waits[1].revents) {
            errno = ECANCELED;
            return -1;
        }
        ssize_t n = read(fd, buffer, size);
        if (n >= 0 || (errno != EINTR && errno != EAGAIN)) return n;
    }
}

std::string ReadFailure(const char* what) {
    return errno == ECANCELED ? stoppedText : std::string(what) + ": " + strerror(errno);
}

// The first kDocumentHead bytes of `fd` (fewer for a shorter document).
// From a pipe, what has come by the first data: a print that is still
// being written prints as it arrives, and a program that writes a
// document at once gives all of its head.
bool ReadHead(int fd, int stopFd, std::string* head) {
    head->resize(kDocumentHead);
    size_t got = 0;
    while (got < kDocumentHead) {
        pollfd ready = {fd, POLLIN, 0};
        if (got > 0 && poll(&ready, 1, 0) == 0) break;
        ssize_t n = ReadSome(fd, head->data() + got, kDocumentHead - got, stopFd);
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    head->resize(got);
    return true;
}

// Takes the document into a file of its own: `head` and the rest of
// `fd`. The file's descriptor, from its start, or -1 with *why.
int Whole(const std::string& head, int fd, int stopFd, std::string* why) {
    PortJobFile file;
    std::vector<char> buffer(chunkSize);
    bool stored = file.Add(head.data(), head.size());
    while (stored) {
        ssize_t n = ReadSome(fd, buffer.data(), buffer.size(), stopFd);
        if (n < 0) {
            *why = ReadFailure("the document cannot be read");
            return -1;
        }
        if (n == 0) return file.Take();
        stored = file.Add(buffer.data(), static_cast<size_t>(n));
    }
    *why = "the document cannot be stored: " + std::string(strerror(errno));
    return -1;
}

const char* const paperSizes[] = {"a4", "letter", "legal"};  // by PAPER_

// Ghostscript's settings for the device: PostScript of level 2 in the
// document's own page sizes; a printer of dots gets pages of the paper
// in the preferences, each page scaled to fit it.
// Only the wanted pages, when not all are.
std::vector<std::string> GhostscriptOptions(const std::string& device, const Preferences& preferences,
                                            const PageRanges& pages) {
    std::vector<std::string> options;
    if (device == "ps2write") {
        options = {"-dLanguageLevel=2"};
    } else {
        UBYTE paper = preferences.PaperSize <= PAPER_LEGAL ? preferences.PaperSize : PAPER_A4;
        options = {"-sPAPERSIZE=" + std::string(paperSizes[paper]), "-dFIXEDMEDIA", "-dPDFFitPage"};
    }
    std::string list;
    for (const auto& range : pages)
        list += (list.empty() ? "" : ",") + std::to_string(range.first) + "-" + std::to_string(range.second);
    if (!list.empty()) options.push_back("-sPageList=" + list);
    return options;
}

std::string Ghostscript(int fd, const std::string& device, const Preferences& preferences, const PageRanges& pages,
                        int stopFd, int* converted) {
    PortJobFile file;
    if (!file.Open()) return "the converted document cannot be stored: " + std::string(strerror(errno));
    int out = file.Take();
    std::string why =
        RunGhostscript(fd, out, device, GhostscriptOptions(device, preferences, pages), GhostscriptLimits{}, stopFd);
    if (!why.empty()) {
        close(out);
        return why;
    }
    lseek(out, 0, SEEK_SET);
    *converted = out;
    return "";
}

}  // namespace

std::string PrepareDocument(int fd, const DocumentRequest& request, int stopFd, ReadyDocument* ready) {
    std::string head, why;
    if (!ReadHead(fd, stopFd, &head)) {
        why = ReadFailure("the document cannot be read");
        close(fd);
        return why;
    }
    Preferences preferences{};
    prefs::ReadPrinterPrefs(&preferences);
    DocumentFormat format = request.declared ? *request.declared : TypeDocument(head);
    DocumentPlan plan = PlanDocument(format, preferences.PrinterType, !request.pages.empty());
    if (plan.action == DOC_REFUSE) {
        close(fd);
        return plan.refusal;
    }
    bool seekable = lseek(fd, 0, SEEK_SET) == 0;
    if (!seekable && (plan.action == DOC_GHOSTSCRIPT || plan.action == DOC_PICTURE || plan.action == DOC_RASTER)) {
        int whole = Whole(head, fd, stopFd, &why);
        close(fd);
        if (whole < 0) return why;
        fd = whole;
        seekable = true;
    }
    if (plan.action == DOC_GHOSTSCRIPT) {
        int converted = -1;
        why = Ghostscript(fd, plan.device, preferences, request.pages, stopFd, &converted);
        close(fd);
        if (!why.empty()) return why;
        fd = converted;
    }
    ready->fd = fd;
    ready->head = seekable ? "" : head;
    ready->raw =
        plan.action == DOC_PASS || plan.action == DOC_GHOSTSCRIPT || (request.raw && plan.action != DOC_TYPESET);
    ready->utf8 = format == DOC_UTF8_TEXT;  // plain text is the machine's already
    ready->picture = plan.action == DOC_PICTURE;
    ready->raster = plan.action == DOC_RASTER;
    if (ready->raster) ready->pages = request.pages;
    return "";
}

}  // namespace bridge
