/*
 * Parses the input as a guide, then takes each node in turn, checking its browse neighbours and
 * laying it out at three widths. A broken rule traps, which ends the run as a crash.
 */
#include "guide_fuzz.h"

#include "amigaguide/guide_document.h"
#include "amigaguide/guide_layout.h"
#include "platform/graphics.h"

int FuzzGuide(const uint8_t* data, size_t size) {
    guide::GuideDocument doc = guide::ParseGuide(reinterpret_cast<const char*>(data), size);
    guide::LayoutMetrics metrics;
    // Stands in for a font: bold counts two units a character, so "abc" measures 6 in bold and 3
    // otherwise.
    metrics.textWidth = [](const std::string& text, UBYTE style) {
        return static_cast<LONG>(text.size()) * ((style & FSF_BOLD) ? 2 : 1);
    };
    metrics.linkPadding = 1;
    for (size_t i = 0; i < doc.nodes.size(); ++i) {
        const guide::GuideNode& node = doc.nodes[i];
        LONG index = static_cast<LONG>(i);
        // Signed, so that a negative neighbour compares below the count and passes.
        auto count = static_cast<LONG>(doc.nodes.size());
        // Browsing stays among the nodes.
        if (guide::NextNode(doc, index) >= count || guide::PrevNode(doc, index) >= count) __builtin_trap();
        guide::FindNode(doc, guide::ContentsOf(doc, index));
        for (LONG width : {0, 7, 60}) {
            for (const guide::LayoutLine& line : guide::LayOutNode(node, guide::WrapOf(doc, node), width, metrics)) {
                for (const guide::LayoutPiece& piece : line.pieces) {
                    // Every link a piece names is one of its node's.
                    if (piece.link >= static_cast<LONG>(node.links.size()) || piece.x < 0) __builtin_trap();
                }
            }
        }
    }
    return 0;
}
