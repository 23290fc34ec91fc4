// Packet file I/O against plain write()/read(): a file written and read
// back through SendPkt with two alternating 64 KiB buffers (one packet out
// at the file system while the other buffer is filled or consumed), beside
// a write()/read() loop with the same buffer size doing the same work.
//
//   bench_dos_packets [MiB per run, default 1024] [runs, default 3] [drawer, default /tmp]
//
// The sender waits for replies with WaitPort, as a program does.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/dos.h"
#include "platform/host.h"

namespace {

using bench::Clock;
using bench::Median;
constexpr LONG kBuffer = 64 * 1024;

DOSIFace* IDOS = nullptr;

double MiBPerSecond(long mib, Clock::duration elapsed) {
    return mib / std::chrono::duration<double>(elapsed).count();
}

// The sender's work on a buffer: filling it before a write, summing it
// after a read.
void Fill(char* buffer, long round) { memset(buffer, static_cast<int>('a' + round % 26), kBuffer); }
unsigned long Sum(const char* buffer, LONG length) {
    unsigned long sum = 0;
    for (LONG i = 0; i < length; i += 64) sum += static_cast<unsigned char>(buffer[i]);
    return sum;
}

double PlainWrite(const std::string& path, long rounds, char* buffer) {
    auto start = Clock::now();
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (long i = 0; i < rounds; ++i) {
        Fill(buffer, i);
        if (write(fd, buffer, kBuffer) != kBuffer) std::abort();
    }
    close(fd);
    return MiBPerSecond(rounds / 16, Clock::now() - start);
}

double PlainRead(const std::string& path, long rounds, char* buffer, unsigned long& sum) {
    auto start = Clock::now();
    int fd = open(path.c_str(), O_RDONLY);
    ssize_t got;
    while ((got = read(fd, buffer, kBuffer)) > 0) sum += Sum(buffer, static_cast<LONG>(got));
    close(fd);
    return MiBPerSecond(rounds / 16, Clock::now() - start);
}

// A file driven by two packets, one per buffer. Both may be out at the
// handler at once, so that it always has the next transfer queued while the
// sender works on the other buffer. The handler serves them in order, so
// the replies come back in the order they were sent.
struct PacketFile {
    BPTR file = ZERO;
    MsgPort* handler = nullptr;
    intptr_t arg1 = 0;
    StandardPacket* packets[2] = {};
    bool out[2] = {};
    MsgPort* reply = nullptr;

    void Send(int which, LONG action, char* buffer, LONG length) {
        DosPacket& packet = packets[which]->sp_Pkt;
        packet.dp_Type = action;
        packet.dp_Arg1 = arg1;
        packet.dp_Arg2 = reinterpret_cast<intptr_t>(buffer);
        packet.dp_Arg3 = length;
        IDOS->SendPkt(&packet, handler, reply);
        out[which] = true;
    }

    Message* NextReply() {
        IExec->WaitPort(reply);
        return IExec->GetMsg(reply);
    }

