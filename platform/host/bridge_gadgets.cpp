// The gadgets request; see bridge_gadgets.h.
#include "host/bridge_gadgets.h"

#include "gadtools/gt_gadget.h"
#include "host/protocol/bridge_protocol.h"

namespace bridge {

namespace {

// Returns an empty string for a kind it does not describe, which ServeGadgets takes as a sign to
// leave the gadget out.
std::string Describe(gadtools::GTGadget* g) {
    std::string line;
    switch (g->kind) {
        case LISTVIEW_KIND:
            // Without labels the count is reported as 0, whatever g->count holds.
            line = "listview entries=" + std::to_string(g->labels ? g->count : 0) +
                   " selected=" + std::to_string(g->selected);
            break;
        case CYCLE_KIND:
            line = "cycle active=" + std::to_string(g->cycleActive);
            // The label is read only for an index inside the list; otherwise the line ends after
            // the number.
            if (g->cycleLabels && g->cycleActive >= 0 && g->cycleActive < g->cycleCount)
                line += std::string(" ") + g->cycleLabels[g->cycleActive];
            break;
        case BUTTON_KIND:
            line = "button " + g->label;
            break;
        case STRING_KIND:
            line = "string " + g->text;
            break;
        case INTEGER_KIND:
            line = "integer " + g->text;
            break;
        default:
            return "";
    }
    return line + (gadtools::Disabled(g) ? " disabled" : "");
}

}  // namespace

bool ServeGadgets(const std::vector<std::string>& fields, bool* ok, std::string* text) {
    if (fields[0] != "gadgets" || fields.size() != 1) return false;
    // Held until the return, so finding the window, walking its gadget list and reading each
    // gadget happen under one lock.
    gfx::DisplayLock lock(gfx::DisplayMutex());
    Window* w = intui::ActiveWindow();
    *ok = w != nullptr;
    if (!*ok) {
        *text = "no window is active";
        return true;
    }
    std::vector<std::string> lines;
    for (Gadget* g = w->FirstGadget; g; g = g->NextGadget) {
        // Gadgets that are not GadTools ones give null here and are skipped, so a window without
        // any still answers ok.
        gadtools::GTGadget* gt = gadtools::FromGadget(g);
        std::string line = gt ? Describe(gt) : "";
        if (!line.empty()) lines.push_back(line);
    }
    *text = JoinLines(lines);
    return true;
}

}  // namespace bridge
