// Devices and I/O requests against a small device of the test's own: it
// completes CMD_READ at once (quick when asked), queues CMD_WRITE to a
// worker task that replies it later, and aborts queued writes.
#include <atomic>

#include "support/booted_platform.h"

namespace {

// The device base with the test's own data behind it. The Device has to stay the first member,
// because the pointer CreateLibrary returns is used as an EchoDevice and exec is given the address
// of the Device.
struct EchoDevice {
    Device device;
    MsgPort* queue;  // the worker's; writes wait here
    Task* worker;
    ULONG opens;
};

// The entry points below are plain functions that reach the device through this pointer; it is set
// by SetUp and valid until TearDown.
EchoDevice* echo = nullptr;

// Only unit 0 exists. A refusal sets io_Error and returns the same code, and leaves the open count
// as it was, so it needs no close.
LONG EchoOpen(IORequest* request, ULONG unit, ULONG) {
    if (unit != 0) {
        request->io_Error = IOERR_OPENFAIL;
        return IOERR_OPENFAIL;
    }
    echo->opens++;
    echo->device.dd_Library.lib_OpenCnt++;
    return 0;
}

APTR EchoClose(IORequest* request) {
    echo->device.dd_Library.lib_OpenCnt--;
    request->io_Device = reinterpret_cast<Device*>(-1);
    return nullptr;
}

APTR Nothing() {
    return nullptr;
}

// Keeps the exec rule for quick requests: if IOF_QUICK is still set on return, the request is done
// and no reply comes; if it is clear, the request is replied to its port, now or later.
void EchoBeginIO(IORequest* request) {
    auto* std = reinterpret_cast<IOStdReq*>(request);
    request->io_Error = 0;
    // Marks the request as in flight; ReplyMsg changes the type, and that is how CheckIO and
    // WaitIO can tell a finished request that was not quick.
    request->io_Message.mn_Node.ln_Type = NT_MESSAGE;
    switch (request->io_Command) {
        case CMD_READ:
            std->io_Actual = std->io_Length;
            if (!(request->io_Flags & IOF_QUICK)) IExec->ReplyMsg(&request->io_Message);
            return;
        case CMD_WRITE:
            // Cleared before PutMsg, since from then on another task may own the request.
            request->io_Flags &= ~IOF_QUICK;
            IExec->PutMsg(echo->queue, &request->io_Message);
            return;
        default:
            request->io_Error = IOERR_NOCMD;
            if (!(request->io_Flags & IOF_QUICK)) IExec->ReplyMsg(&request->io_Message);
    }
}

// Takes a queued write back out and replies it aborted; a request already
// done is left alone.
void EchoAbortIO(IORequest* request) {
    // Keeps other tasks from taking messages off the queue during the walk, so a write is replied
    // either here or by the worker, not by both.
    IExec->Forbid();
    for (Node* n = echo->queue->mp_MsgList.lh_Head; n->ln_Succ; n = n->ln_Succ) {
        if (n == &request->io_Message.mn_Node) {
            // The same node links the request into the queue and then into the reply port, so it
            // comes out before ReplyMsg. The loop must end afterwards, because ln_Succ now belongs
            // to the other list.
            IExec->Remove(n);
            request->io_Error = IOERR_ABORTED;
            IExec->ReplyMsg(&request->io_Message);
            break;
        }
    }
    IExec->Permit();
}

class Devices : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        // The position in the table decides which call a function serves: the open and close pair,
        // then two calls with nothing to do, then BeginIO and AbortIO. The -1 ends the table.
        static const APTR vectors[] = {reinterpret_cast<APTR>(kernel::InterfaceObtain),
                                       reinterpret_cast<APTR>(kernel::InterfaceRelease),
                                       nullptr,
                                       nullptr,
                                       kernel::Method<DeviceManagerInterface, EchoOpen>(),
                                       kernel::Method<DeviceManagerInterface, EchoClose>(),
                                       kernel::Method<DeviceManagerInterface, Nothing>(),
                                       kernel::Method<DeviceManagerInterface, Nothing>(),
                                       kernel::Method<DeviceManagerInterface, EchoBeginIO>(),
                                       kernel::Method<DeviceManagerInterface, EchoAbortIO>(),
                                       reinterpret_cast<APTR>(-1)};
        const TagItem deviceTags[] = {{MIT_Name, reinterpret_cast<uintptr_t>("__device")},
                                      {MIT_VectorTable, reinterpret_cast<uintptr_t>(vectors)},
                                      {MIT_Version, 1},
                                      {TAG_DONE, 0}};
        const TagItem* interfaces[] = {deviceTags, nullptr};
        // Room for the whole EchoDevice, not just its Device; otherwise the queue pointer and the
        // fields after it would lie outside the allocation.
        const TagItem tags[] = {{CLT_DataSize, sizeof(EchoDevice)},
                                {CLT_Interfaces, reinterpret_cast<uintptr_t>(interfaces)},
                                {TAG_DONE, 0}};
        echo = reinterpret_cast<EchoDevice*>(IExec->CreateLibrary(tags));
        ASSERT_NE(echo, nullptr);
        // OpenDevice finds a device by this name, so it is set before AddDevice, as is the queue
        // that the first write needs.
        echo->device.dd_Library.lib_Node.ln_Name = const_cast<char*>("echo.device");
        echo->queue = IExec->CreateMsgPort();
        echo->queue->mp_Flags = PA_IGNORE;  // the worker takes writes only when told
        IExec->AddDevice(&echo->device);
        port_ = IExec->CreateMsgPort();
        request_ = reinterpret_cast<IOStdReq*>(IExec->CreateIORequest(port_, sizeof(IOStdReq)));
        ASSERT_NE(request_, nullptr);
    }

    void TearDown() override {
        // The request goes before the port it replies to, and the device leaves exec's list before
        // its queue and its base are freed.
        IExec->DeleteIORequest(reinterpret_cast<IORequest*>(request_));
        IExec->DeleteMsgPort(port_);
        IExec->RemDevice(&echo->device);
        IExec->DeleteMsgPort(echo->queue);
        IExec->DeleteLibrary(&echo->device.dd_Library);
        echo = nullptr;
        BootedPlatform::TearDown();
    }

    // Completes every queued write from another task, as a device's task
    // would.
    void CompleteWritesElsewhere() {
        // The worker empties the queue and ends. This returns only after it is gone, so the
        // replies are already at the port when the caller looks.
        ASSERT_NE(Start("echo worker",
                        [] {
                            while (Message* m = IExec->GetMsg(echo->queue)) {
                                reinterpret_cast<IOStdReq*>(m)->io_Actual = reinterpret_cast<IOStdReq*>(m)->io_Length;
                                IExec->ReplyMsg(m);
                            }
                        }),
                  nullptr);
        while (IExec->FindTask("echo worker")) ClockDelay(1000);
    }

    MsgPort* port_ = nullptr;
    IOStdReq* request_ = nullptr;
};

