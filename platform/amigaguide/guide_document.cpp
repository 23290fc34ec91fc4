// Parsing a guide file into its document model; see guide_document.h for
// the format and how malformed input is taken.
#include "amigaguide/guide_document.h"

#include <strings.h>

#include <cstdlib>

#include "platform/graphics.h"

namespace guide {

namespace {

// Tabs are filled up to the next multiple of this many columns, counted from the start of the
// line.
constexpr size_t kTabStop = 8;

bool Same(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// The words of a command's arguments; a word in double quotes may hold
// blanks, and a backslash in it keeps the next character.
std::vector<std::string> Words(const std::string& text) {
    // A quoted word is pushed even when it is empty, so "" still counts as an argument and keeps
    // later ones in their places. A quote inside an unquoted word is an ordinary character.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        std::string word;
        if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // A backslash that is the last character has nothing to protect and is kept as
                // itself.
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                word.push_back(text[i]);
            }
            // With no closing quote the word runs to the end of the text and i passes text.size();
            // the loop conditions use <, so that ends the scan.
            ++i;  // the closing quote
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t') word.push_back(text[i++]);
        }
        out.push_back(word);
    }
    return out;
}

// What follows a line command's keyword, as one text: quotes taken off.
std::string Argument(const std::vector<std::string>& words, size_t from) {
    std::string out;
    for (size_t i = from; i < words.size(); ++i) {
        // Words are joined by one blank each, so runs of blanks between unquoted words shrink to
        // one, while blanks inside quotes stay as written.
        if (!out.empty()) out.push_back(' ');
        out += words[i];
    }
    return out;
}

// Builds one document from one buffer. Parse cuts the lines, Line sends each to Command or Text,
// and Text hands inline commands to Inline. A node grows in current_ and enters doc_.nodes when
// EndNode closes it. Parse moves doc_ out at the end, so a Parser serves for one call.
class Parser {
public:
    GuideDocument Parse(const char* data, size_t size) {
        size_t start = 0;
        while (start < size) {
            size_t end = start;
            while (end < size && data[end] != '\n') ++end;
            size_t stop = end;
            // Takes off the carriage return of a CR LF line end, which would otherwise become part
            // of the text or of a command's last word.
            if (stop > start && data[stop - 1] == '\r') --stop;
            Line(std::string(data + start, stop - start));
            start = end + 1;
        }
        // Closes a node that is still open at the end of the data; without this its lines would be
        // lost.
        EndNode();
        // Text outside nodes is used only when the file defined no node. Next to real nodes it is
        // dropped, such as blank lines between "@endnode" and "@node".
        if (doc_.nodes.empty() && !loose_.lines.empty()) {
            loose_.name = "main";
            doc_.nodes.push_back(std::move(loose_));
        }
        return std::move(doc_);
    }

private:
    // A line is a command when '@' comes first and the next character is not '{'. A lone "@" and a
    // line starting with an inline command are text.
    void Line(const std::string& line) {
        if (line.size() >= 2 && line[0] == '@' && line[1] != '{') {
            Command(line);
            return;
        }
        GuideNode* node = inNode_ ? &current_ : &loose_;
        // Text gets the node as well as the line, because a link found in the line is stored in
        // that node's list.
        node->lines.push_back(Text(line, node));
    }

