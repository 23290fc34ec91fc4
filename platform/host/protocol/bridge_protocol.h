// The host bridge's protocol, shared by the machine and spoolctl.
//
// A client connects to the Unix socket of the root (host::BridgeSocketPath:
// mode 0600; the machine serves only peers of its own user) and sends one
// request: a line of fields separated by tabs, ended by a newline, in one
// message. The machine answers with one line, "ok" or "error", a tab and a
// text, and closes the connection.
//
//   print NAME RAW DEVICE UNIT   with the data's file descriptor attached
//                                (SCM_RIGHTS). NAME as NameIsValid
//                                takes it; RAW is 0 or 1; DEVICE "-"
//                                means printer.device unit 0. Until the
//                                program serves, the print waits. The
//                                answer comes once the device is closed:
//                                "ok" when it took the data (on disk),
//                                else "error" with the device and the
//                                cause ("the job failed at DEVICE: disk is
//                                full"), or the shutdown's text when the
//                                machine ended first. A client that
//                                closes the connection before the data
//                                ends ends the job with what was sent.
//   break TASK LETTER            CTRL-C, D, E or F to the task TASK.
//   printer DEVICE UNIT WORD...  sets the simulated printer's state words
//                                (none: only asks); the answer's text is
//                                the state.
//   screenshot, requester, key, click, drag, screen size: see
//                                bridge_display.h.
//   workbench icons, drop, dropon, open, snapshot, tool, close, reopen:
//                                see bridge_workbench.h.
//   gadgets: see bridge_gadgets.h.
//   exchange [COMMAND NAME]      the commodities' brokers, or a command to
//                                one: see bridge_exchange.h.
//   windows                      the windows shown: see bridge_windows.h.
//   start LINE                   the program once more: see bridge_start.h.
//   port NAME LINE               LINE to a program's public port, the
//                                port's reply back: see bridge_port.h.
//
// Texts are UTF-8 both ways: the machine takes each request's fields in
// its Latin-1 and answers in UTF-8 (host/host_text.h), but for the host
// paths of a screenshot and of dropped files, which stay the host's.
//
// Texts of several lines. An answer is one line, and its text one field,
// so a text holds no newline or tab of its own: EscapeText writes a
// backslash as the two characters \\, a newline as \n and a tab as \t,
// and UnescapeText reads them back; any other backslash stays as it is.
// Every answer of several lines (the port relay's replies, the lists of
// requesters, file requesters, gadgets, icons, brokers and windows) is
// escaped so, whatever its names and labels hold, and reads back intact.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace bridge {

inline constexpr size_t kMaxRequest = 4096;

inline std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

inline std::string JoinFields(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
    return line + "\n";
}

// A field may hold neither a tab, a newline nor any other control character.
inline bool FieldIsClean(const std::string& field) {
    for (unsigned char c : field) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// A job's name in a print request: 1 to kMaxNameLength printable
// characters; kBadName says so to whoever gave another.
inline constexpr size_t kMaxNameLength = 64;
inline constexpr const char* kBadName = "the name must be 1 to 64 printable characters";
inline bool NameIsValid(const std::string& name) {
    return !name.empty() && name.size() <= kMaxNameLength && FieldIsClean(name);
}

// A title someone gave (a job's title, spoolctl's --name) is no path, but
// the name becomes the job's program name, of which spool.device keeps
// only the part after the last '/' or ':'; so both become '_'.
inline std::string TitleAsName(std::string title) {
    for (char& c : title) {
        if (c == '/' || c == ':') c = '_';
    }
    return title;
}

inline std::string EscapeText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\t')
            escaped += "\\t";
        else
            escaped += c;
    }
    return escaped;
}

inline std::string UnescapeText(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '\\' && (next == '\\' || next == 'n' || next == 't')) {
            plain += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
            ++i;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// The answer text of a list: its lines joined by newlines, escaped.
inline std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return EscapeText(text);
}

// Sends one request on a connected socket, with `fd` attached when it is
// not -1; true when the whole line went out.
inline bool SendRequest(int sock, const std::vector<std::string>& fields, int fd) {
    std::string line = JoinFields(fields);
    iovec data = {line.data(), line.size()};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    char control[CMSG_SPACE(sizeof(int))] = {};
    if (fd >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&message);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
    }
    return sendmsg(sock, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
}

// Reads the answer line (without its newline) from a connected socket;
// false when the connection ended before a whole line came.
inline bool ReceiveAnswer(int sock, std::string* line) {
    std::string reply;
    char buffer[512];
    for (ssize_t n; reply.find('\n') == std::string::npos && (n = read(sock, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        reply.append(buffer, static_cast<size_t>(n));
    }
    if (reply.find('\n') == std::string::npos) return false;
    *line = reply.substr(0, reply.find('\n'));
    return true;
}

}  // namespace bridge
