// gadtools.library: ready-made gadgets (buttons, cycle gadgets, list
// views, text and number fields) in the system's look, menus built from a
// plain description, bevel boxes, and the message calls that let the
// gadgets do their work. Reached through IGadTools.
#pragma once

#include "platform/exec.h"
#include "platform/intuition.h"

// Gadget kinds.
#define GENERIC_KIND 0
#define BUTTON_KIND 1
#define INTEGER_KIND 3
#define LISTVIEW_KIND 4
#define CYCLE_KIND 7
#define STRING_KIND 12

// Where a gadget's label goes (ng_Flags).
#define PLACETEXT_LEFT 0x0001
#define PLACETEXT_RIGHT 0x0002
#define PLACETEXT_ABOVE 0x0004
#define PLACETEXT_BELOW 0x0008
#define PLACETEXT_IN 0x0010
#define NG_HIGHLABEL 0x0020

struct NewGadget {
    WORD ng_LeftEdge, ng_TopEdge;
    WORD ng_Width, ng_Height;
    CONST_STRPTR ng_GadgetText;
    struct TextAttr* ng_TextAttr;
    UWORD ng_GadgetID;
    ULONG ng_Flags;
    APTR ng_VisualInfo;
    APTR ng_UserData;
};

// Tags.
#define GT_TagBase (TAG_USER + 0x80000)
#define GTCY_Labels (GT_TagBase + 14)  // CONST_STRPTR[] ended by NULL
#define GTCY_Active (GT_TagBase + 15)  // the entry shown, from 0
#define GTLV_Top (GT_TagBase + 5)      // the first row shown
#define GTLV_Labels (GT_TagBase + 6)   // struct List*; ~0 detaches the list while it changes
#define GTLV_ReadOnly (GT_TagBase + 7)
#define GTLV_ScrollWidth (GT_TagBase + 8)    // width of the scroller
#define GTLV_ShowSelected (GT_TagBase + 53)  // NULL: the selected row is highlighted
#define GTLV_Selected (GT_TagBase + 54)      // the selected entry, ~0 none
#define GTLV_MakeVisible (GT_TagBase + 78)   // scroll so that this entry is shown
#define GTLV_CallBack (GT_TagBase + 81)      // struct Hook* that draws each row
#define GTLV_ItemHeight (GT_TagBase + 83)    // the rows' height; 0 (the default): the font's
#define GTST_String (GT_TagBase + 45)
#define GTST_MaxChars (GT_TagBase + 46)
#define GTIN_Number (GT_TagBase + 47)
#define GTIN_MaxChars (GT_TagBase + 48)
#define GTMN_NewLookMenus (GT_TagBase + 67)
#define GTMN_TextAttr (GT_TagBase + 49)
#define GT_VisualInfo (GT_TagBase + 52)
#define GT_Underscore (GT_TagBase + 64)  // the character that marks a label's key
#define GTBB_Recessed (GT_TagBase + 51)
#define GTBB_FrameType (GT_TagBase + 82)

#define BBFT_BUTTON 1
#define BBFT_RIDGE 2

// String gadget attribute taken by STRING_KIND and INTEGER_KIND.
#define STRINGA_Dummy (TAG_USER + 0x32000)
#define STRINGA_Justification (STRINGA_Dummy + 0x0010)  // GACT_STRINGCENTER, GACT_STRINGRIGHT, or 0 (left)

// List view render hook: called as (hook, node, struct LVDrawMsg*) for
// every visible row.
#define LV_DRAW 0x202
#define LVR_NORMAL 0
#define LVR_SELECTED 1
#define LVR_NORMALDISABLED 2
#define LVR_SELECTEDDISABLED 8
#define LVCB_OK 0
#define LVCB_UNKNOWN 1

struct LVDrawMsg {
    ULONG lvdm_MethodID;
    struct RastPort* lvdm_RastPort;
    struct DrawInfo* lvdm_DrawInfo;
    struct Rectangle lvdm_Bounds;
    ULONG lvdm_State;
};

// Menus from a description: an array of entries ended by NM_END.
struct NewMenu {
    UBYTE nm_Type;
    CONST_STRPTR nm_Label;    // NM_BARLABEL for a separator
    CONST_STRPTR nm_CommKey;  // its first character is the command key; NULL for none
    UWORD nm_Flags;
    LONG nm_MutualExclude;
    APTR nm_UserData;
};

