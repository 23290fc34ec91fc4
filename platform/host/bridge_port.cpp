// The relay to a public port; see bridge_port.h.
//
// Design notes. A line is Unsent, Waiting (in the port's message list),
// Taken (the owner got it and works on it) or Replied. The relay starts
// its time-out before it puts the message, so that the time runs from the
// moment the line waits. When the time is up the relay looks, under
// Forbid, whether the message still waits in the port: then it takes it
// out again (Waiting -> Unsent) and the owner never sees it; else it was
// taken, and the relay waits for the reply, which every owner gives.
#include "host/bridge_port.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "dos/dos_calls.h"
#include "host/host_job_names.h"
#include "host/protocol/bridge_protocol.h"
#include "host/protocol/queue_listing.h"
#include "platform/command_message.h"
#include "platform/dos.h"
#include "platform/timer.h"
#include "utility/host_text.h"

namespace bridge {

namespace {

// Whether `message` waits in `port`'s list; takes it out if so. Under
// Forbid, with `port` found anew, since its owner may have removed it.
bool TakeBack(const std::string& name, MsgPort* port, Message* message) {
    IExec->Forbid();
    bool waiting = false;
    if (IExec->FindPort(name.c_str()) == port) {
        for (Node* node = port->mp_MsgList.lh_Head; node->ln_Succ; node = node->ln_Succ) {
            if (node == &message->mn_Node) waiting = true;
        }
    }
    if (waiting) IExec->Remove(&message->mn_Node);
    IExec->Permit();
    return waiting;
}

// Puts `message` into the port `name`; false when there is none.
bool Send(const std::string& name, Message* message, MsgPort** port) {
    IExec->Forbid();
    *port = IExec->FindPort(name.c_str());
    if (*port) IExec->PutMsg(*port, message);
    IExec->Permit();
    return *port != nullptr;
}

// The relay's resources: a reply port, the time-out's request on a port
// of its own (so that its reply never mixes with the line's), and the
// message.
struct Relay {
    MsgPort* replyPort = IExec->CreateMsgPort();
    MsgPort* timerPort = IExec->CreateMsgPort();
    TimeRequest* timer = nullptr;
    bool timerOpen = false;
    CommandMessage message{};

    Relay() {
        if (!timerPort) return;
        timer = reinterpret_cast<TimeRequest*>(IExec->CreateIORequest(timerPort, sizeof(TimeRequest)));
        timerOpen = timer && IExec->OpenDevice(TIMERNAME, UNIT_VBLANK, &timer->tr_node, 0) == 0;
    }
    ~Relay() {
        if (timerOpen) IExec->CloseDevice(&timer->tr_node);
        if (timer) IExec->DeleteIORequest(&timer->tr_node);
        IExec->DeleteMsgPort(timerPort);
        IExec->DeleteMsgPort(replyPort);
    }
    bool Ready() const { return replyPort && timerOpen; }

    void StartTimeOut() {
        timer->tr_node.io_Command = TR_ADDREQUEST;
        timer->tr_time.tv_secs = kPortTimeoutSeconds;
        timer->tr_time.tv_micro = 0;
        IExec->SendIO(&timer->tr_node);
    }
    void StopTimeOut() {
        if (!IExec->CheckIO(&timer->tr_node)) IExec->AbortIO(&timer->tr_node);
        IExec->WaitIO(&timer->tr_node);
    }

