// Kernel message and signal round trips against a plain mutex and
// condition-variable ping-pong between two host threads, each as wall time
// and as the processor time of the whole process per round trip: a wait
// that spins may win wall time only by burning a processor.
//
//   bench_exec [round trips per run] [runs]
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "exec/kernel.h"
#include "platform/host.h"

namespace {

using bench::Clock;
using bench::Median;

// Divides in floating point, so fractions of a nanosecond survive: 1 ms over 1000 trips gives 1000
// ns. The count must not be zero.
double NanosPer(Clock::duration elapsed, long count) {
    return std::chrono::duration<double, std::nano>(elapsed).count() / count;
}

// The two threads share `turn`, guarded by the mutex: 1 means pong is to move, 0 means ping is. A
// trip is two handovers, and both sides loop `trips` times, so neither is left waiting for a move
// that never comes.
double BaselinePingPong(long trips) {
    std::mutex mutex;
    std::condition_variable toPong, toPing;
    int turn = 0;
    std::thread pong([&] {
        std::unique_lock<std::mutex> lock(mutex);
        for (long i = 0; i < trips; ++i) {
            // The predicate is needed because ping may have set `turn` and notified before this
            // thread reached its wait; a bare wait would then miss the wakeup and hang.
            toPong.wait(lock, [&] { return turn == 1; });
            turn = 0;
            toPing.notify_one();
        }
    });
    auto start = Clock::now();
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (long i = 0; i < trips; ++i) {
            turn = 1;
            toPong.notify_one();
            toPing.wait(lock, [&] { return turn == 0; });
        }
    }
    // Taken before the join, so the end of the thread is not counted.
    auto elapsed = Clock::now() - start;
    pong.join();
    return NanosPer(elapsed, trips);
}

// Runs `pong` as a task and `ping` here; returns ns per round trip.
template <typename Setup, typename Ping, typename Pong>
double TaskPingPong(long trips, Setup setup, Ping ping, Pong pong) {
    // Looked up here because inside the body FindTask(nullptr) would find the pong task instead.
    Task* me = IExec->FindTask(nullptr);
    setup();
    kernel::TaskStart start;
    start.name = "pong";
    // The body holds references to this function's locals, so the function must not return before
    // the body is done with them.
    start.body = [&] {
        pong(trips);
        // A different signal from the CTRL_E and CTRL_F that SignalRoundTrip plays with, so the
        // end cannot be taken for a move.
        IExec->Signal(me, SIGBREAKF_CTRL_D);
    };
    auto begin = Clock::now();
    if (!kernel::StartTask(start)) std::abort();
    ping(trips);
    auto elapsed = Clock::now() - begin;
    // The signal is sent while the task still exists, so the loop after it also waits for the name
    // to go. The next round trip starts another task called "pong".
    IExec->Wait(SIGBREAKF_CTRL_D);
    while (IExec->FindTask("pong")) ClockDelay(100);
    return NanosPer(elapsed, trips);
}

// A single message serves every trip: it is back from the reply port before it is sent again.
double MessageRoundTrip(long trips) {
    MsgPort* pongPort = nullptr;
    MsgPort* replyPort = IExec->CreateMsgPort();
    Message message{};
    message.mn_ReplyPort = replyPort;
    std::mutex ready;
    ready.lock();
    double result = TaskPingPong(
        trips, [] {},
        [&](long n) {
            ready.lock();  // the pong task has its port
            for (long i = 0; i < n; ++i) {
                IExec->PutMsg(pongPort, &message);
                IExec->WaitPort(replyPort);
                // WaitPort leaves the message on the port; it has to be taken off before it can be
                // put to pong again.
                IExec->GetMsg(replyPort);
            }
            ready.unlock();
        },
        [&](long n) {
            // Made inside the pong task, because a port signals the task that created it and pong
            // is the one that waits on it.
            pongPort = IExec->CreateMsgPort();
            ready.unlock();
            for (long i = 0; i < n; ++i) {
                IExec->WaitPort(pongPort);
                IExec->ReplyMsg(IExec->GetMsg(pongPort));
            }
            IExec->DeleteMsgPort(pongPort);
        });
    // Pong has ended by now, so no reply can still be on its way to this port.
    IExec->DeleteMsgPort(replyPort);
    return result;
}

// Signals are bits that stay set until a Wait takes them, so one sent before the other side waits
// is not lost. Each side sends again only after the answer, so two never merge into one.
double SignalRoundTrip(long trips) {
    Task* ping = IExec->FindTask(nullptr);
    Task* pong = nullptr;
    std::mutex ready;
    ready.lock();
    return TaskPingPong(
        trips, [] {},
        [&](long n) {
            ready.lock();
            for (long i = 0; i < n; ++i) {
                IExec->Signal(pong, SIGBREAKF_CTRL_E);
                IExec->Wait(SIGBREAKF_CTRL_F);
            }
            ready.unlock();
        },
        [&](long n) {
            pong = IExec->FindTask(nullptr);
            ready.unlock();
            for (long i = 0; i < n; ++i) {
                IExec->Wait(SIGBREAKF_CTRL_E);
                IExec->Signal(ping, SIGBREAKF_CTRL_F);
            }
        });
}

}  // namespace

int main(int argc, char** argv) {
    long trips = argc > 1 ? std::atol(argv[1]) : 100000;
    int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    PlatformConfig config;
    config.taskName = "bench";
    if (!BootPlatform(config)) return 1;

    struct Costs {
        std::vector<double> wall, cpu;
        double Wall() const { return Median(wall); }
        double Cpu() const { return Median(cpu); }
    };
    // The processor time spans the whole call, including setup and teardown that the wall time
    // leaves out. Seconds become nanoseconds per trip: 0.5 s over 100000 trips is 5000 ns.
    auto measure = [trips](Costs& costs, double (*roundTrip)(long)) {
        double before = bench::ProcessCpuSeconds();
        costs.wall.push_back(roundTrip(trips));
        costs.cpu.push_back((bench::ProcessCpuSeconds() - before) * 1e9 / trips);
    };
    Costs baseline, messages, signals;
    for (int r = 0; r < runs; ++r) {  // interleaved, so machine noise hits all alike
        measure(baseline, BaselinePingPong);
        measure(messages, MessageRoundTrip);
        measure(signals, SignalRoundTrip);
    }
    std::printf("round trips per run: %ld, runs: %d (medians); wall and processor time per round trip\n", trips, runs);
    std::printf("mutex/condvar ping-pong (baseline): %8.0f ns  cpu %8.0f ns\n", baseline.Wall(), baseline.Cpu());
    // The pairs hold pointers, so the sample vectors are not copied. A ratio of 2.00 means twice
    // the baseline's cost.
    for (auto [name, costs] : {std::pair{"PutMsg/ReplyMsg round trip:        ", &messages},
                               std::pair{"Signal/Wait ping-pong:             ", &signals}}) {
        std::printf("%s %8.0f ns  cpu %8.0f ns  ratio wall %.2f, cpu %.2f\n", name, costs->Wall(), costs->Cpu(),
                    costs->Wall() / baseline.Wall(), costs->Cpu() / baseline.Cpu());
    }
    return ShutdownPlatform() ? 0 : 1;
}
