// The viewer window of amigaguide.library, and the host side's view of
// the open viewers: tests and scripts read which node each shows and its
// laid-out lines, and wait until it has served the input sent to it.
#pragma once

#include <string>
#include <vector>

#include "platform/intuition.h"

namespace guide {

// Shows the guide file `path` (a full path) on `screen` from the node
// `node` (empty: "main", else the first node), with its line `line` at
// the top, and returns once the user has closed the viewer, or once the
// task has received `stop` (0: none). False with IoErr set when the file
// cannot be read or the window cannot open.
bool RunViewer(const std::string& path, Screen* screen, const std::string& node, LONG line, ULONG stop = 0);

struct ViewerInfo {
    ULONG id;
    Window* window;
    std::string file;  // the document shown now
    std::string node;
    LONG top;                        // the first line shown
    LONG visible;                    // lines the text area shows at once
    LONG focus;                      // the focused link, counted in the node's text order; -1 none
    std::vector<std::string> lines;  // the node's text as laid out now
    std::vector<IBox> links;         // in window coordinates: the links on the lines shown, in text order
    bool index, help, retrace, browsePrev, browseNext;  // whether those buttons are enabled
};
std::vector<ViewerInfo> ListGuideViewers();
// True once the viewer has served every message and waits for more (or is
// gone), so that a script sees the effect of the input it sent.
bool GuideViewerIdle(ULONG id);

}  // namespace guide
