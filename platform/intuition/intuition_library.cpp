// intuition.library as a built-in library: its base and "main" interface,
// whose methods forward to Intuition's parts; and the optional
// "images/titlebar.image" library, which adds the public class "tbiclass".
#include "intuition/intuition_library.h"

#include "exec/kernel.h"
#include "intuition/easy_request.h"
#include "intuition/intuition_state.h"
#include "intuition/menu_strip.h"
#include "layers/layer_state.h"
#include "prefs/printer_prefs.h"

namespace intui {

namespace {

using I = IntuitionIFace;

// Returns the screen with its lock count raised by one, or null when there is no such screen. A
// null name asks for the default screen. A caller that got a screen has to give the lock back
// through MUnlockPubScreen, since ScreenLocked reports the screen as locked until the count is
// zero again.
Screen* MLockPubScreen(I*, CONST_STRPTR name) {
    // Held over both the lookup and the count, so that nothing else working under the display lock
    // can change the screen list between finding the screen and marking it as locked.
    gfx::DisplayLock lock(gfx::DisplayMutex());
    Screen* s = name == nullptr ? DefaultScreen() : FindScreen(name);
    if (s != nullptr) ++StateOf(s)->locks;
    return s;
}
// The screen pointer wins over the name, which is looked up only when s is null. With both null,
// or a name that is not found, nothing happens; unlike in MLockPubScreen, a null name does not
// stand for the default screen here.
void MUnlockPubScreen(I*, CONST_STRPTR name, Screen* s) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    if (s == nullptr && name != nullptr) s = FindScreen(name);
    // The count stops at zero. ScreenLocked tests for any value other than zero, so an unlock too
    // many that took it to -1 would make a free screen look locked.
    if (s != nullptr && StateOf(s)->locks > 0) --StateOf(s)->locks;
}
// Hands out a pointer into the screen's own state, not a copy: it stays good only as long as that
// state does.
DrawInfo* MGetScreenDrawInfo(I*, Screen* s) {
    return s != nullptr ? &StateOf(s)->drawInfo : nullptr;
}
// Nothing to free, as MGetScreenDrawInfo allocates nothing.
void MFreeScreenDrawInfo(I*, Screen*, DrawInfo*) {}
void MScreenToFront(I*, Screen* s) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    auto& list = M().screens;
    // Inserts only what it has just erased, so a null or unlisted screen never gets into the list.
    // With screens A, B, C from front to back, moving C gives C, A, B.
    if (std::erase(list, s) > 0) list.insert(list.begin(), s);
    gfx::DisplayChanged();
}
void MScreenToBack(I*, Screen* s) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    auto& list = M().screens;
    // The back of the screen is the end of the list: with A, B, C, moving A gives B, C, A. As in
    // MScreenToFront, a screen that was not listed is not added.
    if (std::erase(list, s) > 0) list.push_back(s);
    gfx::DisplayChanged();
}
Window* MOpenWindowTagList(I*, const TagItem* tags) {
    return OpenWindowTagList(tags);
}
void MCloseWindow(I*, Window* w) {
    CloseWindow(w);
}
void MWindowToFront(I*, Window* w) {
    WindowToFront(w);
}
void MWindowToBack(I*, Window* w) {
    WindowToBack(w);
}
void MActivateWindow(I*, Window* w) {
    // SetActiveWindow belongs to the functions that run under the display lock, so the lock is
    // taken before the call and held until it returns.
    gfx::DisplayLock lock(gfx::DisplayMutex());
    SetActiveWindow(w);
}
void MSetWindowTitles(I*, Window* w, CONST_STRPTR t, CONST_STRPTR s) {
    SetWindowTitles(w, t, s);
}
BOOL MModifyIDCMP(I*, Window* w, ULONG f) {
    return ModifyIDCMP(w, f);
}
void MMoveWindow(I*, Window* w, LONG dx, LONG dy) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    // dx and dy are distances, while ChangeBox wants a whole box, so they are added to the present
    // position: a LeftEdge of 40 with dx -15 asks for 25. The edges are read under the lock, so
    // the box they come from is still the current one when ChangeBox runs.
    ChangeBox(w, w->LeftEdge + dx, w->TopEdge + dy, w->Width, w->Height);
}
void MSizeWindow(I*, Window* w, LONG dx, LONG dy) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    // The position stays and the size grows, or shrinks for negative values. The sum may lie
    // outside the window's limits, because ChangeBox holds the size within them.
    ChangeBox(w, w->LeftEdge, w->TopEdge, w->Width + dx, w->Height + dy);
}
void MChangeWindowBox(I*, Window* w, LONG l, LONG t, LONG wd, LONG h) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    ChangeBox(w, l, t, wd, h);
}
void MZipWindow(I*, Window* w) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    ZipWindow(w);
}
void MBeginRefresh(I*, Window* w) {
    BeginRefresh(w);
}
void MEndRefresh(I*, Window* w, BOOL c) {
    EndRefresh(w, c);
}
void MRefreshWindowFrame(I*, Window* w) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    RefreshFrame(w);
}
void MSetWindowPointerA(I*, Window* w, const TagItem* tags) {
    SetWindowPointerA(w, tags);
}
// The same as MAddGList with a count of 1, so that only g is asked for even when other gadgets are
// linked behind it.
UWORD MAddGadget(I*, Window* w, Gadget* g, ULONG pos) {
    return AddGList(w, g, pos, 1);
}
UWORD MAddGList(I*, Window* w, Gadget* g, ULONG pos, LONG n, Requester*) {
    return AddGList(w, g, pos, n);
}
UWORD MRemoveGadget(I*, Window* w, Gadget* g) {
    return RemoveGList(w, g, 1);
}
UWORD MRemoveGList(I*, Window* w, Gadget* g, LONG n) {
    return RemoveGList(w, g, n);
}
void MRefreshGList(I*, Gadget* g, Window* w, Requester* r, LONG n) {
    RefreshGList(g, w, r, n);
}
BOOL MActivateGadget(I*, Gadget* g, Window* w, Requester* r) {
    return ActivateGadget(g, w, r);
}
void MOnGadget(I*, Gadget* g, Window* w, Requester*) {
    // The shared routine's flag means "disabled", so switching a gadget on passes false and
    // MOffGadget passes true.
    SetGadgetDisabled(g, w, false);
}
void MOffGadget(I*, Gadget* g, Window* w, Requester*) {
    SetGadgetDisabled(g, w, true);
}
ULONG MSetGadgetAttrsA(I*, Gadget* g, Window* w, Requester* r, const TagItem* tags) {
    return SetGadgetAttrsA(g, w, r, tags);
}
RastPort* MObtainGIRPort(I*, GadgetInfo* gi) {
    return ObtainGIRPort(gi);
}
void MReleaseGIRPort(I*, RastPort* rp) {
    ReleaseGIRPort(rp);
}
void MDrawImage(I*, RastPort* rp, Image* im, LONG l, LONG t) {
    // This call brings no DrawInfo of its own, so the default screen's is used, whichever screen
    // rp draws on. A caller that needs another screen's pens uses MDrawImageState.
    DrawImageState(rp, im, l, t, IDS_NORMAL, &StateOf(DefaultScreen())->drawInfo);
}
void MDrawImageState(I*, RastPort* rp, Image* im, LONG l, LONG t, ULONG state, const DrawInfo* dri) {
    DrawImageState(rp, im, l, t, state, dri);
}
void MPrintIText(I*, RastPort* rp, const IntuiText* it, LONG l, LONG t) {
    PrintIText(rp, it, l, t);
}
IClass* MMakeClass(I*, ClassID id, ClassID super, const IClass* superPtr, ULONG size, ULONG flags) {
    return MakeClass(id, super, superPtr, size, flags);
}
void MAddClass(I*, IClass* cl) {
    AddClass(cl);
}
void MRemoveClass(I*, IClass* cl) {
    RemoveClass(cl);
}
BOOL MFreeClass(I*, IClass* cl) {
    return FreeClass(cl) ? TRUE : FALSE;
}
APTR MNewObjectA(I*, IClass* cl, ClassID id, const TagItem* tags) {
    return NewObjectA(cl, id, tags);
}
void MDisposeObject(I*, APTR o) {
    DisposeObject(o);
}
ULONG MSetAttrsA(I*, APTR o, const TagItem* tags) {
    return SetAttrsA(o, tags);
}
ULONG MGetAttr(I*, ULONG attr, APTR o, ULONG* storage) {
    return GetAttr(attr, o, storage);
}
// The lock is kept until the method has returned, so the class's whole dispatch, with any method
// it calls in turn, runs under it.
uintptr_t MIDoMethodA(I*, APTR o, Msg msg) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    return DoMethodA(o, msg);
}
uintptr_t MIDoSuperMethodA(I*, IClass* cl, APTR o, Msg msg) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    return DoSuperMethodA(cl, o, msg);
}
void MInitRequester(I*, Requester* r) {
    InitRequester(r);
}
BOOL MRequest(I*, Requester* r, Window* w) {
    return Request(r, w);
}
void MEndRequest(I*, Requester* r, Window* w) {
    EndRequest(r, w);
}
LONG MEasyRequestArgs(I*, Window* w, const EasyStruct* es, ULONG* idcmp, APTR args) {
    return EasyRequestArgs(w, es, idcmp, args);
}
void MDisplayBeep(I*, Screen*) {}
Preferences* MGetPrefs(I*, Preferences* buffer, WORD size) {
    // The tests run left to right, so a null or too small buffer never reaches ReadPrinterPrefs,
    // which is not told the size. The cast to WORD keeps the comparison signed: against a plain
    // sizeof, a size of -1 would turn into a huge unsigned number and pass. No partial copy is
    // made for a smaller size; the answer is null.
    return buffer && size >= WORD(sizeof(Preferences)) && prefs::ReadPrinterPrefs(buffer) ? buffer : nullptr;
}
void MCurrentTime(I*, ULONG* s, ULONG* m) {
    CurrentTime(s, m);
}
BOOL MDoubleClick(I*, ULONG a, ULONG b, ULONG c, ULONG d) {
    return DoubleClick(a, b, c, d) ? TRUE : FALSE;
}

