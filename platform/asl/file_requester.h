// The file requester behind asl.library, and the host side's view of the
// open ones: tests and spoolctl list them and answer them (a drawer and
// files, or a cancel), as they do for EasyRequestArgs.
#pragma once

#include <string>
#include <vector>

#include "platform/asl.h"

namespace asl {

APTR AllocFileRequest(const TagItem* tags);
void FreeFileRequest(APTR requester);
BOOL RequestFile(APTR requester, const TagItem* tags);

struct FileRequestInfo {
    ULONG id;
    std::string title;
    std::string drawer;  // shown now
    bool saveMode, multiSelect;
    std::vector<std::string> entries;  // the drawer's entries as listed, drawers first
    Window* window;
};
std::vector<FileRequestInfo> ListFileRequests();
// Chooses `files` in `drawer` (an empty list: the drawer itself) as if
// the user had typed them and pressed OK; false when no such requester.
bool AnswerFileRequest(ULONG id, const std::string& drawer, const std::vector<std::string>& files);
bool CancelFileRequest(ULONG id);
// True once the requester has served every message and waits for more
// (or is gone), so that a script sees the effect of the input it sent.
bool FileRequestIdle(ULONG id);

}  // namespace asl
