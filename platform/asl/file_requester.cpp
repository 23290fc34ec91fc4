// The file requester: a window made of GadTools gadgets, served in the
// caller's task until the user chooses or cancels.
//
// Design notes. A requester record lives from AllocAslRequest to
// FreeAslRequest and keeps the drawer shown last, the window's place and
// size, and the results (fr_Drawer, fr_File, fr_ArgList with one shared
// drawer lock). AslRequest goes Open (window up, drawer listed) → Choosing
// (clicks: a drawer is entered, a file is picked, Shift-click adds files
// in multi-select open mode; the drawer field, Parent, the file field)
// → Done, by OK, Return in the file field, a double click on a file, or
// an answer from the host side (AnswerFileRequest), or → Cancelled by
// Cancel, Esc or CancelFileRequest, which leaves ERROR_NO_MORE_ENTRIES.
//
// Note: the platform's requester also has pattern and volume buttons and
// reads drawers in the background; this one lists a drawer at once.
#include "asl/file_requester.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "display/display.h"
#include "dos/dos_calls.h"
#include "exec/kernel.h"
#include "gadtools/gt_calls.h"
#include "intuition/headless_timer.h"
#include "intuition/intuition_platform.h"
#include "intuition/modal_wait.h"
#include "intuition/open_dialogs.h"
#include "platform/dos.h"
#include "platform/timer.h"
#include "utility/latin1_case.h"
#include "utility/tag_lists.h"

