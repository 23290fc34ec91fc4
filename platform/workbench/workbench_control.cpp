// The host side's calls into the Workbench (workbench_control.h) and the
// host's drops and mode changes (workbench_input.h): each runs as work in
// the Workbench's task.
#include "workbench/workbench_control.h"

#include "utility/host_text.h"
#include "workbench/app_message.h"
#include "workbench/workbench_input.h"
#include "workbench/workbench_process.h"
#include "workbench/workbench_state.h"

namespace wb {

namespace {

const char* const kNoWorkbench = "no Workbench runs";

// Runs `body` in the Workbench's task; its result, or FALSE with the reason.
bool Run(const std::function<bool(std::string*)>& body, std::string* why) {
    // The body writes to these locals by reference, so it must have ended when RunInWorkbench
    // returns. If it could not be run, result is still false.
    bool result = false;
    std::string reason;
    if (!RunInWorkbench([&] { result = body(&reason); })) reason = kNoWorkbench;
    // A successful call overwrites the caller's string too, with an empty one.
    if (why != nullptr) *why = reason;
    return result;
}

// The machine's names of the host's files.
ArgPaths Paths(const char* const* hostPaths, LONG count) {
    // Both drop calls translate the names before they hand over the work, so the body uses only
    // these copies and not the caller's array.
    ArgPaths paths;
    for (LONG i = 0; i < count; ++i) paths.push_back(utility::MachineName(hostPaths[i]));
    return paths;
}

}  // namespace

bool DoubleClickIcon(const std::string& label, std::string* why) {
    return Run(
        [&label](std::string* reason) {
            // Held from the AppIconThere test until OpenIcon has sent its message, so the AppIcon
            // cannot leave the table in between. OpenIcon locks again, which the recursive mutex
            // allows.
            std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
            auto& spots = W().backdrop.spots;
            for (size_t i = 0; i < spots.size(); ++i) {
                // A spot whose AppIcon has been removed is passed over, and the search goes on to
                // later spots with the same label.
                if (spots[i].label == label && (spots[i].kind != IconSpot::App || AppIconThere(spots[i]))) {
                    OpenIcon(&W().backdrop, i);
                    // True says that the icon was found, not that its program or drawer opened:
                    // OpenIcon returns nothing. The loop must end here, as opening may change the
                    // spots.
                    return true;
                }
            }
            *reason = "no icon \"" + label + "\" on the backdrop";
            return false;
        },
        why);
}

bool SnapshotAppIconNamed(const std::string& label, bool move, LONG x, LONG y, std::string* why) {
    return Run(
        [&](std::string* reason) {
            std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
            IconSpot* spot = AppIconSpot(label);
            if (spot == nullptr) {
                *reason = "no AppIcon \"" + label + "\"";
                return false;
            }
            if (move) {
                // The spot is what DrawIcons and SnapshotAppIcon read; the AppIcon's own copy is
                // what LayoutIcons starts from next time. Setting one alone would lose the move.
                // Both count from the window's inner area, not from the screen.
                spot->left = spot->appIcon->left = x;
                spot->top = spot->appIcon->top = y;
                DrawIcons(&W().backdrop);
            }
            // This also fails when the message cannot be sent. A move made above stays in either
            // case.
            if (!SnapshotAppIcon(spot->appIcon, *spot)) {
                *reason = "the AppIcon \"" + label + "\" offers no snapshot";
                return false;
            }
            return true;
        },
        why);
}

bool ChooseToolsItem(const std::string& text, std::string* why) {
    return Run(
        [&text](std::string* reason) {
            std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
            for (AppMenuItem* item : Objects().menuItems) {
                // The first item with this text decides, and ChooseTool's answer is passed on;
                // when that is false, no reason is added here.
                if (item->text == text) return ChooseTool(item);
            }
            *reason = "no Tools item \"" + text + "\"";
            return false;
        },
        why);
}

bool CloseWorkbenchScreen(std::string* why) {
    return Run([](std::string* reason) { return CloseScreenNow(reason); }, why);
}

bool OpenWorkbenchScreen(LONG width, LONG height, std::string* why) {
    return Run([width, height](std::string* reason) { return OpenScreenNow(width, height, reason); }, why);
}

bool ListIcons(const std::string& windowTitle, std::vector<std::string>* lines, std::string* why) {
    return Run(
        [&](std::string* reason) {
            // An empty title means the backdrop, which counts only while it has a window.
            IconWindow* iw = windowTitle.empty() && W().backdrop.window != nullptr ? &W().backdrop : nullptr;
            for (IconWindow* drawer : W().drawers) {
                // The search does not stop at a match, so among drawers of one title the last is
                // listed.
                if (!windowTitle.empty() && drawer->title == windowTitle) iw = drawer;
            }
            if (iw == nullptr) {
                *reason =
                    windowTitle.empty() ? "the Workbench screen is closed" : "no drawer window \"" + windowTitle + "\"";
                return false;
            }
            std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
            Window* w = iw->window;
            for (const IconSpot& spot : iw->spots) {
                if (spot.kind == IconSpot::App && !AppIconThere(spot)) continue;
                // From window to screen coordinates: a window at 100 with a border of 4, scrolled
                // by 10, shows a spot at 20 at 100 + 4 + 20 - 10 = 114.
                LONG x = w->LeftEdge + w->BorderLeft + spot.left - iw->scrollX;
                LONG y = w->TopEdge + w->BorderTop + spot.top - iw->scrollY;
                // A label may contain spaces, so the four numbers are best read from the end of
                // the line. Lines are added to what the caller's list already holds.
                lines->push_back(spot.label + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                                 std::to_string(spot.width) + " " + std::to_string(spot.height));
            }
            return true;
        },
        why);
}

BOOL WorkbenchDropHostFiles(LONG screenX, LONG screenY, const char* const* hostPaths, LONG count) {
    ArgPaths paths = Paths(hostPaths, count);
    return Run(
        [&](std::string*) {
            // TargetAt returns bare pointers to an AppIcon, AppWindow or zone; the lock keeps them
            // valid until DropOn has used them.
            std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
            return DropOn(TargetAt(screenX, screenY), screenX, screenY, paths);
        },
        nullptr);
}

BOOL WorkbenchDropHostFilesOn(const char* targetName, const char* const* hostPaths, LONG count) {
    ArgPaths paths = Paths(hostPaths, count);
    std::string name = targetName != nullptr ? targetName : "";
    return Run(
        [&](std::string*) {
            std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
            DropTarget target;
            for (AppIcon* icon : Objects().icons) {
                if (icon->label == name) {
                    target.appIcon = icon;
                    break;
                }
            }
            for (AppWindow* aw : Objects().windows) {
                // An AppIcon of that name goes before a window: once one is found, no window can
                // match.
                if (target.appIcon == nullptr && aw->window->Title != nullptr && name == aw->window->Title) {
                    target.appWindow = aw;
                    break;
                }
            }
            // There is no pointer position for a drop by name, so 0, 0 is sent. No zone is set
            // either, so a window gets the message for the whole window.
            return DropOn(target, 0, 0, paths);
        },
        nullptr);
}

void WorkbenchScreenModeChange(LONG width, LONG height) {
    Run(
        [width, height](std::string* reason) {
            // The old screen has to close before one of the new size opens. If it refuses, it
            // stays as it is and nothing is opened; with no screen, this step is skipped.
            if (W().screen != nullptr && !CloseScreenNow(reason)) return false;
            return OpenScreenNow(width, height, reason);
        },
        nullptr);
}

}  // namespace wb
