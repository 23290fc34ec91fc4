// A font loaded through FreeType: its glyphs for the 256 characters of
// Latin-1, rendered monochrome once, and the TextFont record programs see.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics.h"

namespace gfx {

struct Glyph {
    bool present = false;
    int advance = 0;  // pixels to the next pen position
    int left = 0;     // ink start relative to the pen position
    int top = 0;      // rows of ink above the baseline row, that row included
    int width = 0;
    int height = 0;
    std::vector<UBYTE> ink;  // width × height, 1 = set
};

struct FontFace {
    TextFont font{};
    std::string name;  // as opened: "name.font" or a path
    std::string path;  // the file
    UWORD size = 0;
    bool bold = false;  // the file is the bold face
    Glyph glyphs[256];
    int refs = 0;
};

inline FontFace* FaceOf(const TextFont* font) {
    return static_cast<FontFace*>(font->tf_CharData);
}

// The glyph of a character, with a fallback to '?' for missing ones.
const Glyph& GlyphOf(const FontFace* face, UBYTE c);

}  // namespace gfx