TEST_F(Devices, OpenFindsTheDeviceAndChecksTheUnit) {
    auto* request = reinterpret_cast<IORequest*>(request_);
    EXPECT_EQ(IExec->OpenDevice("echo.device", 1, request, 0), IOERR_OPENFAIL);
    EXPECT_EQ(IExec->OpenDevice("nonexistent.device", 0, request, 0), IOERR_OPENFAIL);
    EXPECT_EQ(IExec->OpenDevice(nullptr, 0, request, 0), IOERR_OPENFAIL);
    ASSERT_EQ(IExec->OpenDevice("echo.device", 0, request, 0), 0);
    EXPECT_EQ(request->io_Device, &echo->device);
    EXPECT_EQ(echo->device.dd_Library.lib_OpenCnt, 1);
    IExec->CloseDevice(request);
    EXPECT_EQ(echo->device.dd_Library.lib_OpenCnt, 0);
}

TEST_F(Devices, DoIOCompletesQuickOrByReply) {
    auto* request = reinterpret_cast<IORequest*>(request_);
    ASSERT_EQ(IExec->OpenDevice("echo.device", 0, request, 0), 0);

    request_->io_Command = CMD_READ;
    request_->io_Length = 10;
    EXPECT_EQ(IExec->DoIO(request), 0);
    EXPECT_TRUE(request->io_Flags & IOF_QUICK);  // done at once, no reply
    EXPECT_EQ(request_->io_Actual, 10u);
    EXPECT_EQ(IExec->GetMsg(port_), nullptr);

    request_->io_Command = CMD_FLUSH;
    EXPECT_EQ(IExec->DoIO(request), IOERR_NOCMD);

    // A write cannot be quick: DoIO waits for the worker's reply and takes it
    // off the port.
    request_->io_Command = CMD_WRITE;
    request_->io_Length = 20;
    // DoIO blocks this task, so the helper must be started before it. The helper polls because the
    // queue's port signals nobody, and done lets it leave if no write ever arrives.
    std::atomic<bool> done{false};
    ASSERT_NE(Start("echo helper",
                    [&] {
                        while (!done) {
                            if (Message* m = IExec->GetMsg(echo->queue)) {
                                reinterpret_cast<IOStdReq*>(m)->io_Actual = 20;
                                IExec->ReplyMsg(m);
                                return;
                            }
                            ClockDelay(1000);
                        }
                    }),
              nullptr);
    EXPECT_EQ(IExec->DoIO(request), 0);
    done = true;
    EXPECT_FALSE(request->io_Flags & IOF_QUICK);
    EXPECT_EQ(request_->io_Actual, 20u);
    EXPECT_EQ(IExec->GetMsg(port_), nullptr);
    while (IExec->FindTask("echo helper")) ClockDelay(1000);
    IExec->CloseDevice(request);
}