// Callers reach a method by its place in this table, so the order must match IntuitionIFace, not
// the order of the functions above: MGetPrefs stands last here. The two null entries hold places 2
// and 3, which puts MLockPubScreen at 4; without them every later method would shift. As null is a
// legal entry, VectorsEnd has to close the table. The entries are plain APTRs, so the compiler
// cannot notice a wrong signature or a swapped pair.
const APTR vectors[] = {
    kernel::Vector(kernel::InterfaceObtain),
    kernel::Vector(kernel::InterfaceRelease),
    nullptr,
    nullptr,
    kernel::Vector(MLockPubScreen),
    kernel::Vector(MUnlockPubScreen),
    kernel::Vector(MGetScreenDrawInfo),
    kernel::Vector(MFreeScreenDrawInfo),
    kernel::Vector(MScreenToFront),
    kernel::Vector(MScreenToBack),
    kernel::Vector(MOpenWindowTagList),
    kernel::Vector(MCloseWindow),
    kernel::Vector(MWindowToFront),
    kernel::Vector(MWindowToBack),
    kernel::Vector(MActivateWindow),
    kernel::Vector(MSetWindowTitles),
    kernel::Vector(MModifyIDCMP),
    kernel::Vector(MMoveWindow),
    kernel::Vector(MSizeWindow),
    kernel::Vector(MChangeWindowBox),
    kernel::Vector(MZipWindow),
    kernel::Vector(MBeginRefresh),
    kernel::Vector(MEndRefresh),
    kernel::Vector(MRefreshWindowFrame),
    kernel::Vector(MSetWindowPointerA),
    kernel::Vector(MAddGadget),
    kernel::Vector(MAddGList),
    kernel::Vector(MRemoveGadget),
    kernel::Vector(MRemoveGList),
    kernel::Vector(MRefreshGList),
    kernel::Vector(MActivateGadget),
    kernel::Vector(MOnGadget),
    kernel::Vector(MOffGadget),
    kernel::Vector(MSetGadgetAttrsA),
    kernel::Vector(MObtainGIRPort),
    kernel::Vector(MReleaseGIRPort),
    kernel::Vector(MDrawImage),
    kernel::Vector(MDrawImageState),
    kernel::Vector(MPrintIText),
    kernel::Vector(MMakeClass),
    kernel::Vector(MAddClass),
    kernel::Vector(MRemoveClass),
    kernel::Vector(MFreeClass),
    kernel::Vector(MNewObjectA),
    kernel::Vector(MDisposeObject),
    kernel::Vector(MSetAttrsA),
    kernel::Vector(MGetAttr),
    kernel::Vector(MIDoMethodA),
    kernel::Vector(MIDoSuperMethodA),
    kernel::Vector(MInitRequester),
    kernel::Vector(MRequest),
    kernel::Vector(MEndRequest),
    kernel::Vector(MEasyRequestArgs),
    kernel::Vector(MDisplayBeep),
    kernel::Vector(MCurrentTime),
    kernel::Vector(MDoubleClick),
    kernel::Vector(SetMenuStripMethod),
    kernel::Vector(ClearMenuStripMethod),
    kernel::Vector(ResetMenuStripMethod),
    kernel::Vector(ItemAddressMethod),
    kernel::Vector(OnMenuMethod),
    kernel::Vector(OffMenuMethod),
    kernel::Vector(MGetPrefs),
    kernel::VectorsEnd(),
};

