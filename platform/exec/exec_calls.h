// exec's calls as plain functions. The IExec vector table is built from
// them; the rest of the platform calls them directly where going through
// the interface (and any SetMethod patch) is not wanted.
#pragma once

#include "exec/raw_do_fmt.h"
#include "platform/exec.h"

namespace exec {

// tasks and signals (tasks.cpp, signals.cpp, kernel_lock.cpp)
Task* FindTask(CONST_STRPTR name);
BYTE SetTaskPri(Task* task, LONG priority);
Task* CreateTask(CONST_STRPTR name, LONG priority, APTR initPC, ULONG stackSize, const TagItem* tags);
BYTE AllocSignal(LONG signalNum);
void FreeSignal(LONG signalNum);
void Signal(Task* task, ULONG signals);
ULONG Wait(ULONG signalSet);
ULONG SetSignal(ULONG newSignals, ULONG signalMask);
void Forbid();
void Permit();

// message ports (ports.cpp)
MsgPort* CreateMsgPort();
void DeleteMsgPort(MsgPort* port);
void AddPort(MsgPort* port);
void RemPort(MsgPort* port);
MsgPort* FindPort(CONST_STRPTR name);
void PutMsg(MsgPort* port, Message* message);
Message* GetMsg(MsgPort* port);
void ReplyMsg(Message* message);
Message* WaitPort(MsgPort* port);

// lists (lists.cpp)
void NewList(List* list);
void AddHead(List* list, Node* node);
void AddTail(List* list, Node* node);
Node* RemHead(List* list);
Node* RemTail(List* list);
void Remove(Node* node);
void Insert(List* list, Node* node, Node* pred);
void Enqueue(List* list, Node* node);
Node* FindName(List* list, CONST_STRPTR name);

// memory (memory.cpp)
APTR AllocMem(ULONG byteSize, ULONG requirements);
void FreeMem(APTR memoryBlock, ULONG byteSize);
APTR AllocVec(ULONG byteSize, ULONG requirements);
void FreeVec(APTR memoryBlock);
APTR CreatePool(ULONG requirements, ULONG puddleSize, ULONG threshSize);
void DeletePool(APTR poolHeader);
APTR AllocPooled(APTR poolHeader, ULONG memSize);
void FreePooled(APTR poolHeader, APTR memory, ULONG memSize);

// semaphores (semaphores.cpp)
void InitSemaphore(SignalSemaphore* semaphore);
void ObtainSemaphore(SignalSemaphore* semaphore);
ULONG AttemptSemaphore(SignalSemaphore* semaphore);
void ReleaseSemaphore(SignalSemaphore* semaphore);

// libraries (libraries.cpp, emulation.cpp)
Library* OpenLibrary(CONST_STRPTR name, ULONG version);
APTR CloseLibrary(Library* library);
Interface* GetInterface(Library* library, CONST_STRPTR name, ULONG version, const TagItem* tags);
void DropInterface(Interface* iface);
APTR SetMethod(Interface* iface, LONG offset, APTR newFunc);
Library* CreateLibrary(const TagItem* tags);
void DeleteLibrary(Library* library);
uintptr_t EmulateTags(APTR initPC, const TagItem* tags);

// devices (devices.cpp)
void AddDevice(Device* device);
LONG RemDevice(Device* device);
BYTE OpenDevice(CONST_STRPTR devName, ULONG unitNumber, IORequest* ioRequest, ULONG flags);
APTR CloseDevice(IORequest* ioRequest);
BYTE DoIO(IORequest* ioRequest);
void SendIO(IORequest* ioRequest);
IORequest* CheckIO(IORequest* ioRequest);
BYTE WaitIO(IORequest* ioRequest);
LONG AbortIO(IORequest* ioRequest);
void BeginIO(IORequest* ioRequest);
IORequest* CreateIORequest(MsgPort* ioReplyPort, ULONG size);
void DeleteIORequest(IORequest* ioRequest);

// caches (RawDoFmt: raw_do_fmt.h)
void CacheClearU();

}  // namespace exec