    LONG Wait(int which) {
        if (!out[which]) return 0;
        if (NextReply() != &packets[which]->sp_Msg) std::abort();
        out[which] = false;
        return packets[which]->sp_Pkt.dp_Res1;
    }
};

PacketFile OpenPacketFile(const std::string& path, LONG mode) {
    PacketFile file;
    file.file = IDOS->Open(path.c_str(), mode);
    if (!file.file) std::abort();
    auto* handle = static_cast<FileHandle*>(BADDR(file.file));
    file.handler = handle->fh_Type;
    file.arg1 = handle->fh_Arg1;
    for (StandardPacket*& packet : file.packets) {
        packet = static_cast<StandardPacket*>(IDOS->AllocDosObject(DOS_STDPKT, nullptr));
    }
    file.reply = IExec->CreateMsgPort();
    return file;
}

void ClosePacketFile(PacketFile& file) {
    IExec->DeleteMsgPort(file.reply);
    for (StandardPacket* packet : file.packets) IDOS->FreeDosObject(DOS_STDPKT, packet);
    IDOS->Close(file.file);
}

double PacketWrite(const std::string& path, long rounds, char* buffers[2]) {
    auto start = Clock::now();
    PacketFile file = OpenPacketFile(path, MODE_NEWFILE);
    for (long i = 0; i < rounds; ++i) {
        int which = static_cast<int>(i % 2);
        if (file.out[which] && file.Wait(which) != kBuffer) std::abort();
        Fill(buffers[which], i);  // while the other buffer is being written
        file.Send(which, ACTION_WRITE, buffers[which], kBuffer);
    }
    for (int which : {static_cast<int>(rounds % 2), static_cast<int>((rounds + 1) % 2)}) {
        if (file.out[which] && file.Wait(which) != kBuffer) std::abort();
    }
    ClosePacketFile(file);
    return MiBPerSecond(rounds / 16, Clock::now() - start);
}

double PacketRead(const std::string& path, long rounds, char* buffers[2], unsigned long& sum) {
    auto start = Clock::now();
    PacketFile file = OpenPacketFile(path, MODE_OLDFILE);
    file.Send(0, ACTION_READ, buffers[0], kBuffer);
    file.Send(1, ACTION_READ, buffers[1], kBuffer);  // read ahead
    for (int which = 0;; which = 1 - which) {
        LONG got = file.Wait(which);
        if (got <= 0) break;
        sum += Sum(buffers[which], got);  // while the other buffer is being read
        file.Send(which, ACTION_READ, buffers[which], kBuffer);
    }
    file.Wait(0);
    file.Wait(1);
    ClosePacketFile(file);
    return MiBPerSecond(rounds / 16, Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
    long mib = argc > 1 ? std::atol(argv[1]) : 1024;
    int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    std::string drawer = argc > 3 ? argv[3] : "/tmp";
    long rounds = mib * 16;

    std::string root = drawer + "/dos-bench-XXXXXX";
    if (!mkdtemp(root.data())) return 1;
    PlatformConfig config;
    config.root = root.c_str();
    config.taskName = "bench";
    if (!BootPlatform(config)) return 1;
    Library* library = IExec->OpenLibrary("dos.library", 0);
    IDOS = reinterpret_cast<DOSIFace*>(IExec->GetInterface(library, "main", 1, nullptr));

    std::vector<char> memory(3 * kBuffer + 16);
    char* base = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(memory.data()) + 15) & ~uintptr_t(15));
    char* buffers[2] = {base, base + kBuffer};
    char* plainBuffer = base + 2 * kBuffer;
    std::string plainPath = root + "/plain.dat";
    std::string packetPath = root + "/packets.dat";

    std::vector<double> plainWrite, plainRead, packetWrite, packetRead;
    unsigned long plainSum = 0, packetSum = 0;
    for (int run = 0; run < runs; ++run) {
        plainWrite.push_back(PlainWrite(plainPath, rounds, plainBuffer));
        packetWrite.push_back(PacketWrite(packetPath, rounds, buffers));
        plainRead.push_back(PlainRead(plainPath, rounds, plainBuffer, plainSum));
        packetRead.push_back(PacketRead(packetPath, rounds, buffers, packetSum));
        unlink(plainPath.c_str());
        unlink(packetPath.c_str());
    }
    if (plainSum != packetSum) std::printf("warning: the two reads saw different data\n");

    std::printf("%ld MiB per run, %d runs, 64 KiB buffers, medians:\n", mib, runs);
    std::printf("  write: write() %8.1f MiB/s   SendPkt %8.1f MiB/s   ratio %.2f\n", Median(plainWrite),
                Median(packetWrite), Median(packetWrite) / Median(plainWrite));
    std::printf("  read:  read()  %8.1f MiB/s   SendPkt %8.1f MiB/s   ratio %.2f\n", Median(plainRead),
                Median(packetRead), Median(packetRead) / Median(plainRead));

    IExec->DropInterface(reinterpret_cast<Interface*>(IDOS));
    IExec->CloseLibrary(library);
    ShutdownPlatform();
    rmdir(root.c_str());
    return 0;
}
