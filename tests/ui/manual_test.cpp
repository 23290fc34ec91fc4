// The manual the program carries: it names every option of the template
// and every item of the menus as the program itself has them, every link
// leads to a node of it, and the program installs it where
// amigaguide.library finds it.
#include "ui/manual.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "amigaguide/guide_document.h"
#include "core/builtin_texts.h"
#include "core/settings.h"
#include "support/window_fixture.h"

namespace {

guide::GuideDocument Manual() {
    return guide::ParseGuide(manualText, manualSize);
}

// Every node's title and text, as the viewer shows them.
std::string ManualText() {
    std::string text;
    for (const guide::GuideNode& node : Manual().nodes) {
        text += node.title + "\n";
        for (const guide::GuideLine& line : node.lines) {
            for (const guide::Span& span : line.spans) text += span.text;
            text += "\n";
        }
    }
    return text;
}

bool IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether `word` stands in `text` as a word of its own.
bool HasWord(const std::string& text, const std::string& word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        bool before = at == 0 || !IsWordCharacter(text[at - 1]);
        size_t end = at + word.size();
        if (before && (end == text.size() || !IsWordCharacter(text[end]))) return true;
    }
    return false;
}

// The keywords of the template, aliases too: "PP=PRINTERPREFS/K" gives
// PP and PRINTERPREFS.
std::vector<std::string> TemplateKeywords() {
    std::vector<std::string> keywords;
    std::string item;
    for (const char* c = settingsTemplate;; ++c) {
        if (*c == ',' || *c == '\0') {
            std::string names = item.substr(0, item.find('/'));
            for (size_t start = 0;;) {
                size_t equals = names.find('=', start);
                keywords.push_back(names.substr(start, equals - start));
                if (equals == std::string::npos) break;
                start = equals + 1;
            }
            item.clear();
            if (*c == '\0') break;
        } else {
            item += *c;
        }
    }
    return keywords;
}

std::string Listed(const std::vector<std::string>& missing) {
    std::string out;
    for (const std::string& m : missing) out += (out.empty() ? "" : ", ") + m;
    return out;
}

TEST(Manual, NamesEveryOptionOfTheTemplate) {
    std::string text = ManualText();
    std::vector<std::string> keywords = TemplateKeywords();
    ASSERT_EQ(keywords.size(), 51u);  // 42 options, 9 of them with an alias
    std::vector<std::string> missing;
    for (const std::string& keyword : keywords) {
        if (!HasWord(text, keyword)) missing.push_back(keyword);
    }
    EXPECT_TRUE(missing.empty()) << "options the manual does not name: " << Listed(missing);
}

// The literal pieces of a catalog text, as the user sees them: parted at
// its formats ("%s", "%ld", "%%"), line breaks and the '|' of buttons,
// without the '_' that marks a key; pieces of fewer than three
// characters say nothing on their own.
std::vector<std::string> Pieces(CONST_STRPTR text) {
    // A menu item is its command key, a NUL and the label.
    if (text[0] != '\0' && text[1] == '\0') text += 2;
    std::vector<std::string> pieces(1);
    for (const char* c = text; *c; ++c) {
        if (*c == '%') {
            while (c[1] && !std::isalpha(static_cast<unsigned char>(c[1])) && c[1] != '%') ++c;
            if (c[1] == 'l') ++c;
            if (c[1]) ++c;
            pieces.emplace_back();
        } else if (*c == '\n' || *c == '|') {
            pieces.emplace_back();
        } else if (*c != '_') {
            pieces.back() += *c;
        }
    }
    std::vector<std::string> kept;
    for (const std::string& piece : pieces) {
        if (piece.size() >= 3) kept.push_back(piece);
    }
    return kept;
}

TEST(Manual, ShowsEveryTextOfTheCatalog) {
    EXPECT_EQ(Pieces("Copying '%s' ... %ld%%"), (std::vector<std::string>{"Copying '", "' ... "}));
    std::string text = ManualText();
    std::vector<std::string> missing;
    for (LONG id = 0; id <= MSG_LAST; ++id) {
        if (!builtinTexts[id]) continue;
        for (const std::string& piece : Pieces(builtinTexts[id])) {
            if (text.find(piece) == std::string::npos) missing.push_back(std::to_string(id) + " \"" + piece + "\"");
        }
    }
    EXPECT_TRUE(missing.empty()) << "texts the manual does not show: " << Listed(missing);
}

