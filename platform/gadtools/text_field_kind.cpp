// STRING_KIND and INTEGER_KIND: a one-line field in a ridge frame. A click
// (or ActivateGadget) makes it the field that takes the keys: typing
// inserts at the cursor up to the maximum length, cursor left and right
// move (with Shift to the start and the end), Backspace and Del delete,
// Return and Tab leave the field and report IDCMP_GADGETUP (code 0 for
// Return, 9 for Tab); Esc leaves it without a report and goes on to the
// window as its key. A number field takes digits and a leading minus sign
// and is read as a number when asked.
//
// Note: the platform's fields also undo with Amiga-Q and clear with
// Amiga-X; no caller here needs that. Esc is passed on to the window, so
// that a dialogue can take it as Cancel while its field is active.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "gadtools/gt_gadget.h"
#include "keymap/host_keys.h"
#include "utility/tag_lists.h"

namespace gadtools {

namespace {

constexpr LONG kMargin = 4;

LONG TextWidthOf(RastPort* rp, const std::string& s, size_t n) {
    return gfx::TextLength(rp, s.c_str(), static_cast<ULONG>(std::min(n, s.size())));
}

LONG TextLeft(GTGadget* g, RastPort* rp) {
    const Gadget& b = g->gadget;
    LONG room = b.Width - 2 * kMargin;
    LONG w = TextWidthOf(rp, g->text, g->text.size());
    if (w >= room) return b.LeftEdge + kMargin;
    if (g->justification & GACT_STRINGCENTER) return b.LeftEdge + kMargin + (room - w) / 2;
    if (g->justification & GACT_STRINGRIGHT) return b.LeftEdge + kMargin + room - w;
    return b.LeftEdge + kMargin;
}

void Render(GTGadget* g, RastPort* rp, const DrawInfo* dri) {
    const Gadget& b = g->gadget;
    LONG x = b.LeftEdge, y = b.TopEdge, w = b.Width, h = b.Height;
    rp->FgPen = Pen(dri, BACKGROUNDPEN);
    gfx::RectFill(rp, x + 1, y + 1, x + w - 2, y + h - 2);
    // The ridge: a raised frame with a recessed one inside.
    intui::Bevel(rp, dri, x, y, w, h, false);
    intui::Bevel(rp, dri, x + 1, y + 1, w - 2, h - 2, true);
    LONG left = TextLeft(g, rp);
    LONG baseline = y + (h - rp->TxHeight) / 2 + rp->TxBaseline;
    // Long texts scroll so that the cursor stays in view.
    LONG room = w - 2 * kMargin;
    LONG shift = 0;
    if (g->editing) {
        LONG cursorX = TextWidthOf(rp, g->text, static_cast<size_t>(g->cursor));
        if (cursorX + 8 > room) shift = cursorX + 8 - room;
    }
    RastPort clip = *rp;
    std::string shown;
    LONG start = 0;
    while (start < static_cast<LONG>(g->text.size()) && TextWidthOf(rp, g->text, static_cast<size_t>(start)) < shift)
        ++start;
    shown = g->text.substr(static_cast<size_t>(start));
    TextExtent te;
    ULONG fit = gfx::TextFit(&clip, shown.c_str(), static_cast<ULONG>(shown.size()), &te, nullptr, 1,
                             static_cast<ULONG>(std::max<LONG>(room, 0)), static_cast<ULONG>(h));
    rp->FgPen = Pen(dri, TEXTPEN);
    gfx::Move(rp, left, baseline);
    gfx::Text(rp, shown.c_str(), fit);
    if (g->editing) {
        LONG cx = left + TextWidthOf(rp, shown, static_cast<size_t>(std::max<LONG>(g->cursor - start, 0)));
        LONG cw = g->cursor < static_cast<LONG>(g->text.size()) ? gfx::TextLength(rp, g->text.c_str() + g->cursor, 1)
                                                                : std::max<LONG>(g->font->tf_XSize, 4);
        RastPort inv = *rp;
        inv.DrawMode = COMPLEMENT;
        gfx::RectFill(&inv, cx, baseline - rp->TxBaseline, cx + cw - 1, baseline - rp->TxBaseline + rp->TxHeight - 1);
    }
    DrawOutsideLabel(g, rp, dri);
    if (Disabled(g)) Ghost(rp, dri, x, y, w, h);
}

bool Accepts(const GTGadget* g, char c) {
    if (static_cast<UBYTE>(c) < 32 || c == 127) return false;
    if (g->kind != INTEGER_KIND) return true;
    return (c >= '0' && c <= '9') || (c == '-' && g->cursor == 0 && g->text.find('-') == std::string::npos);
}

uintptr_t Key(GTGadget* g, gpInput* in) {
    InputEvent* ie = in->gpi_IEvent;
    if (ie->ie_Code & IECODE_UP_PREFIX) return GMR_MEACTIVE;
    bool shift = (ie->ie_Qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT)) != 0;
    LONG len = static_cast<LONG>(g->text.size());
    switch (ie->ie_Code) {
        case 0x4F:
            g->cursor = shift ? 0 : std::max<LONG>(g->cursor - 1, 0);
            break;  // left
        case 0x4E:
            g->cursor = shift ? len : std::min<LONG>(g->cursor + 1, len);
            break;  // right
        case 0x70:
            g->cursor = 0;
            break;  // Home
        case 0x71:
            g->cursor = len;
            break;  // End
        case 0x41:  // Backspace
            if (g->cursor > 0) g->text.erase(static_cast<size_t>(--g->cursor), 1);
            break;
        case 0x46:  // Del
            if (g->cursor < len) g->text.erase(static_cast<size_t>(g->cursor), 1);
            break;
        case 0x43:
        case 0x44:  // Return
            *in->gpi_Termination = 0;
            return GMR_NOREUSE | GMR_VERIFY;
        case 0x42:  // Tab
            *in->gpi_Termination = 9;
            return GMR_NOREUSE | GMR_VERIFY;
        case 0x45:  // Esc leaves the field unreported; the window gets the key
            return GMR_REUSE;
        default: {
            char c = 0;
            if (keymap::MapKey(ie, &c, 1) != 1 || !Accepts(g, c)) return GMR_MEACTIVE;
            if (len >= g->maxChars) return GMR_MEACTIVE;  // full: the key is refused
            g->text =
                g->text.substr(0, static_cast<size_t>(g->cursor)) + c + g->text.substr(static_cast<size_t>(g->cursor));
            ++g->cursor;
            break;
        }
    }
    Redraw(g, g->window);
    return GMR_MEACTIVE;
}

// The character under a point of the field, for placing the cursor.
LONG CursorAt(GTGadget* g, LONG mouseX) {
    RastPort rp;
    gfx::InitRastPort(&rp);
    gfx::SetFont(&rp, g->font);
    LONG x = TextLeft(g, &rp) - g->gadget.LeftEdge;
    LONG n = 0, len = static_cast<LONG>(g->text.size());
    while (n < len && x + TextWidthOf(&rp, g->text, static_cast<size_t>(n + 1)) <= mouseX) ++n;
    return n;
}

uintptr_t Input(GTGadget* g, gpInput* in, bool first) {
    InputEvent* ie = in->gpi_IEvent;
    if (first) {
        g->editing = true;
        g->cursor = ie != nullptr && ie->ie_Class == IECLASS_RAWMOUSE ? CursorAt(g, in->gpi_Mouse.X)
                                                                      : static_cast<LONG>(g->text.size());
        Redraw(g, g->window);
        return GMR_MEACTIVE;
    }
    if (ie == nullptr) return GMR_MEACTIVE;
    if (ie->ie_Class == IECLASS_RAWKEY) return Key(g, in);
    if (ie->ie_Class == IECLASS_RAWMOUSE && ie->ie_Code == SELECTDOWN) {
        if (!Inside(g, in->gpi_Mouse.X, in->gpi_Mouse.Y)) return GMR_REUSE;
        g->cursor = CursorAt(g, in->gpi_Mouse.X);
        Redraw(g, g->window);
    }
    if (ie->ie_Class == IECLASS_RAWMOUSE && ie->ie_Code == MENUDOWN) return GMR_REUSE;
    return GMR_MEACTIVE;
}

void GoInactive(GTGadget* g) {
    g->editing = false;
    Redraw(g, g->window);
}

void SetText(GTGadget* g, const std::string& text) {
    g->text = text.substr(0, static_cast<size_t>(std::max<LONG>(g->maxChars, 0)));
    g->cursor = std::min<LONG>(g->cursor, static_cast<LONG>(g->text.size()));
}

bool SetCommon(GTGadget* g, const TagItem* t) {
    if (t->ti_Tag != STRINGA_Justification) return false;
    g->justification = static_cast<ULONG>(t->ti_Data);
    return true;
}

bool SetString(GTGadget* g, const TagItem* t) {
    switch (t->ti_Tag) {
        case GTST_MaxChars:
            g->maxChars = static_cast<LONG>(t->ti_Data);
            SetText(g, g->text);
            return true;
        case GTST_String:
            SetText(g, t->ti_Data != 0 ? reinterpret_cast<CONST_STRPTR>(t->ti_Data) : "");
            return true;
        default:
            return SetCommon(g, t);
    }
}

bool GetString(GTGadget* g, Tag tag, uintptr_t* value) {
    if (tag != GTST_String) return false;
    *value = reinterpret_cast<uintptr_t>(g->text.c_str());
    return true;
}

bool SetInteger(GTGadget* g, const TagItem* t) {
    switch (t->ti_Tag) {
        case GTIN_MaxChars:
            g->maxChars = static_cast<LONG>(t->ti_Data);
            SetText(g, g->text);
            return true;
        case GTIN_Number: {
            char buffer[16];
            std::snprintf(buffer, sizeof(buffer), "%ld", static_cast<long>(static_cast<LONG>(t->ti_Data)));
            SetText(g, buffer);
            return true;
        }
        default:
            return SetCommon(g, t);
    }
}

// The field's number: its leading sign and digits, 0 when there are none,
// held within the 32-bit range.
LONG NumberOf(const std::string& text) {
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

bool GetInteger(GTGadget* g, Tag tag, uintptr_t* value) {
    if (tag != GTIN_Number) return false;
    *value = static_cast<uintptr_t>(static_cast<ULONG>(NumberOf(g->text)));
    return true;
}

}  // namespace

const KindOps stringOps = {Render, Input, GoInactive, SetString, GetString, nullptr};
const KindOps integerOps = {Render, Input, GoInactive, SetInteger, GetInteger, nullptr};

void InitTextField(GTGadget* g, const TagItem* tags) {
    // The length first, so that an initial text is held to it whatever the tags' order.
    Tag lengthTag = g->kind == INTEGER_KIND ? GTIN_MaxChars : GTST_MaxChars;
    g->maxChars = static_cast<LONG>(utility::GetTagData(lengthTag, g->kind == INTEGER_KIND ? 10 : 64, tags));
    if (g->kind == INTEGER_KIND) g->text.assign(1, '0');
}

}  // namespace gadtools