    void Command(const std::string& line) {
        std::vector<std::string> words = Words(line.substr(1));
        // An '@' followed by blanks alone has no keyword, and the line vanishes.
        if (words.empty()) return;
        const std::string& keyword = words[0];
        std::string argument = Argument(words, 1);
        if (Same(keyword, "node")) {
            EndNode();  // a node left open ends where the next begins
            inNode_ = true;
            current_ = GuideNode{};
            // The second word is the name and the rest form the title: @node Main "Welcome page"
            // gives the name Main and the title Welcome page.
            current_.name = words.size() > 1 ? words[1] : "";
            current_.title = Argument(words, 2);
            // A style left switched on in one node must not run on into the next.
            style_ = 0;
        } else if (Same(keyword, "endnode")) {
            EndNode();
        } else if (Same(keyword, "database")) {
            // The first "@database" wins, while for "@index", "@help" and "@toc" a later line
            // replaces an earlier one.
            if (doc_.database.empty()) doc_.database = argument;
        } else if (Same(keyword, "title")) {
            if (inNode_) current_.title = argument;
        } else if (Same(keyword, "toc")) {
            (inNode_ ? current_.toc : doc_.toc) = argument;
        } else if (Same(keyword, "index")) {
            doc_.index = argument;
        } else if (Same(keyword, "help")) {
            doc_.help = argument;
        } else if (Same(keyword, "next")) {
            if (inNode_) current_.next = argument;
        } else if (Same(keyword, "prev")) {
            if (inNode_) current_.prev = argument;
        } else if (Same(keyword, "wordwrap") || Same(keyword, "smartwrap")) {
            // Inside a node the mode is that node's own and hasWrap marks it as given; outside it
            // becomes the document's default, which WrapOf falls back on.
            WrapMode mode = Same(keyword, "wordwrap") ? WrapMode::Word : WrapMode::Smart;
            if (inNode_) {
                current_.wrap = mode;
                current_.hasWrap = true;
            } else {
                doc_.wrap = mode;
            }
        } else if (Same(keyword, "width")) {
            // strtol gives 0 for text that is not a number, so such a width fails the range test
            // and the earlier value stays, as it does for 1000 and above.
            long columns = std::strtol(argument.c_str(), nullptr, 10);
            if (columns > 0 && columns < 1000) doc_.width = static_cast<LONG>(columns);
        }
        // "@remark" and commands this viewer does not know are skipped.
    }

    // Called for "@endnode", for a new "@node" and at the end of the data. It does nothing when no
    // node is open, so the calls may follow one another.
    void EndNode() {
        if (!inNode_) return;
        doc_.nodes.push_back(std::move(current_));
        // The node was moved from, so it is replaced by a fresh one before its fields are used
        // again.
        current_ = GuideNode{};
        inNode_ = false;
    }

    // One line of text: spans in the style in force, with links and style
    // commands taken out.
    GuideLine Text(const std::string& line, GuideNode* node) {
        GuideLine out;
        std::string run;
        size_t column = 0;
        // Ends the current run as a span in the style in force. It must come before Inline, which
        // may change style_; otherwise the text already collected would take the new style.
        auto flush = [&] {
            if (!run.empty()) out.spans.push_back(Span{run, style_, -1});
            run.clear();
        };
        auto put = [&](char c) {
            if (c == '\t') {
                // The body runs before the test, so a tab gives at least one blank: from column 3
                // it gives five, up to 8, and from column 8 it gives eight, up to 16.
                do {
                    run.push_back(' ');
                } while (++column % kTabStop != 0);
                return;
            }
            run.push_back(c);
            ++column;
        };
        for (size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            // Only a backslash before another backslash or an at sign is an escape; elsewhere it
            // is shown.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '\\' || line[i + 1] == '@')) {
                put(line[++i]);
                continue;
            }
            if (c == '@' && i + 1 < line.size() && line[i + 1] == '{') {
                size_t close = CloseOf(line, i + 2);
                if (close != std::string::npos) {
                    flush();
                    // The text between the braces is passed on. Inline appends to the same line
                    // and moves column on by a label's length, so tabs after a link still line up.
                    Inline(line.substr(i + 2, close - i - 2), node, &out, &column);
                    // i stays on the '}' and the loop's own step passes it.
                    i = close;
                    continue;
                }
            }
            put(c);
        }
        flush();
        return out;
    }

    // The '}' that ends an inline command starting at `from`, outside
    // quotes; npos when the line ends first.
    static size_t CloseOf(const std::string& line, size_t from) {
        bool quoted = false;
        for (size_t i = from; i < line.size(); ++i) {
            // Inside quotes a backslash protects the next character, as in Words, so both agree on
            // where a label ends. In @{"a}b" link X} the first brace belongs to the label.
            if (quoted && line[i] == '\\' && i + 1 < line.size()) {
                ++i;
            } else if (line[i] == '"') {
                quoted = !quoted;
            } else if (line[i] == '}' && !quoted) {
                return i;
            }
        }
        return std::string::npos;
    }

    // Handles the inside of one "@{...}". A quoted first word is a label and adds a span; anything
    // else is tried as a style switch, and an unknown name changes nothing.
    void Inline(const std::string& body, GuideNode* node, GuideLine* out, size_t* column) {
        std::vector<std::string> words = Words(body);
        if (words.empty()) return;
        size_t first = body.find_first_not_of(" \t");
        if (body[first] == '"') {
            Span span{words[0], style_, -1};
            // A label followed by something other than a link with a target keeps its link at -1
            // and so becomes ordinary text.
            if (words.size() >= 3 && Same(words[1], "link") && !words[2].empty()) {
                GuideLink link;
                const std::string& target = words[2];
                // The last slash parts file from node, since the file may itself hold a path:
                // Docs/tools.guide/Intro gives the file Docs/tools.guide and the node Intro.
                size_t slash = target.rfind('/');
                if (slash != std::string::npos) {
                    link.file = target.substr(0, slash);
                    link.node = target.substr(slash + 1);
                } else {
                    link.node = target;
                }
                // A target ending in a slash names just a file, and its node is then "main".
                if (link.node.empty()) link.node = "main";
                if (words.size() >= 4) link.line = static_cast<LONG>(std::strtol(words[3].c_str(), nullptr, 10));
                // The index is taken before the push, when the list's size is the position the new
                // link will get.
                span.link = static_cast<LONG>(node->links.size());
                node->links.push_back(link);
            }
            *column += span.text.size();
            out->spans.push_back(std::move(span));
            return;
        }
        const std::string& name = words[0];
        struct Switch {
            const char* on;
            const char* off;
            UBYTE style;
        };
        // Each style has its own bit, so they can be combined and ended in any order; "plain"
        // clears them together.
        static const Switch switches[] = {{"b", "ub", FSF_BOLD}, {"i", "ui", FSF_ITALIC}, {"u", "uu", FSF_UNDERLINED}};
        for (const Switch& s : switches) {
            if (Same(name, s.on)) style_ |= s.style;
            if (Same(name, s.off)) style_ &= static_cast<UBYTE>(~s.style);
        }
        if (Same(name, "plain")) style_ = 0;
    }

    GuideDocument doc_;
    // Being filled only while inNode_ is true; between nodes it is empty.
    GuideNode current_;
    GuideNode loose_;  // text outside every node: kept for a file without nodes
    bool inNode_ = false;
    // Kept from line to line, so a style lasts until it is switched off or the next node begins.
    UBYTE style_ = 0;
};

