// amigaguide.library: shows a guide document (hypertext in the guide
// format: nodes, links, styles) in a viewer window. Reached through
// IAmigaGuide. The library is optional: a program must run without it.
//
// OpenAmigaGuideA shows the document and returns only when the user has
// closed the viewer (Esc or the close gadget); the handle it gives is then
// freed with CloseAmigaGuide. The document is looked for by nag_Name
// relative to nag_Lock (none: the caller's current drawer), then in HELP:
// and in the caller's own drawer, PROGDIR:. A document found nowhere gives
// NULL with IoErr set, and no window.
#pragma once

#include "platform/exec.h"
#include "platform/intuition.h"
#include "platform/varargs.h"

typedef APTR AMIGAGUIDECONTEXT;

// Note: the platform's record also has the fields of a viewer that runs
// beside its program (message ports, a base name, contexts); this one has
// those a program that shows a document and waits uses. Programs fill it
// with zeros first, as they must on the platform too.
struct NewAmigaGuide {
    BPTR nag_Lock;              // the drawer nag_Name is relative to; ZERO: the current drawer
    CONST_STRPTR nag_Name;      // the document
    struct Screen* nag_Screen;  // the screen of the viewer; NULL: nag_PubScreen, else the default screen
    CONST_STRPTR nag_PubScreen;
    CONST_STRPTR nag_Node;  // the node shown first; NULL: "main"
    LONG nag_Line;          // the line of that node shown at the top
};

struct AmigaGuideIFace {
    PLATFORM_INTERFACE_HEADER(AmigaGuideIFace)

    PLATFORM_METHOD(AmigaGuideIFace, AMIGAGUIDECONTEXT, OpenAmigaGuideA, struct NewAmigaGuide* nag,
                    const struct TagItem* tags)
    // NULL is ignored.
    PLATFORM_METHOD(AmigaGuideIFace, void, CloseAmigaGuide, AMIGAGUIDECONTEXT handle)

    template <typename... T>
    AMIGAGUIDECONTEXT OpenAmigaGuide(struct NewAmigaGuide* nag, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return OpenAmigaGuideAMethod(this, nag, list.items);
    }
};
