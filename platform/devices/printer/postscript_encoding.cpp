// See postscript_encoding.h.
#include "devices/printer/postscript_encoding.h"

#include <iterator>

namespace printer {

namespace {

// By their glyphs' names, in the order of their codes.
struct Glyph {
    char32_t code;
    const char* name;
};
// An entry's position gives its code through CodeOf, so moving one changes the encoding array and
// the lookup together. There is room for 63 entries: a 64th would get code 32, the space.
const Glyph kGlyphs[] = {
    {0x20AC, "Euro"},
    {0x2013, "endash"},
    {0x2014, "emdash"},
    {0x201C, "quotedblleft"},
    {0x201D, "quotedblright"},
    {0x2026, "ellipsis"},
    {0x2122, "trademark"},
    {0x0153, "oe"},
    {0x0160, "Scaron"},
    {0x2018, "quoteleft"},
    {0x2019, "quoteright"},
    {0x2022, "bullet"},
    {0x0141, "Lslash"},
    {0x0142, "lslash"},
    {0x0152, "OE"},
    {0x0161, "scaron"},
    {0x0178, "Ydieresis"},
    {0x017D, "Zcaron"},
    {0x017E, "zcaron"},
    {0xFB01, "fi"},
    {0xFB02, "fl"},
    {0x2212, "minus"},
    {0x2044, "fraction"},
    {0x0131, "dotlessi"},
    {0x0192, "florin"},
    {0x2030, "perthousand"},
    {0x2020, "dagger"},
    {0x2021, "daggerdbl"},
    {0x2039, "guilsinglleft"},
    {0x203A, "guilsinglright"},
    {0x201A, "quotesinglbase"},
    {0x201E, "quotedblbase"},
    {0x02C6, "circumflex"},
    {0x02DC, "tilde"},
    {0x02C7, "caron"},
    {0x02D8, "breve"},
    {0x02D9, "dotaccent"},
    {0x02DA, "ring"},
    {0x02DD, "hungarumlaut"},
    {0x02DB, "ogonek"},
};
const size_t kHighGlyphs = 32;  // at 128 to 159

// Entry 0 (Euro) gets 128 and entry 31 gets 159, the C1 range that Text drops from Latin-1 input;
// entry 32 (circumflex) starts again at 1, which leaves 0 free to mean no glyph.
UBYTE CodeOf(size_t glyph) {
    return UBYTE(glyph < kHighGlyphs ? 0x80 + glyph : 1 + glyph - kHighGlyphs);
}

}  // namespace

// PostScript's ISOLatin1Encoding names quoteright, minus and quoteleft for
// ' - and `, which would then print as ’ − and ‘; they are ASCII's own.
std::string PostScriptEncoding() {
    std::string ps =
        "/Enc ISOLatin1Encoding 256 array copy def\n"
        "Enc 39 /quotesingle put Enc 45 /hyphen put Enc 96 /grave put\n";
    for (size_t i = 0; i < std::size(kGlyphs); ++i) {
        // Each range of codes is a separate array stored with putinterval, at 128 and then at 1,
        // so the second start first closes the array before it.
        if (i == 0 || i == kHighGlyphs) {
            if (i != 0) ps += "] putinterval\n";
            ps += "Enc " + std::to_string(CodeOf(i)) + " [";
        }
        ps += std::string("/") + kGlyphs[i].name + (i % 8 == 7 ? "\n" : " ");
    }
    // Closes the array that the loop leaves open.
    return ps + "] putinterval\n";
}

// ASCII and Latin-1 characters also give 0, as the table lacks them; SetsCharacter takes 0 as not
// printable this way.
UBYTE PostScriptGlyphCode(char32_t code) {
    for (size_t i = 0; i < std::size(kGlyphs); ++i) {
        if (kGlyphs[i].code == code) return CodeOf(i);
    }
    return 0;
}

}  // namespace printer
