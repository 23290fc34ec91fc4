// A picture takes its place in the queue of printer.device's requests:
// what is sent behind it waits for it, an abort stops it, and what waits
// goes on after it.
#include <cstring>

#include "devices/sinks/simulated_printer.h"
#include "printer_output.h"

namespace {

using sinks::SimulatedPrinterState;

class DumpQueue : public PrinterOutput {
protected:
    std::string HostConf() const override { return "[parallel.device]\nunit1 = simulated\n"; }
    void SetLine(SimulatedPrinterState::Line line) {
        SimulatedPrinterState state;
        state.line = line;
        ASSERT_TRUE(sinks::SetSimulatedPrinterState("parallel.device", 1, state));
    }
};

TEST_F(DumpQueue, AnAbortedPictureStopsAndTheTextBehindItGoesOn) {
    Preferences("type pcl\nunit 1\n");
    SetLine(SimulatedPrinterState::OffLine);  // the picture's band stays at the port
    ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
    request_->io_Command = PRD_DUMPRPORT;
    request_->io_RastPort = &rastPort_;
    request_->io_ColorMap = &colorMap_;
    request_->io_SrcX = request_->io_SrcY = 0;
    request_->io_SrcWidth = UWORD(kPictureWidth);
    request_->io_SrcHeight = UWORD(kPictureHeight);
    request_->io_DestCols = request_->io_DestRows = 0;
    request_->io_Special = 0;
    IExec->SendIO(Req());
    IOStdReq* text = NewRequest<IOStdReq>();
    std::memcpy(text, request_, sizeof *text);
    SendWrite(Io(text), "after", 5);
    EXPECT_TRUE(Eventually([&] { return IExec->CheckIO(Req()) == nullptr; }));
    EXPECT_EQ(IExec->CheckIO(Io(text)), nullptr);  // behind the picture
    IExec->AbortIO(Req());
    EXPECT_EQ(IExec->WaitIO(Req()), IOERR_ABORTED);
    SetLine(SimulatedPrinterState::OnLine);
    EXPECT_EQ(IExec->WaitIO(Io(text)), 0);
    IExec->CloseDevice(Req());
    IExec->DeleteIORequest(Io(text));
    EXPECT_EQ(Contents("Output/parallel1"), "\033(0Nafter");  // in the Latin-1 symbol set
}

}  // namespace
