// Command lines to the program's command port from the test's task, which
// is the program's main task: the line is put into the port as any sender
// puts it, the main loop's handler serves it, and the reply is read back.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/command_message.h"
#include "platform/dos.h"
#include "program/command_port.h"

namespace port_lines {

struct Answer {
    bool ok = false;
    std::string text;
};

// Puts `line` into the port named `port` with `reply` as its reply port.
inline bool Put(CommandMessage* message, MsgPort* reply, const char* line, const char* port = COMMAND_PORT_NAME) {
    *message = CommandMessage{};
    message->cm_Message.mn_ReplyPort = reply;
    message->cm_Message.mn_Length = sizeof(CommandMessage);
    message->cm_Line = line;
    IExec->Forbid();
    MsgPort* target = IExec->FindPort(port);
    if (target) IExec->PutMsg(target, &message->cm_Message);
    IExec->Permit();
    return target != nullptr;
}

// The reply of a message put with Put, once it is back.
inline Answer Take(CommandMessage* message, MsgPort* reply) {
    EXPECT_EQ(IExec->GetMsg(reply), &message->cm_Message);
    Answer answer{message->cm_Result == RETURN_OK, message->cm_Reply ? message->cm_Reply : ""};
    IExec->FreeVec(message->cm_Reply);
    return answer;
}

// Sends `line` and serves it at once, as the main loop does on its signal.
inline Answer Ask(const char* line) {
    MsgPort* reply = IExec->CreateMsgPort();
    CommandMessage message;
    if (!Put(&message, reply, line)) {
        IExec->DeleteMsgPort(reply);
        return {false, "no port"};
    }
    EXPECT_NE(IExec->SetSignal(0, commandSignal) & commandSignal, 0u);
    HandleCommandPort();
    Answer answer = Take(&message, reply);
    IExec->DeleteMsgPort(reply);
    return answer;
}

// A listing's lines without their dates (the fifth field), the fields
// joined by '|'.
inline std::string Brief(const std::string& text) {
    std::string brief;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (fields.size() == 7) fields.erase(fields.begin() + 5);
        std::string joined;
        for (const std::string& field : fields) joined += (joined.empty() ? "" : "|") + field;
        brief += (brief.empty() ? "" : "\n") + joined;
    }
    return brief;
}

}  // namespace port_lines
