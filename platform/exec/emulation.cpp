// 68k jump tables and emulator traps.
//
// A jump table entry holds a 32-bit address, so the traps it points to live
// in an arena mapped below 4 GiB. The stand-in runs no 68k code:
// EmulateTags follows a jump table entry (or starts at a trap) and calls
// the trap's host function with the register frame built from its tags.
#include "exec/emulation.h"

#include <sys/mman.h>

#include <cstring>
#include <mutex>

#include "exec/exec_calls.h"
#include "utility/tag_lists.h"

namespace kernel {

namespace {

constexpr size_t arenaSize = 64 * 1024;
constexpr size_t trapSlots = arenaSize / sizeof(EmuTrap);

std::mutex arenaMutex;
EmuTrap* arena = nullptr;
bool used[trapSlots];

}  // namespace

bool BootTrapArena() {
    int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_32BIT
    flags |= MAP_32BIT;
#endif
    void* memory = mmap(reinterpret_cast<void*>(0x10000000), arenaSize, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (memory == MAP_FAILED) return false;
    if (reinterpret_cast<uintptr_t>(memory) + arenaSize > 0xFFFFFFFFull) {
        munmap(memory, arenaSize);
        return false;
    }
    arena = static_cast<EmuTrap*>(memory);
    std::memset(used, 0, sizeof(used));
    return true;
}

void ShutdownTrapArena() {
    if (arena) munmap(arena, arenaSize);
    arena = nullptr;
}

EmuTrap* AllocTrap(const EmuTrap& trap) {
    std::lock_guard<std::mutex> guard(arenaMutex);
    for (size_t i = 0; arena && i < trapSlots; ++i) {
        if (!used[i]) {
            used[i] = true;
            arena[i] = trap;
            return &arena[i];
        }
    }
    return nullptr;
}

void FreeTrap(const EmuTrap* trap) {
    std::lock_guard<std::mutex> guard(arenaMutex);
    if (!arena || trap < arena || trap >= arena + trapSlots) return;
    used[trap - arena] = false;
}

void WriteJumpEntry(Library* base, LONG lvo, const EmuTrap* trap) {
    auto* entry = reinterpret_cast<UBYTE*>(base) + lvo;
    UWORD opcode = JMPINSTR;
    ULONG address = static_cast<ULONG>(reinterpret_cast<uintptr_t>(trap));
    std::memcpy(entry, &opcode, sizeof(opcode));
    std::memcpy(entry + sizeof(opcode), &address, sizeof(address));
}

}  // namespace kernel

const EmuTrap* JumpVectorTarget(const Library* base, LONG lvo) {
    const auto* entry = reinterpret_cast<const UBYTE*>(base) + lvo;
    UWORD opcode;
    std::memcpy(&opcode, entry, sizeof(opcode));
    if (opcode != JMPINSTR) return nullptr;
    ULONG address;
    std::memcpy(&address, entry + sizeof(opcode), sizeof(address));
    return reinterpret_cast<const EmuTrap*>(static_cast<uintptr_t>(address));
}

namespace exec {

uintptr_t EmulateTags(APTR initPC, const TagItem* tags) {
    if (!initPC) return 0;
    const EmuTrap* trap = static_cast<const EmuTrap*>(initPC);
    UWORD opcode;
    std::memcpy(&opcode, initPC, sizeof(opcode));
    if (opcode == JMPINSTR) {
        ULONG address;
        std::memcpy(&address, static_cast<UBYTE*>(initPC) + sizeof(opcode), sizeof(address));
        trap = reinterpret_cast<const EmuTrap*>(static_cast<uintptr_t>(address));
    }
    if (!trap || trap->Instruction[0] != TRAPINST_HI || trap->Instruction[1] != TRAPINST_LO || !trap->Function) {
        return 0;
    }
    uintptr_t registers[16] = {};
    while (const TagItem* item = utility::NextTagItem(&tags)) {
        if (item->ti_Tag >= ET_RegisterD0 && item->ti_Tag < ET_RegisterD0 + 16) {
            registers[item->ti_Tag - ET_RegisterD0] = item->ti_Data;
        }
    }
    uintptr_t result = trap->Function(registers);
    return trap->Type == TRAPTYPENR ? 0 : result;
}

}  // namespace exec