TEST_F(Devices, SendIOCheckIOWaitIO) {
    auto* request = reinterpret_cast<IORequest*>(request_);
    ASSERT_EQ(IExec->OpenDevice("echo.device", 0, request, 0), 0);
    EXPECT_EQ(IExec->CheckIO(request), request);  // a fresh request is not in flight

    request_->io_Command = CMD_WRITE;
    IExec->SendIO(request);
    EXPECT_EQ(IExec->CheckIO(request), nullptr);
    CompleteWritesElsewhere();
    EXPECT_EQ(IExec->CheckIO(request), request);
    // CheckIO only looks; WaitIO takes the reply off the port, which is why the list is empty
    // afterwards.
    EXPECT_EQ(IExec->WaitIO(request), 0);
    EXPECT_TRUE(IsListEmpty(&port_->mp_MsgList));

    // A non-quick read is replied even though it is done at once.
    request_->io_Command = CMD_READ;
    IExec->SendIO(request);
    EXPECT_EQ(IExec->GetMsg(port_), &request->io_Message);
    EXPECT_EQ(IExec->WaitIO(request), 0);  // already taken: WaitIO only reports
    IExec->CloseDevice(request);
}

TEST_F(Devices, AbortIOEndsAPendingRequestOnce) {
    auto* request = reinterpret_cast<IORequest*>(request_);
    ASSERT_EQ(IExec->OpenDevice("echo.device", 0, request, 0), 0);
    request_->io_Command = CMD_WRITE;
    IExec->SendIO(request);
    IExec->AbortIO(request);
    EXPECT_EQ(IExec->WaitIO(request), IOERR_ABORTED);
    IExec->AbortIO(request);  // no longer pending: nothing happens
    // A second reply from the repeated abort would show up here.
    EXPECT_TRUE(IsListEmpty(&port_->mp_MsgList));
    EXPECT_TRUE(IsListEmpty(&echo->queue->mp_MsgList));
    IExec->CloseDevice(request);
}

}  // namespace
