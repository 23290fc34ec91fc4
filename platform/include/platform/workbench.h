// workbench.library: a program's presence on the Workbench. AppIcons on
// the backdrop, items in the Tools menu and AppWindows (with drop zones)
// report to the program's port with AppMessages; a set-up/clean-up hook
// hears when the Workbench closes and opens its screen.
//
// An AppMessage belongs to the Workbench: the program reads it, replies it
// when done, and the Workbench frees it and its arguments (the drawer locks
// included) when it comes back. Removing an AppIcon, menu item or AppWindow
// while its messages are out is safe; they stay valid until replied.
#pragma once

#include "platform/exec.h"
#include "platform/hooks.h"
#include "platform/intuition.h"
#include "platform/tagitem.h"
#include "platform/varargs.h"
#include "platform/wbarg.h"

struct DiskObject;

// Opaque handles the calls return.
struct AppIcon;
struct AppMenuItem;
struct AppWindow;
struct AppWindowDropZone;

// ---------------------------------------------------------------- AppMessage

#define AM_VERSION 2

// am_Type.
#define AMTYPE_APPWINDOW 7
#define AMTYPE_APPICON 8
#define AMTYPE_APPMENUITEM 9
#define AMTYPE_APPWINDOWZONE 10

// am_Class of an AppIcon's message: what the user did with it.
#define AMCLASSICON_Open 0      // a double click, or icons dropped on it
#define AMCLASSICON_Snapshot 4  // Icons/Snapshot with the AppIcon selected

struct AppMessage {
    struct Message am_Message;
    UWORD am_Type;              // AMTYPE_*
    uintptr_t am_UserData;      // as given when the object was added
    ULONG am_ID;                // as given when the object was added; a drop zone's own for AMTYPE_APPWINDOWZONE
    LONG am_NumArgs;            // icons dropped or selected; 0 for a double click
    struct WBArg* am_ArgList;   // am_NumArgs of them
    UWORD am_Version;           // AM_VERSION
    UWORD am_Class;             // AMCLASSICON_* for AppIcons, else 0
    WORD am_MouseX, am_MouseY;  // the drop's position: in the window for AppWindows, on the screen otherwise
    ULONG am_Seconds, am_Micros;
    ULONG am_Reserved[8];
};

// ---------------------------------------------------------------- tags

#define WBA_Dummy (TAG_USER + 0xA000)

// AddAppIconA.
#define WBAPPICONA_SupportsSnapshot (WBA_Dummy + 5)    // Icons/Snapshot is offered and reported
#define WBAPPICONA_PropagatePosition (WBA_Dummy + 12)  // the new position goes into the DiskObject

// AddAppWindowDropZoneA: the zone's box in the window (by default the
// whole window) and its render hook.
#define WBDZA_Left (WBA_Dummy + 26)
#define WBDZA_Top (WBA_Dummy + 28)
#define WBDZA_Width (WBA_Dummy + 30)
#define WBDZA_Height (WBA_Dummy + 32)
#define WBDZA_Hook (WBA_Dummy + 35)

// WorkbenchControlA.
#define WBCTRLA_AddSetupCleanupHook (WBA_Dummy + 40)
#define WBCTRLA_RemSetupCleanupHook (WBA_Dummy + 41)

// ---------------------------------------------------------------- hook messages

// A drop zone's render hook: called in the Workbench's task with the
// zone's AppWindowDropZoneMsg as its message while an icon is dragged
// into the zone (Enter) and out of it again or dropped (Leave). It draws
// into adzm_RastPort, the window's; the box is in window coordinates.
#define ADZMACTION_Enter 0
#define ADZMACTION_Leave 1

struct AppWindowDropZoneMsg {
    struct RastPort* adzm_RastPort;
    struct IBox adzm_DropZoneBox;
    ULONG adzm_ID;
    uintptr_t adzm_UserData;
    LONG adzm_Action;  // ADZMACTION_*
};

// A set-up/clean-up hook: called in the Workbench's task with a
// SetupCleanupHookMsg. TryCleanup comes before the Workbench closes its
// windows and screen, Cleanup once it is about to close them, Setup when
// the screen and its windows are open again. The hook returns 0.
#define SCHMSTATE_TryCleanup 0
#define SCHMSTATE_Cleanup 1
#define SCHMSTATE_Setup 2

