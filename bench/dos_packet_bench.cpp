// Packet file I/O against plain write()/read(): a file written and read
// back through SendPkt with two alternating 64 KiB buffers (one packet out
// at the file system while the other buffer is filled or consumed), beside
// a write()/read() loop over the same two buffers doing the same work.
//
// A third loop hands the same two buffers between two host threads through
// atomics, with no platform code at all: the cost of moving each buffer's
// cache lines from the core that fills or sums it to the core that does the
// I/O, which any transfer that overlaps on a second thread pays. On a
// shared or virtual host that cost swings with where the two threads run,
// so the report gives the packet loop against both.
//
//   bench_dos_packets [MiB per run, default 1024] [runs, default 3] [drawer, default /tmp]
//
// The sender waits for replies with WaitPort, as a program does.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "platform/dos.h"
#include "platform/host.h"

namespace {

using bench::Clock;
using bench::Median;
constexpr LONG kBuffer = 64 * 1024;

DOSIFace* IDOS = nullptr;

// One line of medians; the ratio is the packet loop's against the plain one.
void Report(const char* label, const std::vector<double>& plain, const std::vector<double>& threads,
            const std::vector<double>& packets) {
    std::printf("  %s %7.1f MiB/s   two threads %7.1f MiB/s   SendPkt %7.1f MiB/s   ratio %.2f (%.2f of two threads)\n",
                label, bench::Median(plain), bench::Median(threads), bench::Median(packets),
                bench::Median(packets) / bench::Median(plain), bench::Median(packets) / bench::Median(threads));
}

double MiBPerSecond(long mib, Clock::duration elapsed) {
    return mib / std::chrono::duration<double>(elapsed).count();
}

// The sender's work on a buffer: filling it before a write, summing it
// after a read.
void Fill(char* buffer, long round) {
    memset(buffer, static_cast<int>('a' + round % 26), kBuffer);
}
unsigned long Sum(const char* buffer, LONG length) {
    unsigned long sum = 0;
    for (LONG i = 0; i < length; i += 64) sum += static_cast<unsigned char>(buffer[i]);
    return sum;
}

double PlainWrite(const std::string& path, long rounds, char* buffers[2]) {
    auto start = Clock::now();
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (long i = 0; i < rounds; ++i) {
        char* buffer = buffers[i % 2];
        Fill(buffer, i);
        if (write(fd, buffer, kBuffer) != kBuffer) std::abort();
    }
    close(fd);
    return MiBPerSecond(rounds / 16, Clock::now() - start);
}

double PlainRead(const std::string& path, long rounds, char* buffers[2], unsigned long& sum) {
    auto start = Clock::now();
    int fd = open(path.c_str(), O_RDONLY);
    ssize_t got;
    for (int which = 0; (got = read(fd, buffers[which], kBuffer)) > 0; which = 1 - which) {
        sum += Sum(buffers[which], static_cast<LONG>(got));
    }
    close(fd);
    return MiBPerSecond(rounds / 16, Clock::now() - start);
}

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The two-thread loop: a worker thread does write() or read() on each buffer
// the sender hands it, in turn, and both sides watch the buffer's slot.
class Handoff {
public:
    using Transfer = ssize_t (*)(int fd, char* buffer);
    Handoff(int fd, char* buffers[2], Transfer transfer) : buffers_{buffers[0], buffers[1]} {
        worker_ = std::thread([this, fd, transfer] {
            for (int which = 0;; which = 1 - which) {
                while (slots_[which].load(std::memory_order_acquire) != kAtWorker) {
                    if (stop_.load(std::memory_order_acquire)) return;
                    Relax();
                }
                slots_[which].store(transfer(fd, buffers_[which]), std::memory_order_release);
            }
        });
    }
    ~Handoff() {
        stop_.store(true, std::memory_order_release);
        worker_.join();
    }
    void Send(int which) {
        slots_[which].store(kAtWorker, std::memory_order_release);
        out_[which] = true;
    }
    // The transfer's result, or 0 when the buffer is not out.
    ssize_t Wait(int which) {
        if (!out_[which]) return 0;
        ssize_t result;
        while ((result = slots_[which].load(std::memory_order_acquire)) == kAtWorker) Relax();
        out_[which] = false;
        return result;
    }
    bool Out(int which) const { return out_[which]; }

private:
    static constexpr ssize_t kAtWorker = -2;
    char* buffers_[2];
    std::atomic<ssize_t> slots_[2] = {};
    bool out_[2] = {};
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

double HandoffWrite(const std::string& path, long rounds, char* buffers[2]) {
    auto start = Clock::now();
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    {
        Handoff handoff(fd, buffers, [](int file, char* buffer) { return write(file, buffer, kBuffer); });
        for (long i = 0; i < rounds; ++i) {
            int which = static_cast<int>(i % 2);
            if (handoff.Out(which) && handoff.Wait(which) != kBuffer) std::abort();
            Fill(buffers[which], i);
            handoff.Send(which);
        }
        for (int which : {0, 1}) {
            if (handoff.Out(which) && handoff.Wait(which) != kBuffer) std::abort();
        }
    }
    close(fd);
    return MiBPerSecond(rounds / 16, Clock::now() - start);
}

double HandoffRead(const std::string& path, long rounds, char* buffers[2], unsigned long& sum) {
    auto start = Clock::now();
    int fd = open(path.c_str(), O_RDONLY);
    {
        Handoff handoff(fd, buffers, [](int file, char* buffer) { return read(file, buffer, kBuffer); });
        handoff.Send(0);
        handoff.Send(1);
        for (int which = 0;; which = 1 - which) {
            ssize_t got = handoff.Wait(which);
            if (got <= 0) break;
            sum += Sum(buffers[which], static_cast<LONG>(got));
            handoff.Send(which);
        }
        handoff.Wait(0);
        handoff.Wait(1);
    }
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

    std::string root = bench::MakeBenchFolder(drawer, "dos-bench");
    if (root.empty()) return 1;
    PlatformConfig config;
    config.root = root.c_str();
    config.taskName = "bench";
    if (!BootPlatform(config)) return 1;
    Library* library = IExec->OpenLibrary("dos.library", 0);
    IDOS = reinterpret_cast<DOSIFace*>(IExec->GetInterface(library, "main", 1, nullptr));

    std::vector<char> memory(2 * kBuffer + 64);
    char* base = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(memory.data()) + 63) & ~uintptr_t(63));
    char* buffers[2] = {base, base + kBuffer};
    std::string plainPath = root + "/plain.dat";
    std::string handoffPath = root + "/threads.dat";
    std::string packetPath = root + "/packets.dat";

