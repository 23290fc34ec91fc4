// The viewer: a window of GadTools gadgets, served in the caller's task
// until the user closes it.
//
// Design notes. The window holds a row of buttons (Contents, Index, Help,
// Retrace, Browse <, Browse >) and the text area, a list view whose rows
// are the laid-out lines of the node shown, drawn by a render hook: words
// in the font's soft styles, links as framed buttons, the focused link
// filled. One node is shown at a time (ShowNode): going to another node
// or file lays its text out again for the text area's width and records
// where the viewer was, so that Retrace can go back. States: Showing
// (messages served) → Closed, by Esc or the close gadget. A new window
// size makes the gadgets again and lays the text out for the new width.
//
// Note: the platform's viewer also runs commands and scripts that links
// name; this one shows the labels of such links as plain text.
#include "amigaguide/guide_viewer.h"

#include <algorithm>
#include <mutex>

#include "amigaguide/guide_document.h"
#include "amigaguide/guide_files.h"
#include "amigaguide/guide_layout.h"
#include "dos/dos_calls.h"
#include "exec/kernel.h"
#include "gadtools/gt_calls.h"
#include "intuition/intuition_platform.h"
#include "intuition/open_dialogs.h"

namespace guide {

namespace {

// These values are the gadgets' IDs and the indexes into Viewer::g, and the buttons' also index
// buttonLabels, so both lists must keep the same order. TEXT comes after the buttons and thus
// doubles as their number.
enum { CONTENTS, INDEX, HELP, RETRACE, BROWSE_PREV, BROWSE_NEXT, TEXT, COUNT };
const char* const buttonLabels[] = {"Contents", "Index", "Help", "Retrace", "Browse <", "Browse >"};

constexpr LONG kLinkPadding = 4;
constexpr LONG kRowSpace = 1;  // above and below the text, so that a link's frame clears its ascenders and descenders
constexpr LONG kScrollWidth = 16;
constexpr LONG kListInset = 2;  // the list view's frame
// Blank space between the list view's frame and the text. RenderRow, WrapWidth, Click and
// ListGuideViewers all count with it, so drawing and hit testing match.
constexpr LONG kTextMargin = 4;
// The styles SetSoftStyle may change, given with each call so that styles not wanted are switched
// off too.
constexpr UBYTE kStyles = FSF_BOLD | FSF_ITALIC | FSF_UNDERLINED;

// Raw key codes the viewer serves.
enum : UWORD {
    KEY_TAB = 0x42,
    KEY_ENTER = 0x43,
    KEY_RETURN = 0x44,
    KEY_ESC = 0x45,
    KEY_PAGE_UP = 0x48,
    KEY_PAGE_DOWN = 0x49,
    KEY_UP = 0x4C,
    KEY_DOWN = 0x4D,
    KEY_HOME = 0x70,
    KEY_END = 0x71,
};
constexpr UWORD kShift = IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT;

// One list view entry. RenderRow casts the node's address back to the Row, which works only while
// node is the first member. The list links these objects in place, so the vector holding them must
// not grow while it is attached.
struct Row {
    Node node;  // first: the list view's label
    const LayoutLine* line;
    LONG index;
};

// A spot to go to or return to: the file (empty for the current one), the node's name and the line
// to put at the top.
struct Place {
    std::string file;
    std::string node;
    LONG top;
};

// Where a link stands in the layout: an index into Viewer::lines and one into that line's pieces.
struct FocusStop {
    LONG line, piece;
};

// State of one open viewer. It lives on RunViewer's stack and is changed by that task, while
// ListGuideViewers reads it from outside; changes to the fields read there are made under
// pendingMutex once the viewer is listed. lines, rows, stops and labels belong together, and
// Publish replaces them as one.
struct Viewer {
    Screen* screen = nullptr;
    TextFont* font = nullptr;
    Window* window = nullptr;
    APTR vi = nullptr;
    Gadget* glist = nullptr;
    Gadget* g[COUNT] = {};
    LONG borderTop = 0;
    std::string file;
    GuideDocument doc;
    // Index into doc.nodes, or -1 while no node is shown.
    LONG node = -1;
    std::vector<LayoutLine> lines;
    std::vector<Row> rows;
    std::vector<FocusStop> stops;
    List labels{};
    Hook render{};
    LONG focus = -1;  // into stops
    std::vector<Place> history;
};

// A viewer's entry in the list others look at. Like the viewer it lives on RunViewer's stack, so
// it must be taken out of the list before that function returns.
struct Pending {
    ULONG id;
    Viewer* viewer;
    bool waiting;  // in Wait with nothing left to serve
};

// Its mutex guards what the list tells of each viewer.
intui::OpenDialogs<Pending> viewers;

const GuideNode* Current(const Viewer& v) {
    return v.node >= 0 ? &v.doc.nodes[static_cast<size_t>(v.node)] : nullptr;
}

// ---------------------------------------------------------------- drawing

uintptr_t RenderRow(Hook* hook, APTR object, APTR message) {
    auto* msg = static_cast<LVDrawMsg*>(message);
    if (msg->lvdm_MethodID != LV_DRAW) return LVCB_UNKNOWN;
    auto* v = static_cast<Viewer*>(hook->h_Data);
    auto* row = reinterpret_cast<Row*>(object);
    const UWORD* pens = msg->lvdm_DrawInfo->dri_Pens;
    RastPort* rp = msg->lvdm_RastPort;
    const Rectangle& b = msg->lvdm_Bounds;
    rp->DrawMode = JAM1;
    rp->FgPen = static_cast<UBYTE>(pens[BACKGROUNDPEN]);
    gfx::RectFill(rp, b.MinX, b.MinY, b.MaxX, b.MaxY);
    const LayoutLine& line = *row->line;
    for (size_t i = 0; i < line.pieces.size(); ++i) {
        const LayoutPiece& piece = line.pieces[i];
        LONG x = b.MinX + kTextMargin + piece.x;
        if (x > b.MaxX) break;
        bool link = piece.link >= 0;
        bool focused = link && v->focus >= 0 && v->stops[static_cast<size_t>(v->focus)].line == row->index &&
                       v->stops[static_cast<size_t>(v->focus)].piece == static_cast<LONG>(i);
        LONG textX = x + (link ? kLinkPadding : 0);
        if (link) {
            LONG right = std::min<LONG>(x + piece.width - 1, b.MaxX);
            rp->FgPen = static_cast<UBYTE>(pens[focused ? FILLPEN : BACKGROUNDPEN]);
            gfx::RectFill(rp, x, b.MinY, right, b.MaxY);
            intui::Bevel(rp, msg->lvdm_DrawInfo, x, b.MinY, right - x + 1, b.MaxY - b.MinY + 1, false);
        }
        gfx::SetSoftStyle(rp, piece.style, kStyles);
        TextExtent te;
        ULONG fit = gfx::TextFit(rp, piece.text.c_str(), static_cast<ULONG>(piece.text.size()), &te, nullptr, 1,
                                 static_cast<ULONG>(std::max<LONG>(b.MaxX - textX + 1, 0)),
                                 static_cast<ULONG>(b.MaxY - b.MinY + 1));
        rp->FgPen = static_cast<UBYTE>(pens[focused ? FILLTEXTPEN : TEXTPEN]);
        gfx::Move(rp, textX, b.MinY + kRowSpace + rp->TxBaseline);
        gfx::Text(rp, piece.text.c_str(), fit);
        gfx::SetSoftStyle(rp, 0, kStyles);
    }
    return LVCB_OK;
}

// ---------------------------------------------------------------- layout

LONG RowHeight(const Viewer& v) {
    return v.font->tf_YSize + 2 * kRowSpace;
}

LONG ButtonHeight(const Viewer& v) {
    return v.font->tf_YSize + 6;
}

// The text area's box in the window.
IBox TextBox(const Viewer& v, LONG width, LONG height) {
    const Screen* s = v.screen;
    LONG left = s->WBorLeft + 4, right = width - s->WBorRight - 4;
    LONG top = v.borderTop + 4 + ButtonHeight(v) + 4;
    LONG bottom = height - s->WBorBottom - 4;
    return IBox{static_cast<WORD>(left), static_cast<WORD>(top), static_cast<WORD>(std::max<LONG>(right - left, 40)),
                static_cast<WORD>(std::max<LONG>(bottom - top, RowHeight(v) + 2 * kListInset))};
}

// The width the text wraps at: the list view's rows less the margins.
LONG WrapWidth(const Viewer& v) {
    const Gadget* list = v.g[TEXT];
    // A list 640 wide leaves 640 - 16 - 4 - 8 = 612 for text. The scroller's width is the same one
    // that BuildGadgets asks for.
    return list->Width - kScrollWidth - 2 * kListInset - 2 * kTextMargin;
}

LONG VisibleRows(const Viewer& v) {
    return std::max<LONG>((v.g[TEXT]->Height - 2 * kListInset) / RowHeight(v), 1);
}

bool BuildGadgets(Viewer& v, LONG width, LONG height) {
    Gadget* prev = gadtools::CreateContext(&v.glist);
    NewGadget ng{};
    ng.ng_VisualInfo = v.vi;
    ng.ng_TextAttr = v.screen->Font;
    ng.ng_Flags = PLACETEXT_IN;
    const Screen* s = v.screen;
    LONG left = s->WBorLeft + 4, inner = width - s->WBorLeft - s->WBorRight - 8, gap = 4;
    // Equal buttons across the width; the last takes what the division leaves.
    LONG buttonW = std::max<LONG>((inner - gap * (TEXT - 1)) / TEXT, 8);
    for (int i = CONTENTS; i < TEXT; ++i) {
        ng.ng_LeftEdge = static_cast<WORD>(left + i * (buttonW + gap));
        ng.ng_TopEdge = static_cast<WORD>(v.borderTop + 4);
        ng.ng_Width = static_cast<WORD>(i + 1 < TEXT ? buttonW : std::max<LONG>(left + inner - ng.ng_LeftEdge, 8));
        ng.ng_Height = static_cast<WORD>(ButtonHeight(v));
        ng.ng_GadgetText = buttonLabels[i];
        ng.ng_GadgetID = static_cast<UWORD>(i);
        prev = v.g[i] = gadtools::CreateGadgetA(BUTTON_KIND, prev, &ng, nullptr);
    }
    IBox box = TextBox(v, width, height);
    ng.ng_LeftEdge = box.Left;
    ng.ng_TopEdge = box.Top;
    ng.ng_Width = box.Width;
    ng.ng_Height = box.Height;
    ng.ng_GadgetText = nullptr;
    ng.ng_GadgetID = TEXT;
    const TagItem listTags[] = {{GTLV_CallBack, reinterpret_cast<uintptr_t>(&v.render)},
                                {GTLV_ScrollWidth, kScrollWidth},
                                {GTLV_ItemHeight, static_cast<uintptr_t>(RowHeight(v))},
                                {TAG_DONE, 0}};
    prev = v.g[TEXT] = gadtools::CreateGadgetA(LISTVIEW_KIND, prev, &ng, listTags);
    return prev != nullptr;
}

// The position is asked from the gadget each time, because the user can move it with the scroller
// without the viewer taking part.
LONG Top(const Viewer& v) {
    ULONG top = 0;
    const TagItem tags[] = {{GTLV_Top, reinterpret_cast<uintptr_t>(&top)}, {TAG_DONE, 0}};
    gadtools::GT_GetGadgetAttrsA(v.g[TEXT], v.window, nullptr, tags);
    return static_cast<LONG>(top);
}

void SetTop(Viewer& v, LONG top) {
    // Callers subtract freely, so a negative line is raised to 0 here. The upper end is left to
    // the list view.
    const TagItem tags[] = {{GTLV_Top, static_cast<uintptr_t>(std::max<LONG>(top, 0))}, {TAG_DONE, 0}};
    gadtools::GT_SetGadgetAttrsA(v.g[TEXT], v.window, nullptr, tags);
}

void Publish(Viewer& v, std::vector<LayoutLine> lines) {
    const TagItem detach[] = {{GTLV_Labels, ~static_cast<uintptr_t>(0)}, {TAG_DONE, 0}};
    gadtools::GT_SetGadgetAttrsA(v.g[TEXT], v.window, nullptr, detach);
    {
        std::lock_guard<std::mutex> lock(viewers.mutex);
        v.lines = std::move(lines);
        v.stops.clear();
        v.focus = -1;
        v.rows.assign(v.lines.size(), Row{});
        for (size_t i = 0; i < v.lines.size(); ++i) {
            v.rows[i] = Row{{}, &v.lines[i], static_cast<LONG>(i)};
            for (size_t p = 0; p < v.lines[i].pieces.size(); ++p) {
                if (v.lines[i].pieces[p].link >= 0)
                    v.stops.push_back(FocusStop{static_cast<LONG>(i), static_cast<LONG>(p)});
            }
        }
    }
    IExec->NewList(&v.labels);
    for (Row& row : v.rows) IExec->AddTail(&v.labels, &row.node);
    const TagItem attach[] = {{GTLV_Labels, reinterpret_cast<uintptr_t>(&v.labels)}, {TAG_DONE, 0}};
    gadtools::GT_SetGadgetAttrsA(v.g[TEXT], v.window, nullptr, attach);
}

// Lays out the current node for the list view's present width, so the gadgets must exist. With no
// node it publishes an empty page.
void LayOut(Viewer& v) {
    std::vector<LayoutLine> lines;
    if (const GuideNode* node = Current(v)) {
        // A RastPort of its own, used for measuring alone, so the window's drawing state is not
        // touched.
        RastPort rp;
        gfx::InitRastPort(&rp);
        gfx::SetFont(&rp, v.font);
        LayoutMetrics metrics;
        metrics.textWidth = [&rp](const std::string& text, UBYTE style) {
            // Measures in the style the piece will be drawn in, with the same mask as RenderRow,
            // so that wrapping matches the display.
            gfx::SetSoftStyle(&rp, style, kStyles);
            return static_cast<LONG>(gfx::TextLength(&rp, text.c_str(), static_cast<ULONG>(text.size())));
        };
        metrics.linkPadding = kLinkPadding;
        lines = LayOutNode(*node, WrapOf(v.doc, *node), WrapWidth(v), metrics);
    }
    Publish(v, std::move(lines));
}

// ---------------------------------------------------------------- navigation

void SetDisabled(Viewer& v, int which, bool disabled) {
    const TagItem tags[] = {{GA_Disabled, disabled ? 1u : 0u}, {TAG_DONE, 0}};
    gadtools::GT_SetGadgetAttrsA(v.g[which], v.window, nullptr, tags);
}

// A target as links and the document's commands give it: "NODE" or
// "FILE/NODE".
Place TargetOf(const std::string& file, const std::string& node) {
    // An empty node name stands for "main", as it does in the parser's links.
    return Place{file, node.empty() ? "main" : node, 0};
}
Place TargetOf(const std::string& target) {
    // Split at the last slash, so a path before the node stays whole: Docs/a.guide/Intro gives
    // Docs/a.guide and Intro. Without a slash the whole text is a node of this document.
    size_t slash = target.rfind('/');
    if (slash == std::string::npos) return TargetOf("", target);
    return TargetOf(target.substr(0, slash), target.substr(slash + 1));
}

void UpdateButtons(Viewer& v) {
    bool none = v.node < 0;
    // Contents needs a node that can be found here, since a missing one would make the button do
    // nothing. Index and Help are judged just by whether the document names them.
    SetDisabled(v, CONTENTS, none || FindNode(v.doc, ContentsOf(v.doc, v.node)) < 0);
    SetDisabled(v, INDEX, v.doc.index.empty());
    SetDisabled(v, HELP, v.doc.help.empty());
    SetDisabled(v, RETRACE, v.history.empty());
    // With no node shown PrevNode and NextNode answer -1, so both Browse buttons are disabled.
    SetDisabled(v, BROWSE_PREV, PrevNode(v.doc, v.node) < 0);
    SetDisabled(v, BROWSE_NEXT, NextNode(v.doc, v.node) < 0);
}

void ShowTitle(Viewer& v) {
    const GuideNode* node = Current(v);
    // The node's own title comes first, then the document's "@database" name, then the file's name
    // without its drawer.
    std::string title = node != nullptr && !node->title.empty() ? node->title
                        : !v.doc.database.empty()               ? v.doc.database
                                                                : dos::calls::FilePart(nullptr, v.file.c_str());
    // A screen title of -1 leaves the present one unchanged.
    intui::SetWindowTitles(v.window, title.c_str(), reinterpret_cast<CONST_STRPTR>(-1));
}

bool Load(const std::string& path, GuideDocument* doc) {
    std::string data;
    // Returns before doc is written, so a file that cannot be read leaves it as it was.
    if (!ReadGuideFile(path, &data)) return false;
    *doc = ParseGuide(data.data(), data.size());
    return true;
}

// Shows the node of `place` (its file empty: this document; a relative
// name is taken from this document's drawer, then along the search path)
// with its line place.top at the top; a node that is not there leaves the
// viewer as it was. With `record` the place left is kept for
// Retrace.
bool ShowNode(Viewer& v, const Place& place, bool record) {
    GuideDocument other;
    std::string file = v.file;
    if (!place.file.empty()) file = FindGuideFile(DrawerOf(v.file), place.file);
    bool sameFile = file == v.file;
    if (file.empty() || (!sameFile && !Load(file, &other))) return false;
    const GuideDocument& doc = sameFile ? v.doc : other;
    LONG node = FindNode(doc, place.node);
    if (node < 0) return false;
    if (record && v.node >= 0)
        v.history.push_back(Place{v.file, v.doc.nodes[static_cast<size_t>(v.node)].name, Top(v)});
    {
        std::lock_guard<std::mutex> lock(viewers.mutex);
        if (!sameFile) {
            v.doc = std::move(other);
            v.file = file;
        }
        v.node = node;
    }
    LayOut(v);
    SetTop(v, place.top);
    ShowTitle(v);
    UpdateButtons(v);
    return true;
}

void Browse(Viewer& v, LONG node) {
    // Takes the -1 of PrevNode or NextNode as nothing to do. The empty file name keeps the jump
    // within this document.
    if (node >= 0) ShowNode(v, Place{"", v.doc.nodes[static_cast<size_t>(node)].name, 0}, true);
}

void Retrace(Viewer& v) {
    if (v.history.empty()) return;
    Place back = v.history.back();
    // The entry is copied out and removed first, and ShowNode is told not to record, so going back
    // does not add the page being left.
    v.history.pop_back();
    ShowNode(v, back, false);
    // When ShowNode fails it returns before updating the buttons, but the history is one shorter
    // all the same; this disables Retrace if it is now empty.
    UpdateButtons(v);
}

void Follow(Viewer& v, LONG link) {
    const GuideNode* node = Current(v);
    if (node == nullptr || link < 0 || link >= static_cast<LONG>(node->links.size())) return;
    // A copy, because following a link to another file replaces the document that holds the link.
    const GuideLink target = node->links[static_cast<size_t>(link)];
    ShowNode(v, Place{target.file, target.node, target.line}, true);
}

void Button(Viewer& v, int which) {
    switch (which) {
        case CONTENTS:
            // The target's file is empty, so the contents name is looked up in the open document,
            // matching the test in UpdateButtons.
            ShowNode(v, TargetOf("", ContentsOf(v.doc, v.node)), true);
            break;
        case INDEX:
            ShowNode(v, TargetOf(v.doc.index), true);
            break;
        case HELP:
            ShowNode(v, TargetOf(v.doc.help), true);
            break;
        case RETRACE:
            Retrace(v);
            break;
        case BROWSE_PREV:
            Browse(v, PrevNode(v.doc, v.node));
            break;
        case BROWSE_NEXT:
            Browse(v, NextNode(v.doc, v.node));
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- input

void Refocus(Viewer& v, LONG focus) {
    {
        // The render hook reads it, also in the input task.
        std::lock_guard<std::mutex> lock(viewers.mutex);
        gfx::DisplayLock display(gfx::DisplayMutex());
        v.focus = focus;
    }
    if (focus >= 0) {
        const TagItem tags[] = {{GTLV_MakeVisible, static_cast<uintptr_t>(v.stops[static_cast<size_t>(focus)].line)},
                                {TAG_DONE, 0}};
        gadtools::GT_SetGadgetAttrsA(v.g[TEXT], v.window, nullptr, tags);
    }
    intui::RefreshGList(v.g[TEXT], v.window, nullptr, 1);
}

// Tab goes to the next link, Shift-Tab to the one before; with none
// focused yet, to the first (last) link from the top line shown on.
void MoveFocus(Viewer& v, bool back) {
    LONG count = static_cast<LONG>(v.stops.size());
    if (count == 0) return;
    LONG focus = v.focus;
    if (focus < 0) {
        LONG top = Top(v), bottom = top + VisibleRows(v);
        // The answer when no link lies in the wanted direction: forward starts again at the first
        // link, backward at the last.
        focus = back ? count - 1 : 0;
        for (LONG i = 0; i < count; ++i) {
            LONG line = v.stops[static_cast<size_t>(back ? count - 1 - i : i)].line;
            if (back ? line < bottom : line >= top) {
                focus = back ? count - 1 - i : i;
                break;
            }
        }
    } else {
        // Adding count - 1 steps back without going below 0: from link 0 of 3 it gives (0 + 2) % 3
        // = 2, the last one.
        focus = (focus + (back ? count - 1 : 1)) % count;
    }
    Refocus(v, focus);
}

void FollowFocus(Viewer& v) {
    if (v.focus < 0) return;
    const FocusStop& stop = v.stops[static_cast<size_t>(v.focus)];
    // The link's index is passed by value, so it stays valid when the jump replaces lines and
    // stops.
    Follow(v, v.lines[static_cast<size_t>(stop.line)].pieces[static_cast<size_t>(stop.piece)].link);
}

// A click in the text area: the row it hit and the pointer's place in the
// window; a link under it is followed.
void Click(Viewer& v, LONG row, LONG mouseX) {
    if (row < 0 || row >= static_cast<LONG>(v.lines.size())) return;
    // Turns the window position into the layout's own x by taking off the list's left edge, its
    // frame and the margin, the reverse of what drawing adds.
    LONG x = mouseX - (v.g[TEXT]->LeftEdge + kListInset + kTextMargin);
    for (const LayoutPiece& piece : v.lines[static_cast<size_t>(row)].pieces) {
        // The width includes the frame, so a click on a link's border counts. The right end is
        // exclusive, so touching links do not overlap.
        if (piece.link >= 0 && x >= piece.x && x < piece.x + piece.width) {
            Follow(v, piece.link);
            // Must leave at once: Follow may have replaced the lines this loop is walking through.
            return;
        }
    }
}

// Returns false when the key closes the viewer.
bool Key(Viewer& v, UWORD code, UWORD qualifier) {
    // Releasing a key is reported as well; acting on it would do everything twice.
    if (code & IECODE_UP_PREFIX) return true;
    // One row less than is visible, so that a line of the old page stays in sight, but at least
    // one row so that paging still moves.
    LONG page = std::max<LONG>(VisibleRows(v) - 1, 1);
    bool shift = (qualifier & kShift) != 0;
    switch (code) {
        case KEY_ESC:
            return false;
        case KEY_UP:
            SetTop(v, Top(v) - (shift ? page : 1));
            break;
        case KEY_DOWN:
            SetTop(v, Top(v) + (shift ? page : 1));
            break;
        case KEY_PAGE_UP:
            SetTop(v, Top(v) - page);
            break;
        case KEY_PAGE_DOWN:
            SetTop(v, Top(v) + page);
            break;
        case KEY_HOME:
            SetTop(v, 0);
            break;
        case KEY_END:
            // One past the last line; the list view decides how far it can really scroll.
            SetTop(v, static_cast<LONG>(v.lines.size()));
            break;
        case KEY_TAB:
            MoveFocus(v, shift);
            break;
        case KEY_RETURN:
        case KEY_ENTER:
            FollowFocus(v);
            break;
        default:
            break;
    }
    return true;
}

// A new size: the gadgets are made again for it and the text is laid out
// for the new width, from about the same place.
bool Resize(Viewer& v) {
    LONG top = Top(v), before = static_cast<LONG>(std::max<size_t>(v.lines.size(), 1));
    {
        std::lock_guard<std::mutex> lock(viewers.mutex);  // the host side reads the gadgets
        intui::RemoveGList(v.window, v.glist, -1);
        gadtools::FreeGadgets(v.glist);
        v.glist = nullptr;
        gfx::DisplayLock display(gfx::DisplayMutex());
        Window* w = v.window;
        gfx::EraseRect(w->RPort, w->BorderLeft, w->BorderTop, w->Width - w->BorderRight - 1,
                       w->Height - w->BorderBottom - 1);
        if (!BuildGadgets(v, w->Width, w->Height)) return false;
        intui::AddGList(w, v.glist, ~0U, -1);
    }
    LayOut(v);
    SetTop(v, static_cast<LONG>(static_cast<QUAD>(top) * static_cast<LONG>(v.lines.size()) / before));
    UpdateButtons(v);
    intui::RefreshGList(v.glist, v.window, nullptr, -1);
    return true;
}

void CloseViewer(Viewer& v) {
    // The window goes first, since it still uses the gadgets, and the visual information last,
    // since the gadgets were made with it. After a failed start there may be no window.
    if (v.window != nullptr) intui::CloseWindow(v.window);
    gadtools::FreeGadgets(v.glist);
    gadtools::FreeVisualInfo(v.vi);
}

bool OpenViewerWindow(Viewer& v) {
    Screen* s = v.screen;
    LONG columns = v.doc.width > 0 ? v.doc.width : 76;
    // Columns times the font's width, plus the scroller and 40 for borders and margins. With 76
    // columns and a font 8 wide that is 608 + 16 + 40 = 664, which a screen 640 wide cuts to 640.
    LONG width = std::clamp<LONG>(columns * v.font->tf_XSize + kScrollWidth + 40, 320, s->Width);
    LONG height = std::clamp<LONG>(s->Height * 3 / 4, 160, s->Height);
    // Made before the window, because the chain is handed over when it opens. On failure RunViewer
    // frees what exists through CloseViewer.
    if (!BuildGadgets(v, width, height)) return false;
    const TagItem windowTags[] = {
        {WA_Left, static_cast<uintptr_t>((s->Width - width) / 2)},
        {WA_Top, static_cast<uintptr_t>((s->Height - height) / 2)},
        {WA_Width, static_cast<uintptr_t>(width)},
        {WA_Height, static_cast<uintptr_t>(height)},
        {WA_Title, reinterpret_cast<uintptr_t>("")},
        {WA_CustomScreen, reinterpret_cast<uintptr_t>(s)},
        {WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_SIZEGADGET | WFLG_SIZEBBOTTOM |
                       WFLG_ACTIVATE | WFLG_SIMPLE_REFRESH | WFLG_RMBTRAP},
        {WA_MinWidth, 320},
        {WA_MinHeight, 120},
        {WA_MaxWidth, static_cast<uintptr_t>(-1)},
        {WA_MaxHeight, static_cast<uintptr_t>(-1)},
        {WA_IDCMP, IDCMP_GADGETUP | IDCMP_RAWKEY | IDCMP_REFRESHWINDOW | IDCMP_NEWSIZE | IDCMP_CLOSEWINDOW},
        {WA_Gadgets, reinterpret_cast<uintptr_t>(v.glist)},
        {TAG_DONE, 0},
    };
    v.window = intui::OpenWindowTagList(windowTags);
    return v.window != nullptr;
}

// Serves the window's messages; false once the viewer is to close.
bool Serve(Viewer& v) {
    while (IntuiMessage* msg = gadtools::GT_GetIMsg(v.window->UserPort)) {
        // The fields are copied before the reply, after which the message belongs to its sender
        // again and may be reused.
        ULONG cls = msg->Class;
        UWORD code = msg->Code, qualifier = msg->Qualifier;
        LONG mouseX = msg->MouseX;
        auto* gadget = static_cast<Gadget*>(msg->IAddress);
        gadtools::GT_ReplyIMsg(msg);
        bool open = true;
        if (cls == IDCMP_CLOSEWINDOW) {
            open = false;
        } else if (cls == IDCMP_NEWSIZE) {
            open = Resize(v);  // without memory for the new gadgets the viewer ends
        } else if (cls == IDCMP_REFRESHWINDOW) {
            // The window does not keep covered parts, so they must be drawn again. GadTools
            // redraws its gadgets between these two calls, and nothing else needs drawing.
            gadtools::GT_BeginRefresh(v.window);
            gadtools::GT_EndRefresh(v.window, TRUE);
        } else if (cls == IDCMP_RAWKEY) {
            open = Key(v, code, qualifier);
        } else if (cls == IDCMP_GADGETUP && gadget == v.g[TEXT]) {
            // For the list view the code is the number of the row hit, counted from the top of the
            // text.
            Click(v, code, mouseX);
        } else if (cls == IDCMP_GADGETUP && gadget != nullptr && gadget->GadgetID < TEXT) {
            Button(v, gadget->GadgetID);
        }
        // Leaves the loop without reading further messages, since the window is about to be
        // closed.
        if (!open) return false;
    }
    return true;
}

}  // namespace

bool RunViewer(const std::string& path, Screen* screen, const std::string& node, LONG line, ULONG stop) {
    Viewer v;
    v.screen = screen;
    v.file = path;
    if (!Load(path, &v.doc)) return false;
    v.render.h_Entry = RenderRow;
    v.render.h_Data = &v;
    IExec->NewList(&v.labels);
    {
        gfx::DisplayLock lock(gfx::DisplayMutex());
        v.font = intui::ScreenFont(screen);
        v.borderTop = screen->WBorTop + v.font->tf_YSize + 1;
    }
    v.vi = gadtools::GetVisualInfoA(screen, nullptr);
    if (v.vi == nullptr || !OpenViewerWindow(v)) {
        CloseViewer(v);
        dos::calls::SetIoErr(nullptr, ERROR_NO_FREE_STORE);
        return false;
    }
    Pending entry{0, &v, false};
    std::string first = node.empty() ? "main" : node;
    if (!v.doc.nodes.empty() && FindNode(v.doc, first) < 0) first = v.doc.nodes.front().name;
    if (!ShowNode(v, Place{"", first, line}, false)) {
        LayOut(v);  // a document without nodes shows an empty page
        ShowTitle(v);
        UpdateButtons(v);
    }
    viewers.Add(&entry);
    ULONG signal = 1UL << v.window->UserPort->mp_SigBit;
    bool stopped = false;
    while (!stopped && Serve(v)) {
        {
            std::lock_guard<std::mutex> lock(viewers.mutex);
            entry.waiting = true;
        }
        stopped = (IExec->Wait(signal | stop) & stop) != 0;
        std::lock_guard<std::mutex> lock(viewers.mutex);
        entry.waiting = false;
    }
    viewers.Remove(&entry);
    CloseViewer(v);
    dos::calls::SetIoErr(nullptr, 0);
    return true;
}

std::vector<ViewerInfo> ListGuideViewers() {
    std::lock_guard<std::mutex> lock(viewers.mutex);
    gfx::DisplayLock display(gfx::DisplayMutex());  // the gadgets' state
    std::vector<ViewerInfo> out;
    for (Pending* p : viewers.All()) {
        const Viewer& v = *p->viewer;
        ViewerInfo info{};
        info.id = p->id;
        info.window = v.window;
        info.file = v.file;
        info.node = v.node >= 0 ? v.doc.nodes[static_cast<size_t>(v.node)].name : "";
        info.top = Top(v);
        info.visible = v.g[TEXT] != nullptr ? VisibleRows(v) : 0;
        info.focus = v.focus;
        for (const LayoutLine& line : v.lines) info.lines.push_back(line.Text());
        const Gadget* list = v.g[TEXT];
        LONG rowHeight = RowHeight(v);
        for (const FocusStop& stop : v.stops) {
            if (list == nullptr || stop.line < info.top || stop.line >= info.top + info.visible) continue;
            const LayoutPiece& piece = v.lines[static_cast<size_t>(stop.line)].pieces[static_cast<size_t>(stop.piece)];
            info.links.push_back(
                IBox{static_cast<WORD>(list->LeftEdge + kListInset + kTextMargin + piece.x),
                     static_cast<WORD>(list->TopEdge + kListInset + (stop.line - info.top) * rowHeight),
                     static_cast<WORD>(piece.width), static_cast<WORD>(rowHeight)});
        }
        auto enabled = [&](int which) { return v.g[which] != nullptr && (v.g[which]->Flags & GFLG_DISABLED) == 0; };
        info.index = enabled(INDEX);
        info.help = enabled(HELP);
        info.retrace = enabled(RETRACE);
        info.browsePrev = enabled(BROWSE_PREV);
        info.browseNext = enabled(BROWSE_NEXT);
        out.push_back(std::move(info));
    }
    return out;
}

bool GuideViewerIdle(ULONG id) {
    std::lock_guard<std::mutex> lock(viewers.mutex);
    Pending* p = viewers.Find(id);
    if (p == nullptr) return true;  // gone: nothing more will happen
    IExec->Forbid();
    bool empty = IsListEmpty(&p->viewer->window->UserPort->mp_MsgList);
    IExec->Permit();
    return p->waiting && empty;
}

}  // namespace guide
