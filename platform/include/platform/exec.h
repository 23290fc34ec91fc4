// exec: the kernel. Lists, tasks and signals, message ports, memory,
// semaphores, libraries with their interfaces, devices and I/O requests.
//
// Every call is reached through the interface record IExec, as in
// IExec->PutMsg(port, msg). Interface methods are function pointers that
// take the interface itself first; SetMethod replaces one of them for every
// task at once. Pass nullptr (not NULL) for a missing pointer argument: the
// forwarding members need a pointer-typed null.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/tagitem.h"
#include "platform/types.h"

// ---------------------------------------------------------------- lists

struct Node {
    struct Node* ln_Succ;
    struct Node* ln_Pred;
    UBYTE ln_Type;
    BYTE ln_Pri;
    char* ln_Name;
};

struct MinNode {
    struct MinNode* mln_Succ;
    struct MinNode* mln_Pred;
};

// The head and tail nodes overlap: lh_Head/lh_Tail form the head node's
// links, lh_Tail/lh_TailPred the tail node's. An empty list has
// lh_TailPred pointing at the list itself.
struct List {
    struct Node* lh_Head;
    struct Node* lh_Tail;
    struct Node* lh_TailPred;
    UBYTE lh_Type;
    UBYTE l_pad;
};

struct MinList {
    struct MinNode* mlh_Head;
    struct MinNode* mlh_Tail;
    struct MinNode* mlh_TailPred;
};

#define IsListEmpty(l) ((l)->lh_TailPred == (struct Node*)(l))
#define IsMinListEmpty(l) ((l)->mlh_TailPred == (struct MinNode*)(l))

// Node types.
enum {
    NT_UNKNOWN = 0,
    NT_TASK = 1,
    NT_INTERRUPT = 2,
    NT_DEVICE = 3,
    NT_MSGPORT = 4,
    NT_MESSAGE = 5,
    NT_FREEMSG = 6,
    NT_REPLYMSG = 7,
    NT_RESOURCE = 8,
    NT_LIBRARY = 9,
    NT_MEMORY = 10,
    NT_SOFTINT = 11,
    NT_FONT = 12,
    NT_PROCESS = 13,
    NT_SEMAPHORE = 14,
    NT_SIGNALSEM = 15,
    NT_BOOTNODE = 16,
    NT_KICKMEM = 17,
    NT_GRAPHICS = 18,
    NT_DEATHMESSAGE = 19,
    NT_INTERFACE = 20,
    NT_USER = 254,
    NT_EXTENDED = 255
};

// ---------------------------------------------------------------- tasks

struct Task {
    struct Node tc_Node;
    UBYTE tc_Flags;
    UBYTE tc_State;
    BYTE tc_IDNestCnt;
    BYTE tc_TDNestCnt;  // Forbid nesting of this task, -1 when not forbidden
    ULONG tc_SigAlloc;
    ULONG tc_SigWait;
    ULONG tc_SigRecvd;
    ULONG tc_SigExcept;
    struct List tc_MemEntry;
    APTR tc_UserData;
};

enum { TS_INVALID = 0, TS_ADDED, TS_RUN, TS_READY, TS_WAIT, TS_EXCEPT, TS_REMOVED };

// Signals 0 to 15 belong to the system; every task owns them.
#define SIGB_ABORT 0
#define SIGB_CHILD 1
#define SIGB_BLIT 4
#define SIGB_SINGLE 4
#define SIGB_INTUITION 5
#define SIGB_NET 7
#define SIGB_DOS 8
#define SIGBREAKB_CTRL_C 12
#define SIGBREAKB_CTRL_D 13
#define SIGBREAKB_CTRL_E 14
#define SIGBREAKB_CTRL_F 15

