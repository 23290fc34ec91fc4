// Sending AppMessages and freeing them when they come back; see
// app_message.h.
//
// An argument that names a drawer (or a volume) is a lock on that drawer
// with an empty name; any other is a lock on the drawer it is in and its
// name there. Arguments in the same drawer share one lock.
#include "workbench/app_message.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "dos/dos_calls.h"
#include "platform/host.h"

namespace wb {

namespace {

// The message with everything it points to; am_Message comes first, so
// the record is found again from the message that comes back.
struct SentAppMessage {
    AppMessage message;
    std::vector<WBArg> args;
    std::vector<std::string> names;
    std::vector<BPTR> locks;  // each once
};

MsgPort* replyPort = nullptr;
std::mutex outMutex;  // counts are read by tests from other tasks
std::vector<SentAppMessage*> out;

void FreeSent(SentAppMessage* sent) {
    for (BPTR lock : sent->locks) dos::calls::UnLock(nullptr, lock);
    delete sent;
}

// A lock shared with an earlier argument of the same drawer, or `lock`
// itself, which the message then keeps.
BPTR ShareLock(SentAppMessage* sent, BPTR lock) {
    for (BPTR held : sent->locks) {
        if (dos::calls::SameLock(nullptr, held, lock) == LOCK_SAME) {
            dos::calls::UnLock(nullptr, lock);
            return held;
        }
    }
    sent->locks.push_back(lock);
    return lock;
}

// Locks the argument's drawer into `sent`; FALSE when the path is not there.
bool AddArgument(SentAppMessage* sent, const std::string& path, size_t index) {
    BPTR lock = dos::calls::Lock(nullptr, path.c_str(), SHARED_LOCK);
    if (lock == ZERO) return false;
    FileInfoBlock fib;
    if (!dos::calls::Examine(nullptr, lock, &fib)) {
        dos::calls::UnLock(nullptr, lock);
        return false;
    }
    BPTR drawer = lock;
    if (fib.fib_DirEntryType < 0) {
        drawer = dos::calls::ParentDir(nullptr, lock);
        dos::calls::UnLock(nullptr, lock);
        if (drawer == ZERO) return false;
        sent->names[index] = fib.fib_FileName;
    }
    sent->args[index].wa_Lock = ShareLock(sent, drawer);
    return true;
}

}  // namespace

bool SendAppMessage(MsgPort* port, const AppMessageHeader& header, const ArgPaths& args) {
    if (replyPort == nullptr || port == nullptr) return false;
    auto* sent = new SentAppMessage{};
    sent->args.resize(args.size());
    sent->names.resize(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (!AddArgument(sent, args[i], i)) {
            FreeSent(sent);
            return false;
        }
    }
    for (size_t i = 0; i < args.size(); ++i) sent->args[i].wa_Name = sent->names[i].data();
    AppMessage& m = sent->message;
    m.am_Message.mn_ReplyPort = replyPort;
    m.am_Message.mn_Length = sizeof(AppMessage);
    m.am_Type = header.type;
    m.am_UserData = header.userData;
    m.am_ID = header.id;
    m.am_NumArgs = static_cast<LONG>(args.size());
    m.am_ArgList = args.empty() ? nullptr : sent->args.data();
    m.am_Version = AM_VERSION;
    m.am_Class = header.cls;
    m.am_MouseX = header.mouseX;
    m.am_MouseY = header.mouseY;
    PlatformTime now = ClockNow();
    m.am_Seconds = now.seconds;
    m.am_Micros = now.micros;
    {
        std::lock_guard<std::mutex> guard(outMutex);
        out.push_back(sent);
    }
    IExec->PutMsg(port, &m.am_Message);
    return true;
}

ULONG AppReplySignal() {
    return replyPort != nullptr ? 1UL << replyPort->mp_SigBit : 0;
}

void CollectAppReplies() {
    if (replyPort == nullptr) return;
    while (Message* back = IExec->GetMsg(replyPort)) {
        auto* sent = reinterpret_cast<SentAppMessage*>(back);
        {
            std::lock_guard<std::mutex> guard(outMutex);
            out.erase(std::remove(out.begin(), out.end(), sent), out.end());
        }
        FreeSent(sent);
    }
}

bool OpenAppReplies() {
    replyPort = IExec->CreateMsgPort();
    return replyPort != nullptr;
}

void CloseAppReplies() {
    CollectAppReplies();
    // Whoever did not reply has ended with the machine's programs.
    std::lock_guard<std::mutex> guard(outMutex);
    for (SentAppMessage* sent : out) FreeSent(sent);
    out.clear();
    IExec->DeleteMsgPort(replyPort);
    replyPort = nullptr;
}

size_t AppMessagesOut() {
    std::lock_guard<std::mutex> guard(outMutex);
    return out.size();
}

}  // namespace wb
