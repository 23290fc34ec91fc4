// AppMessages as the Workbench sends them: each with its own copy of the
// arguments' names and a lock on each argument's drawer, sent to the
// program's port with the Workbench's reply port. When a message comes
// back, CollectAppReplies frees it with its locks; a message is never
// freed before that, so the program may keep it as long as it likes.
#pragma once

#include <string>
#include <vector>

#include "platform/workbench.h"

namespace wb {

// Where an argument is: a DOS path of a file or drawer.
typedef std::vector<std::string> ArgPaths;

struct AppMessageHeader {
    UWORD type;  // AMTYPE_*
    ULONG id;
    uintptr_t userData;
    UWORD cls;  // AMCLASSICON_* or 0
    WORD mouseX, mouseY;
};

// Builds and sends the message; FALSE (nothing sent) when a path cannot
// be locked, memory is short, or no Workbench runs. Workbench task only.
bool SendAppMessage(MsgPort* port, const AppMessageHeader& header, const ArgPaths& args);

// The reply port's signal; frees each message that came back.
ULONG AppReplySignal();
void CollectAppReplies();

// Set up and taken down by the Workbench process. Closing frees what came
// back and what is still out, once every program that could reply has
// ended.
bool OpenAppReplies();
void CloseAppReplies();

// Messages sent and not yet back.
size_t AppMessagesOut();

}  // namespace wb