namespace asl {

namespace {

// Runs a modal file requester in the calling task and leaves the choice in a record that the
// program reads as a FileRequester. RequestFile holds gadtools.library open around RunRequest,
// which opens the window, fills the list and hands over to AwaitChoice; that loop passes window
// messages to Serve until Accept stores a result or the request is cancelled. Other threads reach
// an open requester through `requests`: its mutex guards the Pending flags, the shown drawer and
// the entry vector. An answer from there is just stored and signalled, and the requester's own
// task applies it.
struct Entry {
    // RenderEntry gets the node's address back and casts it to Entry, which works only while the
    // node sits at offset zero.
    Node node;  // first: the list view's label
    std::string name;
    bool drawer;
    bool picked;
};

// The program's APTR is cast both to FileRequester and to Request, so `fr` must stay at offset
// zero. Its pointers lead into the strings and vectors below, which own that memory.
struct Request {
    FileRequester fr{};  // first: what the program sees
    // `drawer` is the published result, while `shownDrawer` follows the browsing. A cancelled
    // requester therefore reopens where the user left it, with fr_Drawer still naming the earlier
    // result.
    std::string title, file, drawer, shownDrawer;
    // Owns the characters that the entries of `args` point to, so it must not change while
    // fr_ArgList is published.
    std::vector<std::string> argNames;
    std::vector<WBArg> args;
    BPTR argLock = ZERO;
    Window* parent = nullptr;
    Screen* screen = nullptr;
    bool saveMode = false, multiSelect = false, rejectIcons = false, sleep = false;
    // A negative left or top means no place is known yet and OpenDialog centres the window.
    // CloseDialog stores the real place and size here for the next call.
    WORD left = -1, top = -1, width = 380, height = 300;
};

// Lives on RunRequest's stack while the requester is listed. The host side may touch it only under
// the mutex and must not keep the pointer afterwards.
struct Pending {
    ULONG id;
    Request* request;
    Window* window;
    std::vector<Entry>* entries;
    Task* task;
    // A signal mask, not a bit number. It is the window port's own signal, so an answer wakes the
    // same Wait as a window message does.
    ULONG signal;
    bool answered, cancel;
    bool waiting;  // in Wait with nothing left to serve
    std::string drawer;
    std::vector<std::string> files;
};

intui::OpenDialogs<Pending> requests;

// Runs at allocation and again for each request, and a tag that is absent keeps its earlier value:
// multi-select set at allocation still holds in a later request. Strings are copied, but the
// window and screen are kept as plain pointers and must still exist when the requester opens.
void ApplyTags(Request* r, const TagItem* tags) {
    const TagItem* state = tags;
    while (const TagItem* t = utility::NextTagItem(&state)) {
        auto text = [&] { return t->ti_Data != 0 ? std::string(reinterpret_cast<CONST_STRPTR>(t->ti_Data)) : ""; };
        switch (t->ti_Tag) {
            case ASLFR_Window:
                r->parent = reinterpret_cast<Window*>(t->ti_Data);
                break;
            case ASLFR_Screen:
                r->screen = reinterpret_cast<Screen*>(t->ti_Data);
                break;
            case ASLFR_TitleText:
                r->title = text();
                break;
            case ASLFR_InitialLeftEdge:
                r->left = static_cast<WORD>(t->ti_Data);
                break;
            case ASLFR_InitialTopEdge:
                r->top = static_cast<WORD>(t->ti_Data);
                break;
            case ASLFR_InitialWidth:
                r->width = static_cast<WORD>(t->ti_Data);
                break;
            case ASLFR_InitialHeight:
                r->height = static_cast<WORD>(t->ti_Data);
                break;
            case ASLFR_InitialFile:
                r->file = text();
                break;
            case ASLFR_InitialDrawer:
                r->shownDrawer = text();
                break;
            case ASLFR_SleepWindow:
                r->sleep = t->ti_Data != 0;
                break;
            case ASLFR_DoSaveMode:
                r->saveMode = t->ti_Data != 0;
                break;
            case ASLFR_DoMultiSelect:
                r->multiSelect = t->ti_Data != 0;
                break;
            case ASLFR_RejectIcons:
                r->rejectIcons = t->ti_Data != 0;
                break;
            default:
                break;
        }
    }
}

// Frees the shared lock once, however many arguments use it, and resets everything so that a
// second call does nothing. Accept calls it before storing a new result, so a cancelled request
// leaves the previous arguments standing.
void ReleaseArgs(Request* r) {
    if (r->argLock != ZERO) dos::calls::UnLock(nullptr, r->argLock);
    r->argLock = ZERO;
    r->args.clear();
    r->argNames.clear();
    r->fr.fr_NumArgs = 0;
    r->fr.fr_ArgList = nullptr;
}

// The pointers lead into the strings' own buffers and hold only until the strings next change,
// hence the call in Accept after both are assigned.
void Publish(Request* r) {
    r->fr.fr_File = r->file.data();
    r->fr.fr_Drawer = r->drawer.data();
}

// Ignores case, so "Disk.INFO" ends with ".info". The length test comes first because the
// subtraction would wrap round for a shorter name.
bool EndsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && utility::Stricmp(s.c_str() + s.size() - n, tail) == 0;
}

// The drawer's entries, drawers first, each group by name.
std::vector<Entry> ListDrawer(const std::string& drawer, bool rejectIcons) {
    std::vector<Entry> out;
    BPTR lock = dos::calls::Lock(nullptr, drawer.c_str(), SHARED_LOCK);
    // A drawer that cannot be locked gives an empty list, not an error, so the user can correct
    // the path in the drawer field.
    if (lock == ZERO) return out;
    FileInfoBlock fib{};
    // Examine describes the drawer itself and prepares the block that ExNext then steps through;
    // its own result is not an entry.
    if (dos::calls::Examine(nullptr, lock, &fib)) {
        while (dos::calls::ExNext(nullptr, lock, &fib)) {
            std::string name = fib.fib_FileName;
            bool isDrawer = fib.fib_DirEntryType > 0;
            // Only files are dropped: a drawer whose name ends in ".info" stays in the list.
            if (rejectIcons && !isDrawer && EndsWith(name, ".info")) continue;
            out.push_back(Entry{{}, name, isDrawer, false});
        }
    }
    dos::calls::UnLock(nullptr, lock);
    // With drawer "work" and files "b" and "A" the order is work, A, b. The position in this
    // vector is also the index that the list view reports for a click.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        if (a.drawer != b.drawer) return a.drawer;
        return utility::Stricmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    return out;
}

// AddPart puts in the separator where one is needed: "RAM:" and "T" give "RAM:T", "RAM:T" and "x"
// give "RAM:T/x". When the result does not fit the buffer the drawer comes back unchanged, so the
// requester stays where it is.
std::string Join(const std::string& drawer, const std::string& name) {
    char buffer[1024];
    std::snprintf(buffer, sizeof(buffer), "%s", drawer.c_str());
    if (!dos::calls::AddPart(nullptr, buffer, name.c_str(), sizeof(buffer))) return drawer;
    return buffer;
}

// Goes through locks instead of cutting the text, so relative paths and assigns work too and the
// result is a full path. At a volume's root ParentDir gives ZERO and the drawer is returned as it
// was.
std::string ParentOf(const std::string& drawer) {
    BPTR lock = dos::calls::Lock(nullptr, drawer.c_str(), SHARED_LOCK);
    if (lock == ZERO) return drawer;
    BPTR parent = dos::calls::ParentDir(nullptr, lock);
    dos::calls::UnLock(nullptr, lock);
    if (parent == ZERO) return drawer;
    char buffer[1024];
    std::string out = dos::calls::NameFromLock(nullptr, parent, buffer, sizeof(buffer)) ? buffer : drawer;
    dos::calls::UnLock(nullptr, parent);
    return out;
}

// ---------------------------------------------------------------- the window

enum { LIST, DRAWER, PARENT, FILE_FIELD, OK, CANCEL, COUNT };

// The gadgets and the window hold addresses of `labels`, `render` and the entries, so a Dialog
// must stay in place from OpenDialog to CloseDialog.
struct Dialog {
    Request* r;
    Window* window = nullptr;
    APTR vi = nullptr;
    Gadget* glist = nullptr;
    Gadget* g[COUNT] = {};
    std::vector<Entry> entries;
    List labels;
    Hook render{};
    ULONG lastSeconds = 0, lastMicros = 0;
    // With -1 no index matches, so the first click in a listing cannot count as the second half of
    // a double click.
    LONG lastClicked = -1;
};

uintptr_t RenderEntry(Hook* hook, APTR object, APTR message) {
    auto* msg = static_cast<LVDrawMsg*>(message);
    // Messages other than drawing are turned down, as the hook has nothing to do for them.
    if (msg->lvdm_MethodID != LV_DRAW) return LVCB_UNKNOWN;
    auto* e = reinterpret_cast<Entry*>(object);
    (void)hook;
    const UWORD* pens = msg->lvdm_DrawInfo->dri_Pens;
    RastPort* rp = msg->lvdm_RastPort;
    const Rectangle& b = msg->lvdm_Bounds;
    rp->DrawMode = JAM1;
    rp->FgPen = static_cast<UBYTE>(pens[e->picked ? FILLPEN : BACKGROUNDPEN]);
    // Fills the whole row first, so that nothing of a longer name or an earlier highlight stays
    // behind the new text.
    gfx::RectFill(rp, b.MinX, b.MinY, b.MaxX, b.MaxY);
    rp->FgPen = static_cast<UBYTE>(pens[e->picked ? FILLTEXTPEN : e->drawer ? HIGHLIGHTTEXTPEN : TEXTPEN]);
    // Keeps room for the word at the right end. In a row from 0 to 199, with "Drawer" 48 pixels
    // wide, tagWidth is 56: the name gets 199 - 4 - 56 = 139 pixels from x = 2, and the word
    // starts at 149.
    LONG tagWidth = e->drawer ? gfx::TextLength(rp, "Drawer", 6) + 8 : 0;
    TextExtent te;
    ULONG fit = gfx::TextFit(rp, e->name.c_str(), static_cast<ULONG>(e->name.size()), &te, nullptr, 1,
                             static_cast<ULONG>(std::max<LONG>(b.MaxX - b.MinX - 4 - tagWidth, 0)),
                             static_cast<ULONG>(b.MaxY - b.MinY + 1));
    gfx::Move(rp, b.MinX + 2, b.MinY + rp->TxBaseline);
    gfx::Text(rp, e->name.c_str(), fit);
    if (e->drawer) {
        gfx::Move(rp, b.MaxX - tagWidth + 6, b.MinY + rp->TxBaseline);
        gfx::Text(rp, "Drawer", 6);
    }
    return LVCB_OK;
}

// Returns a copy, because the gadget's text may change or be freed while the caller still needs
// it, as in Relayout.
std::string FieldText(Gadget* g) {
    STRPTR text = nullptr;
    const TagItem tags[] = {{GTST_String, reinterpret_cast<uintptr_t>(&text)}, {TAG_DONE, 0}};
    gadtools::GT_GetGadgetAttrsA(g, nullptr, nullptr, tags);
    return text != nullptr ? text : "";
}

void SetField(Dialog& d, int which, const std::string& text) {
    const TagItem tags[] = {{GTST_String, reinterpret_cast<uintptr_t>(text.c_str())}, {TAG_DONE, 0}};
    gadtools::GT_SetGadgetAttrsA(d.g[which], d.window, nullptr, tags);
}

void ShowDrawer(Dialog& d, const std::string& drawer) {
    const TagItem detach[] = {{GTLV_Labels, ~static_cast<uintptr_t>(0)}, {TAG_DONE, 0}};
    // Detaches the list first: the list view must not walk nodes whose entries are about to be
    // replaced.
    gadtools::GT_SetGadgetAttrsA(d.g[LIST], d.window, nullptr, detach);
    // The drawer is read before the mutex is taken, so the host side waits just for the swap and
    // not for the disk.
    std::vector<Entry> fresh = ListDrawer(drawer, d.r->rejectIcons);
    {
        // The host side reads both while the requester is listed.
        std::lock_guard<std::mutex> lock(requests.mutex);
        // RunRequest passes `shownDrawer` itself as the argument; assigning a string to itself
        // changes nothing.
        d.r->shownDrawer = drawer;
        d.entries.swap(fresh);
    }
    // The list is linked only after the vector has its final contents, since nodes hold each
    // other's addresses and ln_Name points into each entry's string. Adding to or sorting
    // `entries` later would break both.
    IExec->NewList(&d.labels);
    for (Entry& e : d.entries) {
        e.node.ln_Name = e.name.data();
        IExec->AddTail(&d.labels, &e.node);
    }
    // Forgets the last click, or a click on the same row of the new listing could pass for a
    // double click.
    d.lastClicked = -1;
    SetField(d, DRAWER, drawer);
    const TagItem attach[] = {{GTLV_Labels, reinterpret_cast<uintptr_t>(&d.labels)}, {GTLV_Top, 0}, {TAG_DONE, 0}};
    gadtools::GT_SetGadgetAttrsA(d.g[LIST], d.window, nullptr, attach);
}

// Lays everything out from the given outer size, for a first opening as well as a resize. On
// failure `d.glist` may hold part of the gadgets, which CloseDialog frees.
bool BuildGadgets(Dialog& d, Screen* s, LONG width, LONG height, LONG borderTop) {
    TextFont* font = intui::ScreenFont(s);
    LONG fh = font->tf_YSize, rowH = fh + 6, gap = 4;
    LONG inner = width - s->WBorLeft - s->WBorRight;
    LONG left = s->WBorLeft + 8, right = s->WBorLeft + inner - 8;
    LONG bottom = height - s->WBorBottom - 6;
    LONG labelW = 6 * font->tf_XSize + 8;
    Gadget* prev = gadtools::CreateContext(&d.glist);
    NewGadget ng{};
    ng.ng_VisualInfo = d.vi;
    ng.ng_TextAttr = s->Font;
    // Bottom up: the buttons, the file field, the drawer row, then the list fills the rest.
    LONG buttonsTop = bottom - rowH;
    // Taking a screen font 8 pixels high, a height of 300 and a bottom border of 2: rowH is 14,
    // bottom 292, the buttons start at 278, the file field at 260 and the drawer row at 242. The
    // list ends 4 pixels above that.
    LONG fileTop = buttonsTop - gap - rowH;
    LONG drawerTop = fileTop - gap - rowH;
    LONG listTop = borderTop + 6;
    ng.ng_LeftEdge = static_cast<WORD>(left);
    ng.ng_TopEdge = static_cast<WORD>(listTop);
    ng.ng_Width = static_cast<WORD>(right - left);
    ng.ng_Height = static_cast<WORD>(drawerTop - gap - listTop);
    ng.ng_Flags = PLACETEXT_ABOVE;
    const TagItem listTags[] = {{GTLV_CallBack, reinterpret_cast<uintptr_t>(&d.render)}, {TAG_DONE, 0}};
    prev = d.g[LIST] = gadtools::CreateGadgetA(LISTVIEW_KIND, prev, &ng, listTags);
    LONG parentW = 8 * font->tf_XSize + 12;
    ng.ng_LeftEdge = static_cast<WORD>(left + labelW);
    ng.ng_TopEdge = static_cast<WORD>(drawerTop);
    // What the label on the left and the Parent button with its gap leave over. With left 12,
    // right 368 and a font 8 wide: 356 - 56 - 76 - 4 = 220.
    ng.ng_Width = static_cast<WORD>(right - left - labelW - parentW - gap);
    ng.ng_Height = static_cast<WORD>(rowH);
    ng.ng_GadgetText = "Drawer";
    ng.ng_Flags = PLACETEXT_LEFT;
    const TagItem fieldTags[] = {{GTST_MaxChars, 255}, {TAG_DONE, 0}};
    prev = d.g[DRAWER] = gadtools::CreateGadgetA(STRING_KIND, prev, &ng, fieldTags);
    // `ng` is reused, so fields not set again keep their value: Parent takes its top and height
    // from the drawer field, and Cancel its top, width and height from OK.
    ng.ng_LeftEdge = static_cast<WORD>(right - parentW);
    ng.ng_Width = static_cast<WORD>(parentW);
    ng.ng_GadgetText = "Parent";
    ng.ng_Flags = PLACETEXT_IN;
    prev = d.g[PARENT] = gadtools::CreateGadgetA(BUTTON_KIND, prev, &ng, nullptr);
    ng.ng_LeftEdge = static_cast<WORD>(left + labelW);
    ng.ng_TopEdge = static_cast<WORD>(fileTop);
    ng.ng_Width = static_cast<WORD>(right - left - labelW);
    ng.ng_GadgetText = "File";
    ng.ng_Flags = PLACETEXT_LEFT;
    prev = d.g[FILE_FIELD] = gadtools::CreateGadgetA(STRING_KIND, prev, &ng, fieldTags);
    LONG buttonW = std::max<LONG>((right - left) / 4, 10 * font->tf_XSize);
    ng.ng_LeftEdge = static_cast<WORD>(left);
    ng.ng_TopEdge = static_cast<WORD>(buttonsTop);
    ng.ng_Width = static_cast<WORD>(buttonW);
    ng.ng_GadgetText = d.r->saveMode ? "Save" : "Open";
    ng.ng_Flags = PLACETEXT_IN;
    prev = d.g[OK] = gadtools::CreateGadgetA(BUTTON_KIND, prev, &ng, nullptr);
    ng.ng_LeftEdge = static_cast<WORD>(right - buttonW);
    ng.ng_GadgetText = "Cancel";
    prev = d.g[CANCEL] = gadtools::CreateGadgetA(BUTTON_KIND, prev, &ng, nullptr);
    // CreateGadgetA returns null when given a null previous gadget, so one failure runs through
    // the chain and testing the last is enough.
    return prev != nullptr;
}

// The names chosen now: the picked entries in multi-select open mode,
// else what the file field says.
std::vector<std::string> Chosen(Dialog& d) {
    std::vector<std::string> out;
    if (d.r->multiSelect && !d.r->saveMode) {
        for (const Entry& e : d.entries) {
            if (e.picked && !e.drawer) out.push_back(e.name);
        }
    }
    std::string typed = FieldText(d.g[FILE_FIELD]);
    // A name typed over a single pick wins: with "a" picked and "b" in the field, the result is
    // "b". With two or more picks the field is ignored, as it shows one name at most. With no pick
    // the typed text is used even when empty, so the result has at least one element.
    if (out.empty() || (out.size() == 1 && out[0] != typed)) out = {typed};
    return out;
}

// Stores a result in the record, from the window as well as from a host answer. The caller must
// not hold the mutex, which is taken here and cannot be locked twice by one thread.
void Accept(Request* r, const std::string& drawer, const std::vector<std::string>& names) {
    // Has to come first: the old lock and names would otherwise be overwritten while fr_ArgList
    // still refers to them.
    ReleaseArgs(r);
    r->drawer = drawer;
    {
        std::lock_guard<std::mutex> lock(requests.mutex);  // the host side may be listing it
        r->shownDrawer = drawer;
    }
    r->file = names.empty() ? "" : names.front();
    Publish(r);
    // Save mode ends here with no lock and no arguments; the program reads fr_Drawer and fr_File.
    if (r->saveMode) return;
    r->argLock = dos::calls::Lock(nullptr, drawer.c_str(), SHARED_LOCK);
    // With no names there is still one argument, the drawer's lock with an empty name, matching
    // the empty fr_File.
    r->argNames = names.empty() ? std::vector<std::string>{""} : names;
    // The names are complete before their addresses are taken, since a growing vector would move
    // them. For the same reason fr_ArgList is set after the loop.
    for (std::string& name : r->argNames) r->args.push_back(WBArg{r->argLock, name.data()});
    r->fr.fr_NumArgs = static_cast<LONG>(r->args.size());
    r->fr.fr_ArgList = r->args.data();
}

void PickEntry(Dialog& d, LONG index, UWORD qualifier, ULONG seconds, ULONG micros, bool* done) {
    // An index outside the present listing is ignored.
    if (index < 0 || index >= static_cast<LONG>(d.entries.size())) return;
    Entry& e = d.entries[static_cast<size_t>(index)];
    if (e.drawer) {
        // ShowDrawer replaces the entries, so `e` no longer exists once it returns; hence the
        // immediate return. Join has already copied the name.
        ShowDrawer(d, Join(FieldText(d.g[DRAWER]), e.name));
        return;
    }
    // Must be worked out before the last click is overwritten below.
    bool twice = index == d.lastClicked && intui::DoubleClick(d.lastSeconds, d.lastMicros, seconds, micros);
    bool add = d.r->multiSelect && !d.r->saveMode && (qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT));
    if (add) {
        e.picked = !e.picked;
    } else {
        for (Entry& other : d.entries) other.picked = false;
        e.picked = true;
    }
    SetField(d, FILE_FIELD, e.name);
    // The picks changed in the entries without the list view knowing, so the gadgets are redrawn
    // to show them.
    gadtools::GT_RefreshWindow(d.window, nullptr);
    d.lastClicked = index;
    d.lastSeconds = seconds;
    d.lastMicros = micros;
    // Two quick Shift-clicks toggle the entry twice and leave the requester open.
    if (twice && !add) {
        Accept(d.r, FieldText(d.g[DRAWER]), {e.name});
        *done = true;
    }
}

