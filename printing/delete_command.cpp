// DELCOM; see delete_command.h.
#include "printing/delete_command.h"

#include <cstring>
#include <string>

#include "core/catalog.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/spool_names.h"
#include "ui/requesters.h"

namespace {

// Builds a shell command for a spool file, runs it on a process of its own and deletes the file
// itself when that fails. RunDeleteCommand fills a DeleteRun and hands it to DeleteProcess, which
// sends the same record back through deletePort; DeleteCommandsEnded then judges the result and
// frees it. The main task counts the records still out in runsOut, and EndDeleteCommands drains
// them before the port goes.
std::string ShellQuoted(CONST_STRPTR text) {
    std::string quoted = "'";
    for (const char* c = text; *c; ++c) {
        if (*c == '\'') {
            // Closes the quoted part, adds an escaped quote and opens a new part: it's becomes
            // 'it'\''s'.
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
    // With "rm %s" and an 8-character name without quotes, 5 - 2 + 10 gives 13 characters. A
    // template without "%s" runs unchanged.
    if (at != std::string::npos) result.replace(at, 2, ShellQuoted(fileName));
    if (result.size() >= DELETE_COMMAND_SIZE) return FALSE;
    std::memcpy(command, result.c_str(), result.size() + 1);
    return TRUE;
}

namespace {

// One DELCOM run, from the pool: its process runs the command and puts the
// record at deletePort with the result.
struct DeleteRun {
    // Must stay first: DeleteCommandsEnded casts the message pointer back to the whole record.
    struct Message message;
    LONG result;
    char commandTemplate[DELETE_TEMPLATE_SIZE];
    char fileName[SPOOL_NAME_SIZE];
    char command[DELETE_COMMAND_SIZE];
};

// Main task only: the port of the ends, and the runs not yet back.
MsgPort* deletePort = nullptr;
ULONG runsOut = 0;

LONG DeleteProcess() {
    auto* run = static_cast<DeleteRun*>(IExec->FindTask(nullptr)->tc_UserData);
    // Stays -1 when NIL: cannot be opened, so the main task counts the run as failed.
    run->result = -1;
    if (BPTR input = IDOS->Open("NIL:", MODE_NEWFILE)) {
        TagItem tags[] = {{SYS_Input, static_cast<uintptr_t>(input)}, {SYS_Output, 0}, {TAG_DONE, 0}};
        run->result = IDOS->SystemTagList(run->command, tags);
        IDOS->Close(input);
    }
    // Hands the record back; the main task may free it from here on, so the process must not touch
    // it again.
    IExec->PutMsg(deletePort, &run->message);
    return 0;
}

// A command that failed, or never ran: the file is deleted instead.
void Failed(CONST_STRPTR commandTemplate, CONST_STRPTR fileName) {
    ShowMessage(GetString(MSG_FAILED_DELETING), commandTemplate);
    IDOS->DeleteFile(fileName);
}

// Starts `run`'s process; FALSE when it cannot start.
bool Start(DeleteRun* run) {
    if (!deletePort) deletePort = IExec->CreateMsgPort();
    if (!deletePort) return false;
    deleteSignal = 1UL << deletePort->mp_SigBit;
    const TagItem tags[] = {{NP_Entry, reinterpret_cast<uintptr_t>(&DeleteProcess)},
                            {NP_Name, reinterpret_cast<uintptr_t>("DELCOM")},
                            {NP_UserData, reinterpret_cast<uintptr_t>(run)},
                            {TAG_DONE, 0}};
    if (!IDOS->CreateNewProc(tags)) return false;
    ++runsOut;
    return true;
}

}  // namespace

ULONG deleteSignal = 0;

void RunDeleteCommand(CONST_STRPTR commandTemplate, CONST_STRPTR fileName) {
    auto* run = static_cast<DeleteRun*>(AllocateMemory(sizeof(DeleteRun)));
    if (run && BuildDeleteCommand(commandTemplate, fileName, run->command)) {
        std::strcpy(run->commandTemplate, commandTemplate);  // of a size BuildDeleteCommand checked
        std::strncpy(run->fileName, fileName, SPOOL_NAME_SIZE - 1);
        // The started process now uses the record, so it is freed only after its return.
        if (Start(run)) return;
    }
    FreeMemory(run);
    Failed(commandTemplate, fileName);
}

void DeleteCommandsEnded() {
    while (Message* message = deletePort ? IExec->GetMsg(deletePort) : nullptr) {
        auto* run = reinterpret_cast<DeleteRun*>(message);
        --runsOut;
        if (run->result != 0) Failed(run->commandTemplate, run->fileName);
        FreeMemory(run);
    }
}

void EndDeleteCommands() {
    while (runsOut > 0) {
        // WaitPort leaves the message in the port for DeleteCommandsEnded to take, which lowers
        // runsOut.
        IExec->WaitPort(deletePort);
        DeleteCommandsEnded();
    }
    DeletePort(deletePort);
    deletePort = nullptr;
    deleteSignal = 0;
}