TEST(Manual, EveryLinkLeadsToANodeAndEveryNodeWraps) {
    guide::GuideDocument manual = Manual();
    ASSERT_GT(manual.nodes.size(), 10u);
    std::vector<std::string> broken;
    auto check = [&](const std::string& from, const std::string& target) {
        if (!target.empty() && guide::FindNode(manual, target) < 0) broken.push_back(from + " -> " + target);
    };
    check("@index", manual.index);
    EXPECT_FALSE(manual.index.empty());
    EXPECT_GE(guide::FindNode(manual, "main"), 0);
    for (const guide::GuideNode& node : manual.nodes) {
        for (const guide::GuideLink& link : node.links) {
            // The manual is one file: a link to another would find nothing once installed.
            if (!link.file.empty()) broken.push_back(node.name + " -> " + link.file + "/" + link.node);
            check(node.name, link.node);
        }
        check(node.name + " @next", node.next);
        check(node.name + " @prev", node.prev);
        check(node.name + " @toc", node.toc);
        // Wrapped, so that no line runs past the viewer's width.
        EXPECT_NE(guide::WrapOf(manual, node), guide::WrapMode::None) << node.name;
    }
    EXPECT_TRUE(broken.empty()) << "links to nowhere: " << Listed(broken);
}

// Browse > goes through every node once, from the contents to the index.
TEST(Manual, BrowsingGoesThroughEveryNodeInOrder) {
    guide::GuideDocument manual = Manual();
    std::set<LONG> seen;
    LONG last = -1;
    for (LONG n = guide::FindNode(manual, "main"); n >= 0; n = guide::NextNode(manual, n)) {
        ASSERT_TRUE(seen.insert(n).second) << manual.nodes[n].name << " comes twice";
        if (last >= 0) {
            EXPECT_EQ(guide::PrevNode(manual, n), last);
        }
        last = n;
    }
    EXPECT_EQ(seen.size(), manual.nodes.size());
    EXPECT_EQ(manual.nodes[last].name, manual.index);
}

// The menus as the open window has them, built from the catalog.
class ManualMenus : public WindowTest {};

TEST_F(ManualMenus, NamesEveryMenuAndItemWithItsCommandKey) {
    Open();
    ASSERT_NE(menuStrip, nullptr);
    std::string text = ManualText();
    std::vector<std::string> missing;
    size_t items = 0;
    for (Menu* menu = menuStrip; menu; menu = menu->NextMenu) {
        std::string title = std::string("The ") + menu->MenuName + " menu";
        if (text.find(title) == std::string::npos) missing.push_back(title);
        for (MenuItem* item = menu->FirstItem; item; item = item->NextItem) {
            if (!(item->Flags & ITEMTEXT)) continue;  // a separator
            ++items;
            std::string label = static_cast<IntuiText*>(item->ItemFill)->IText;
            if (text.find(label) == std::string::npos) missing.push_back(label);
            if (item->Flags & COMMSEQ) {
                std::string key = label + " (Amiga-" + static_cast<char>(item->Command) + ")";
                if (text.find(key) == std::string::npos) missing.push_back(key);
            }
        }
    }
    EXPECT_EQ(items, 19u);
    EXPECT_TRUE(missing.empty()) << "menus and items the manual does not name: " << Listed(missing);
}

// InstallManual writes the manual into PROGDIR: when it is missing or
// differs, and leaves the file alone when it is the same.
class ManualInstall : public JobStoreTest {
protected:
    void SetUp() override {
        hostConf_ = "[assigns]\nPROGDIR = Prog\n";
        std::filesystem::create_directories(root_ + "/Prog");
        JobStoreTest::SetUp();
    }
    std::string Installed() const { return Contents("Prog/" MANUAL_NAME); }
    ino_t Inode() const {
        struct stat info {};
        stat((root_ + "/Prog/" MANUAL_NAME).c_str(), &info);
        return info.st_ino;
    }
};

TEST_F(ManualInstall, WritesTheManualWhenMissingOrAnotherAndKeepsTheSame) {
    const std::string manual(manualText, manualSize);
    InstallManual();
    EXPECT_EQ(Installed(), manual);
    ino_t first = Inode();
    InstallManual();
    EXPECT_EQ(Inode(), first);  // not written again

    const std::string others[] = {"@database Old\n", manual + "more", manual.substr(0, manual.size() - 1)};
    for (const std::string& other : others) {
        WriteContents("Prog/" MANUAL_NAME, other);
        InstallManual();
        EXPECT_EQ(Installed(), manual) << other.size();
    }
    EXPECT_FALSE(std::filesystem::exists(root_ + "/Prog/" MANUAL_NAME ".new"));
}

}  // namespace