// A new size: the gadgets are made again for it, keeping what they show.
bool Relayout(Dialog& d, Screen* s, LONG borderTop) {
    // The texts live in the gadgets, so they are read before those are freed.
    std::string drawerText = FieldText(d.g[DRAWER]), fileText = FieldText(d.g[FILE_FIELD]);
    // The window must let go of the gadgets before they are freed.
    intui::RemoveGList(d.window, d.glist, -1);
    gadtools::FreeGadgets(d.glist);
    d.glist = nullptr;
    {
        gfx::DisplayLock lock(gfx::DisplayMutex());
        Window* w = d.window;
        // Clears the inside of the borders, as the new gadgets do not cover all the places where
        // the old ones stood. The display lock covers just this direct drawing.
        gfx::EraseRect(w->RPort, w->BorderLeft, w->BorderTop, w->Width - w->BorderRight - 1,
                       w->Height - w->BorderBottom - 1);
    }
    if (!BuildGadgets(d, s, d.window->Width, d.window->Height, borderTop)) return false;
    intui::AddGList(d.window, d.glist, ~0U, -1);
    // The entries and their list outlive the gadgets, so attaching the same list again is enough
    // and the picks are kept.
    const TagItem attach[] = {{GTLV_Labels, reinterpret_cast<uintptr_t>(&d.labels)}, {TAG_DONE, 0}};
    gadtools::GT_SetGadgetAttrsA(d.g[LIST], d.window, nullptr, attach);
    SetField(d, DRAWER, drawerText);
    SetField(d, FILE_FIELD, fileText);
    intui::RefreshGList(d.glist, d.window, nullptr, -1);
    return true;
}

