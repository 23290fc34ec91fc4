/*
 * Answers requests that work the user interface from outside: choosing a menu item, typing text,
 * and listing or answering file requesters. ServeToolkit matches the command word and the number
 * of fields, then passes the work to a helper or straight to the typing code. Each branch sets *ok
 * and leaves an answer or a reason in *text. Nothing is kept between requests, so the active
 * window and the open requesters are looked up afresh each time.
 */
#include "host/bridge_toolkit.h"

#include <algorithm>

#include "asl/file_requester.h"
#include "display/type_text.h"
#include "host/protocol/bridge_protocol.h"
#include "intuition/intuition_platform.h"
#include "intuition/menu_strip.h"

namespace bridge {

namespace {

std::string ListFileRequests() {
    std::vector<std::string> lines;
    for (const asl::FileRequestInfo& info : asl::ListFileRequests()) {
        std::string entries;
        for (const std::string& e : info.entries) entries += (entries.empty() ? "" : "|") + e;
        // Requester 3 titled Open, in drawer RAM: with entries a and b, gives "3 Open: RAM:
        // [a|b]".
        lines.push_back(std::to_string(info.id) + " " + info.title + ": " + info.drawer + " [" + entries + "]");
    }
    return JoinLines(lines);
}

bool ChooseMenu(const std::string& title, const std::string& item, std::string* text) {
    // Taken before the active window is looked up and held to the return, so the choice and the
    // labels in a refusal are made under one lock.
    gfx::DisplayLock lock(gfx::DisplayMutex());
    Window* w = intui::ActiveWindow();
    if (w == nullptr) {
        *text = "no window is active";
        return false;
    }
    if (intui::ChooseMenuItem(w, title.c_str(), item.c_str())) {
        *text = "chosen";
        return true;
    }
    // What there is instead, so that a label's dots need not be guessed.
    std::vector<std::string> menus = intui::EnabledMenuLabels(w, nullptr);
    bool known = std::find(menus.begin(), menus.end(), title) != menus.end();
    *text = known ? "the active window has no enabled item \"" + item + "\" in menu \"" + title + "\""
                  : "the active window has no enabled menu \"" + title + "\"";
    std::string choices;
    // With menus File and Edit this appends `; it has "File", "Edit"`; with no labels it appends
    // nothing.
    for (const std::string& label : known ? intui::EnabledMenuLabels(w, title.c_str()) : menus)
        choices += (choices.empty() ? "; it has \"" : ", \"") + label + "\"";
    *text += choices;
    return false;
}

bool AnswerNewest(const std::vector<std::string>& fields, std::string* text) {
    std::vector<asl::FileRequestInfo> open = asl::ListFileRequests();
    if (open.empty()) {
        *text = "no file requester is open";
        return false;
    }
    // The list is newest last. The requester may close between the listing and the answer, so a
    // failed call is reported as that.
    ULONG id = open.back().id;
    // ServeToolkit lets "answer" through only with a drawer in fields[2], so begin() + 3 is at
    // most end(); no files gives an empty list.
    bool ok = fields[1] == "cancel" ? asl::CancelFileRequest(id)
                                    : asl::AnswerFileRequest(id, fields[2], {fields.begin() + 3, fields.end()});
    *text = ok ? "answered" : "the file requester has closed";
    return ok;
}

}  // namespace

bool ServeToolkit(const std::vector<std::string>& fields, bool* ok, std::string* text) {
    const std::string& command = fields[0];
    *ok = false;
    if (command == "menu" && fields.size() == 3) {
        *ok = ChooseMenu(fields[1], fields[2], text);
    } else if (command == "type" && fields.size() == 2) {
        *ok = host::TypeText(fields[1]);
        *text = *ok ? "typed" : "the text has a character that no key gives";
    } else if (command == "filerequester" && fields.size() == 1) {
        *ok = true;
        *text = ListFileRequests();
    } else if (command == "filerequester" &&
               ((fields.size() == 2 && fields[1] == "cancel") || (fields.size() >= 3 && fields[1] == "answer"))) {
        *ok = AnswerNewest(fields, text);
    } else {
        // Not a toolkit request: *ok is already false, but *text is left untouched.
        return false;
    }
    return true;
}

}  // namespace bridge
