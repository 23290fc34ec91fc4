// Buttons worked from the keyboard; see button_keys.h.
#include "ui/button_keys.h"

#include "core/libraries.h"
#include "platform/keymap.h"
#include "ui/main_window.h"

namespace {

// Follows a button through a key press and its release. ButtonKeyCharacter turns the raw key into
// a character, and PressOrReleaseButton then draws, holds or fires the target. The caller's *held
// is all that is kept between events, so both calls must get the same one.
constexpr UWORD kShiftKeys = IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT;

void LetGo(struct Window* window, struct Gadget** held) {
    if (!*held) return;
    DrawButtonState(window, *held, FALSE);
    *held = nullptr;
}

}  // namespace

void DrawButtonState(struct Window* window, struct Gadget* gadget, BOOL pressed) {
    auto* image = static_cast<Image*>(pressed ? gadget->SelectRender : gadget->GadgetRender);
    if (!window || !image) return;
    IIntuition->DrawImageState(window->RPort, image, gadget->LeftEdge, gadget->TopEdge,
                               pressed ? IDS_SELECTED : IDS_NORMAL, drawInfo);
}

char ButtonKeyCharacter(struct Window* window, struct Gadget** held, UWORD code, UWORD qualifier) {
    if (qualifier & IEQUALIFIER_REPEAT) return 0;
    if (qualifier & kShiftKeys) {
        LetGo(window, held);
        return 0;
    }
    InputEvent event{};
    event.ie_Class = IECLASS_RAWKEY;
    // Without the release bit, a key's release maps to the same character as its press.
    event.ie_Code = code & ~IECODE_UP_PREFIX;
    char c = 0;
    if (IKeymap->MapRawKey(&event, &c, 1, nullptr) != 1) return 0;
    return c;
}

void PressOrReleaseButton(struct Window* window, struct Gadget** held, struct Gadget* target, UWORD code, char key,
                          void (*fire)(struct Gadget* target, char key)) {
    // The other key's own target is not pressed by this event; that takes a new press.
    if (*held && *held != target) {
        LetGo(window, held);
        return;
    }
    if (!target || (target->Flags & GFLG_DISABLED)) return;
    if (code & IECODE_UP_PREFIX) {
        // After a cancelled press the release finds nothing held and fires nothing.
        if (!*held) return;
        DrawButtonState(window, target, FALSE);
        *held = nullptr;
        fire(target, key);
        return;
    }
    DrawButtonState(window, target, TRUE);
    *held = target;
}