#define NM_END 0
#define NM_TITLE 1
#define NM_ITEM 2
#define NM_SUB 3
#define NM_BARLABEL ((CONST_STRPTR)-1)
// nm_Flags: CHECKIT, MENUTOGGLE and CHECKED as for MenuItem, and these.
#define NM_MENUDISABLED MENUENABLED
#define NM_ITEMDISABLED ITEMENABLED
#define NM_COMMANDSTRING COMMSEQ

// The user data of a menu item made by CreateMenusA.
#define GTMENUITEM_USERDATA(item) (*(APTR*)(((struct MenuItem*)(item)) + 1))
#define GTMENU_USERDATA(menu) (*(APTR*)(((struct Menu*)(menu)) + 1))

struct GadToolsIFace {
    PLATFORM_INTERFACE_HEADER(GadToolsIFace)

    // gadgets
    PLATFORM_METHOD(GadToolsIFace, struct Gadget*, CreateContext, struct Gadget** glistPtr)
    PLATFORM_METHOD(GadToolsIFace, struct Gadget*, CreateGadgetA, ULONG kind, struct Gadget* previous,
                    const struct NewGadget* newGadget, const struct TagItem* tagList)
    PLATFORM_METHOD(GadToolsIFace, void, FreeGadgets, struct Gadget* glist)
    PLATFORM_METHOD(GadToolsIFace, void, GT_SetGadgetAttrsA, struct Gadget* gadget, struct Window* window,
                    struct Requester* requester, const struct TagItem* tagList)
    PLATFORM_METHOD(GadToolsIFace, LONG, GT_GetGadgetAttrsA, struct Gadget* gadget, struct Window* window,
                    struct Requester* requester, const struct TagItem* tagList)

    // messages and refreshing
    PLATFORM_METHOD(GadToolsIFace, struct IntuiMessage*, GT_GetIMsg, struct MsgPort* port)
    PLATFORM_METHOD(GadToolsIFace, void, GT_ReplyIMsg, struct IntuiMessage* message)
    PLATFORM_METHOD(GadToolsIFace, void, GT_RefreshWindow, struct Window* window, struct Requester* requester)
    PLATFORM_METHOD(GadToolsIFace, void, GT_BeginRefresh, struct Window* window)
    PLATFORM_METHOD(GadToolsIFace, void, GT_EndRefresh, struct Window* window, BOOL complete)

    // visual info and bevel boxes
    PLATFORM_METHOD(GadToolsIFace, APTR, GetVisualInfoA, struct Screen* screen, const struct TagItem* tagList)
    PLATFORM_METHOD(GadToolsIFace, void, FreeVisualInfo, APTR visualInfo)
    PLATFORM_METHOD(GadToolsIFace, void, DrawBevelBoxA, struct RastPort* rp, LONG left, LONG top, LONG width,
                    LONG height, const struct TagItem* tagList)

    // menus
    PLATFORM_METHOD(GadToolsIFace, struct Menu*, CreateMenusA, const struct NewMenu* newMenu,
                    const struct TagItem* tagList)
    PLATFORM_METHOD(GadToolsIFace, void, FreeMenus, struct Menu* menu)
    PLATFORM_METHOD(GadToolsIFace, BOOL, LayoutMenusA, struct Menu* menu, APTR visualInfo,
                    const struct TagItem* tagList)

    template <typename... T>
    struct Gadget* CreateGadget(ULONG kind, struct Gadget* previous, const struct NewGadget* ng, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return CreateGadgetAMethod(this, kind, previous, ng, list.items);
    }
    template <typename... T>
    void GT_SetGadgetAttrs(struct Gadget* g, struct Window* w, struct Requester* r, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        GT_SetGadgetAttrsAMethod(this, g, w, r, list.items);
    }
    template <typename... T>
    LONG GT_GetGadgetAttrs(struct Gadget* g, struct Window* w, struct Requester* r, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return GT_GetGadgetAttrsAMethod(this, g, w, r, list.items);
    }
    template <typename... T>
    void DrawBevelBox(struct RastPort* rp, LONG left, LONG top, LONG width, LONG height, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        DrawBevelBoxAMethod(this, rp, left, top, width, height, list.items);
    }
    template <typename... T>
    APTR GetVisualInfo(struct Screen* screen, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return GetVisualInfoAMethod(this, screen, list.items);
    }
    template <typename... T>
    struct Menu* CreateMenus(const struct NewMenu* nm, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return CreateMenusAMethod(this, nm, list.items);
    }
    template <typename... T>
    BOOL LayoutMenus(struct Menu* menu, APTR vi, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return LayoutMenusAMethod(this, menu, vi, list.items);
    }
};
