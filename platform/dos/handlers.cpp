// File system handler tasks: one per host file system (and one for NIL:
// and the console), each a process that takes DOS packets at its message
// port, does the transfer and replies. A packet in flight thus runs on the
// handler's thread while its sender goes on with its own work.
//
// Design notes. A handler is started by the first lock or open on its
// device and lives until ShutdownDos, which sends each one a stop message
// (a message without a packet) and waits until it has ended. Packets:
// ACTION_READ and ACTION_WRITE (Arg1 the handle's fh_Arg1, Arg2 the buffer,
// Arg3 the length; Res1 the count or -1 with Res2 the error), ACTION_SEEK,
// ACTION_FLUSH, and ACTION_COPY_DATA between two of the handler's own files
// (copy_data.cpp). The reply goes to the port SendPkt recorded in dp_Port,
// which then names the handler's port. A read of bytes the handler has
// already read ahead is done by SendPkt itself (ServedBySender).
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <thread>

#include "dos/dos_calls.h"
#include "dos/dos_internal.h"
#include "dos/dos_testing.h"
#include "exec/kernel.h"

namespace dos {

namespace {

struct Handler {
    MsgPort* port = nullptr;
    bool ended = false;
};

struct HandlerKey {
    dev_t device;
    StreamKind kind;
    bool operator<(const HandlerKey& other) const {
        return device != other.device ? device < other.device : kind < other.kind;
    }
};

std::mutex handlerMutex;
std::condition_variable handlerEnded;
std::map<HandlerKey, Handler*> handlers;
std::vector<Handler*> everyHandler;  // what StopHandlers ends

// Tests may hold packets back to see their senders work meanwhile. The
// flag is read without the mutex first, so that a packet in a stream costs
// the handler no lock for a gate that is open.
std::mutex gateMutex;
std::condition_variable gateOpened;
std::atomic<bool> packetsHeld{false};

void PassGate() {
    if (!packetsHeld.load(std::memory_order_acquire)) return;
    std::unique_lock<std::mutex> lock(gateMutex);
    gateOpened.wait(lock, [] { return !packetsHeld.load(std::memory_order_relaxed); });
}

// Counts a packet of `file` (sent 1, served -1) for its object, and for
// the source of a copy too, so that a read served by its sender never
// overtakes a packet of the same file through any handle.
void CountPacket(const DosPacket* packet, FileObject* file, int delta) {
    if (file->registered) RegistryCountPacket(file->key, delta);
    if (packet->dp_Type != ACTION_COPY_DATA || packet->dp_Arg2 == packet->dp_Arg1) return;
    auto* from = reinterpret_cast<FileObject*>(packet->dp_Arg2);
    if (from && from->registered) RegistryCountPacket(from->key, delta);
}

void Serve(DosPacket* packet, MsgPort* port) {
    auto* file = reinterpret_cast<FileObject*>(packet->dp_Arg1);
    packet->dp_Res2 = 0;
    if (!file) {
        packet->dp_Res1 = -1;
        packet->dp_Res2 = ERROR_OBJECT_WRONG_TYPE;
        return;
    }
    std::lock_guard<std::mutex> guard(file->ioMutex);
    SetIoErrCode(0);
    switch (packet->dp_Type) {
        case ACTION_READ:
            packet->dp_Res1 =
                PacketRead(file, reinterpret_cast<APTR>(packet->dp_Arg2), static_cast<LONG>(packet->dp_Arg3));
            break;
        case ACTION_WRITE:
            packet->dp_Res1 =
                RawWrite(file, reinterpret_cast<CONST_APTR>(packet->dp_Arg2), static_cast<LONG>(packet->dp_Arg3));
            if (packet->dp_Res1 >= 0 && packet->dp_Res1 < packet->dp_Arg3) packet->dp_Res2 = GetIoErr();
            break;
        case ACTION_COPY_DATA:
            packet->dp_Res1 = PacketCopy(file, reinterpret_cast<FileObject*>(packet->dp_Arg2),
                                         static_cast<LONG>(packet->dp_Arg3), port);
            packet->dp_Res2 = GetIoErr();
            break;
        case ACTION_SEEK: {
            if (file->kind != StreamKind::file) {
                packet->dp_Res1 = -1;
                SetIoErrCode(ERROR_OBJECT_WRONG_TYPE);
                break;
            }
            SettleReadPosition(file);
            off_t old = lseek(file->fd, 0, SEEK_CUR);
            int whence = packet->dp_Arg3 == OFFSET_BEGINNING ? SEEK_SET
                         : packet->dp_Arg3 == OFFSET_END     ? SEEK_END
                                                             : SEEK_CUR;
            packet->dp_Res1 =
                lseek(file->fd, static_cast<off_t>(packet->dp_Arg2), whence) < 0 ? -1 : static_cast<LONG>(old);
            if (packet->dp_Res1 < 0) SetIoErrCode(ERROR_SEEK_ERROR);
            break;
        }
        case ACTION_FLUSH:
            packet->dp_Res1 = DOSTRUE;
            break;
        default:
            packet->dp_Res1 = DOSFALSE;
            SetIoErrCode(ERROR_ACTION_NOT_KNOWN);
            break;
    }
    if (packet->dp_Res1 == -1 || packet->dp_Res1 == DOSFALSE) packet->dp_Res2 = GetIoErr();
    CountPacket(packet, file, -1);
}

// The next message at the port. A sender that streams a file sends its next
// packet right after the reply; the kernel's Wait watches briefly before it
// sleeps, so that packet is usually taken without a wake-up.
Message* NextMessage(MsgPort* port) {
    IExec->WaitPort(port);
    return IExec->GetMsg(port);
}

void RunHandler(MsgPort* port) {
    for (;;) {
        while (Message* message = NextMessage(port)) {
            auto* packet = reinterpret_cast<DosPacket*>(message->mn_Node.ln_Name);
            if (!packet) return;  // the stop message; its sender waits for the end
            PassGate();
            Serve(packet, port);
            MsgPort* replyPort = packet->dp_Port;
            packet->dp_Port = port;
            message->mn_ReplyPort = replyPort;
            IExec->ReplyMsg(message);
        }
    }
}

bool IsHandlerPort(const MsgPort* port) {
    std::lock_guard<std::mutex> guard(handlerMutex);
    for (const auto& entry : handlers) {
        if (entry.second->port == port) return true;
    }
    return false;
}

// Note: on the platform every packet goes to its handler's task. Here a
// read whose bytes the handler's read-ahead window already holds is done
// by its sender and replied before SendPkt returns: the same result at the
// same reply port, without a hand-over to the handler's thread and back for
// every buffer of a file read in small packets. The window's own refills,
// and every other packet, still go to the handler, and a read never
// overtakes a packet of its file, through any handle, that the handler
// has not yet served. A
// sender under Forbid leaves it all to the handler, so that it never waits
// for a handle's lock while holding the kernel's.
bool ServedBySender(DosPacket* packet, FileObject* file) {
    if (packet->dp_Type != ACTION_READ || packetsHeld.load(std::memory_order_acquire) || kernel::HoldsKernelLock()) {
        return false;
    }
    std::unique_lock<std::mutex> lock(file->ioMutex, std::try_to_lock);
    if (!lock.owns_lock() || !file->registered || RegistryPacketsOut(file->key)) return false;
    LONG count = 0;
    if (!ReadFromWindow(file, reinterpret_cast<APTR>(packet->dp_Arg2), static_cast<LONG>(packet->dp_Arg3), &count)) {
        return false;
    }
    packet->dp_Res1 = count;
    packet->dp_Res2 = 0;
    return true;
}

}  // namespace

MsgPort* HandlerFor(dev_t device, StreamKind kind) {
    HandlerKey key{device, kind};
    {
        std::lock_guard<std::mutex> guard(handlerMutex);
        auto found = handlers.find(key);
        if (found != handlers.end()) return found->second->port;
    }
    if (!SysBase) return nullptr;
    // Started without holding handlerMutex: starting a task takes the kernel
    // lock, which a caller inside Forbid already holds.
    auto* handler = new Handler;
    kernel::TaskStart start;
    start.name = kind == StreamKind::file ? "file system" : kind == StreamKind::nil ? "NIL" : "CON";
    start.isProcess = true;
    start.priority = 5;
    start.prepare = [handler](Task* task) { handler->port = &reinterpret_cast<Process*>(task)->pr_MsgPort; };
    start.body = [handler] { RunHandler(handler->port); };
    start.finish = [handler](Task*) {
        std::lock_guard<std::mutex> lock(handlerMutex);
        handler->ended = true;
        handlerEnded.notify_all();
    };
    if (!kernel::StartTask(start)) {
        delete handler;
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(handlerMutex);
    everyHandler.push_back(handler);
    // Two first users may have started one each; the first one serves.
    auto entry = handlers.emplace(key, handler).first;
    return entry->second->port;
}

void StopHandlers() {
    std::vector<Handler*> stopping;
    {
        std::lock_guard<std::mutex> guard(handlerMutex);
        stopping.swap(everyHandler);
        handlers.clear();
    }
    HoldPackets(false);
    for (Handler* handler : stopping) {
        Message stop{};
        stop.mn_Node.ln_Type = NT_MESSAGE;
        IExec->PutMsg(handler->port, &stop);
        std::unique_lock<std::mutex> lock(handlerMutex);
        handlerEnded.wait(lock, [handler] { return handler->ended; });
        lock.unlock();
        delete handler;
    }
}

void HoldPackets(bool held) {
    std::lock_guard<std::mutex> lock(gateMutex);
    packetsHeld.store(held, std::memory_order_release);
    if (!held) gateOpened.notify_all();
}

}  // namespace dos

namespace dos::calls {

void SendPkt(DOSIFace*, DosPacket* packet, MsgPort* port, MsgPort* replyPort) {
    Message* message = packet->dp_Link;
    packet->dp_Port = replyPort;
    message->mn_ReplyPort = replyPort;
    message->mn_Node.ln_Name = reinterpret_cast<char*>(packet);
    auto* file = packet->dp_Arg1 && IsHandlerPort(port) ? reinterpret_cast<FileObject*>(packet->dp_Arg1) : nullptr;
    if (file && ServedBySender(packet, file)) {
        packet->dp_Port = port;
        IExec->ReplyMsg(message);
        return;
    }
    if (file) CountPacket(packet, file, 1);
    IExec->PutMsg(port, message);
}

DosPacket* WaitPkt(DOSIFace*) {
    Process* process = CurrentProcess();
    if (!process) return nullptr;
    Message* message = IExec->WaitPort(&process->pr_MsgPort);
    message = IExec->GetMsg(&process->pr_MsgPort);
    if (!message) return nullptr;
    auto* packet = reinterpret_cast<DosPacket*>(message->mn_Node.ln_Name);
    SetIoErrCode(packet->dp_Res2);
    return packet;
}

LONG DoPkt(DOSIFace* self, MsgPort* port, LONG action, intptr_t arg1, intptr_t arg2, intptr_t arg3, intptr_t arg4,
           intptr_t arg5) {
    if (!port) {
        SetIoErrCode(ERROR_ACTION_NOT_KNOWN);
        return DOSFALSE;
    }
    StandardPacket packet{};
    packet.sp_Msg.mn_Node.ln_Type = NT_MESSAGE;
    packet.sp_Msg.mn_Length = sizeof packet;
    packet.sp_Pkt.dp_Link = &packet.sp_Msg;
    packet.sp_Pkt.dp_Type = action;
    packet.sp_Pkt.dp_Arg1 = arg1;
    packet.sp_Pkt.dp_Arg2 = arg2;
    packet.sp_Pkt.dp_Arg3 = arg3;
    packet.sp_Pkt.dp_Arg4 = arg4;
    packet.sp_Pkt.dp_Arg5 = arg5;
    // A private reply port, so that packets the caller has out on its
    // process port are not mixed up with this one.
    MsgPort* replyPort = IExec->CreateMsgPort();
    if (!replyPort) {
        SetIoErrCode(ERROR_NO_FREE_STORE);
        return DOSFALSE;
    }
    SendPkt(self, &packet.sp_Pkt, port, replyPort);
    IExec->WaitPort(replyPort);
    IExec->GetMsg(replyPort);
    IExec->DeleteMsgPort(replyPort);
    SetIoErrCode(packet.sp_Pkt.dp_Res2);
    return packet.sp_Pkt.dp_Res1;
}

}  // namespace dos::calls
