// exec's own base and interface, and the boot and shutdown of exec.
#include <cstring>

#include "exec/emulation.h"
#include "exec/exec_calls.h"
#include "exec/kernel.h"
#include "exec/task_host.h"

// Builds the exec base and its "main" interface at boot and takes them apart at shutdown. BootExec
// maps the trap arena, has CreateLibrary make the base from tags naming a vector table and a 68k
// trap table, sets up the base's lists and then publishes the two globals here. ShutdownExec goes
// the other way once the tasks have ended: built-in devices and libraries, then the globals, the
// base and the arena. Both globals are null before a boot and after a completed shutdown.
struct ExecBase* SysBase = nullptr;
struct ExecIFace* IExec = nullptr;

namespace kernel {

void ForgetAbsentLibraries();

namespace {

// In the order of the members of ExecIFace.
const APTR* ExecVectors() {
    // The two null entries fill the last two of the four header slots; removing them would shift
    // each later method to the wrong member.
    static const APTR vectors[] = {
        Vector(&InterfaceObtain),
        Vector(&InterfaceRelease),
        nullptr,
        nullptr,
        Method<ExecIFace, exec::FindTask>(),
        Method<ExecIFace, exec::SetTaskPri>(),
        Method<ExecIFace, exec::CreateTask>(),
        Method<ExecIFace, exec::AllocSignal>(),
        Method<ExecIFace, exec::FreeSignal>(),
        Method<ExecIFace, exec::Signal>(),
        Method<ExecIFace, exec::Wait>(),
        Method<ExecIFace, exec::SetSignal>(),
        Method<ExecIFace, exec::Forbid>(),
        Method<ExecIFace, exec::Permit>(),
        Method<ExecIFace, exec::CreateMsgPort>(),
        Method<ExecIFace, exec::DeleteMsgPort>(),
        Method<ExecIFace, exec::AddPort>(),
        Method<ExecIFace, exec::RemPort>(),
        Method<ExecIFace, exec::FindPort>(),
        Method<ExecIFace, exec::PutMsg>(),
        Method<ExecIFace, exec::GetMsg>(),
        Method<ExecIFace, exec::ReplyMsg>(),
        Method<ExecIFace, exec::WaitPort>(),
        Method<ExecIFace, exec::NewList>(),
        Method<ExecIFace, exec::AddHead>(),
        Method<ExecIFace, exec::AddTail>(),
        Method<ExecIFace, exec::RemHead>(),
        Method<ExecIFace, exec::RemTail>(),
        Method<ExecIFace, exec::Remove>(),
        Method<ExecIFace, exec::Insert>(),
        Method<ExecIFace, exec::Enqueue>(),
        Method<ExecIFace, exec::FindName>(),
        Method<ExecIFace, exec::AllocMem>(),
        Method<ExecIFace, exec::FreeMem>(),
        Method<ExecIFace, exec::AllocVec>(),
        Method<ExecIFace, exec::FreeVec>(),
        Method<ExecIFace, exec::CreatePool>(),
        Method<ExecIFace, exec::DeletePool>(),
        Method<ExecIFace, exec::AllocPooled>(),
        Method<ExecIFace, exec::FreePooled>(),
        Method<ExecIFace, exec::InitSemaphore>(),
        Method<ExecIFace, exec::ObtainSemaphore>(),
        Method<ExecIFace, exec::AttemptSemaphore>(),
        Method<ExecIFace, exec::ReleaseSemaphore>(),
        Method<ExecIFace, exec::OpenLibrary>(),
        Method<ExecIFace, exec::CloseLibrary>(),
        Method<ExecIFace, exec::GetInterface>(),
        Method<ExecIFace, exec::DropInterface>(),
        Method<ExecIFace, exec::SetMethod>(),
        Method<ExecIFace, exec::CreateLibrary>(),
        Method<ExecIFace, exec::DeleteLibrary>(),
        Method<ExecIFace, exec::EmulateTags>(),
        Method<ExecIFace, exec::AddDevice>(),
        Method<ExecIFace, exec::RemDevice>(),
        Method<ExecIFace, exec::OpenDevice>(),
        Method<ExecIFace, exec::CloseDevice>(),
        Method<ExecIFace, exec::DoIO>(),
        Method<ExecIFace, exec::SendIO>(),
        Method<ExecIFace, exec::CheckIO>(),
        Method<ExecIFace, exec::WaitIO>(),
        Method<ExecIFace, exec::AbortIO>(),
        Method<ExecIFace, exec::BeginIO>(),
        Method<ExecIFace, exec::CreateIORequest>(),
        Method<ExecIFace, exec::DeleteIORequest>(),
        Method<ExecIFace, exec::RawDoFmt>(),
        Method<ExecIFace, exec::CacheClearU>(),
        VectorsEnd(),
    };
    // The end mark is not a member, hence the minus one: 3 methods make 4 entries, and the record
    // must be InterfaceData plus 3 pointers. This checks the count, not the order, so two swapped
    // entries still compile.
    static_assert(sizeof(ExecIFace) == sizeof(InterfaceData) + (sizeof(vectors) / sizeof(APTR) - 1) * sizeof(APTR),
                  "the vector table must list every method of ExecIFace");
    return vectors;
}

// Hands back the base the caller put in A6. EmulateTags zeroes the registers before applying its
// tags, so a call without an A6 tag yields 0.
uintptr_t LibOpen68k(uintptr_t* regs) {
    return regs[REG68K_A6];
}
uintptr_t LibNothing68k(uintptr_t*) {
    return 0;
}

// EmulateTags checks the two instruction bytes before calling the function, and TRAPTYPE lets the
// result through where TRAPTYPENR would turn it into 0.
const EmuTrap openTrap = {{TRAPINST_HI, TRAPINST_LO}, TRAPTYPE, LibOpen68k};
const EmuTrap nothingTrap = {{TRAPINST_HI, TRAPINST_LO}, TRAPTYPE, LibNothing68k};

// Frees every built-in library or device of the table that was made.
template <typename Entry>
void DestroyBuiltins(List* list, const Entry* table) {
    for (const Entry* entry = table; entry->name; ++entry) {
        // Built-ins are made on first open, so a name that is not on the list was not made and is
        // skipped.
        if (Node* node = exec::FindName(list, entry->name)) {
            // Unlink first: destroy frees the memory that holds the node's links.
            exec::Remove(node);
            // The type create returns, Library or Device pointer, is also what destroy takes, so
            // one template serves both tables.
            entry->destroy(reinterpret_cast<decltype(entry->create())>(node));
        }
    }
}

}  // namespace

bool BootExec() {
    if (!BootTrapArena()) return false;
    // Open comes first, followed by three entries that just return 0; -1 ends the table.
    static const EmuTrap* const traps68k[] = {&openTrap, &nothingTrap, &nothingTrap, &nothingTrap,
                                              reinterpret_cast<const EmuTrap*>(-1)};
    const TagItem mainTags[] = {{MIT_Name, reinterpret_cast<uintptr_t>("main")},
                                {MIT_VectorTable, reinterpret_cast<uintptr_t>(ExecVectors())},
                                {MIT_Version, 1},
                                {TAG_DONE, 0}};
    const TagItem* interfaces[] = {mainTags, nullptr};
    // The size covers the whole ExecBase, so the lists behind the library header have room.
    const TagItem tags[] = {{CLT_DataSize, sizeof(ExecBase)},
                            {CLT_Vector68K, reinterpret_cast<uintptr_t>(traps68k)},
                            {CLT_Interfaces, reinterpret_cast<uintptr_t>(interfaces)},
                            {TAG_DONE, 0}};
    auto* base = reinterpret_cast<ExecBase*>(exec::CreateLibrary(tags));
    if (!base) {
        // Undoes the one step done so far, so a failed boot leaves no arena mapped.
        ShutdownTrapArena();
        return false;
    }
    base->LibNode.lib_Node.ln_Name = const_cast<char*>("exec.library");
    base->LibNode.lib_Version = 53;
    base->LibNode.lib_Revision = 70;
    base->LibNode.lib_IdString = const_cast<char*>("exec 53.70");
    base->LibNode.lib_OpenCnt = 1;
    // AddTail follows lh_TailPred, so a list must pass through NewList before its first node.
    for (List* list : {&base->LibList, &base->DeviceList, &base->PortList, &base->TaskList, &base->SemaphoreList}) {
        exec::NewList(list);
    }
    exec::AddTail(&base->LibList, &base->LibNode.lib_Node);
    // Published after the lists are ready, since calls such as FindPort search them through
    // SysBase.
    SysBase = base;
    IExec = reinterpret_cast<ExecIFace*>(exec::GetInterface(&base->LibNode, "main", 1, nullptr));
    return true;
}

// Returns true when exec is not up, so a repeated call is harmless. On false nothing has been
// taken down, and the caller can try again.
bool ShutdownExec() {
    if (!SysBase) return true;
    if (!WaitForTasksToEnd(10)) return false;  // tasks still run on this memory: keep it
    DestroyBuiltins(&SysBase->DeviceList, builtinDevices);
    DestroyBuiltins(&SysBase->LibList, builtinLibraries);
    ForgetAbsentLibraries();
    // Kept in a local because SysBase is cleared before the base is deleted.
    Library* base = &SysBase->LibNode;
    IExec = nullptr;
    SysBase = nullptr;
    exec::DeleteLibrary(base);
    // Comes last because jump entries point into the arena; unmapped earlier, they would lead to
    // memory that is gone.
    ShutdownTrapArena();
    return true;
}

}  // namespace kernel

namespace exec {

void CacheClearU() {}  // the host keeps its caches coherent

}  // namespace exec