// The title bar image library has no calls of its own.
const APTR titleBarVectors[] = {
    kernel::Vector(kernel::InterfaceObtain),
    kernel::Vector(kernel::InterfaceRelease),
    nullptr,
    nullptr,
    kernel::VectorsEnd(),
};
// Set by CreateTitleBarImageLibrary and cleared by DestroyTitleBarImageLibrary; null while there
// is no library or when the class could not be made.
IClass* titleBarClass = nullptr;

}  // namespace

Library* CreateIntuitionLibrary() {
    return kernel::MakeLibrary("intuition.library", 54, 1, sizeof(IntuitionBase), {{"main", vectors}});
}

void DestroyIntuitionLibrary(Library* lib) {
    IExec->DeleteLibrary(lib);
}

Library* CreateTitleBarImageLibrary() {
    Library* lib = kernel::MakeLibrary("images/titlebar.image", 54, 1, sizeof(Library), {{"main", titleBarVectors}});
    // Leaves before the class is made, so that no class exists without a library whose end would
    // free it.
    if (lib == nullptr) return nullptr;
    titleBarClass = MakeTitleBarImageClass();
    // A class that could not be made does not fail the library: it is still returned, only without
    // the public class.
    if (titleBarClass != nullptr) AddClass(titleBarClass);
    return lib;
}

void DestroyTitleBarImageLibrary(Library* lib) {
    // ShutdownClasses frees every class left, this one included, so the pointer may already be
    // stale here. Asking ClassExists first avoids freeing it twice.
    if (titleBarClass != nullptr && ClassExists(titleBarClass)) {
        // Taken off the public classes before it is freed, so that it cannot be found by name
        // while it goes away.
        RemoveClass(titleBarClass);
        FreeClass(titleBarClass);
    }
    // Cleared in either case, so that a later create and destroy does not start from the old
    // pointer.
    titleBarClass = nullptr;
    IExec->DeleteLibrary(lib);
}

}  // namespace intui
