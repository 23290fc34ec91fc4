// DELCOM; see delete_command.h.
#include "printing/delete_command.h"

#include <cstring>
#include <string>

#include "core/catalog.h"
#include "core/libraries.h"
#include "core/message_ids.h"
#include "ui/requesters.h"

namespace {

// Builds a shell command around a quoted file name and runs it to dispose of a spool file.
// RunDeleteCommand has BuildDeleteCommand fill its buffer, and falls back to deleting the file
// directly when no command can be built or run with success.
std::string ShellQuoted(CONST_STRPTR text) {
    std::string quoted = "'";
    for (const char* c = text; *c; ++c) {
        if (*c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += *c;
        }
    }
    return quoted + "'";
}

}  // namespace

BOOL BuildDeleteCommand(CONST_STRPTR commandTemplate, CONST_STRPTR fileName, STRPTR command) {
    if (std::strlen(commandTemplate) >= DELETE_TEMPLATE_SIZE) return FALSE;
    std::string result = commandTemplate;
    size_t at = result.find("%s");
    // With "rm %s" and the file it's, the result is rm 'it'\''s'. A template without "%s" runs
    // unchanged.
    if (at != std::string::npos) result.replace(at, 2, ShellQuoted(fileName));
    if (result.size() >= DELETE_COMMAND_SIZE) return FALSE;
    std::memcpy(command, result.c_str(), result.size() + 1);
    return TRUE;
}

void RunDeleteCommand(CONST_STRPTR commandTemplate, CONST_STRPTR fileName) {
    char command[DELETE_COMMAND_SIZE];
    BPTR input = IDOS->Open("NIL:", MODE_NEWFILE);
    if (!input) {
        IDOS->DeleteFile(fileName);
        return;
    }
    // Stays nonzero when no command could be built, so that case shares the failure path below.
    LONG result = -1;
    if (BuildDeleteCommand(commandTemplate, fileName, command)) {
        TagItem tags[] = {{SYS_Input, static_cast<uintptr_t>(input)}, {SYS_Output, 0}, {TAG_DONE, 0}};
        result = IDOS->SystemTagList(command, tags);
    }
    // The command ran synchronously, so the input handle is still this function's to close.
    IDOS->Close(input);
    if (result != 0) {
        ShowMessage(GetString(MSG_FAILED_DELETING), commandTemplate);
        IDOS->DeleteFile(fileName);
    }
}