    std::vector<double> plainWrite, plainRead, handoffWrite, handoffRead, packetWrite, packetRead;
    unsigned long plainSum = 0, handoffSum = 0, packetSum = 0;
    // Each loop writes, reads back and removes its own file before the next
    // one starts, so that each writes with the same amount of dirty data
    // waiting on the host.
    for (int run = 0; run < runs; ++run) {
        plainWrite.push_back(PlainWrite(plainPath, rounds, buffers));
        plainRead.push_back(PlainRead(plainPath, rounds, buffers, plainSum));
        unlink(plainPath.c_str());
        handoffWrite.push_back(HandoffWrite(handoffPath, rounds, buffers));
        handoffRead.push_back(HandoffRead(handoffPath, rounds, buffers, handoffSum));
        unlink(handoffPath.c_str());
        packetWrite.push_back(PacketWrite(packetPath, rounds, buffers));
        packetRead.push_back(PacketRead(packetPath, rounds, buffers, packetSum));
        unlink(packetPath.c_str());
    }
    if (plainSum != packetSum || plainSum != handoffSum) std::printf("warning: the reads saw different data\n");

    std::printf("%ld MiB per run, %d runs, two 64 KiB buffers, medians:\n", mib, runs);
    Report("write: write()", plainWrite, handoffWrite, packetWrite);
    Report("read:  read() ", plainRead, handoffRead, packetRead);

    IExec->DropInterface(reinterpret_cast<Interface*>(IDOS));
    IExec->CloseLibrary(library);
    ShutdownPlatform();
    // The root holds what the platform made on first start (host.conf, drawers).
    std::filesystem::remove_all(root);
    return 0;
}
