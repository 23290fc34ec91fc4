// ReadConfigFile and FreeCommandList; see config_file.h. The reader is one
// pass over the characters with three pieces of state: the name and the
// command collected so far, whether the entry's ':' was seen (command
// mode), and whether a comment runs.
#include "printing/config_file.h"

#include <cstddef>
#include <cstring>

#include "core/catalog.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "platform/dos.h"
#include "ui/requesters.h"

// Builds the linked list of menu commands from a text file. ReadConfigFile opens the file, empties
// the old list and makes a new one; ReadEntries then fills the Reader's two buffers until a
// newline in command mode hands them to AddEntry. The list and its count are shared globals, which
// FreeCommandList resets together.
struct MinList* commandList = nullptr;
LONG commandCount = 0;

namespace {

// Both buffers are one byte longer than the limit passed to Keep, so AddEntry has room for the NUL
// even after a full name, at index 30.
struct Reader {
    char name[COMMAND_NAME_LENGTH + 1];
    char command[COMMAND_TEXT_LENGTH + 1];
    size_t nameLength;
    size_t commandLength;
    bool commandMode;
    bool comment;
};

// Characters past the limit are dropped silently and the length stays put, so an overlong text is
// cut and reading goes on.
void Keep(char* text, size_t* length, size_t limit, char c) {
    if (*length < limit) text[(*length)++] = c;
}

// The entry collected so far goes to the tail of commandList.
bool AddEntry(Reader* r) {
    r->name[r->nameLength] = '\0';
    r->command[r->commandLength] = '\0';
    // CommandEntry already contains one byte of text, which pays for the NUL: the command "lpr"
    // needs sizeof(CommandEntry) + 3.
    auto* entry =
        static_cast<CommandEntry*>(AllocateMemory(static_cast<ULONG>(sizeof(CommandEntry) + r->commandLength)));
    if (!entry) return false;
    std::memcpy(entry->name, r->name, r->nameLength + 1);
    std::memcpy(entry->command, r->command, r->commandLength + 1);
    IExec->AddTail(reinterpret_cast<List*>(commandList), reinterpret_cast<Node*>(&entry->node));
    ++commandCount;
    r->nameLength = r->commandLength = 0;
    r->commandMode = false;
    return true;
}

// Reads `file` to its end; false when memory ran out.
bool ReadEntries(BPTR file) {
    Reader r = {};
    for (LONG c; (c = IDOS->FGetC(file)) != -1;) {
        // The newline still reaches the switch, so "a:b//note" stores the command "b". A backslash
        // inside a comment is skipped with the rest and does not join lines.
        if (r.comment && c != '\n') continue;
        switch (c) {
            case ':':
                if (r.commandMode) {
                    Keep(r.command, &r.commandLength, COMMAND_TEXT_LENGTH, ':');
                } else {
                    r.commandMode = true;
                }
                break;
            case '\\':
                // The newline is consumed here and never reaches its own case, which keeps the
                // entry open across the line break.
                while ((c = IDOS->FGetC(file)) != -1 && c != '\n') {
                }
                break;
            case '/': {
                LONG next = IDOS->FGetC(file);
                if (next == '/') {
                    r.comment = true;
                    break;
                }
                // The character looked at goes back so that the next round treats it normally; a
                // newline after a single '/' must still end the entry.
                if (next != -1) IDOS->UnGetC(file, next);
                if (r.commandMode) {
                    Keep(r.command, &r.commandLength, COMMAND_TEXT_LENGTH, '/');
                } else {
                    Keep(r.name, &r.nameLength, COMMAND_NAME_LENGTH, '/');
                }
                break;
            }
            case '\t':
                break;
            case '\n':
                r.comment = false;
                if (r.commandMode && !AddEntry(&r)) return false;
                break;
            case ' ':
                if (!r.commandMode) Keep(r.name, &r.nameLength, COMMAND_NAME_LENGTH, ' ');
                break;
            default:
                if (r.commandMode) {
                    Keep(r.command, &r.commandLength, COMMAND_TEXT_LENGTH, static_cast<char>(c));
                } else {
                    Keep(r.name, &r.nameLength, COMMAND_NAME_LENGTH, static_cast<char>(c));
                }
                break;
        }
    }
    return true;
}

}  // namespace

BOOL ReadConfigFile(CONST_STRPTR path) {
    BPTR file = IDOS->Open(path, MODE_OLDFILE);
    if (!file) {
        ShowError(GetString(MSG_CONFIG_ERROR));
        return FALSE;
    }
    FreeCommandList();
    commandList = static_cast<MinList*>(AllocateMemory(sizeof(MinList)));
    if (!commandList) {
        IDOS->Close(file);
        // Set just before ShowError, so that the error shown is the memory shortage and not what
        // an earlier DOS call left.
        IDOS->SetIoErr(ERROR_NO_FREE_STORE);
        ShowError(GetString(MSG_CONFIG_ERROR));
        return FALSE;
    }
    IExec->NewList(reinterpret_cast<List*>(commandList));
    bool read = ReadEntries(file);
    IDOS->Close(file);
    if (!read) {
        IDOS->SetIoErr(ERROR_NO_FREE_STORE);
        ShowError(GetString(MSG_CONFIG_ERROR));
        return FALSE;
    }
    return TRUE;
}

// The node is the first member of a CommandEntry, so the address RemHead returns is also that of
// the allocated block.
void FreeCommandList() {
    if (commandList) {
        while (Node* node = IExec->RemHead(reinterpret_cast<List*>(commandList))) FreeMemory(node);
        FreeMemory(commandList);
        commandList = nullptr;
    }
    commandCount = 0;
}
