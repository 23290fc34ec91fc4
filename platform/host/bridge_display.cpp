/*
 * Turns the fields of a bridge request into calls on the display and on the open requesters, and
 * words the answer. ServeDisplay picks the branch by the command word together with the number of
 * fields, and its result says whether the request was a display request, while *ok says whether it
 * worked. Input is injected only after its fields have been parsed and accepted.
 */
#include "host/bridge_display.h"

#include "display/display_control.h"
#include "display/workbench_feed.h"
#include "host/bridge_fields.h"
#include "utility/host_text.h"
#include "host/protocol/bridge_protocol.h"
#include "intuition/easy_request.h"

namespace bridge {

namespace {

// The listing gives each requester one line, so a break inside its text must not start another:
// "a", LF, "b" becomes "a / b".
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) line += c == '\n' ? std::string(" / ") : std::string(1, c);
    return line;
}

std::string ListRequesters() {
    std::vector<std::string> lines;
    for (const intui::RequesterInfo& info : intui::ListRequesters()) {
        std::string buttons;
        for (const std::string& label : info.buttons) buttons += (buttons.empty() ? "" : "|") + label;
        lines.push_back(std::to_string(info.id) + " " + info.title + ": " + OneLine(info.text) + " [" + buttons + "]");
    }
    return JoinLines(lines);
}

bool AnswerNewest(const std::string& answer, std::string* text) {
    LONG value;
    std::vector<intui::RequesterInfo> open = intui::ListRequesters();
    // The sign is checked here because ParseNumber also accepts "-1". The order matters too: value
    // is unset until ParseNumber has succeeded.
    if (!ParseNumber(answer, &value) || value < 0) {
        *text = "the answer is a number: 1, 2, ... from the left, 0 for the rightmost";
    } else if (open.empty()) {
        *text = "no requester is open";
    } else if (!intui::AnswerRequester(open.back().id, value)) {
        *text = "the requester has no such button";
    } else {
        *text = "answered";
        return true;
    }
    return false;
}

}  // namespace

bool ServeDisplay(const std::vector<std::string>& fields, bool* ok, std::string* text) {
    const std::string& command = fields[0];
    LONG x0, y0, x1, y1;
    *ok = false;
    if (command == "screenshot" && fields.size() == 2) {
        *ok = host::SaveScreenPicture(fields[1].c_str());
        *text = *ok ? "saved" : "cannot write " + utility::MachineText(fields[1]);  // answers are Latin-1 until sent
    } else if (command == "requester" && fields.size() == 1) {
        *ok = true;
        *text = ListRequesters();
    } else if (command == "requester" && fields.size() == 3 && fields[1] == "answer") {
        *ok = AnswerNewest(fields[2], text);
    } else if (command == "key" && fields.size() == 1) {
        *ok = true;
        *text = "keys: " + host::KeyNames();
    } else if (command == "key" && fields.size() == 2) {
        LONG code = host::RawKeyByName(fields[1]);
        *ok = code >= 0;
        // The cast comes after the sign test, since a code of -1 would turn into 65535 and pass
        // for a key.
        if (*ok) host::InjectKeyStroke(static_cast<UWORD>(code), 0);
        *text = *ok ? "pressed" : "unknown key \"" + fields[1] + "\"; keys: " + host::KeyNames();
    } else if (command == "click" && fields.size() == 3) {
        *ok = ParseNumber(fields[1], &x0) && ParseNumber(fields[2], &y0);
        // Parsing stops at the first bad field and may leave y0 unset, so the positions are read
        // only when *ok is true.
        if (*ok) host::InjectClick(x0, y0);
        *text = *ok ? "clicked" : "the position is two numbers";
    } else if (command == "drag" && fields.size() == 5) {
        *ok = ParseNumber(fields[1], &x0) && ParseNumber(fields[2], &y0) && ParseNumber(fields[3], &x1) &&
              ParseNumber(fields[4], &y1);
        if (*ok) host::InjectDrag(x0, y0, x1, y1);
        *text = *ok ? "dragged" : "the positions are four numbers";
    } else if (command == "screen" && fields.size() == 4 && fields[1] == "size") {
        *ok = ParseNumber(fields[2], &x0) && ParseNumber(fields[3], &y0) && x0 >= 160 && y0 >= 120 && x0 <= 8192 &&
              y0 <= 8192;
        // Both bounds are inclusive and apply to each side: 160 by 120 is fed on, 159 by 120 is
        // refused without touching the screen.
        if (*ok) host::FeedScreenSize(x0, y0);
        *text = *ok ? "resized" : "the size is two numbers, from 160 120 to 8192 8192";
    } else {
        // A known command with the wrong number of fields ends here too, such as "click 5", and
        // *text is left untouched.
        return false;
    }
    return true;
}

}  // namespace bridge
