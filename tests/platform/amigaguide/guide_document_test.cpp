// The guide parser and the line layout on small documents: nodes and
// their commands, links within and across files, styles, escapes, the
// wrap modes at a width, and what malformed input still shows.
#include "amigaguide/guide_document.h"

#include <gtest/gtest.h>

#include "amigaguide/guide_layout.h"
#include "platform/graphics.h"

namespace {

using guide::GuideDocument;
using guide::GuideNode;
using guide::WrapMode;

// The length is passed along with the pointer, so an empty text reaches the parser as zero bytes.
GuideDocument Parse(const std::string& text) {
    return guide::ParseGuide(text.data(), text.size());
}

// A measure of one unit per character, links framed by one on each side.
guide::LayoutMetrics Characters() {
    guide::LayoutMetrics metrics;
    // The style is ignored, so bold text is as wide as plain text and the expected widths can be
    // counted by hand.
    metrics.textWidth = [](const std::string& text, UBYTE) { return static_cast<LONG>(text.size()); };
    metrics.linkPadding = 1;
    return metrics;
}

// Lays the node out in the wrap mode that WrapOf finds for it and returns only the text of the
// lines. For an unknown name FindNode gives -1, which becomes a huge size_t, so at() throws
// instead of reading outside the vector.
std::vector<std::string> Lines(const GuideDocument& doc, const char* node, LONG width) {
    const GuideNode& n = doc.nodes.at(static_cast<size_t>(guide::FindNode(doc, node)));
    std::vector<std::string> out;
    for (const auto& line : guide::LayOutNode(n, guide::WrapOf(doc, n), width, Characters()))
        out.push_back(line.Text());
    return out;
}

// The three nodes cover the three wrap modes: Main has none, second has @wordwrap and Idx has
// @smartwrap. The backslashes are doubled for C++: the guide itself holds `Back\\slash`, shown
// with one backslash, and `\@{b}`, shown as plain text.
const char kGuide[] =
    "@database Test.guide\n"
    "@remark not shown\n"
    "@index Idx\n"
    "@help other.guide/main\n"
    "@width 40\n"
    "@node Main \"The title\"\n"
    "@toc Idx\n"
    "Plain @{b}bold@{ub} @{i}it@{ui} @{u}under@{uu} text.\n"
    "See @{\"the second\" link second} or @{\"other\" link docs/other.guide/Part 3}.\n"
    "Back\\\\slash and \\@{b} at.\n"
    "@endnode\n"
    "@node second\n"
    "@title \"Second node\"\n"
    "@next Main\n"
    "@prev Idx\n"
    "@wordwrap\n"
    "one two three four five six seven\n"
    "@endnode\n"
    "@node Idx \"Index\"\n"
    "@smartwrap\n"
    "alpha beta\n"
    "gamma delta\n"
    "\n"
    "epsilon\n"
    "@endnode\n";

TEST(GuideDocument, NodesTitlesAndDocumentCommands) {
    GuideDocument doc = Parse(kGuide);
    EXPECT_EQ(doc.database, "Test.guide");
    EXPECT_EQ(doc.index, "Idx");
    EXPECT_EQ(doc.help, "other.guide/main");
    EXPECT_EQ(doc.width, 40);
    ASSERT_EQ(doc.nodes.size(), 3u);
    EXPECT_EQ(doc.nodes[0].name, "Main");
    EXPECT_EQ(doc.nodes[0].title, "The title");
    EXPECT_EQ(doc.nodes[1].title, "Second node");
    EXPECT_EQ(doc.nodes[0].lines.size(), 3u);  // the commands and the remark are no text
    EXPECT_EQ(guide::FindNode(doc, "MAIN"), 0);
    EXPECT_EQ(guide::FindNode(doc, "nowhere"), -1);
    // Contents: the node's @toc, else the document's, else "main".
    EXPECT_EQ(guide::ContentsOf(doc, 0), "Idx");
    // A @toc inside Main serves that node alone. This node has none and neither has the document,
    // so the fallback applies.
    EXPECT_EQ(guide::ContentsOf(doc, 1), "main");
    // Browsing: @next/@prev where given, else file order, -1 at the ends.
    EXPECT_EQ(guide::NextNode(doc, 0), 1);
    EXPECT_EQ(guide::PrevNode(doc, 0), -1);
    // `second` names Main as its next node and Idx as its previous one, against the file order.
    // The commands bind only their own node: from Idx, previous still leads to `second` by
    // position.
    EXPECT_EQ(guide::NextNode(doc, 1), 0);
    EXPECT_EQ(guide::PrevNode(doc, 1), 2);
    EXPECT_EQ(guide::NextNode(doc, 2), -1);
    EXPECT_EQ(guide::PrevNode(doc, 2), 1);
}

TEST(GuideDocument, StylesLinksAndEscapes) {
    GuideDocument doc = Parse(kGuide);
    const GuideNode& main = doc.nodes[0];
    // A span ends where the style changes, so the unstyled blanks between the styled words are
    // spans of their own and the line comes to seven.
    struct Expect {
        const char* text;
        UBYTE style;
    } first[] = {{"Plain ", 0}, {"bold", FSF_BOLD},        {" ", 0},     {"it", FSF_ITALIC},
                 {" ", 0},      {"under", FSF_UNDERLINED}, {" text.", 0}};
    ASSERT_EQ(main.lines[0].spans.size(), std::size(first));
    for (size_t i = 0; i < std::size(first); ++i) {
        EXPECT_EQ(main.lines[0].spans[i].text, first[i].text) << i;
        EXPECT_EQ(main.lines[0].spans[i].style, first[i].style) << i;
        EXPECT_EQ(main.lines[0].spans[i].link, -1) << i;
    }
    const auto& see = main.lines[1].spans;
    // The five spans are "See ", the first link, " or ", the second link and the full stop. A
    // span's link is an index into the node's links, and -1 marks plain text.
    ASSERT_EQ(see.size(), 5u);
    EXPECT_EQ(see[1].text, "the second");
    EXPECT_EQ(see[1].link, 0);
    EXPECT_EQ(see[3].text, "other");
    EXPECT_EQ(see[3].link, 1);
    ASSERT_EQ(main.links.size(), 2u);
    // The target "docs/other.guide/Part 3" splits at its last slash into file and node, and the
    // number after the blank is the line. A target without a slash leaves the file empty.
    EXPECT_EQ(main.links[0].file, "");
    EXPECT_EQ(main.links[0].node, "second");
    EXPECT_EQ(main.links[1].file, "docs/other.guide");
    EXPECT_EQ(main.links[1].node, "Part");
    EXPECT_EQ(main.links[1].line, 3);
    // The escaped command switches no style, so the line stays a single span.
    ASSERT_EQ(main.lines[2].spans.size(), 1u);
    EXPECT_EQ(main.lines[2].spans[0].text, "Back\\slash and @{b} at.");
}

TEST(GuideDocument, WrapModesAtTheWidth) {
    GuideDocument doc = Parse(kGuide);
    // No wrapping: lines as written, however long.
    EXPECT_EQ(Lines(doc, "main", 10)[0], "Plain bold it under text.");
    // @wordwrap: each line wraps by itself at the width.
    EXPECT_EQ(Lines(doc, "second", 14), (std::vector<std::string>{"one two three", "four five six", "seven"}));
    // @smartwrap: lines join up to a blank line.
    EXPECT_EQ(Lines(doc, "idx", 80), (std::vector<std::string>{"alpha beta gamma delta", "", "epsilon"}));
    // At width 11 "alpha beta" takes 10 and "gamma" no longer fits. "gamma delta" takes exactly
    // 11, so a line may fill the width completely. The blank line survives as a line of its own.
    EXPECT_EQ(Lines(doc, "idx", 11), (std::vector<std::string>{"alpha beta", "gamma delta", "", "epsilon"}));
}

TEST(GuideLayout, PiecesKeepTheirPlaceAndLinksStayWhole) {
    GuideDocument doc =
        Parse("@node main\n@wordwrap\n  indented @{\"a long link\" link x} and @{b}more@{ub}\n@endnode\n");
    const GuideNode& n = doc.nodes[0];
    // The indent and "indented" end at 10, and a blank plus the link's 13 would reach 24, past 18.
    // On the next line the link takes 0 to 12, and after a blank "and" fills 14 to 16. Adding "
    // more" would reach 22, so that word starts a third line.
    auto lines = guide::LayOutNode(n, WrapMode::Word, 18, Characters());
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[0].pieces.size(), 1u);
    // The indent is kept as the piece's position and is not part of its text.
    EXPECT_EQ(lines[0].pieces[0].x, 2);  // the indent stays
    EXPECT_EQ(lines[0].pieces[0].text, "indented");
    ASSERT_EQ(lines[1].pieces.size(), 2u);  // the link moved down whole
    EXPECT_EQ(lines[1].pieces[0].text, "a long link");
    EXPECT_EQ(lines[1].pieces[0].x, 0);
    EXPECT_EQ(lines[1].pieces[0].width, 13);  // with its frame
    EXPECT_EQ(lines[1].pieces[0].link, 0);
    EXPECT_EQ(lines[1].pieces[1].x, 14);
    EXPECT_EQ(lines[2].pieces[0].text, "more");
    EXPECT_EQ(lines[2].pieces[0].style, FSF_BOLD);
}

