// Fonts: names resolved to font files of the host's font packages, loaded
// with FreeType (bitmap strikes directly, .pcf.gz included; scalable fonts
// rendered monochrome at the asked height), shared while open.
#include <ft2build.h>
#include <sys/stat.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include FT_FREETYPE_H

#include "graphics/font_face.h"
#include "graphics/gfx.h"

namespace gfx {

namespace {

// Guards the variables below. It is not recursive, so code that already holds it calls OpenLocked,
// never OpenFont.
std::mutex fontMutex;
FT_Library library = nullptr;
// Owns the faces. An entry stays after its last CloseFont, so reopening needs no new load;
// ShutdownFonts deletes them.
std::map<std::string, FontFace*> openFaces;  // key: path and size
FontSpec screenSpec{"terminus.font", 14};
FontSpec defaultSpec{"terminus.font", 12};
// Backing storage for the names that the specs point to once SetSystemFonts has run.
std::string screenName, defaultName;
TextAttr screenAttr{};
TextFont* defaultFont = nullptr;

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The font packages this machine knows, by the names programs ask for.
// Terminus comes as bitmap strikes for a range of heights and as a
// scalable face for the rest; "topaz.font", the classic system font name,
// is served by Terminus too.
std::string ResolvePath(const std::string& name, UWORD size, bool bold, bool* boldFile) {
    *boldFile = false;
    // A name with a slash is taken as a file path, with its case kept and no bold lookup.
    if (name.find('/') != std::string::npos) return Exists(name) ? name : std::string();
    std::string family = Lower(name);
    if (family.size() > 5 && family.compare(family.size() - 5, 5, ".font") == 0) family.resize(family.size() - 5);
    if (family == "terminus" || family == "topaz") {
        // The asked weight comes first, then the regular one. Bold at size 14 tries
        // ter-u14b_unicode.pcf.gz, then ter-u14n_unicode.pcf.gz; boldFile tells the caller which
        // kind was found.
        for (bool b : {bold, false}) {
            std::string p =
                "/usr/share/fonts/X11/misc/ter-u" + std::to_string(size) + (b ? "b" : "n") + "_unicode.pcf.gz";
            if (Exists(p)) {
                *boldFile = b;
                return p;
            }
        }
        // No strike of this height exists, so the scalable face serves, with boldFile still false.
        std::string ttf = "/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf";
        return Exists(ttf) ? ttf : std::string();
    }
    static const std::map<std::string, std::pair<const char*, const char*>> dejavu = {
        {"dejavusans", {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}},
        {"dejavu sans", {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}},
        {"dejavusansmono", {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"}},
        {"dejavu sans mono", {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"}},
        {"dejavuserif", {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"}},
    };
    auto it = dejavu.find(family);
    if (it == dejavu.end()) return {};
    for (bool b : {bold, false}) {
        std::string p = std::string("/usr/share/fonts/truetype/dejavu/") + (b ? it->second.second : it->second.first);
        if (Exists(p)) {
            *boldFile = b;
            return p;
        }
    }
    return {};
}

// Renders every Latin-1 character of the face at `size` pixels.
FontFace* LoadFace(const std::string& name, const std::string& path, UWORD size, bool boldFile) {
    // FreeType starts with the first load, and again with the first one after ShutdownFonts has
    // reset the pointer.
    if (library == nullptr && FT_Init_FreeType(&library) != 0) return nullptr;
    FT_Face face;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) return nullptr;
    bool ok;
    // A bitmap-only face cannot be scaled, so the strike nearest in height is chosen; on a tie the
    // earlier one stays. Asked for 13 with strikes of 12 and 14 in that order, it takes 12.
    if (face->num_fixed_sizes > 0 && !FT_IS_SCALABLE(face)) {
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            if (std::abs(face->available_sizes[i].height - size) < std::abs(face->available_sizes[best].height - size))
                best = i;
        }
        ok = FT_Select_Size(face, best) == 0;
    } else {
        ok = FT_Set_Pixel_Sizes(face, 0, size) == 0;
    }
    if (!ok) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto face_ = std::make_unique<FontFace>();
    FontFace* f = face_.get();
    // FreeType metrics are in 1/64 pixel and the descender is normally negative. An ascender of
    // 768 and a descender of -192 give 12 and 3, hence a tf_YSize of 15 and a tf_Baseline of 11.
    int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    if (ascent + descent <= 0) {
        ascent = size;
        descent = 0;
    }
    bool proportional = false;
    int firstAdvance = -1;
    for (int c = 0; c < 256; ++c) {
        FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
        // Control codes and characters the face lacks keep present false, and GlyphOf then puts
        // '?' in their place.
        if (index == 0 || c < 32 || (c >= 127 && c < 160)) continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        Glyph& g = f->glyphs[c];
        g.present = true;
        // Adding 32 rounds to the nearest whole pixel: 416, or 6.5 pixels, becomes 7.
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(slot->bitmap.width);
        g.height = static_cast<int>(slot->bitmap.rows);
        g.ink.assign(static_cast<size_t>(g.width) * g.height, 0);
        for (int y = 0; y < g.height; ++y) {
            // Rows are pitch bytes apart, which can be more than the pixels need, so the width
            // cannot be used to step through them.
            const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
            for (int x = 0; x < g.width; ++x) {
                // Monochrome rows pack eight pixels to a byte, leftmost in the high bit: x = 10 is
                // byte 1, mask 0x20. Other bitmaps are read as one byte per pixel and cut at half
                // intensity.
                bool on = slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] & (0x80 >> (x & 7))) != 0
                                                                        : row[x] >= 128;
                g.ink[static_cast<size_t>(y) * g.width + x] = on ? 1 : 0;
            }
        }
        if (firstAdvance < 0)
            firstAdvance = g.advance;
        else if (g.advance != firstAdvance)
            proportional = true;
    }
    // The glyphs and metrics have been copied out by now, so the FontFace does not depend on the
    // FreeType face.
    FT_Done_Face(face);
    f->name = name;
    f->path = path;
    f->size = size;
    f->bold = boldFile;
    TextFont& tf = f->font;
    tf.tf_Message.mn_Node.ln_Type = NT_FONT;
    // Points into f->name, so the name has to be assigned first and left unchanged while the font
    // is in use.
    tf.tf_Message.mn_Node.ln_Name = const_cast<char*>(f->name.c_str());
    tf.tf_YSize = static_cast<UWORD>(ascent + descent);
    tf.tf_Baseline = static_cast<UWORD>(ascent > 0 ? ascent - 1 : 0);
    // The width of 'n' stands for the font's nominal width, then that of '?', then half the height
    // if neither has an advance.
    const Glyph& n = f->glyphs['n'].present ? f->glyphs['n'] : f->glyphs['?'];
    tf.tf_XSize = static_cast<UWORD>(n.advance > 0 ? n.advance : size / 2);
    tf.tf_Style = boldFile ? FSF_BOLD : FS_NORMAL;
    tf.tf_Flags = static_cast<UBYTE>(FPF_DISKFONT | FPF_DESIGNED | (proportional ? FPF_PROPORTIONAL : 0));
    tf.tf_BoldSmear = 1;
    tf.tf_LoChar = 32;
    tf.tf_HiChar = 255;
    tf.tf_CharData = f;
    // Ownership passes to the caller; OpenLocked stores the face in openFaces.
    return face_.release();
}

// The caller must hold fontMutex. Each success adds a reference, to be given back with CloseFont.
TextFont* OpenLocked(const char* name, UWORD size, bool bold) {
    bool boldFile = false;
    std::string path = ResolvePath(name, size, bold, &boldFile);
    if (path.empty()) return nullptr;
    // The size is part of the key because one scalable file serves many heights. "topaz.font" and
    // "terminus.font" can meet in one entry, which keeps the name it was first loaded under.
    std::string key = path + "#" + std::to_string(size);
    auto it = openFaces.find(key);
    FontFace* face = it != openFaces.end() ? it->second : LoadFace(name, path, size, boldFile);
    if (face == nullptr) return nullptr;
    openFaces[key] = face;
    ++face->refs;
    face->font.tf_Accessors = static_cast<UWORD>(face->refs);
    return &face->font;
}

}  // namespace

const Glyph& GlyphOf(const FontFace* face, UBYTE c) {
    if (face->glyphs[c].present) return face->glyphs[c];
    return face->glyphs['?'];
}

// The names are copied, so the caller's strings may go away afterwards. A default font that is
// already open stays in use, so a new default only takes effect if set before the first
// DefaultFont call.
void SetSystemFonts(const FontSpec& screenFont, const FontSpec& systemDefault) {
    std::lock_guard<std::mutex> lock(fontMutex);
    screenName = screenFont.name;
    defaultName = systemDefault.name;
    screenSpec = {screenName.c_str(), screenFont.size};
    defaultSpec = {defaultName.c_str(), systemDefault.size};
}

TextFont* OpenFont(const TextAttr* attr) {
    if (attr == nullptr || attr->ta_Name == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(fontMutex);
    return OpenLocked(attr->ta_Name, attr->ta_YSize, (attr->ta_Style & FSF_BOLD) != 0);
}

void CloseFont(TextFont* font) {
    if (font == nullptr) return;
    std::lock_guard<std::mutex> lock(fontMutex);
    FontFace* face = FaceOf(font);
    // The count stops at 0 and the face stays loaded for the next OpenFont.
    if (face->refs > 0) --face->refs;
    font->tf_Accessors = static_cast<UWORD>(face->refs);
}

// The default font stays open until shutdown; when the configured one is
// missing, Terminus 12 (always installed with the display) stands in.
TextFont* DefaultFont() {
    // The reference is taken once, when the font is first opened; later calls return the same
    // pointer without adding one, so they are not paired with CloseFont. The result is null if the
    // fallback cannot be loaded either.
    std::lock_guard<std::mutex> lock(fontMutex);
    if (defaultFont == nullptr) defaultFont = OpenLocked(defaultSpec.name, defaultSpec.size, false);
    if (defaultFont == nullptr) defaultFont = OpenLocked("terminus.font", 12, false);
    return defaultFont;
}

// Returns one shared structure, refilled on each call. Its name points into the current spec, so a
// caller that needs it beyond the next SetSystemFonts must copy the text.
TextAttr* ScreenFontAttr() {
    std::lock_guard<std::mutex> lock(fontMutex);
    screenAttr.ta_Name = screenSpec.name;
    screenAttr.ta_YSize = screenSpec.size;
    screenAttr.ta_Style = FS_NORMAL;
    screenAttr.ta_Flags = FPF_DISKFONT;
    return &screenAttr;
}

// Deletes the faces whatever their reference counts, so no TextFont obtained earlier may be used
// afterwards. The cleared map and pointers let fonts be opened afresh.
void ShutdownFonts() {
    std::lock_guard<std::mutex> lock(fontMutex);
    for (auto& entry : openFaces) delete entry.second;
    openFaces.clear();
    defaultFont = nullptr;
    if (library != nullptr) FT_Done_FreeType(library);
    library = nullptr;
}

}  // namespace gfx
