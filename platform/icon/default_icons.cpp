// The built-in default icons and their files; see default_icons.h.
//
// The pictures are drawn here as rows of letters, one letter per pixel,
// in the standard pens: '.' clear, 'g' grey (pen 0), 'k' black, 'w'
// white, 'b' blue, 'd' dark grey, 'l' light grey, 'o' brown, 'p' rose.
// They map to the pens exactly, so they look the same on every screen.
#include "icon/default_icons.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "intuition/intuition_platform.h"

namespace icon {

namespace {

// A letter's index here is its pen number: 'g' is 0, 'k' 1, 'w' 2, up to 'p' at 7. Reordering the
// letters recolours every picture. '.' is left out on purpose, as a letter not found stays clear.
const char kPenLetters[] = "gkwbdlop";

// clang-format off
// A diskette: its shutter above, its label below.
const char* const kDiskArt[] = {
    "............................",
    ".kkkkkkkkkkkkkkkkkkkkkkkkk..",
    ".kbbbbbkllllllllllllkbbbbbk.",
    ".kbbbbbklllllllbbbblkbbbbbk.",
    ".kbbbbbklllllllbbbblkbbbbbk.",
    ".kbbbbbklllllllbbbblkbbbbbk.",
    ".kbbbbbklllllllbbbblkbbbbbk.",
    ".kbbbbbklllllllbbbblkbbbbbk.",
    ".kbbbbbkllllllllllllkbbbbbk.",
    ".kbbbbbkkkkkkkkkkkkkkbbbbbk.",
    ".kbbbbbbbbbbbbbbbbbbbbbbbbk.",
    ".kbbbbbbbbbbbbbbbbbbbbbbbbk.",
    ".kbbbbbbbbbbbbbbbbbbbbbbbbk.",
    ".kbbkkkkkkkkkkkkkkkkkkkkbbk.",
    ".kbbkwwwwwwwwwwwwwwwwwwkbbk.",
    ".kbbkwwwwwwwwwwwwwwwwwwkbbk.",
    ".kbbkwwddddddddddddddwwkbbk.",
    ".kbbkwwwwwwwwwwwwwwwwwwkbbk.",
    ".kbbkwwwwwwwwwwwwwwwwwwkbbk.",
    ".kbbkwwddddddddddddddwwkbbk.",
    ".kbbkwwwwwwwwwwwwwwwwwwkbbk.",
    ".kbbkwwwwwwwwwwwwwwwwwwkbbk.",
    ".kbbkwwddddddddddddddwwkbbk.",
    ".kbbkwwwwwwwwwwwwwwwwwwkbbk.",
    ".kbbkwwwwwwwwwwwwwwwwwwkbbk.",
    ".kbbkwwwwwwwwwwwwwwwwwwkbbk.",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkk.",
    "............................",
    nullptr,
};

// The front of a cabinet drawer with its handle.
const char* const kDrawerArt[] = {
    "................................",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    ".kppppppppppppppppppppppppppppk.",
    ".kpoooooooooooooooooooooooooook.",
    ".kpoooooooooooooooooooooooooook.",
    ".kpokkkkkkkkkkkkkkkkkkkkkkkkook.",
    ".kpokppppppppppppppppppppppkook.",
    ".kpokooooooooooooooooooooookook.",
    ".kpokooooooooooooooooooooookook.",
    ".kpokoooooookkkkkkkkoooooookook.",
    ".kpokoooooookllllllkoooooookook.",
    ".kpokoooooookkkkkkkkoooooookook.",
    ".kpokooooooooddddddooooooookook.",
    ".kpokooooooooooooooooooooookook.",
    ".kpokooooooooooooooooooooookook.",
    ".kpokooooooooooooooooooooookook.",
    ".kpokooooooooooooooooooooookook.",
    ".kpokkkkkkkkkkkkkkkkkkkkkkkkook.",
    ".kpoooooooooooooooooooooooooook.",
    ".kpoooooooooooooooooooooooooook.",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    "................................",
    nullptr,
};

// A program's window: the title bar, and a prompt in it.
const char* const kToolArt[] = {
    "..............................",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    ".kbbbbbbbbbbbbbbbbbbbbbbbbbbk.",
    ".kbbbbbbbbbbbbbbbbbbbbbbwwwbk.",
    ".kbbbbbbbbbbbbbbbbbbbbbbwwwbk.",
    ".kbbbbbbbbbbbbbbbbbbbbbbbbbbk.",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    ".kwwwkkwwwwwwwwwwwwwwwwwwwwwk.",
    ".kwwwwkkwwwwwwwwwwwwwwwwwwwwk.",
    ".kwwwwwkkwwwwwwwwwwwwwwwwwwwk.",
    ".kwwwwkkwwwwwwwwwwwwwwwwwwwwk.",
    ".kwwwkkwwwwkkkkkwwbbwwwwwwwwk.",
    ".kwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    "..............................",
    nullptr,
};

// A page of text with its corner folded.
const char* const kProjectArt[] = {
    "..kkkkkkkkkkkkkkk.......",
    "..kwwwwwwwwwwwwwkk......",
    "..kwwwwwwwwwwwwwklk.....",
    "..kwwwwwwwwwwwwwkllk....",
    "..kwwwwwwwwwwwwwklllk...",
    "..kwwwwwwwwwwwwwkkkkkk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kwwddddddddddddddwwk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kwwddddddddddddddwwk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kwwddddddddddddddwwk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kwwddddddddddddddwwk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kwwddddddddddddddwwk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kwwdddddddddwwwwwwwk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kkkkkkkkkkkkkkkkkkkk..",
    nullptr,
};

// A can with its lid.
const char* const kGarbageArt[] = {
    ".........kkkkkk.........",
    ".........kllllk.........",
    ".........kkkkkk.........",
    ".kkkkkkkkkkkkkkkkkkkkkk.",
    ".kllllllllllllllllllllk.",
    ".kllllllllllllllllllllk.",
    ".kkkkkkkkkkkkkkkkkkkkkk.",
    "...kkkkkkkkkkkkkkkkkk...",
    "...kllllllllllllllllk...",
    "...kllldwlldwlldwlllk...",
    "...kllldwlldwlldwlllk...",
    "...kllldwlldwlldwlllk...",
    "...kllldwlldwlldwlllk...",
    "...kllldwlldwlldwlllk...",
    "...kllldwlldwlldwlllk...",
    "...kllldwlldwlldwlllk...",
    "...kllldwlldwlldwlllk...",
    "...kllldwlldwlldwlllk...",
    "...kllldwlldwlldwlllk...",
    "...kllldwlldwlldwlllk...",
    "...kllldwlldwlldwlllk...",
    "...kllldwlldwlldwlllk...",
    "...kllldwlldwlldwlllk...",
    "...kllldwlldwlldwlllk...",
    "...kllldwlldwlldwlllk...",
    "...kllldwlldwlldwlllk...",
    "...kllllllllllllllllk...",
    "...kkkkkkkkkkkkkkkkkk...",
    nullptr,
};

// clang-format on

const char* const* Art(UBYTE kind) {
    // The rows returned end with a null pointer, which is how BuiltInPicture finds the height. A
    // new picture needs that last entry too, and a first row of full width.
    switch (kind) {
        case WBDISK:
            return kDiskArt;
        case WBDRAWER:
            return kDrawerArt;
        case WBTOOL:
            return kToolArt;
        case WBPROJECT:
            return kProjectArt;
        default:
            return kGarbageArt;
    }
}

// The word goes into both the DOS name of DefaultIconPath and the host file name of
// InstallDefaultIcons, so the two agree as long as both take it from here. Any kind not listed is
// called garbage, just as Art draws it.
const char* KindName(UBYTE kind) {
    switch (kind) {
        case WBDISK:
            return "disk";
        case WBDRAWER:
            return "drawer";
        case WBTOOL:
            return "tool";
        case WBPROJECT:
            return "project";
        default:
            return "garbage";
    }
}

}  // namespace

// Callers should test for 0 before passing the result on: Art and KindName do not reject it but
// treat it as garbage. The kinds that have a picture of their own come back unchanged.
UBYTE DefaultKind(LONG type) {
    switch (type) {
        case WBDISK:
        case WBDEVICE:
        case WBKICK:
            return WBDISK;
        case WBDRAWER:
        case WBTOOL:
        case WBPROJECT:
        case WBGARBAGE:
            return static_cast<UBYTE>(type);
        case WBAPPICON:
            return WBTOOL;
        default:
            return 0;
    }
}

std::string DefaultIconPath(UBYTE kind) {
    return std::string("ENV:Sys/def_") + KindName(kind) + ".info";
}

// Turns the rows of letters into RGBA, four bytes a pixel, row after row from the top. The width
// is taken from the first row alone, the height from counting rows up to the null pointer.
Picture BuiltInPicture(UBYTE kind) {
    const char* const* rows = Art(kind);
    Picture picture;
    picture.width = static_cast<UWORD>(std::strlen(rows[0]));
    while (rows[picture.height]) ++picture.height;
    // All zero means every pixel starts fully transparent, so the loop below writes only the
    // pixels that have a pen. Widening the first factor to size_t keeps the whole product in that
    // type.
    picture.rgba.assign(size_t{picture.width} * picture.height * 4, 0);
    for (UWORD y = 0; y < picture.height; ++y) {
        // The test for the terminator ends a row shorter than the first, leaving its rest clear.
        // It also keeps strchr from being asked for the zero character, which it would find at the
        // end of kPenLetters and so give an index past the last pen.
        for (UWORD x = 0; x < picture.width && rows[y][x]; ++x) {
            const char* letter = std::strchr(kPenLetters, rows[y][x]);
            if (!letter) continue;
            // In the 28 pixels wide disk, x = 1 and y = 1 give (28 + 1) * 4 = 116. The letter
            // there is 'k', so bytes 116 to 118 get the colour of pen 1 and byte 119 the alpha
            // 255.
            UBYTE* pixel = &picture.rgba[(size_t{y} * picture.width + x) * 4];
            std::memcpy(pixel, intui::StandardColour(static_cast<int>(letter - kPenLetters)), 3);
            pixel[3] = 255;
        }
    }
    return picture;
}

// Only the type and the picture are set. The other fields keep the defaults of IconRecord: no
// default tool, a stack of 0, no tool types and NO_ICON_POSITION for both coordinates.
IconRecord BuiltInIcon(UBYTE kind) {
    IconRecord record;
    record.type = kind;
    EncodePng(BuiltInPicture(kind), record.png);
    return record;
}

void InstallDefaultIcons(const std::string& hostDrawer) {
    // mkdir makes only the last drawer of the path, so the parent has to exist before this is
    // called. An existing drawer is used as it is; any other failure gives up without a report.
    if (mkdir(hostDrawer.c_str(), 0700) != 0 && errno != EEXIST) return;
    for (UBYTE kind : {WBDISK, WBDRAWER, WBTOOL, WBPROJECT, WBGARBAGE}) {
        std::string path = hostDrawer + "/def_" + KindName(kind) + ".info";
        struct stat info;
        // Whatever already has the name is left alone, so an icon the user has changed survives
        // every start; deleting the file brings the built-in one back at the next call.
        if (stat(path.c_str(), &info) == 0) continue;
        std::string text;
        // A kind that cannot be formatted is passed over, and the remaining ones are still
        // written.
        if (!FormatIconFile(BuiltInIcon(kind), text)) continue;
        // Written beside and renamed, so that a machine that dies here
        // leaves no half icon for the next start to keep.
        std::string temporary = path + ".new";
        bool written;
        {
            // The inner block closes the stream before the rename below. Truncating discards what
            // an interrupted run may have left under the temporary name.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            // The flush hands the buffered text to the system while the result can still be
            // checked; without it a refused write could show only in the destructor, which reports
            // nothing.
            written = static_cast<bool>(out << text) && static_cast<bool>(out.flush());
        }
        // The rename is tried only after a complete write. If either fails, the temporary file is
        // removed and the final name stays missing, so the next call tries this kind again.
        if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) std::remove(temporary.c_str());
    }
}

}  // namespace icon