#define SIGF_ABORT (1UL << SIGB_ABORT)
#define SIGF_CHILD (1UL << SIGB_CHILD)
#define SIGF_BLIT (1UL << SIGB_BLIT)
#define SIGF_SINGLE (1UL << SIGB_SINGLE)
#define SIGF_INTUITION (1UL << SIGB_INTUITION)
#define SIGF_NET (1UL << SIGB_NET)
#define SIGF_DOS (1UL << SIGB_DOS)
#define SIGBREAKF_CTRL_C (1UL << SIGBREAKB_CTRL_C)
#define SIGBREAKF_CTRL_D (1UL << SIGBREAKB_CTRL_D)
#define SIGBREAKF_CTRL_E (1UL << SIGBREAKB_CTRL_E)
#define SIGBREAKF_CTRL_F (1UL << SIGBREAKB_CTRL_F)
#define SIGF_SEMAPHORE SIGF_SINGLE

// ---------------------------------------------------------------- messages

struct MsgPort {
    struct Node mp_Node;
    UBYTE mp_Flags;
    UBYTE mp_SigBit;
    void* mp_SigTask;  // the task to signal
    struct List mp_MsgList;
};

#define PF_ACTION 3
#define PA_SIGNAL 0
#define PA_SOFTINT 1  // mp_SigTask is a struct Interrupt, run on each arrival
#define PA_IGNORE 2

// Note: the platform runs a software interrupt's code soon after it was
// caused, with is_Data in a register. Here is_Code is a host function that
// gets is_Data, and a PA_SOFTINT port runs it at once, in the thread that
// put or replied the message, under Forbid: it must be short and must not
// wait.
struct Interrupt {
    struct Node is_Node;
    APTR is_Data;
    void (*is_Code)(APTR data);
};

struct Message {
    struct Node mn_Node;
    struct MsgPort* mn_ReplyPort;
    UWORD mn_Length;  // length of the whole record in bytes
};

// ---------------------------------------------------------------- memory

#define MEMF_ANY 0UL
#define MEMF_PUBLIC (1UL << 0)
#define MEMF_CHIP (1UL << 1)
#define MEMF_FAST (1UL << 2)
#define MEMF_VIRTUAL (1UL << 3)
#define MEMF_SHARED (1UL << 12)
#define MEMF_PRIVATE (1UL << 11)
#define MEMF_CLEAR (1UL << 16)

// ---------------------------------------------------------------- semaphores

struct SemaphoreRequest {
    struct MinNode sr_Link;
    struct Task* sr_Waiter;
};

struct SignalSemaphore {
    struct Node ss_Link;
    WORD ss_NestCount;
    struct MinList ss_WaitQueue;
    struct SemaphoreRequest ss_MultipleLink;
    struct Task* ss_Owner;
    WORD ss_QueueCount;
};

// ---------------------------------------------------------------- libraries

struct Library {
    struct Node lib_Node;
    UBYTE lib_Flags;
    UBYTE lib_ABIVersion;
    UWORD lib_NegSize;
    UWORD lib_PosSize;
    UWORD lib_Version;
    UWORD lib_Revision;
    APTR lib_IdString;
    ULONG lib_Sum;
    UWORD lib_OpenCnt;
};

#define LIBF_SUMMING (1 << 0)
#define LIBF_CHANGED (1 << 1)
#define LIBF_SUMUSED (1 << 2)
#define LIBF_DELEXP (1 << 3)

struct InterfaceData {
    struct Node Link;
    struct Library* LibBase;
    ULONG RefCount;
    ULONG Version;
    ULONG Flags;
    ULONG CheckSum;
    ULONG PositiveSize;
    ULONG NegativeSize;
    APTR IExecPrivate;
    APTR EnvironmentVector;
};

