// Requesters in a window: while one is up, the window's gadgets, keys and
// mouse buttons are blocked (its frame still works).
//
// Note: the stand-in does not draw a requester's own box, gadgets or text;
// it only blocks the window, which is what an empty requester does.
#include <cstring>

#include "intuition/intuition_state.h"

namespace intui {

void InitRequester(Requester* r) {
    if (r != nullptr) std::memset(r, 0, sizeof(*r));
}

BOOL Request(Requester* r, Window* w) {
    if (r == nullptr || w == nullptr) return FALSE;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    for (Requester* x = w->FirstRequest; x != nullptr; x = x->OlderRequest) {
        if (x == r) return FALSE;
    }
    r->OlderRequest = w->FirstRequest;
    r->RWindow = w;
    r->Flags |= REQACTIVE;
    w->FirstRequest = r;
    ++w->ReqCount;
    w->Flags |= WFLG_INREQUEST;
    ForgetWindow(w);
    SendIDCMP(w, IDCMP_REQSET, 0, 0, r);
    return TRUE;
}

void EndRequest(Requester* r, Window* w) {
    if (r == nullptr || w == nullptr) return;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    for (Requester** p = &w->FirstRequest; *p != nullptr; p = &(*p)->OlderRequest) {
        if (*p != r) continue;
        *p = r->OlderRequest;
        r->OlderRequest = nullptr;
        r->Flags &= ~REQACTIVE;
        if (--w->ReqCount == 0) w->Flags &= ~WFLG_INREQUEST;
        SendIDCMP(w, IDCMP_REQCLEAR, 0, 0, r);
        return;
    }
}

}  // namespace intui