    // Waits for the reply; false when the line was taken back unseen.
    bool AwaitReply(const std::string& name, MsgPort* port) {
        ULONG replySignal = 1UL << replyPort->mp_SigBit;
        ULONG timerSignal = 1UL << timerPort->mp_SigBit;
        bool timing = true;
        while (!IExec->GetMsg(replyPort)) {
            ULONG received = IExec->Wait(replySignal | (timing ? timerSignal : 0));
            if (!timing || !(received & timerSignal) || !IExec->CheckIO(&timer->tr_node)) continue;
            IExec->WaitIO(&timer->tr_node);
            timing = false;
            if (TakeBack(name, port, &message.cm_Message)) return false;
        }
        if (timing) StopTimeOut();
        return true;
    }
};

// The drawer the owner of the port `name` names files in, its current
// drawer, as a machine path; "" when the port has gone. Under Forbid: the
// owner's lock lasts at least as long as its port.
std::string OwnerDrawer(const std::string& name) {
    char drawer[1024] = "";
    IExec->Forbid();
    MsgPort* port = IExec->FindPort(name.c_str());
    auto* owner = port ? static_cast<Process*>(port->mp_SigTask) : nullptr;
    bool named = owner && owner->pr_Task.tc_Node.ln_Type == NT_PROCESS &&
                 dos::calls::NameFromLock(nullptr, owner->pr_CurrentDir, drawer, sizeof drawer);
    IExec->Permit();
    return named ? drawer : "";
}

// Whether `line` asks for the queue's listing: "jobs" or "jobs long".
bool AsksJobs(const std::string& line) {
    return strncasecmp(line.c_str(), "jobs", 4) == 0 && (line.size() == 4 || line[4] == ' ');
}

// The path of the spool file `file` in `drawer`, or "" when there is none.
std::string SpoolFilePath(const std::string& drawer, const std::string& file) {
    char path[1024];
    std::snprintf(path, sizeof path, "%s", drawer.c_str());
    if (drawer.empty() || file.empty() || !dos::calls::AddPart(nullptr, path, file.c_str(), sizeof path)) return "";
    return path;
}

}  // namespace

bool AskPublicPort(const std::string& port, const std::string& line, std::string& reply, std::string& error) {
    reply.clear();
    error.clear();
    if (port.empty() || !FieldIsClean(port)) {
        error = "a port's name is printable characters";
        return false;
    }
    if (line.empty() || !FieldIsClean(line)) {
        error = "a command is one line of printable characters";
        return false;
    }
    // Its ports signal the calling task: a host thread has none.
    if (!IExec->FindTask(nullptr)) {
        error = "the port is asked from a task of the machine only";
        return false;
    }
    Relay relay;
    if (!relay.Ready()) {
        error = "no memory for the message";
        return false;
    }
    relay.message.cm_Message.mn_ReplyPort = relay.replyPort;
    relay.message.cm_Message.mn_Length = sizeof(CommandMessage);
    relay.message.cm_Line = line.c_str();
    relay.message.cm_Result = RETURN_ERROR;
    relay.StartTimeOut();
    MsgPort* target = nullptr;
    if (!Send(port, &relay.message.cm_Message, &target)) {
        relay.StopTimeOut();
        error = "no port named \"" + port + "\": is its program running?";
        return false;
    }
    if (!relay.AwaitReply(port, target)) {
        error = "no answer from \"" + port + "\" within " + std::to_string(kPortTimeoutSeconds) +
                " seconds (is a requester of its program open?); the command was not carried out";
        return false;
    }
    std::string text = relay.message.cm_Reply ? relay.message.cm_Reply : "";
    IExec->FreeVec(relay.message.cm_Reply);
    if (relay.message.cm_Result == RETURN_OK) {
        reply = text;
        return true;
    }
    error = text.empty() ? "\"" + port + "\" refused the command" : text;
    return false;
}

std::string HostQueueListing(const std::string& port, const std::string& listing) {
    std::string drawer = OwnerDrawer(port);
    std::string hostListing;
    for (size_t start = 0; start <= listing.size();) {
        size_t end = std::min(listing.find('\n', start), listing.size());
        std::vector<std::string> fields = SplitFields(listing.substr(start, end - start));
        std::string path = fields.size() > kFile ? SpoolFilePath(drawer, fields[kFile]) : "";
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) hostListing += '\t';
            bool named = i == kName && !path.empty();
            hostListing += named ? HostShownName(path.c_str(), fields[i]) : utility::HostText(fields[i]);
        }
        if (fields.size() == kLongQueueFields) hostListing += '\t' + (path.empty() ? "" : HostJobOwner(path.c_str()));
        if (end < listing.size()) hostListing += '\n';
        start = end + 1;
    }
    return hostListing;
}

bool ServePort(const std::vector<std::string>& fields, bool* ok, std::string* text) {
    if (fields[0] != "port" || fields.size() != 3) return false;
    std::string reply, error;
    *ok = AskPublicPort(fields[1], fields[2], reply, error);
    std::string answer = !*ok                  ? utility::HostText(error)
                         : AsksJobs(fields[2]) ? HostQueueListing(fields[1], reply)
                                               : utility::HostText(reply);
    *text = EscapeText(answer);
    return true;
}

}  // namespace bridge
