// amigaguide.library: shows a guide document (hypertext in the guide
// format: nodes, links, styles) in a viewer window. Reached through
// IAmigaGuide. The library is optional: a program must run without it.
//
// OpenAmigaGuideA shows the document and returns only when the user has
// closed the viewer (Esc or the close gadget); the handle it gives is then
// freed with CloseAmigaGuide. OpenAmigaGuideAsyncA runs the viewer on a
// process of its own and returns at once: the caller waits for
// AmigaGuideSignal among its other signals, takes the library's messages
// with GetAmigaGuideMsg (ShutdownMsgID once the viewer has closed) and
// replies each; CloseAmigaGuide closes a viewer still shown and returns
// once its process has ended. The document is looked for by nag_Name
// relative to nag_Lock (none: the caller's current drawer), then in HELP:
// and in the caller's own drawer, PROGDIR:. A document found nowhere gives
// NULL with IoErr set, and no window.
#pragma once

#include "platform/exec.h"
#include "platform/intuition.h"
#include "platform/varargs.h"

typedef APTR AMIGAGUIDECONTEXT;

// Note: the platform's record also has the fields of a viewer that talks
// with its program (message ports, a base name, contexts); this one has
// those a program that shows a document uses. Programs fill it with zeros
// first, as they must on the platform too.
struct NewAmigaGuide {
    BPTR nag_Lock;              // the drawer nag_Name is relative to; ZERO: the current drawer
    CONST_STRPTR nag_Name;      // the document
    struct Screen* nag_Screen;  // the screen of the viewer; NULL: nag_PubScreen, else the default screen
    CONST_STRPTR nag_PubScreen;
    CONST_STRPTR nag_Node;  // the node shown first; NULL: "main"
    LONG nag_Line;          // the line of that node shown at the top
};

// A message of an asynchronous viewer to its program.
struct AmigaGuideMsg {
    struct Message agm_Msg;
    ULONG agm_Type;  // ShutdownMsgID: the viewer has closed
    LONG agm_Pri_Ret;
    LONG agm_Sec_Ret;
};

// Note: the platform sends more kinds (the start, tool commands and their
// replies); the stand-in's viewer only ever ends.
#define ShutdownMsgID 2

struct AmigaGuideIFace {
    PLATFORM_INTERFACE_HEADER(AmigaGuideIFace)

    PLATFORM_METHOD(AmigaGuideIFace, AMIGAGUIDECONTEXT, OpenAmigaGuideA, struct NewAmigaGuide* nag,
                    const struct TagItem* tags)
    // NULL is ignored.
    PLATFORM_METHOD(AmigaGuideIFace, void, CloseAmigaGuide, AMIGAGUIDECONTEXT handle)
    PLATFORM_METHOD(AmigaGuideIFace, AMIGAGUIDECONTEXT, OpenAmigaGuideAsyncA, struct NewAmigaGuide* nag,
                    const struct TagItem* tags)
    // The signal of the handle's messages; 0 for a handle of OpenAmigaGuideA.
    PLATFORM_METHOD(AmigaGuideIFace, ULONG, AmigaGuideSignal, AMIGAGUIDECONTEXT handle)
    // The next message, or NULL; each one is given back with ReplyAmigaGuideMsg.
    PLATFORM_METHOD(AmigaGuideIFace, struct AmigaGuideMsg*, GetAmigaGuideMsg, AMIGAGUIDECONTEXT handle)
    PLATFORM_METHOD(AmigaGuideIFace, void, ReplyAmigaGuideMsg, struct AmigaGuideMsg* message)

    template <typename... T>
    AMIGAGUIDECONTEXT OpenAmigaGuide(struct NewAmigaGuide* nag, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return OpenAmigaGuideAMethod(this, nag, list.items);
    }
    template <typename... T>
    AMIGAGUIDECONTEXT OpenAmigaGuideAsync(struct NewAmigaGuide* nag, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return OpenAmigaGuideAsyncAMethod(this, nag, list.items);
    }
};
