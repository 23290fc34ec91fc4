// FormatText's one call into RawDoFmt; see format_text.h.
#include "core/format_text.h"

namespace {

// Where RawDoFmt's characters go: the buffer while room for the NUL is
// left; the rest is counted and dropped.
struct BoundedText {
    STRPTR buffer;
    size_t size;
    size_t used;
};

void PutBounded(UBYTE ch, APTR data) {
    auto* text = static_cast<BoundedText*>(data);
    if (text->used + 1 < text->size) text->buffer[text->used] = static_cast<char>(ch);
    ++text->used;
}

}  // namespace

void FormatTextArgs(STRPTR buffer, size_t size, CONST_STRPTR format, const RawDoFmtArg* args) {
    if (size == 0) return;
    BoundedText text{buffer, size, 0};
    IExec->RawDoFmt(format, const_cast<RawDoFmtArg*>(args), PutBounded, &text);
    buffer[text.used < size ? text.used : size - 1] = '\0';
}
