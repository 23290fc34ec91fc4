// See host_keys.h. The characters ride in the address itself: its lowest
// bit set (no event's address is odd), their count in the next three bits,
// the characters in the bytes above.
#include "keymap/host_keys.h"

#include <cstdint>

#include "keymap/default_keymap.h"

namespace keymap {

namespace {

const uintptr_t kHostTag = 1;
const UWORD kCommandKeys = IEQUALIFIER_CONTROL | IEQUALIFIER_LCOMMAND | IEQUALIFIER_RCOMMAND;

static_assert(sizeof(uintptr_t) >= kMaxHostChars + 1, "the characters ride in an address");

}  // namespace

void AttachHostChars(InputEvent* event, std::string_view latin1) {
    size_t count = latin1.size() < kMaxHostChars ? latin1.size() : kMaxHostChars;
    uintptr_t packed = kHostTag | (count << 1);
    for (size_t i = 0; i < count; ++i) packed |= uintptr_t{static_cast<UBYTE>(latin1[i])} << (8 * (i + 1));
    event->ie_EventAddress = reinterpret_cast<APTR>(packed);
}

LONG MapKey(UWORD code, UWORD qualifier, APTR address, STRPTR buffer, LONG length) {
    auto packed = reinterpret_cast<uintptr_t>(address);
    if (!(packed & kHostTag) || (code & IECODE_UP_PREFIX) || (qualifier & kCommandKeys)) {
        return MapDefault(code, qualifier, buffer, length);
    }
    auto count = static_cast<LONG>((packed >> 1) & 7);
    if (count == 0) return 0;
    if (length < count || buffer == nullptr) return -1;
    for (LONG i = 0; i < count; ++i) buffer[i] = static_cast<char>((packed >> (8 * (i + 1))) & 0xFF);
    return count;
}

LONG MapKey(const InputEvent* event, STRPTR buffer, LONG length) {
    return MapKey(event->ie_Code, event->ie_Qualifier, event->ie_EventAddress, buffer, length);
}

}  // namespace keymap
