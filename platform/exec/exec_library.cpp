// exec's own base and interface, and the boot and shutdown of exec.
#include <cstring>

#include "exec/emulation.h"
#include "exec/exec_calls.h"
#include "exec/kernel.h"
#include "exec/task_host.h"

// Builds exec as a library of its own making and publishes its base and "main" interface as the
// two globals here. BootExec maps the trap arena, creates the library from the method table and
// four 68k traps, sets up the base's lists and then fills the globals. ShutdownExec waits for
// tasks to end, destroys the built-ins while the lists can still be reached, clears the globals
// and frees the base before the arena.
struct ExecBase* SysBase = nullptr;
struct ExecIFace* IExec = nullptr;

namespace kernel {

void ForgetAbsentLibraries();

namespace {

template <auto F>
APTR M() {
    return Method<ExecIFace, F>();
}

// In the order of the members of ExecIFace.
const APTR* ExecVectors() {
    // Position decides which method an entry serves, so the two null entries must stay to keep
    // later ones in place. The closing -1 marks the end and is no method.
    static const APTR vectors[] = {
        reinterpret_cast<APTR>(&InterfaceObtain),
        reinterpret_cast<APTR>(&InterfaceRelease),
        nullptr,
        nullptr,
        M<exec::FindTask>(),
        M<exec::SetTaskPri>(),
        M<exec::CreateTask>(),
        M<exec::AllocSignal>(),
        M<exec::FreeSignal>(),
        M<exec::Signal>(),
        M<exec::Wait>(),
        M<exec::SetSignal>(),
        M<exec::Forbid>(),
        M<exec::Permit>(),
        M<exec::CreateMsgPort>(),
        M<exec::DeleteMsgPort>(),
        M<exec::AddPort>(),
        M<exec::RemPort>(),
        M<exec::FindPort>(),
        M<exec::PutMsg>(),
        M<exec::GetMsg>(),
        M<exec::ReplyMsg>(),
        M<exec::WaitPort>(),
        M<exec::NewList>(),
        M<exec::AddHead>(),
        M<exec::AddTail>(),
        M<exec::RemHead>(),
        M<exec::RemTail>(),
        M<exec::Remove>(),
        M<exec::Insert>(),
        M<exec::Enqueue>(),
        M<exec::FindName>(),
        M<exec::AllocMem>(),
        M<exec::FreeMem>(),
        M<exec::AllocVec>(),
        M<exec::FreeVec>(),
        M<exec::CreatePool>(),
        M<exec::DeletePool>(),
        M<exec::AllocPooled>(),
        M<exec::FreePooled>(),
        M<exec::InitSemaphore>(),
        M<exec::ObtainSemaphore>(),
        M<exec::AttemptSemaphore>(),
        M<exec::ReleaseSemaphore>(),
        M<exec::OpenLibrary>(),
        M<exec::CloseLibrary>(),
        M<exec::GetInterface>(),
        M<exec::DropInterface>(),
        M<exec::SetMethod>(),
        M<exec::CreateLibrary>(),
        M<exec::DeleteLibrary>(),
        M<exec::EmulateTags>(),
        M<exec::AddDevice>(),
        M<exec::RemDevice>(),
        M<exec::OpenDevice>(),
        M<exec::CloseDevice>(),
        M<exec::DoIO>(),
        M<exec::SendIO>(),
        M<exec::CheckIO>(),
        M<exec::WaitIO>(),
        M<exec::AbortIO>(),
        M<exec::BeginIO>(),
        M<exec::CreateIORequest>(),
        M<exec::DeleteIORequest>(),
        M<exec::RawDoFmt>(),
        M<exec::CacheClearU>(),
        reinterpret_cast<APTR>(-1),
    };
    // The - 1 leaves out the end mark: 67 entries count as 66 slots. Only the size is compared, so
    // a forgotten method stops the build but two swapped ones do not.
    static_assert(sizeof(ExecIFace) == sizeof(InterfaceData) + (sizeof(vectors) / sizeof(APTR) - 1) * sizeof(APTR),
                  "the vector table must list every method of ExecIFace");
    return vectors;
}

// A 68k library call carries the library's base in A6, so handing it back answers Open with that
// same base.
uintptr_t LibOpen68k(uintptr_t* regs) {
    return regs[REG68K_A6];
}
uintptr_t LibNothing68k(uintptr_t*) {
    return 0;
}

// With TRAPTYPE, EmulateTags passes the function's result on; TRAPTYPENR would turn it into 0.
const EmuTrap openTrap = {{TRAPINST_HI, TRAPINST_LO}, TRAPTYPE, LibOpen68k};
const EmuTrap nothingTrap = {{TRAPINST_HI, TRAPINST_LO}, TRAPTYPE, LibNothing68k};

// Frees every built-in library or device of the table that was made.
template <typename Entry>
void DestroyBuiltins(List* list, const Entry* table) {
    // A built-in that was never loaded has no node in the list and is skipped.
    for (const Entry* entry = table; entry->name; ++entry) {
        if (Node* node = exec::FindName(list, entry->name)) {
            exec::Remove(node);
            // The node lies at the very start of the object, so its address serves for both.
            // decltype only names the type; create() is not called.
            entry->destroy(reinterpret_cast<decltype(entry->create())>(node));
        }
    }
}

}  // namespace

bool BootExec() {
    // Comes first because AllocTrap returns null until the arena is mapped.
    if (!BootTrapArena()) return false;
    // The first four 68k vectors of a library are Open, Close, Expunge and a reserved one, so only
    // the first gets openTrap.
    static const EmuTrap* const traps68k[] = {&openTrap, &nothingTrap, &nothingTrap, &nothingTrap,
                                              reinterpret_cast<const EmuTrap*>(-1)};
    const TagItem mainTags[] = {{MIT_Name, reinterpret_cast<uintptr_t>("main")},
                                {MIT_VectorTable, reinterpret_cast<uintptr_t>(ExecVectors())},
                                {MIT_Version, 1},
                                {TAG_DONE, 0}};
    const TagItem* interfaces[] = {mainTags, nullptr};
    const TagItem tags[] = {{CLT_DataSize, sizeof(ExecBase)},
                            {CLT_Vector68K, reinterpret_cast<uintptr_t>(traps68k)},
                            {CLT_Interfaces, reinterpret_cast<uintptr_t>(interfaces)},
                            {TAG_DONE, 0}};
    auto* base = reinterpret_cast<ExecBase*>(exec::CreateLibrary(tags));
    if (!base) {
        ShutdownTrapArena();
        return false;
    }
    base->LibNode.lib_Node.ln_Name = const_cast<char*>("exec.library");
    base->LibNode.lib_Version = 53;
    base->LibNode.lib_Revision = 70;
    base->LibNode.lib_IdString = const_cast<char*>("exec 53.70");
    base->LibNode.lib_OpenCnt = 1;
    // An empty exec list has a head pointing at its own tail part, so zeroed memory will not do;
    // AddTail below needs LibList ready.
    for (List* list : {&base->LibList, &base->DeviceList, &base->PortList, &base->TaskList, &base->SemaphoreList}) {
        exec::NewList(list);
    }
    exec::AddTail(&base->LibList, &base->LibNode.lib_Node);
    SysBase = base;
    IExec = reinterpret_cast<ExecIFace*>(exec::GetInterface(&base->LibNode, "main", 1, nullptr));
    return true;
}

// True also when exec was never booted. After false nothing has been freed and both globals still
// hold, so the call can be made again.
bool ShutdownExec() {
    if (!SysBase) return true;
    if (!WaitForTasksToEnd(10)) return false;  // tasks still run on this memory: keep it
    DestroyBuiltins(&SysBase->DeviceList, builtinDevices);
    DestroyBuiltins(&SysBase->LibList, builtinLibraries);
    ForgetAbsentLibraries();
    // Kept in a local, as SysBase is cleared before the memory behind it goes.
    Library* base = &SysBase->LibNode;
    IExec = nullptr;
    SysBase = nullptr;
    exec::DeleteLibrary(base);
    ShutdownTrapArena();
    return true;
}

}  // namespace kernel

namespace exec {

void CacheClearU() {}  // the host keeps its caches coherent

}  // namespace exec