struct SetupCleanupHookMsg {
    ULONG schm_Length;  // sizeof(struct SetupCleanupHookMsg)
    LONG schm_State;    // SCHMSTATE_*
};

// ---------------------------------------------------------------- interface

struct WorkbenchIFace {
    PLATFORM_INTERFACE_HEADER(WorkbenchIFace)

    // AppIcons, AppMenu items, AppWindows and their drop zones, the hook.
    // The Add calls return NULL when out of memory or given no port; the
    // Remove calls accept NULL and return FALSE for it.
    PLATFORM_METHOD(WorkbenchIFace, struct AppIcon*, AddAppIconA, ULONG id, uintptr_t userData, CONST_STRPTR text,
                    struct MsgPort* port, BPTR lock, struct DiskObject* diskObject, const struct TagItem* tags)
    PLATFORM_METHOD(WorkbenchIFace, BOOL, RemoveAppIcon, struct AppIcon* appIcon)
    PLATFORM_METHOD(WorkbenchIFace, struct AppMenuItem*, AddAppMenuItemA, ULONG id, uintptr_t userData,
                    CONST_STRPTR text, struct MsgPort* port, const struct TagItem* tags)
    PLATFORM_METHOD(WorkbenchIFace, BOOL, RemoveAppMenuItem, struct AppMenuItem* appMenuItem)
    PLATFORM_METHOD(WorkbenchIFace, struct AppWindow*, AddAppWindowA, ULONG id, uintptr_t userData,
                    struct Window* window, struct MsgPort* port, const struct TagItem* tags)
    PLATFORM_METHOD(WorkbenchIFace, BOOL, RemoveAppWindow, struct AppWindow* appWindow)
    PLATFORM_METHOD(WorkbenchIFace, struct AppWindowDropZone*, AddAppWindowDropZoneA, struct AppWindow* appWindow,
                    ULONG id, uintptr_t userData, const struct TagItem* tags)
    PLATFORM_METHOD(WorkbenchIFace, BOOL, RemoveAppWindowDropZone, struct AppWindow* appWindow,
                    struct AppWindowDropZone* dropZone)
    PLATFORM_METHOD(WorkbenchIFace, BOOL, WorkbenchControlA, CONST_STRPTR name, const struct TagItem* tags)

    // Opening an object as a double-click on its icon would: `name` is a
    // DOS path (absolute, or relative to the current directory) of one of
    // the machine's programs, started with a WBStartup that names its own
    // icon. No tags are taken yet. FALSE with IoErr when nothing of that
    // name can be opened (ERROR_OBJECT_NOT_FOUND) or the program cannot
    // be started.
    PLATFORM_METHOD(WorkbenchIFace, BOOL, OpenWorkbenchObjectA, CONST_STRPTR name, const struct TagItem* tags)

    // Varargs forms.
    template <typename... T>
    struct AppIcon* AddAppIcon(ULONG id, uintptr_t userData, CONST_STRPTR text, struct MsgPort* port, BPTR lock,
                               struct DiskObject* diskObject, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return AddAppIconAMethod(this, id, userData, text, port, lock, diskObject, list.items);
    }
    template <typename... T>
    struct AppMenuItem* AddAppMenuItem(ULONG id, uintptr_t userData, CONST_STRPTR text, struct MsgPort* port,
                                       T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return AddAppMenuItemAMethod(this, id, userData, text, port, list.items);
    }
    template <typename... T>
    struct AppWindow* AddAppWindow(ULONG id, uintptr_t userData, struct Window* window, struct MsgPort* port,
                                   T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return AddAppWindowAMethod(this, id, userData, window, port, list.items);
    }
    template <typename... T>
    struct AppWindowDropZone* AddAppWindowDropZone(struct AppWindow* appWindow, ULONG id, uintptr_t userData,
                                                   T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return AddAppWindowDropZoneAMethod(this, appWindow, id, userData, list.items);
    }
    template <typename... T>
    BOOL WorkbenchControl(CONST_STRPTR name, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return WorkbenchControlAMethod(this, name, list.items);
    }
};
