// Libraries and their interfaces.
//
// A library base made by CreateLibrary sits in one block: a hidden host
// header, then the 68k jump table (lib_NegSize bytes, entry n at offset
// -6n from the base), then the base with its data. The interfaces are
// records of their own on the header's list: InterfaceData followed by the
// methods of the vector table, in order, so that a record such as ExecIFace
// is exactly an interface made from its vector table.
#include <cstring>
#include <set>
#include <string>

#include "exec/emulation.h"
#include "exec/exec_calls.h"
#include "exec/kernel.h"
#include "platform/host.h"
#include "utility/tag_lists.h"

namespace {

// The 16-byte alignment makes the header's size a multiple of 16, so with the rounded jump table
// behind it the base is as well aligned as the block itself. trapCount counts the entries really
// written, not the ones asked for.
struct alignas(16) LibraryHost {
    MinList interfaces;
    ULONG blockSize;
    ULONG trapCount;
};

std::set<std::string> absentLibraries;  // kernel lock

// Steps back over the jump table and then one header. This works only for a base from
// CreateLibrary whose lib_NegSize is unchanged since.
LibraryHost* HostOfLibrary(Library* base) {
    return reinterpret_cast<LibraryHost*>(reinterpret_cast<UBYTE*>(base) - base->lib_NegSize) - 1;
}

List* InterfaceList(Library* base) {
    return reinterpret_cast<List*>(&HostOfLibrary(base)->interfaces);
}

// Tables of pointers end with (pointer)-1.
template <typename T>
ULONG CountEntries(const T* table) {
    ULONG count = 0;
    while (table && table[count] != reinterpret_cast<T>(-1)) ++count;
    return count;
}

// Builds record, methods and a copy of the name in one block, so a single FreeMem releases all
// three. The closing -1 of the vector table is not copied. NULL when the name or table tag is
// missing or memory runs out.
Interface* MakeInterface(Library* base, const TagItem* tags) {
    auto name = reinterpret_cast<CONST_STRPTR>(utility::GetTagData(MIT_Name, 0, tags));
    auto table = reinterpret_cast<const APTR*>(utility::GetTagData(MIT_VectorTable, 0, tags));
    if (!name || !table) return nullptr;
    ULONG methods = CountEntries(table);
    size_t nameOffset = sizeof(InterfaceData) + methods * sizeof(APTR);
    size_t size = nameOffset + std::strlen(name) + 1;
    auto* memory = static_cast<UBYTE*>(exec::AllocMem(static_cast<ULONG>(size), MEMF_PUBLIC | MEMF_CLEAR));
    if (!memory) return nullptr;
    auto* iface = reinterpret_cast<Interface*>(memory);
    std::memcpy(memory + sizeof(InterfaceData), table, methods * sizeof(APTR));
    std::strcpy(reinterpret_cast<char*>(memory + nameOffset), name);
    iface->Data.Link.ln_Type = NT_INTERFACE;
    iface->Data.Link.ln_Name = reinterpret_cast<char*>(memory + nameOffset);
    iface->Data.LibBase = base;
    iface->Data.Version = static_cast<ULONG>(utility::GetTagData(MIT_Version, 1, tags));
    iface->Data.Flags = static_cast<ULONG>(utility::GetTagData(MIT_Flags, 0, tags));
    iface->Data.PositiveSize = static_cast<ULONG>(size);
    // Link sits at the start of the record: GetInterface and DeleteLibrary cast the list node
    // straight back to the interface.
    exec::AddTail(InterfaceList(base), &iface->Data.Link);
    return iface;
}

}  // namespace

// Stops later opens only. OpenLibrary looks here before it searches its list, so a library that is
// already loaded is refused too, while bases opened earlier keep working.
void SetLibraryAbsent(CONST_STRPTR name, BOOL absent) {
    kernel::KernelLock lock;
    if (absent) {
        absentLibraries.insert(name);
    } else {
        absentLibraries.erase(name);
    }
}

