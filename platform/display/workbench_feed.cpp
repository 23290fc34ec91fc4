// Handing host drops and screen sizes to the Workbench, or to a test.
#include "display/workbench_feed.h"

#include <mutex>

namespace host {

namespace {

std::mutex feedMutex;
WorkbenchFeed caught{};
bool catching = false;
WorkbenchFeed own{};

}  // namespace

void SetWorkbenchOwnFeed(const WorkbenchFeed& feed) {
    std::lock_guard<std::mutex> lock(feedMutex);
    own = feed;
}

void SetWorkbenchFeed(const WorkbenchFeed* feed) {
    std::lock_guard<std::mutex> lock(feedMutex);
    catching = feed != nullptr;
    caught = feed != nullptr ? *feed : WorkbenchFeed{};
}

// The call is made without the mutex: the Workbench may take its time.
static WorkbenchFeed Current() {
    std::lock_guard<std::mutex> lock(feedMutex);
    return catching ? caught : own;
}

BOOL FeedHostDrop(LONG screenX, LONG screenY, const std::vector<std::string>& hostPaths) {
    std::vector<const char*> paths;
    for (const std::string& path : hostPaths) paths.push_back(path.c_str());
    WorkbenchFeed feed = Current();
    if (feed.dropHostFiles == nullptr || paths.empty()) return FALSE;
    return feed.dropHostFiles(screenX, screenY, paths.data(), static_cast<LONG>(paths.size()));
}

void FeedScreenSize(LONG width, LONG height) {
    WorkbenchFeed feed = Current();
    if (feed.screenModeChange != nullptr) feed.screenModeChange(width, height);
}

}  // namespace host