// A name that leads to no node counts as not given, and file order decides. In a document of three
// nodes, going forward from node 2 makes step 3, which is out of range, so the result is -1.
LONG Neighbour(const GuideDocument& document, LONG node, bool forward) {
    // Also answers -1 for a viewer that shows no node yet, whose index is -1.
    if (node < 0 || node >= static_cast<LONG>(document.nodes.size())) return -1;
    const std::string& named = forward ? document.nodes[node].next : document.nodes[node].prev;
    LONG found = named.empty() ? -1 : FindNode(document, named);
    if (found >= 0) return found;
    LONG step = node + (forward ? 1 : -1);
    return step >= 0 && step < static_cast<LONG>(document.nodes.size()) ? step : -1;
}

}  // namespace

GuideDocument ParseGuide(const char* data, size_t size) {
    return Parser().Parse(data, size);
}

// Searches in file order, so the first of several nodes with the same name is the one found.
LONG FindNode(const GuideDocument& document, const std::string& name) {
    for (size_t i = 0; i < document.nodes.size(); ++i) {
        if (Same(document.nodes[i].name, name.c_str())) return static_cast<LONG>(i);
    }
    return -1;
}

WrapMode WrapOf(const GuideDocument& document, const GuideNode& node) {
    return node.hasWrap ? node.wrap : document.wrap;
}

LONG NextNode(const GuideDocument& document, LONG node) {
    return Neighbour(document, node, true);
}

LONG PrevNode(const GuideDocument& document, LONG node) {
    return Neighbour(document, node, false);
}

// The name is returned without being looked up; whether such a node exists is for the caller to
// find out with FindNode.
std::string ContentsOf(const GuideDocument& document, LONG node) {
    if (node >= 0 && node < static_cast<LONG>(document.nodes.size()) && !document.nodes[node].toc.empty())
        return document.nodes[node].toc;
    return document.toc.empty() ? "main" : document.toc;
}

}  // namespace guide
