// The message a command line travels in to a program's public port: what
// the host bridge sends when an outside client asks a program something
// (bridge "port NAME LINE"), and what any task of the machine may send the
// same way.
//
// Public ports. A program that takes commands makes a port with
// CreateMsgPort, gives it a name and adds it with AddPort; FindPort finds
// it by that name, compared exactly (case counts), so a name is written
// once, in capitals by custom, and no two ports may share one: the owner
// checks with FindPort under Forbid before its AddPort. A sender looks the
// port up and puts its message under one Forbid, since the owner may
// remove the port at any moment outside it. At its end the owner removes
// the port first (RemPort under Forbid) and then replies every message
// still waiting, so that no sender is left without an answer.
//
//   field       set by     meaning
//   cm_Message  sender     mn_ReplyPort the sender's; mn_Length the size
//   cm_Line     sender     the command, one line without its newline; the
//                          sender's memory, read only, valid until replied
//   cm_Result   receiver   RETURN_OK when the command was carried out,
//                          RETURN_ERROR when it was refused or failed
//   cm_Reply    receiver   the answer (lines separated by newlines, no
//                          newline at the end), in memory from AllocVec
//                          that the sender frees with FreeVec once the
//                          message is back; NULL when there is none
//
// The receiver replies every message it takes, once, and never keeps
// cm_Line past its reply. The sender frees the message after the reply.
//
// Note: the native platform's programs take such commands through the
// system's scripting messages; the stand-in has only this one plain record,
// which is all its bridge needs.
#pragma once

#include "platform/exec.h"

struct CommandMessage {
    struct Message cm_Message;
    CONST_STRPTR cm_Line;
    LONG cm_Result;
    STRPTR cm_Reply;
};
