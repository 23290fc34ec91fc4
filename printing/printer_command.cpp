// ParseByteString and SendPrinterCommand. The command's bytes are sent
// with CMD_WRITE, so that printer.device translates them through its
// driver as any text; only the job-name command goes raw, as the spool
// server reads it before any translation.
#include "printing/printer_command.h"

#include <cctype>
#include <cstring>

#include "capture/spooling.h"
#include "core/format_text.h"
#include "core/libraries.h"
#include "core/message_ids.h"
#include "platform/exec.h"
#include "platform/printer.h"
#include "printing/config_file.h"
#include "ui/requesters.h"

// Each pass of the loop moves past at least one character and stores at most one byte, so the
// output can't outgrow the text. For example, "27,$45'A'" gives the three bytes 27, 69 and 65.
LONG ParseByteString(CONST_STRPTR text, UBYTE* output) {
    LONG count = 0;
    const char* p = text;
    while (*p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (std::isdigit(c)) {
            ULONG value = 0;
            for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) value = value * 10 + static_cast<ULONG>(*p - '0');
            // The cast keeps the low eight bits: "300" is stored as 44.
            output[count++] = static_cast<UBYTE>(value);
        } else if (c == '$') {
            ULONG value = 0;
            for (++p; std::isxdigit(static_cast<unsigned char>(*p)); ++p) {
                unsigned char h = static_cast<unsigned char>(*p);
                value = value * 16 + static_cast<ULONG>(std::isdigit(h) ? h - '0' : std::tolower(h) - 'a' + 10);
            }
            output[count++] = static_cast<UBYTE>(value);
        } else if (c == '\'') {
            output[count++] = static_cast<UBYTE>(p[1]);
            // Stepping by three is only possible when both characters exist; otherwise the scan
            // would run past the NUL. A lone apostrophe at the end has already stored a 0 byte
            // here.
            if (!p[1] || !p[2]) break;
            p += 3;
        } else {
            ++p;
        }
    }
    return count;
}

void SendPrinterCommand(APTR command) {
    const auto* entry = static_cast<const CommandEntry*>(command);
    MsgPort* port = IExec->CreateMsgPort();
    // Without a port no request is created, so the one test below covers both failures.
    IOStdReq* request = port ? reinterpret_cast<IOStdReq*>(IExec->CreateIORequest(port, sizeof(IOStdReq))) : nullptr;
    if (!request) {
        IExec->DeleteMsgPort(port);
        ShowMessageId(MSG_OUT_OF_MEMORY);
        return;
    }
    if (IExec->OpenDevice("printer.device", 0, reinterpret_cast<IORequest*>(request), 0) == 0) {
        // The naming command and the bytes go out under one opening of the device, the name first.
        // DoIO waits for each write, so the request can be reused and both buffers may live on the
        // stack.
        char naming[JOB_NAME_COMMAND_LENGTH + COMMAND_NAME_LENGTH + 2];
        FormatText(naming, JOB_NAME_COMMAND "%s}", static_cast<CONST_STRPTR>(entry->name));
        request->io_Command = PRD_RAWWRITE;
        request->io_Data = naming;
        // A length of -1 makes the device write up to the NUL.
        request->io_Length = static_cast<ULONG>(-1);
        IExec->DoIO(reinterpret_cast<IORequest*>(request));
        UBYTE bytes[COMMAND_TEXT_LENGTH];
        request->io_Command = CMD_WRITE;
        request->io_Data = bytes;
        // The count is passed explicitly because a command may contain 0 bytes.
        request->io_Length = static_cast<ULONG>(ParseByteString(entry->command, bytes));
        IExec->DoIO(reinterpret_cast<IORequest*>(request));
        IExec->CloseDevice(reinterpret_cast<IORequest*>(request));
    }
    // The request goes before the port that receives its replies.
    IExec->DeleteIORequest(reinterpret_cast<IORequest*>(request));
    IExec->DeleteMsgPort(port);
}
