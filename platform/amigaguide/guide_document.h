// The document model of a guide file: its nodes in file order, each with
// its lines of styled text and its links, and the document's own commands
// (contents, index and help nodes, wrapping, width). Made by ParseGuide
// from the file's bytes, without a window; the layout (guide_layout.h)
// and the viewer read it.
//
// The format, line by line: "@database", "@node NAME "title"" ...
// "@endnode", "@title", "@toc", "@index", "@help", "@next", "@prev",
// "@width", "@wordwrap", "@smartwrap", "@remark"; other lines are text, in
// which "@{b}"/"@{ub}", "@{i}"/"@{ui}", "@{u}"/"@{uu}" and "@{plain}"
// switch styles, "@{"label" link NODE [LINE]}" links to a node of this
// document and "@{"label" link FILE/NODE}" to one of another, and "\\"
// and "\@" stand for a backslash and an at sign.
//
// Malformed input never fails: a node without "@endnode" ends at the next
// node or at the end of the file, an inline command not closed on its line
// is shown as text, unknown commands are skipped, and a file without any
// node is one node "main" holding all its lines. Links of other kinds
// ("system", "rx", ...) would run commands a document names: their labels
// are shown as plain text.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace guide {

enum class WrapMode { None, Word, Smart };

// One run of text in one style (FSF_BOLD, FSF_ITALIC, FSF_UNDERLINED), or
// the label of a link.
struct Span {
    std::string text;
    UBYTE style = 0;
    LONG link = -1;  // index into GuideNode::links, -1 for plain text
};

struct GuideLink {
    std::string file;  // empty: this document
    std::string node;
    LONG line = 0;
};

struct GuideLine {
    std::vector<Span> spans;
};

struct GuideNode {
    std::string name;   // as written; found case-insensitively
    std::string title;  // empty: none given
    std::string next, prev, toc;
    bool hasWrap = false;  // its own @wordwrap or @smartwrap
    WrapMode wrap = WrapMode::None;
    std::vector<GuideLine> lines;
    std::vector<GuideLink> links;
};

struct GuideDocument {
    std::string database;
    std::string toc, index, help;  // the document's own; empty: none
    WrapMode wrap = WrapMode::None;
    LONG width = 0;  // columns the text is written for; 0: not given
    std::vector<GuideNode> nodes;
};

GuideDocument ParseGuide(const char* data, size_t size);

// The node named `name` (any case), or -1.
LONG FindNode(const GuideDocument& document, const std::string& name);
// How the node's text wraps: its own mode, else the document's.
WrapMode WrapOf(const GuideDocument& document, const GuideNode& node);
// Browsing: the node's @next/@prev when it names a node, else its
// neighbour in file order; -1 at either end.
LONG NextNode(const GuideDocument& document, LONG node);
LONG PrevNode(const GuideDocument& document, LONG node);
// The node's contents node: its @toc, else the document's, else "main".
std::string ContentsOf(const GuideDocument& document, LONG node);

}  // namespace guide