// One interface method: the function pointer NameMethod, which takes the
// interface first, and the member Name that passes `this` on. SetMethod may
// swap the pointer while other tasks call through it, so the call reads it
// atomically.
#define PLATFORM_METHOD(Iface, Ret, Name, ...)                                                       \
    Ret (*Name##Method)(struct Iface * Self __VA_OPT__(, ) __VA_ARGS__);                             \
    template <typename... Args>                                                                      \
    Ret Name(Args&&... args) {                                                                       \
        return __atomic_load_n(&Name##Method, __ATOMIC_ACQUIRE)(this, static_cast<Args&&>(args)...); \
    }

// The four methods every interface starts with.
#define PLATFORM_INTERFACE_HEADER(Iface)   \
    struct InterfaceData Data;             \
    PLATFORM_METHOD(Iface, ULONG, Obtain)  \
    PLATFORM_METHOD(Iface, ULONG, Release) \
    PLATFORM_METHOD(Iface, void, Expunge)  \
    PLATFORM_METHOD(Iface, struct Interface*, Clone)

struct Interface {
    PLATFORM_INTERFACE_HEADER(Interface)
};

// Tags of CreateLibrary.
#define CLT_DataSize (TAG_USER + 1)    // bytes of the base, header included
#define CLT_Interfaces (TAG_USER + 2)  // NULL-ended array of interface tag lists
#define CLT_Vector68K (TAG_USER + 3)   // (APTR)-1-ended array of const EmuTrap*
#define CLT_InitData (TAG_USER + 4)
#define CLT_InitFunc (TAG_USER + 5)
#define CLT_NoLegacyIFace (TAG_USER + 7)

// Tags of one interface's tag list.
#define MIT_Name (TAG_USER + 1)         // CONST_STRPTR
#define MIT_VectorTable (TAG_USER + 2)  // (APTR)-1-ended array of methods
#define MIT_Version (TAG_USER + 3)
#define MIT_DataSize (TAG_USER + 4)
#define MIT_Flags (TAG_USER + 5)

// 68k emulation. A 68k jump table entry is six bytes before the library
// base: the JMP opcode 0x4EF9 and a 32-bit address. The address points at
// an emulator trap, whose first words are 0x4EF8 and 0. Note: the stand-in
// runs no 68k code; EmulateTags decodes a jump table entry and calls the
// trap's function directly. Registers are pointer-sized on this host, so
// that a library base fits into A6.
struct EmuTrap {
    UWORD Instruction[2];  // TRAPINST_HI, TRAPINST_LO
    ULONG Type;            // TRAPTYPE or TRAPTYPENR
    uintptr_t (*Function)(uintptr_t* regarray);
};
#define TRAPINST_HI 0x4EF8
#define TRAPINST_LO 0x0000
#define TRAPTYPE 0    // returns a value in D0
#define TRAPTYPENR 1  // returns nothing
#define JMPINSTR 0x4EF9
#define LIB_VECTSIZE 6

// Register slots of regarray: D0-D7 then A0-A7.
enum {
    REG68K_D0 = 0,
    REG68K_D1,
    REG68K_D2,
    REG68K_D3,
    REG68K_D4,
    REG68K_D5,
    REG68K_D6,
    REG68K_D7,
    REG68K_A0,
    REG68K_A1,
    REG68K_A2,
    REG68K_A3,
    REG68K_A4,
    REG68K_A5,
    REG68K_A6,
    REG68K_A7
};

// Tags of EmulateTags: the register contents before the call.
#define ET_RegisterD0 (TAG_USER + 0x100)
#define ET_RegisterA0 (TAG_USER + 0x108)  // ET_RegisterA0 + n is An
#define ET_RegisterD1 (ET_RegisterD0 + 1)
#define ET_RegisterA1 (ET_RegisterA0 + 1)
#define ET_RegisterA6 (ET_RegisterA0 + 6)

// The emulator trap that a jump table entry at `lvo` (a negative offset)
// points to, or NULL when the entry is not a JMP.
const struct EmuTrap* JumpVectorTarget(const struct Library* base, LONG lvo);

// ---------------------------------------------------------------- devices

struct Unit {
    struct MsgPort unit_MsgPort;
    UBYTE unit_flags;
    UBYTE unit_pad;
    UWORD unit_OpenCnt;
};

struct Device {
    struct Library dd_Library;
};

struct IORequest {
    struct Message io_Message;
    struct Device* io_Device;
    struct Unit* io_Unit;
    UWORD io_Command;
    UBYTE io_Flags;
    BYTE io_Error;
};

struct IOStdReq {
    struct Message io_Message;
    struct Device* io_Device;
    struct Unit* io_Unit;
    UWORD io_Command;
    UBYTE io_Flags;
    BYTE io_Error;
    ULONG io_Actual;
    ULONG io_Length;
    APTR io_Data;
    ULONG io_Offset;
};

#define IOB_QUICK 0
#define IOF_QUICK (1 << 0)

#define CMD_INVALID 0
#define CMD_RESET 1
#define CMD_READ 2
#define CMD_WRITE 3
#define CMD_UPDATE 4
#define CMD_CLEAR 5
#define CMD_STOP 6
#define CMD_START 7
#define CMD_FLUSH 8
#define CMD_NONSTD 9

#define IOERR_OPENFAIL (-1)
#define IOERR_ABORTED (-2)
#define IOERR_NOCMD (-3)
#define IOERR_BADLENGTH (-4)
#define IOERR_BADADDRESS (-5)
#define IOERR_UNITBUSY (-6)
#define IOERR_SELFTEST (-7)

// New style device query.
#define NSCMD_DEVICEQUERY 0x4000
#define NSDEVTYPE_UNKNOWN 0
#define NSDEVTYPE_GAMEPORT 1
#define NSDEVTYPE_TIMER 2
#define NSDEVTYPE_KEYBOARD 3
#define NSDEVTYPE_INPUT 4
#define NSDEVTYPE_TRACKDISK 5
#define NSDEVTYPE_CONSOLE 6
#define NSDEVTYPE_SANA2 7
#define NSDEVTYPE_AUDIO 8
#define NSDEVTYPE_CLIPBOARD 9
#define NSDEVTYPE_PRINTER 10
#define NSDEVTYPE_SERIAL 11
#define NSDEVTYPE_PARALLEL 12

struct NSDeviceQueryResult {
    ULONG DevQueryFormat;
    ULONG SizeAvailable;
    UWORD DeviceType;
    UWORD DeviceSubType;
    UWORD* SupportedCommands;  // zero-terminated
};

// The answer to NSCMD_DEVICEQUERY of a device of `type` that knows the
// zero-terminated `commands`, in the request's buffer; IOERR_BADLENGTH for
// a buffer too small. Note: the platform's result record is 16 bytes. Here
// the command list's pointer lies behind byte 16, so a 16-byte buffer gets
// the record without it, and SizeAvailable says so; a buffer of
// sizeof(NSDeviceQueryResult) gets the whole record. Every device that
// answers the query answers through this, so that all follow one rule.
inline void AnswerDeviceQuery(struct IOStdReq* request, UWORD type, UWORD* commands) {
    const ULONG header = offsetof(NSDeviceQueryResult, SupportedCommands);
    if (!request->io_Data || request->io_Length < header) {
        request->io_Error = IOERR_BADLENGTH;
        return;
    }
    ULONG size = request->io_Length >= sizeof(NSDeviceQueryResult) ? ULONG(sizeof(NSDeviceQueryResult)) : header;
    auto* result = static_cast<NSDeviceQueryResult*>(request->io_Data);
    memset(result, 0, header);
    result->DevQueryFormat = 0;
    result->SizeAvailable = size;
    result->DeviceType = type;
    result->DeviceSubType = 0;
    if (size == sizeof(NSDeviceQueryResult)) result->SupportedCommands = commands;
    request->io_Actual = size;
}

// The "__device" interface of a device: the operations that OpenDevice,
// CloseDevice, BeginIO and AbortIO call in the caller's task.
struct DeviceManagerInterface {
    PLATFORM_INTERFACE_HEADER(DeviceManagerInterface)
    PLATFORM_METHOD(DeviceManagerInterface, LONG, Open, struct IORequest* ioRequest, ULONG unitNumber, ULONG flags)
    PLATFORM_METHOD(DeviceManagerInterface, APTR, Close, struct IORequest* ioRequest)
    PLATFORM_METHOD(DeviceManagerInterface, APTR, DevExpunge)
    PLATFORM_METHOD(DeviceManagerInterface, APTR, Reserved)
    PLATFORM_METHOD(DeviceManagerInterface, void, BeginIO, struct IORequest* ioRequest)
    PLATFORM_METHOD(DeviceManagerInterface, void, AbortIO, struct IORequest* ioRequest)
};

// ---------------------------------------------------------------- exec base

// Note: the platform keeps ready and waiting tasks on two lists; the host
// schedules threads itself, so the stand-in keeps all tasks on TaskList.
struct ExecBase {
    struct Library LibNode;
    struct List LibList;
    struct List DeviceList;
    struct List PortList;
    struct List TaskList;
    struct List SemaphoreList;
};

typedef void (*PutChProc)(UBYTE ch, APTR putChData);

struct ExecIFace {
    PLATFORM_INTERFACE_HEADER(ExecIFace)

    // tasks and signals
    PLATFORM_METHOD(ExecIFace, struct Task*, FindTask, CONST_STRPTR name)
    PLATFORM_METHOD(ExecIFace, BYTE, SetTaskPri, struct Task* task, LONG priority)
    PLATFORM_METHOD(ExecIFace, struct Task*, CreateTask, CONST_STRPTR name, LONG priority, APTR initPC, ULONG stackSize,
                    const struct TagItem* tags)
    PLATFORM_METHOD(ExecIFace, BYTE, AllocSignal, LONG signalNum)
    PLATFORM_METHOD(ExecIFace, void, FreeSignal, LONG signalNum)
    PLATFORM_METHOD(ExecIFace, void, Signal, struct Task* task, ULONG signals)
    PLATFORM_METHOD(ExecIFace, ULONG, Wait, ULONG signalSet)
    PLATFORM_METHOD(ExecIFace, ULONG, SetSignal, ULONG newSignals, ULONG signalMask)
    PLATFORM_METHOD(ExecIFace, void, Forbid)
    PLATFORM_METHOD(ExecIFace, void, Permit)

    // message ports
    PLATFORM_METHOD(ExecIFace, struct MsgPort*, CreateMsgPort)
    PLATFORM_METHOD(ExecIFace, void, DeleteMsgPort, struct MsgPort* port)
    PLATFORM_METHOD(ExecIFace, void, AddPort, struct MsgPort* port)
    PLATFORM_METHOD(ExecIFace, void, RemPort, struct MsgPort* port)
    PLATFORM_METHOD(ExecIFace, struct MsgPort*, FindPort, CONST_STRPTR name)
    PLATFORM_METHOD(ExecIFace, void, PutMsg, struct MsgPort* port, struct Message* message)
    PLATFORM_METHOD(ExecIFace, struct Message*, GetMsg, struct MsgPort* port)
    PLATFORM_METHOD(ExecIFace, void, ReplyMsg, struct Message* message)
    PLATFORM_METHOD(ExecIFace, struct Message*, WaitPort, struct MsgPort* port)

    // lists
    PLATFORM_METHOD(ExecIFace, void, NewList, struct List* list)
    PLATFORM_METHOD(ExecIFace, void, AddHead, struct List* list, struct Node* node)
    PLATFORM_METHOD(ExecIFace, void, AddTail, struct List* list, struct Node* node)
    PLATFORM_METHOD(ExecIFace, struct Node*, RemHead, struct List* list)
    PLATFORM_METHOD(ExecIFace, struct Node*, RemTail, struct List* list)
    PLATFORM_METHOD(ExecIFace, void, Remove, struct Node* node)
    PLATFORM_METHOD(ExecIFace, void, Insert, struct List* list, struct Node* node, struct Node* pred)
    PLATFORM_METHOD(ExecIFace, void, Enqueue, struct List* list, struct Node* node)
    PLATFORM_METHOD(ExecIFace, struct Node*, FindName, struct List* list, CONST_STRPTR name)

    // memory
    PLATFORM_METHOD(ExecIFace, APTR, AllocMem, ULONG byteSize, ULONG requirements)
    PLATFORM_METHOD(ExecIFace, void, FreeMem, APTR memoryBlock, ULONG byteSize)
    PLATFORM_METHOD(ExecIFace, APTR, AllocVec, ULONG byteSize, ULONG requirements)
    PLATFORM_METHOD(ExecIFace, void, FreeVec, APTR memoryBlock)
    PLATFORM_METHOD(ExecIFace, APTR, CreatePool, ULONG requirements, ULONG puddleSize, ULONG threshSize)
    PLATFORM_METHOD(ExecIFace, void, DeletePool, APTR poolHeader)
    PLATFORM_METHOD(ExecIFace, APTR, AllocPooled, APTR poolHeader, ULONG memSize)
    PLATFORM_METHOD(ExecIFace, void, FreePooled, APTR poolHeader, APTR memory, ULONG memSize)

    // semaphores
    PLATFORM_METHOD(ExecIFace, void, InitSemaphore, struct SignalSemaphore* semaphore)
    PLATFORM_METHOD(ExecIFace, void, ObtainSemaphore, struct SignalSemaphore* semaphore)
    PLATFORM_METHOD(ExecIFace, ULONG, AttemptSemaphore, struct SignalSemaphore* semaphore)
    PLATFORM_METHOD(ExecIFace, void, ReleaseSemaphore, struct SignalSemaphore* semaphore)

    // libraries and interfaces
    PLATFORM_METHOD(ExecIFace, struct Library*, OpenLibrary, CONST_STRPTR name, ULONG version)
    PLATFORM_METHOD(ExecIFace, APTR, CloseLibrary, struct Library* library)
    PLATFORM_METHOD(ExecIFace, struct Interface*, GetInterface, struct Library* library, CONST_STRPTR name,
                    ULONG version, const struct TagItem* tags)
    PLATFORM_METHOD(ExecIFace, void, DropInterface, struct Interface* iface)
    PLATFORM_METHOD(ExecIFace, APTR, SetMethod, struct Interface* iface, LONG offset, APTR newFunc)
    PLATFORM_METHOD(ExecIFace, struct Library*, CreateLibrary, const struct TagItem* tags)
    PLATFORM_METHOD(ExecIFace, void, DeleteLibrary, struct Library* library)
    PLATFORM_METHOD(ExecIFace, uintptr_t, EmulateTags, APTR initPC, const struct TagItem* tags)

    // devices and I/O
    PLATFORM_METHOD(ExecIFace, void, AddDevice, struct Device* device)
    PLATFORM_METHOD(ExecIFace, LONG, RemDevice, struct Device* device)
    PLATFORM_METHOD(ExecIFace, BYTE, OpenDevice, CONST_STRPTR devName, ULONG unitNumber, struct IORequest* ioRequest,
                    ULONG flags)
    PLATFORM_METHOD(ExecIFace, APTR, CloseDevice, struct IORequest* ioRequest)
    PLATFORM_METHOD(ExecIFace, BYTE, DoIO, struct IORequest* ioRequest)
    PLATFORM_METHOD(ExecIFace, void, SendIO, struct IORequest* ioRequest)
    PLATFORM_METHOD(ExecIFace, struct IORequest*, CheckIO, struct IORequest* ioRequest)
    PLATFORM_METHOD(ExecIFace, BYTE, WaitIO, struct IORequest* ioRequest)
    PLATFORM_METHOD(ExecIFace, LONG, AbortIO, struct IORequest* ioRequest)
    PLATFORM_METHOD(ExecIFace, void, BeginIO, struct IORequest* ioRequest)
    PLATFORM_METHOD(ExecIFace, struct IORequest*, CreateIORequest, struct MsgPort* ioReplyPort, ULONG size)
    PLATFORM_METHOD(ExecIFace, void, DeleteIORequest, struct IORequest* ioRequest)

    // formatting and caches
    PLATFORM_METHOD(ExecIFace, APTR, RawDoFmt, CONST_STRPTR formatString, APTR dataStream, PutChProc putChProc,
                    APTR putChData)
    PLATFORM_METHOD(ExecIFace, void, CacheClearU)
};

// RawDoFmt's data stream: one pointer-sized slot per argument. Note: the
// platform packs 16- and 32-bit values; slots keep pointers whole on this
// host. "%ld" reads a slot's low 32 bits, "%d" its low 16 bits.
typedef uintptr_t RawDoFmtArg;

// Set by the kernel at boot, valid until shutdown.
extern struct ExecBase* SysBase;
extern struct ExecIFace* IExec;
