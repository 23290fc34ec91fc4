// The program's command port as a test plays it, for the platform's parts
// that ask the program about its queue (the IPP printer's job table and
// hand-over) without the program running.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/command_message.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "platform/host.h"

class PlayedProgram {
public:
    // The port is there from now on, owned by the test's task.
    PlayedProgram() : port_(IExec->CreateMsgPort()) {
        EXPECT_NE(port_, nullptr);
        if (!port_) return;
        port_->mp_Node.ln_Name = const_cast<STRPTR>("SPOOLSTEWARD");
        IExec->AddPort(port_);
    }
    // As the program's own port goes: a command that came meanwhile is
    // answered, so that its sender does not wait for ever.
    ~PlayedProgram() {
        if (!port_) return;
        IExec->Forbid();
        IExec->RemPort(port_);
        IExec->Permit();
        while (auto* message = reinterpret_cast<CommandMessage*>(IExec->GetMsg(port_))) {
            message->cm_Result = RETURN_ERROR;
            message->cm_Reply = nullptr;
            IExec->ReplyMsg(&message->cm_Message);
        }
        IExec->DeleteMsgPort(port_);
    }
    PlayedProgram(const PlayedProgram&) = delete;
    PlayedProgram& operator=(const PlayedProgram&) = delete;

    // Each line asked gets the answer `answer` gives, until `done` holds;
    // platform time moves on meanwhile, for the askers' waits.
    void Play(const std::function<std::string(const std::string&)>& answer, const std::function<bool()>& done) {
        for (int round = 0; port_ && round < 2000 && !done(); ++round) {
            while (auto* message = reinterpret_cast<CommandMessage*>(IExec->GetMsg(port_))) {
                std::string reply = answer(message->cm_Line);
                message->cm_Result = RETURN_OK;
                message->cm_Reply = static_cast<STRPTR>(IExec->AllocVec(reply.size() + 1, MEMF_PUBLIC));
                std::memcpy(message->cm_Reply, reply.c_str(), reply.size() + 1);
                IExec->ReplyMsg(&message->cm_Message);
            }
            AdvanceClock(0, 50000);
            usleep(2000);
        }
    }

private:
    MsgPort* port_;
};

// The port played for as long as `done` does not hold.
inline void PlayProgram(const std::function<std::string(const std::string&)>& answer,
                        const std::function<bool()>& done) {
    PlayedProgram program;
    program.Play(answer, done);
}