TEST(GuideDocument, MalformedInputShowsWhatItCan) {
    // `nodes` lists the node names in file order, and `mainLines` is the layout of main at width
    // 80, wide enough that none of these lines wraps. The system command keeps its label as text
    // but yields no link, and an unterminated command is shown as it was typed.
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> nodes;
        std::vector<std::string> mainLines;
    } cases[] = {
        {"unterminated node ends at the next", "@node main\nfirst\n@node two\nsecond\n", {"main", "two"}, {"first"}},
        {"unterminated node ends at the end", "@database x\n@node main\nonly", {"main"}, {"only"}},
        {"unterminated command is text",
         "@node main\nsee @{\"x\" link two\n@endnode\n",
         {"main"},
         {"see @{\"x\" link two"}},
        {"a file without nodes is one node main", "just text\nmore\n", {"main"}, {"just text", "more"}},
        {"unknown commands are skipped",
         "@node main\n@font x.font 8\n@{fg shine}a@{unknown}b\n@endnode\n",
         {"main"},
         {"ab"}},
        {"commands are not run", "@node main\n@{\"go\" system \"rm x\"}\n@endnode\n", {"main"}, {"go"}},
        {"text outside nodes is left out", "@node main\nin\n@endnode\nout\n", {"main"}, {"in"}},
        {"an empty file has no node", "", {}, {}},
    };
    for (const Case& c : cases) {
        GuideDocument doc = Parse(c.text);
        std::vector<std::string> names;
        for (const GuideNode& n : doc.nodes) names.push_back(n.name);
        EXPECT_EQ(names, c.nodes) << c.name;
        // A document without nodes has no main, and Lines would throw when looking it up.
        if (doc.nodes.empty()) continue;
        EXPECT_EQ(Lines(doc, "main", 80), c.mainLines) << c.name;
        // Holds for the broken link command and the system command too: neither may leave behind a
        // link that could be followed.
        EXPECT_TRUE(doc.nodes[0].links.empty()) << c.name;
    }
}

// The parser does not check link targets. A dangling link stays in the list, and the miss shows
// only when its node is looked up.
TEST(GuideDocument, ALinkToAMissingNodeIsKeptAndFindsNothing) {
    GuideDocument doc = Parse("@node main\n@{\"gone\" link nowhere}\n@endnode\n");
    ASSERT_EQ(doc.nodes[0].links.size(), 1u);
    EXPECT_EQ(guide::FindNode(doc, doc.nodes[0].links[0].node), -1);
}

}  // namespace