// Also cleans up after a failed OpenDialog: without a window the stored place and size stay as
// they were, and the two GadTools calls accept null.
void CloseDialog(Dialog& d) {
    if (d.window != nullptr) {
        d.r->fr.fr_LeftEdge = d.r->left = d.window->LeftEdge;
        d.r->fr.fr_TopEdge = d.r->top = d.window->TopEdge;
        d.r->fr.fr_Width = d.r->width = d.window->Width;
        d.r->fr.fr_Height = d.r->height = d.window->Height;
        // The window goes before its gadgets, which it uses as long as it is open.
        intui::CloseWindow(d.window);
    }
    gadtools::FreeGadgets(d.glist);
    gadtools::FreeVisualInfo(d.vi);
}

}  // namespace

namespace {
BOOL RunRequest(Request* r, const TagItem* tags);
}  // namespace

APTR AllocFileRequest(const TagItem* tags) {
    auto* r = new (std::nothrow) Request;
    if (r == nullptr) return nullptr;
    ApplyTags(r, tags);
    // Gives fr_Drawer the initial drawer before any request has run.
    r->drawer = r->shownDrawer;
    Publish(r);
    return r;
}

// Ends the life of all that the record's pointers lead to, the argument lock included, so the
// program must be done with the results. Null is accepted.
void FreeFileRequest(APTR requester) {
    auto* r = static_cast<Request*>(requester);
    if (r == nullptr) return;
    ReleaseArgs(r);
    delete r;
}

