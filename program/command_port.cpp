// The command port; see command_port.h.
//
// A command runs in the main task like a click. While a requester is open
// the main task waits in it, and the requester serves the port too (see
// ServeBehindRequesters): a command that only reads is answered at once,
// one that would change something is refused naming the requester, so
// that nothing changes behind the back of a question the user is asked
// and no sender waits for the user's answer. A command never asks the
// user anything itself; what it would ask is an argument of the command
// or a refusal in its answer.
#include "program/command_port.h"

#include "core/libraries.h"
#include "platform/command_message.h"
#include "platform/dos.h"
#include "program/port_commands.h"
#include "ui/requesters.h"

ULONG commandSignal = 0;

namespace {

char portName[] = COMMAND_PORT_NAME;
MsgPort* commandPort = nullptr;
CommandMessage* inService = nullptr;
PortReply serviceReply;  // the answer of inService as far as it got

void Answer(CommandMessage* message, PortReply* reply) {
    message->cm_Result = reply->result;
    message->cm_Reply = TakeReplyText(reply);
    IExec->ReplyMsg(&message->cm_Message);
}

// A message the program takes no command from any more.
void AnswerEnding(CommandMessage* message) {
    PortReply reply;
    AddReply(&reply, "Spoolsteward ended before it carried the command out");
    Answer(message, &reply);
}

// Serves the port while the requester `dialog` is open; the command in
// service, if any, is the one that opened it and goes on once it closes.
void AnswerBehindRequester(ULONG, CONST_STRPTR dialog) {
    while (Message* message = IExec->GetMsg(commandPort)) {
        auto* command = reinterpret_cast<CommandMessage*>(message);
        PortReply reply;
        RunPortCommandBehind(command->cm_Line, dialog, &reply);
        Answer(command, &reply);
    }
}

}  // namespace

BOOL CreateCommandPort() {
    MsgPort* port = IExec->CreateMsgPort();
    if (!port) return FALSE;
    port->mp_Node.ln_Name = portName;
    port->mp_Node.ln_Pri = 0;
    IExec->Forbid();
    bool taken = IExec->FindPort(portName) != nullptr;
    if (!taken) IExec->AddPort(port);
    IExec->Permit();
    if (taken) {
        IExec->DeleteMsgPort(port);
        return TRUE;
    }
    commandPort = port;
    commandSignal = 1UL << port->mp_SigBit;
    ServeBehindRequesters(commandSignal, AnswerBehindRequester);
    return TRUE;
}

void RemoveCommandPort() {
    if (!commandPort) return;
    ServeBehindRequesters(0, nullptr);
    IExec->Forbid();
    IExec->RemPort(commandPort);
    IExec->Permit();
    if (inService) {
        // Only a quit ends the program from inside its command with its
        // answer given; any other end is no success.
        if (serviceReply.result != RETURN_OK) {
            FreeReply(&serviceReply);
            AddReply(&serviceReply, "Spoolsteward ended while it carried the command out");
        }
        Answer(inService, &serviceReply);
        inService = nullptr;
    }
    while (Message* message = IExec->GetMsg(commandPort)) AnswerEnding(reinterpret_cast<CommandMessage*>(message));
    IExec->DeleteMsgPort(commandPort);
    commandPort = nullptr;
    commandSignal = 0;
}

void HandleCommandPort() {
    while (commandPort) {
        auto* message = reinterpret_cast<CommandMessage*>(IExec->GetMsg(commandPort));
        if (!message) return;
        inService = message;
        serviceReply = PortReply();
        RunPortCommand(message->cm_Line, &serviceReply);
        inService = nullptr;
        Answer(message, &serviceReply);
    }
}