namespace kernel {

ULONG InterfaceObtain(Interface* self) {
    return __atomic_fetch_add(&self->Data.RefCount, 1, __ATOMIC_ACQ_REL);
}
ULONG InterfaceRelease(Interface* self) {
    return __atomic_fetch_sub(&self->Data.RefCount, 1, __ATOMIC_ACQ_REL);
}

Library* MakeLibrary(CONST_STRPTR name, UWORD version, UWORD revision, ULONG dataSize,
                     std::initializer_list<InterfaceSpec> interfaces) {
    TagItem interfaceTags[4][4];
    // One entry more than the four interfaces allowed: the last stays NULL and ends the list for
    // CreateLibrary.
    const TagItem* interfaceLists[5] = {};
    size_t count = 0;
    for (const InterfaceSpec& entry : interfaces) {
        if (count == 4) return nullptr;
        TagItem* tags = interfaceTags[count];
        tags[0] = {MIT_Name, reinterpret_cast<uintptr_t>(entry.name)};
        tags[1] = {MIT_VectorTable, reinterpret_cast<uintptr_t>(entry.vectors)};
        tags[2] = {MIT_Version, 1};
        tags[3] = {TAG_DONE, 0};
        interfaceLists[count++] = tags;
    }
    const TagItem tags[] = {
        {CLT_DataSize, dataSize}, {CLT_Interfaces, reinterpret_cast<uintptr_t>(interfaceLists)}, {TAG_DONE, 0}};
    Library* library = exec::CreateLibrary(tags);
    if (!library) return nullptr;
    // The pointer is kept, not a copy, so the name must live as long as the library. Interface
    // names are copied and need not.
    library->lib_Node.ln_Name = const_cast<char*>(name);
    library->lib_Version = version;
    library->lib_Revision = revision;
    return library;
}

APTR NoDeviceOperation() {
    return nullptr;
}

void ForgetAbsentLibraries() {
    KernelLock lock;
    absentLibraries.clear();
}

}  // namespace kernel