BOOL RequestFile(APTR requester, const TagItem* tags) {
    auto* r = static_cast<Request*>(requester);
    if (r == nullptr) return FALSE;
    // The requester is made of GadTools gadgets: the library stays open meanwhile.
    Library* gadTools = IExec->OpenLibrary("gadtools.library", 0);
    if (gadTools == nullptr) {
        dos::calls::SetIoErr(nullptr, ERROR_NO_FREE_STORE);
        return FALSE;
    }
    // RunRequest's returns all come back here, so the library is closed whatever the outcome.
    BOOL result = RunRequest(r, tags);
    IExec->CloseLibrary(gadTools);
    return result;
}

namespace {

// The requester's window, where the record keeps it or centred on the
// parent or the screen, with its gadgets; FALSE with d.window NULL when it
// cannot open.
bool OpenDialog(Dialog& d, Screen* s, LONG borderTop, const std::string& title) {
    Request* r = d.r;
    d.render.h_Entry = RenderEntry;
    IExec->NewList(&d.labels);
    d.vi = gadtools::GetVisualInfoA(s, nullptr);
    // A record may ask for more than the screen has, or keep a size from a larger one. Cutting it
    // down here also keeps the upper limits of the clamps below from going negative.
    LONG width = std::min<LONG>(r->width, s->Width), height = std::min<LONG>(r->height, s->Height);
    LONG left = r->left, top = r->top;
    // One missing coordinate centres both. A window 380 wide over a parent at 100 that is 640 wide
    // goes to 100 + 130 = 230.
    if (left < 0 || top < 0) {
        left = r->parent != nullptr ? r->parent->LeftEdge + (r->parent->Width - width) / 2 : (s->Width - width) / 2;
        top = r->parent != nullptr ? r->parent->TopEdge + (r->parent->Height - height) / 2 : (s->Height - height) / 2;
    }
    left = std::clamp<LONG>(left, 0, s->Width - width);
    top = std::clamp<LONG>(top, 0, s->Height - height);
    if (d.vi == nullptr || !BuildGadgets(d, s, width, height, borderTop)) return false;
    // The window keeps the title's pointer, so the string must outlive it; RunRequest holds it
    // until after CloseDialog.
    const TagItem windowTags[] = {
        {WA_Left, static_cast<uintptr_t>(left)},
        {WA_Top, static_cast<uintptr_t>(top)},
        {WA_Width, static_cast<uintptr_t>(width)},
        {WA_Height, static_cast<uintptr_t>(height)},
        {WA_Title, reinterpret_cast<uintptr_t>(title.c_str())},
        {WA_CustomScreen, reinterpret_cast<uintptr_t>(s)},
        {WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_SIZEGADGET | WFLG_SIZEBBOTTOM | WFLG_ACTIVATE |
                       WFLG_SIMPLE_REFRESH | WFLG_RMBTRAP},
        {WA_MinWidth, 260},
        {WA_MinHeight, 200},
        {WA_MaxWidth, static_cast<uintptr_t>(-1)},
        {WA_MaxHeight, static_cast<uintptr_t>(-1)},
        {WA_IDCMP, IDCMP_GADGETUP | IDCMP_RAWKEY | IDCMP_REFRESHWINDOW | IDCMP_NEWSIZE},
        {WA_Gadgets, reinterpret_cast<uintptr_t>(d.glist)},
        {TAG_DONE, 0},
    };
    d.window = intui::OpenWindowTagList(windowTags);
    return d.window != nullptr;
}

// The parent window, with a sleeping requester when the program asked for
// one: it takes no input and shows the busy pointer while the file
// requester is open.
class ParentAsleep {
public:
    // Without the sleep tag or without a parent `parent_` is null, and both constructor and
    // destructor do nothing.
    explicit ParentAsleep(const Request* r) : parent_(r->sleep ? r->parent : nullptr) {
        if (parent_ == nullptr) return;
        intui::InitRequester(&sleeper_);
        intui::Request(&sleeper_, parent_);
        const TagItem busy[] = {{WA_BusyPointer, TRUE}, {TAG_DONE, 0}};
        intui::SetWindowPointerA(parent_, busy);
    }
    // The parent window refers to `sleeper_` by address while it sleeps, and a copy would end the
    // requester a second time.
    ParentAsleep(const ParentAsleep&) = delete;
    ParentAsleep& operator=(const ParentAsleep&) = delete;
    ~ParentAsleep() {
        if (parent_ == nullptr) return;
        intui::SetWindowPointerA(parent_, nullptr);
        intui::EndRequest(&sleeper_, parent_);
    }

private:
    Window* parent_;
    Requester sleeper_;
};

// One message of the requester's window; sets `done` (and `cancelled`)
// when it ends the requester.
void Serve(Dialog& d, Screen* s, LONG borderTop, const IntuiMessage& msg, bool* done, bool* cancelled) {
    auto* gadget = static_cast<Gadget*>(msg.IAddress);
    // Relayout runs inside the condition: when it succeeds, the later branches are tested but none
    // matches this class, so nothing more happens.
    if (msg.Class == IDCMP_NEWSIZE && !Relayout(d, s, borderTop)) {
        *done = *cancelled = true;  // no memory for the new gadgets
    } else if (msg.Class == IDCMP_REFRESHWINDOW) {
        gadtools::GT_BeginRefresh(d.window);
        gadtools::GT_EndRefresh(d.window, TRUE);
    } else if (msg.Class == IDCMP_RAWKEY && msg.Code == 0x45) {
        *done = *cancelled = true;
    } else if (msg.Class == IDCMP_GADGETUP && gadget == d.g[LIST]) {
        PickEntry(d, msg.Code, msg.Qualifier, msg.Seconds, msg.Micros, done);
    } else if (msg.Class == IDCMP_GADGETUP && gadget == d.g[DRAWER]) {
        // The typed path is listed as it stands; one that cannot be read shows an empty list.
        ShowDrawer(d, FieldText(d.g[DRAWER]));
    } else if (msg.Class == IDCMP_GADGETUP && gadget == d.g[PARENT]) {
        ShowDrawer(d, ParentOf(FieldText(d.g[DRAWER])));
    } else if (msg.Class == IDCMP_GADGETUP && (gadget == d.g[OK] || (gadget == d.g[FILE_FIELD] && msg.Code == 0))) {
        // The file field ends the requester only with Code 0; any other code leaves it open.
        Accept(d.r, FieldText(d.g[DRAWER]), Chosen(d));
        *done = true;
    } else if (msg.Class == IDCMP_GADGETUP && gadget == d.g[CANCEL]) {
        *done = *cancelled = true;
    }
}

// Serves the window until the user, the host side or the headless timer
// ends the requester, and the task's modal signals meanwhile; TRUE when it
// ended with a choice.
bool AwaitChoice(Dialog& d, Screen* s, LONG borderTop, Pending& entry, const intui::HeadlessTimer& timer,
                 const std::string& title) {
    for (;;) {
        if (timer.Expired()) {
            std::fprintf(stderr, "display: file requester \"%s\" got no answer; cancelled\n", title.c_str());
            return false;
        }
        bool answered;
        {
            std::lock_guard<std::mutex> lock(requests.mutex);
            // Copied so that the mutex is free again before Accept locks it. Once `answered` is
            // set, Answer refuses further calls, so the other answer fields no longer change.
            answered = entry.answered;
        }
        if (answered) {
            // The host side is done with the entry; Accept takes the mutex itself.
            if (!entry.cancel) Accept(d.r, entry.drawer, entry.files);
            return !entry.cancel;
        }
        bool done = false, cancelled = false;
        // Empties the port before waiting again, because several messages can arrive on one
        // signal. A message that ends the requester leaves later ones unserved.
        while (IntuiMessage* msg = gadtools::GT_GetIMsg(d.window->UserPort)) {
            // The message belongs to Intuition again once replied to, so Serve works on a copy.
            IntuiMessage copy = *msg;
            gadtools::GT_ReplyIMsg(msg);
            Serve(d, s, borderTop, copy, &done, &cancelled);
            if (done) return !cancelled;
        }
        {
            std::lock_guard<std::mutex> lock(requests.mutex);
            // Set only with the port drained. A message or answer arriving between here and Wait
            // has already raised the signal, so Wait returns at once.
            entry.waiting = true;
        }
        ULONG received = IExec->Wait(entry.signal | timer.Signal() | intui::ModalWaitSignals());
        {
            std::lock_guard<std::mutex> lock(requests.mutex);
            // Cleared before anything is served, so FileRequestIdle does not report idle while the
            // next round works.
            entry.waiting = false;
        }
        intui::ServeModalWait(received, title);
    }
}

BOOL RunRequest(Request* r, const TagItem* tags) {
    ApplyTags(r, tags);
    // The parent's screen goes before the screen tag; with neither, the default screen is used.
    Screen* s = r->parent != nullptr ? r->parent->WScreen : r->screen;
    if (s == nullptr) {
        gfx::DisplayLock lock(gfx::DisplayMutex());
        s = intui::DefaultScreen();
    }
    if (s == nullptr) {
        dos::calls::SetIoErr(nullptr, ERROR_NO_FREE_STORE);
        return FALSE;
    }
    Dialog d;
    d.r = r;
    // The title bar's height, needed for the layout before the window exists: a top border of 2
    // and a font 8 high give 2 + 8 + 1 = 11.
    LONG borderTop = s->WBorTop + intui::ScreenFont(s)->tf_YSize + 1;
    std::string title = !r->title.empty() ? r->title : r->saveMode ? "Save file" : "Select file";
    if (!OpenDialog(d, s, borderTop, title)) {
        CloseDialog(d);
        dos::calls::SetIoErr(nullptr, ERROR_NO_FREE_STORE);
        return FALSE;
    }
    bool chosen;
    {
        // The block ends before CloseDialog, so the parent is awake again by the time the
        // requester's window closes.
        ParentAsleep asleep(r);
        Pending entry{0,
                      r,
                      d.window,
                      &d.entries,
                      kernel::CurrentTask(),
                      static_cast<ULONG>(1UL << d.window->UserPort->mp_SigBit),
                      false,
                      false,
                      false,
                      {},
                      {}};
        // Filled before the requester is listed, so the host side finds the first drawer's entries
        // there from the start.
        ShowDrawer(d, r->shownDrawer);
        SetField(d, FILE_FIELD, r->file);
        gadtools::GT_RefreshWindow(d.window, nullptr);
        // Listed only once its timer runs, so that whoever sees it listed and
        // moves the clock on reaches the cancel.
        intui::HeadlessTimer timer;
        timer.Start("display: file requester \"" + title + "\" is open");
        requests.Add(&entry);
        chosen = AwaitChoice(d, s, borderTop, entry, timer, title);
        // Must come before CloseDialog: the entry points to the window and to the dialog's vector.
        requests.Remove(&entry);
    }
    CloseDialog(d);
    // Set after the window's work is over, so that codes left by earlier DOS calls, such as a
    // failed Lock, do not reach the program.
    dos::calls::SetIoErr(nullptr, chosen ? 0 : ERROR_NO_MORE_ENTRIES);
    return chosen ? TRUE : FALSE;
}

}  // namespace

