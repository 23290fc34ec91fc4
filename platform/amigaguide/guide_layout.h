// Laying a node's text out in lines of a given width: its paragraphs by
// the node's wrap mode, words placed left to right and carried to the
// next line when they pass the width, each link's label kept whole as
// one framed piece. Widths come from the caller's measure, so the layout
// needs no window (tests measure in characters).
//
// Wrap modes: None shows each line as written (what passes the width is
// cut off by the viewer); Word wraps each line as a paragraph of its own;
// Smart joins the lines up to a blank line into one paragraph.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "amigaguide/guide_document.h"

namespace guide {

struct LayoutPiece {
    LONG x = 0, width = 0;  // a link's width holds its frame
    std::string text;
    UBYTE style = 0;
    LONG link = -1;  // index into the node's links, -1 for plain text
};

struct LayoutLine {
    std::vector<LayoutPiece> pieces;
    std::string Text() const;  // the pieces' texts, one blank where a gap parts them (tests and the host side)
};

struct LayoutMetrics {
    std::function<LONG(const std::string& text, UBYTE style)> textWidth;
    LONG linkPadding = 0;  // added on each side of a link's label
};

std::vector<LayoutLine> LayOutNode(const GuideNode& node, WrapMode wrap, LONG width, const LayoutMetrics& metrics);

}  // namespace guide
