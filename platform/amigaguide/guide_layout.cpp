// The line layout of a node; see guide_layout.h.
#include "amigaguide/guide_layout.h"

namespace guide {

namespace {

// A word, a run of blanks, or a whole link.
struct Atom {
    std::string text;
    UBYTE style;
    LONG link;
    // True for a run of blanks, which LayOutNode turns into distance instead of a piece.
    bool blank;
};

using Paragraph = std::vector<Span>;

// Testing for ' ' alone is enough because the parser has turned tabs into blanks. A link makes the
// line count as text whatever its label holds.
bool IsBlankLine(const GuideLine& line) {
    for (const Span& span : line.spans) {
        if (span.link >= 0 || span.text.find_first_not_of(' ') != std::string::npos) return false;
    }
    return true;
}

// In Smart mode the lines "a", "b", "", "c" give three paragraphs: "a b", an empty one and "c". In
// the other modes each line is its own paragraph.
std::vector<Paragraph> Paragraphs(const GuideNode& node, WrapMode wrap) {
    std::vector<Paragraph> out;
    if (wrap != WrapMode::Smart) {
        for (const GuideLine& line : node.lines) out.push_back(line.spans);
        return out;
    }
    bool open = false;
    for (const GuideLine& line : node.lines) {
        if (IsBlankLine(line)) {
            out.push_back({});  // the blank line stays, between paragraphs
            open = false;
            continue;
        }
        if (!open) {
            out.push_back({});
        } else {
            // The line end that is dropped in joining still parts two words, so a blank takes its
            // place.
            out.back().push_back(Span{" ", 0, -1});
        }
        out.back().insert(out.back().end(), line.spans.begin(), line.spans.end());
        open = true;
    }
    return out;
}

// Cuts text wherever blanks and other characters meet: "see  the" gives "see", two blanks and
// "the". A link stays one atom, blanks included, so its frame is never split over two lines.
std::vector<Atom> Atoms(const Paragraph& paragraph) {
    std::vector<Atom> out;
    for (const Span& span : paragraph) {
        if (span.link >= 0) {
            out.push_back(Atom{span.text, span.style, span.link, false});
            continue;
        }
        size_t i = 0;
        while (i < span.text.size()) {
            bool blank = span.text[i] == ' ';
            size_t j = i;
            while (j < span.text.size() && (span.text[j] == ' ') == blank) ++j;
            out.push_back(Atom{span.text.substr(i, j - i), span.style, -1, blank});
            i = j;
        }
    }
    return out;
}

}  // namespace

std::string LayoutLine::Text() const {
    std::string out;
    LONG end = 0;
    for (const LayoutPiece& piece : pieces) {
        // The gap is any distance between the end of one piece and the start of the next. The
        // indent before the first piece is left out.
        if (piece.x > end && !out.empty()) out.push_back(' ');
        out += piece.text;
        end = piece.x + piece.width;
    }
    return out;
}

std::vector<LayoutLine> LayOutNode(const GuideNode& node, WrapMode wrap, LONG width, const LayoutMetrics& metrics) {
    std::vector<LayoutLine> lines;
    for (const Paragraph& paragraph : Paragraphs(node, wrap)) {
        // Each paragraph starts a line even when it has no atoms, which keeps blank lines as rows.
        lines.emplace_back();
        LONG x = 0;
        LONG pendingBlank = 0;  // blanks are placed only once a word follows them on the same line
        for (const Atom& atom : Atoms(paragraph)) {
            LONG w = metrics.textWidth(atom.text, atom.style);
            if (atom.blank) {
                // Held back so that blanks at the end of a line make neither a piece nor a wrap.
                // Blanks at the start of a paragraph become its indent.
                pendingBlank += w;
                continue;
            }
            if (atom.link >= 0) w += 2 * metrics.linkPadding;
            bool started = !lines.back().pieces.empty();
            // Measured in characters with width 10, "hello" ends at 5 and "world" needs 5 + 1 + 5
            // = 11, so it wraps. The test of started keeps a word wider than the whole line from
            // leaving an empty line before it.
            if (wrap != WrapMode::None && started && x + pendingBlank + w > width) {
                lines.emplace_back();
                // The blanks at the break are dropped, so the carried word begins at the left
                // edge.
                x = pendingBlank = 0;
            }
            x += pendingBlank;
            pendingBlank = 0;
            lines.back().pieces.push_back(LayoutPiece{x, w, atom.text, atom.style, atom.link});
            x += w;
        }
    }
    return lines;
}

}  // namespace guide
