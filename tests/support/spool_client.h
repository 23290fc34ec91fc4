// A client of spool.device as a printing program is one: a request on a
// reply port of its own, opened on a unit, written to and closed.
#pragma once

#include <string>

#include "capture/spool_device.h"
#include "platform/exec.h"

namespace spool_client {

// The request, opened on `unit` of spool.device; nullptr (and the error in
// *error) when the open fails.
inline IOStdReq* Open(ULONG unit, BYTE* error = nullptr) {
    MsgPort* replies = IExec->CreateMsgPort();
    auto* request = reinterpret_cast<IOStdReq*>(IExec->CreateIORequest(replies, sizeof(IOExtSer)));
    BYTE result = IExec->OpenDevice(SPOOL_DEVICE_NAME, unit, reinterpret_cast<IORequest*>(request), 0);
    if (error) *error = result;
    if (result == 0) return request;
    IExec->DeleteIORequest(reinterpret_cast<IORequest*>(request));
    IExec->DeleteMsgPort(replies);
    return nullptr;
}

inline BYTE Write(IOStdReq* request, const void* data, ULONG length) {
    request->io_Command = CMD_WRITE;
    request->io_Data = const_cast<void*>(data);
    request->io_Length = length;
    return IExec->DoIO(reinterpret_cast<IORequest*>(request));
}
inline BYTE Write(IOStdReq* request, const std::string& data) {
    return Write(request, data.data(), static_cast<ULONG>(data.size()));
}

// Frees the request and its port; the unit must be closed.
inline void Free(IOStdReq* request) {
    MsgPort* replies = request->io_Message.mn_ReplyPort;
    IExec->DeleteIORequest(reinterpret_cast<IORequest*>(request));
    IExec->DeleteMsgPort(replies);
}

// Closes the unit, which ends the job, and frees the request.
inline void Close(IOStdReq* request) {
    IExec->CloseDevice(reinterpret_cast<IORequest*>(request));
    Free(request);
}

}  // namespace spool_client
