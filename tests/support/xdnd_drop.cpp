// The tests' file manager: drops files onto the X window under a point of
// the screen with the XDND protocol, as a desktop's file manager does.
//
//   xdnd_drop X Y FILE...
//
// It moves the pointer to X, Y (a drag ends where the pointer is), offers
// the files as text/uri-list (XdndEnter), moves over the point
// (XdndPosition), drops once the target accepts (XdndStatus, XdndDrop),
// hands over the URIs when the target asks for the selection, and ends
// with status 0 when the target says it is done (XdndFinished). It ends
// with status 1 after five seconds without an answer, 2 on bad arguments.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr long kXdndVersion = 5;

struct Atoms {
    Atom aware, enter, position, status, drop, finished, selection, actionCopy, uriList;
};

Atoms InternAtoms(Display* d) {
    auto atom = [d](const char* name) { return XInternAtom(d, name, False); };
    return {atom("XdndAware"),    atom("XdndEnter"),     atom("XdndPosition"),   atom("XdndStatus"),   atom("XdndDrop"),
            atom("XdndFinished"), atom("XdndSelection"), atom("XdndActionCopy"), atom("text/uri-list")};
}

bool IsAware(Display* d, const Atoms& atoms, Window w) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool aware = XGetWindowProperty(d, w, atoms.aware, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                                    &data) == Success &&
                 count > 0;
    if (data != nullptr) XFree(data);
    return aware;
}

// The innermost window under the point that takes drops.
Window TargetAt(Display* d, const Atoms& atoms, int x, int y) {
    Window root = DefaultRootWindow(d);
    Window at = root, child = None, found = None;
    int cx, cy;
    while (XTranslateCoordinates(d, root, at, x, y, &cx, &cy, &child) && child != None) {
        at = child;
        if (IsAware(d, atoms, at)) found = at;
    }
    return found;
}

void Send(Display* d, Window target, Atom type, const long (&data)[5]) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = d;
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    for (int i = 0; i < 5; ++i) e.xclient.data.l[i] = data[i];
    XSendEvent(d, target, False, NoEventMask, &e);
    XFlush(d);
}

std::string FileUri(const char* path) {
    static const char* safe = "-._~/";
    std::string uri = "file://";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p != 0; ++p) {
        if (std::isalnum(*p) || std::strchr(safe, *p) != nullptr) {
            uri.push_back(static_cast<char>(*p));
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", *p);
            uri += escaped;
        }
    }
    return uri;
}

void AnswerSelection(Display* d, const Atoms& atoms, const XSelectionRequestEvent& request, const std::string& uris) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = d;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.selection == atoms.selection && request.target == atoms.uriList) {
        Atom property = request.property != None ? request.property : request.target;
        XChangeProperty(d, request.requestor, property, atoms.uriList, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uris.data()), static_cast<int>(uris.size()));
        reply.xselection.property = property;
    }
    XSendEvent(d, request.requestor, False, NoEventMask, &reply);
    XFlush(d);
}

// The next event, or false after the deadline.
bool NextEvent(Display* d, std::chrono::steady_clock::time_point deadline, XEvent* e) {
    while (XPending(d) == 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
    XNextEvent(d, e);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: xdnd_drop X Y FILE...\n");
        return 2;
    }
    int x = std::atoi(argv[1]);
    int y = std::atoi(argv[2]);
    std::string uris;
    for (int i = 3; i < argc; ++i) uris += FileUri(argv[i]) + "\r\n";
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "xdnd_drop: no X display\n");
        return 1;
    }
    Atoms atoms = InternAtoms(d);
    Window root = DefaultRootWindow(d);
    Window target = TargetAt(d, atoms, x, y);
    if (target == None) {
        std::fprintf(stderr, "xdnd_drop: no window that takes drops at %d,%d\n", x, y);
        return 1;
    }
    Window source = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
    XWarpPointer(d, None, root, 0, 0, 0, 0, x, y);
    XSetSelectionOwner(d, atoms.selection, source, CurrentTime);
    long src = static_cast<long>(source);
    Send(d, target, atoms.enter, {src, kXdndVersion << 24, static_cast<long>(atoms.uriList), 0, 0});
    Send(d, target, atoms.position,
         {src, 0, (static_cast<long>(x) << 16) | y, CurrentTime, static_cast<long>(atoms.actionCopy)});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool dropped = false;
    XEvent e;
    while (NextEvent(d, deadline, &e)) {
        if (e.type == SelectionRequest) {
            AnswerSelection(d, atoms, e.xselectionrequest, uris);
        } else if (e.type == ClientMessage && e.xclient.message_type == atoms.status && !dropped) {
            if ((e.xclient.data.l[1] & 1) == 0) {
                std::fprintf(stderr, "xdnd_drop: the target refuses the files\n");
                return 1;
            }
            Send(d, target, atoms.drop, {src, 0, CurrentTime, 0, 0});
            dropped = true;
        } else if (e.type == ClientMessage && e.xclient.message_type == atoms.finished) {
            XCloseDisplay(d);
            return 0;
        }
    }
    std::fprintf(stderr, "xdnd_drop: no answer from the target\n");
    return 1;
}
