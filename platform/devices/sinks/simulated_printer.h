// A simulated printer: it prints into a host file, and its state (on line,
// off line, busy, paper out, slow, answering the device query or not) is
// set from outside, by tests and by spoolctl through the bridge. Like a
// real printer it takes no data while it is not on line: a write waits
// until it is again. A slow printer takes its data at so many bytes per
// second of platform time, so on the manual clock it moves only when the
// clock does.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "devices/sinks/sink.h"
#include "platform/timer.h"

namespace sinks {

struct SimulatedPrinterState {
    enum Line { OnLine, OffLine, Busy, PaperOut };
    Line line = OnLine;
    ULONG bytesPerSecond = 0;  // 0: as fast as the host takes it
    bool answersDeviceQuery = true;
};

// The state of the simulated printer at `device` unit `unit`; FALSE when
// host.conf puts no simulated printer there. It may be set before the
// device is first opened and stays until the machine shuts down.
bool SetSimulatedPrinterState(const char* device, ULONG unit, const SimulatedPrinterState& state);
bool GetSimulatedPrinterState(const char* device, ULONG unit, SimulatedPrinterState* state);
// Forgets every state; at shutdown.
void ForgetSimulatedPrinters();

// The state words of spoolctl and the bridge: "online", "offline",
// "busy", "paperout", "slow=N" (bytes per second, 0 for full speed),
// "query" and "noquery". FALSE for a word that is none of them.
bool ApplyStateWord(const std::string& word, SimulatedPrinterState* state);
std::string DescribeState(const SimulatedPrinterState& state);

class SimulatedPrinter : public Sink {
public:
    struct Shared;  // the state, shared with the setters
    SimulatedPrinter(const std::string& device, ULONG unit, std::string path);
    ~SimulatedPrinter() override { Close(); }
    bool Open() override;
    WriteResult Close() override;
    WriteResult Write(const UBYTE* data, ULONG length) override;
    PrinterLines Query() override;
    bool AnswersDeviceQuery() override;
    void Abort() override;

private:
    bool WaitUntilOnLine(ULONG* bytesPerSecond);
    bool Pause(UQUAD micros, TimeRequest* timer);

    std::shared_ptr<Shared> shared_;
    std::string path_;
    int fd_ = -1;
    TimeRequest* timerOut_ = nullptr;  // shared_->mutex
};

}  // namespace sinks
