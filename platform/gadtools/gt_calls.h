// GadTools' calls as plain functions; the interface methods forward here.
#pragma once

#include "gadtools/gt_gadget.h"

namespace gadtools {

// Declares the calls behind the library's interface, in groups for gadgets, messages and refresh,
// visual info and bevel boxes, and menus.
Gadget* CreateContext(Gadget** glistPtr);
Gadget* CreateGadgetA(ULONG kind, Gadget* previous, const NewGadget* ng, const TagItem* tags);
void FreeGadgets(Gadget* glist);
// Takes the record itself, without the registry lookup that GT_SetGadgetAttrsA does first. A null
// window changes the attributes without drawing.
void SetAttrs(GTGadget* g, Window* w, const TagItem* tags);
void GT_SetGadgetAttrsA(Gadget* g, Window* w, Requester* r, const TagItem* tags);
// Returns how many of the asked values were stored.
LONG GT_GetGadgetAttrsA(Gadget* g, Window* w, Requester* r, const TagItem* tags);

IntuiMessage* GT_GetIMsg(MsgPort* port);
void GT_ReplyIMsg(IntuiMessage* msg);
void GT_RefreshWindow(Window* w, Requester* r);
void GT_BeginRefresh(Window* w);
void GT_EndRefresh(Window* w, BOOL complete);

APTR GetVisualInfoA(Screen* screen, const TagItem* tags);
void FreeVisualInfo(APTR vi);
void DrawBevelBoxA(RastPort* rp, LONG left, LONG top, LONG width, LONG height, const TagItem* tags);

Menu* CreateMenusA(const NewMenu* newMenu, const TagItem* tags);
void FreeMenus(Menu* menu);
BOOL LayoutMenusA(Menu* menu, APTR vi, const TagItem* tags);

}  // namespace gadtools