// Copies everything under the mutex except the window, which is a bare pointer and may close once
// the mutex is released. The title is the program's own, empty when it gave none, even though the
// window then shows a default.
std::vector<FileRequestInfo> ListFileRequests() {
    std::lock_guard<std::mutex> lock(requests.mutex);
    std::vector<FileRequestInfo> out;
    for (Pending* p : requests.All()) {
        FileRequestInfo info{
            p->id, p->request->title, p->request->shownDrawer, p->request->saveMode, p->request->multiSelect,
            {},    p->window};
        for (const Entry& e : *p->entries) info.entries.push_back(e.name);
        out.push_back(info);
    }
    return out;
}

namespace {

// The first answer wins; an unknown id or a second answer gives false. It touches only the Pending
// entry and leaves the record to the requester's task, which wakes on the signal and calls Accept.
bool Answer(ULONG id, bool cancel, const std::string& drawer, const std::vector<std::string>& files) {
    std::lock_guard<std::mutex> lock(requests.mutex);
    Pending* p = requests.Find(id);
    if (p == nullptr || p->answered) return false;
    p->answered = true;
    p->cancel = cancel;
    p->drawer = drawer;
    p->files = files;
    IExec->Signal(p->task, p->signal);
    return true;
}

}  // namespace

// The names go to Accept as given: several make an argument each, none makes one argument with an
// empty name.
bool AnswerFileRequest(ULONG id, const std::string& drawer, const std::vector<std::string>& files) {
    return Answer(id, false, drawer, files);
}

// Drawer and files stay empty because AwaitChoice does not read them for a cancel.
bool CancelFileRequest(ULONG id) {
    return Answer(id, true, "", {});
}

bool FileRequestIdle(ULONG id) {
    std::lock_guard<std::mutex> lock(requests.mutex);
    Pending* p = requests.Find(id);
    if (p == nullptr) return true;  // gone: nothing more will happen
    // Keeps other tasks from changing the port's list while it is tested.
    IExec->Forbid();
    bool empty = IsListEmpty(&p->window->UserPort->mp_MsgList);
    IExec->Permit();
    // Both are needed: `waiting` stays true for a moment after a message arrives, and the port is
    // already empty while the last message is being served.
    return p->waiting && empty;
}

}  // namespace asl