namespace exec {

Library* CreateLibrary(const TagItem* tags) {
    ULONG dataSize = static_cast<ULONG>(utility::GetTagData(CLT_DataSize, sizeof(Library), tags));
    if (dataSize < sizeof(Library)) dataSize = sizeof(Library);
    auto traps = reinterpret_cast<const EmuTrap* const*>(utility::GetTagData(CLT_Vector68K, 0, tags));
    ULONG trapCount = CountEntries(traps);
    // Rounded up to a multiple of 16 to keep the base aligned: three vectors of 6 bytes take 18,
    // which becomes 32.
    ULONG negSize = (trapCount * LIB_VECTSIZE + 15) & ~15UL;
    ULONG blockSize = sizeof(LibraryHost) + negSize + dataSize;
    // MEMF_CLEAR matters beyond the base's data: trapCount starts at 0, which DeleteLibrary relies
    // on when creation stops early.
    auto* block = static_cast<UBYTE*>(AllocMem(blockSize, MEMF_PUBLIC | MEMF_CLEAR));
    if (!block) return nullptr;
    auto* host = reinterpret_cast<LibraryHost*>(block);
    auto* base = reinterpret_cast<Library*>(block + sizeof(LibraryHost) + negSize);
    host->blockSize = blockSize;
    NewList(reinterpret_cast<List*>(&host->interfaces));
    base->lib_Node.ln_Type = NT_LIBRARY;
    base->lib_NegSize = static_cast<UWORD>(negSize);
    base->lib_PosSize = static_cast<UWORD>(dataSize);

    bool complete = true;
    for (ULONG i = 0; i < trapCount && complete; ++i) {
        EmuTrap* trap = kernel::AllocTrap(*traps[i]);
        if (trap) {
            // Entry 0 goes to -6, entry 1 to -12, growing downwards from the base.
            kernel::WriteJumpEntry(base, -static_cast<LONG>((i + 1) * LIB_VECTSIZE), trap);
            // Raised only after the entry is written, so a failure at the third trap leaves 2 and
            // DeleteLibrary frees exactly those two.
            host->trapCount = i + 1;
        }
        complete = trap != nullptr;
    }
    auto interfaces = reinterpret_cast<const TagItem* const*>(utility::GetTagData(CLT_Interfaces, 0, tags));
    for (ULONG i = 0; complete && interfaces && interfaces[i]; ++i) {
        complete = MakeInterface(base, interfaces[i]) != nullptr;
    }
    if (!complete) {
        DeleteLibrary(base);
        return nullptr;
    }
    return base;
}

// Also cleans up a half-built base. Interfaces are freed whatever their RefCount, and the base is
// not unlinked from any list, so both must be settled before the call.
void DeleteLibrary(Library* library) {
    if (!library) return;
    LibraryHost* host = HostOfLibrary(library);
    while (Node* iface = RemHead(InterfaceList(library))) FreeMem(iface, 0);
    // The traps are found through the jump table, which lies in the block, so they must go before
    // the block does.
    for (ULONG i = 0; i < host->trapCount; ++i) {
        kernel::FreeTrap(JumpVectorTarget(library, -static_cast<LONG>((i + 1) * LIB_VECTSIZE)));
    }
    FreeMem(host, host->blockSize);
}

Library* OpenLibrary(CONST_STRPTR name, ULONG version) {
    if (!name) return nullptr;
    // Held from the search through create to AddTail, so two tasks opening the same library at
    // once cannot both build it. Calls inside create that take the lock nest.
    kernel::KernelLock lock;
    if (absentLibraries.count(name)) return nullptr;
    auto* library = reinterpret_cast<Library*>(FindName(&SysBase->LibList, name));
    if (!library) {
        for (const kernel::BuiltinLibrary* entry = kernel::builtinLibraries; entry->name; ++entry) {
            if (std::strcmp(entry->name, name) == 0) {
                library = entry->create();
                if (library) AddTail(&SysBase->LibList, &library->lib_Node);
                break;
            }
        }
    }
    // A library too old for the caller stays on the list uncounted: after a failed request for
    // version 50 of a version 40 library, a request for 40 finds the same base.
    if (!library || library->lib_Version < version) return nullptr;
    library->lib_OpenCnt++;
    return library;
}

// Built-in libraries stay in memory until shutdown, as if nobody expunged
// them.
APTR CloseLibrary(Library* library) {
    if (!library) return nullptr;
    kernel::KernelLock lock;
    // A surplus close leaves the count at 0.
    if (library->lib_OpenCnt > 0) library->lib_OpenCnt--;
    return nullptr;
}

Interface* GetInterface(Library* library, CONST_STRPTR name, ULONG version, const TagItem*) {
    if (!library || !name) return nullptr;
    Interface* iface;
    {
        kernel::KernelLock lock;
        iface = reinterpret_cast<Interface*>(FindName(InterfaceList(library), name));
    }
    // MakeLibrary gives its interfaces version 1, so asking one of them for version 2 yields NULL
    // and takes no reference.
    if (!iface || iface->Data.Version < version) return nullptr;
    iface->Obtain();
    return iface;
}

// With InterfaceRelease in the table this only lowers the count; the record itself lives until
// DeleteLibrary.
void DropInterface(Interface* iface) {
    if (iface) iface->Release();
}

// The offset counts bytes from the start of the record, so the first method is at
// sizeof(InterfaceData) and anything lower, which would hit the header, is refused. The caller
// must keep it on a method slot of this interface.
APTR SetMethod(Interface* iface, LONG offset, APTR newFunc) {
    if (!iface || offset < static_cast<LONG>(sizeof(InterfaceData))) return nullptr;
    auto* slot = reinterpret_cast<APTR*>(reinterpret_cast<UBYTE*>(iface) + offset);
    // Swapped in one step, so two tasks patching the same slot each get the function they really
    // replaced and can chain to it.
    return __atomic_exchange_n(slot, newFunc, __ATOMIC_ACQ_REL);
}

}  // namespace exec
