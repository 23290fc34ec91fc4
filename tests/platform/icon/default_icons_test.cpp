// The built-in default icons: drawn in the standard pens, and written as
// the machine's files only where the user has none.
#include "icon/default_icons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "intuition/intuition_platform.h"
#include "support/host_file.h"
#include "support/temp_root.h"

namespace {

// The kinds that have a picture of their own. Both tests go through this list, so a new built-in
// picture belongs here too.
const UBYTE kKinds[] = {WBDISK, WBDRAWER, WBTOOL, WBPROJECT, WBGARBAGE};

TEST(DefaultIcons, PicturesAreDrawnInTheStandardPens) {
    for (UBYTE kind : kKinds) {
        SCOPED_TRACE(int{kind});
        icon::Picture picture = icon::BuiltInPicture(kind);
        EXPECT_GE(picture.width, 16);
        EXPECT_GE(picture.height, 16);
        EXPECT_LE(picture.width, icon::kMaxPictureSide);
        std::vector<UBYTE> pens, mask;
        // Gives a pen and a mask entry for each pixel; entry i belongs to the four RGBA bytes from
        // i * 4.
        icon::MapToPens(picture, pens, mask);
        size_t drawn = 0;
        for (size_t i = 0; i < pens.size(); ++i) {
            const UBYTE* pixel = &picture.rgba[i * 4];
            // Fully clear or fully opaque: a pen cannot show anything between.
            EXPECT_TRUE(pixel[3] == 0 || pixel[3] == 255) << i;
            if (!mask[i]) continue;
            ++drawn;
            // Compares three bytes, the colour without alpha. An exact match means that the
            // mapping to pens loses nothing.
            EXPECT_EQ(std::memcmp(pixel, intui::StandardColour(pens[i]), 3), 0) << i;
        }
        // Mostly drawn, with a clear border somewhere around it.
        EXPECT_GT(drawn, pens.size() / 2);
        EXPECT_LT(drawn, pens.size());
    }
    // Kinds without a picture of their own look like their nearest kind.
    EXPECT_EQ(icon::DefaultKind(WBKICK), WBDISK);
    EXPECT_EQ(icon::DefaultKind(WBDEVICE), WBDISK);
    EXPECT_EQ(icon::DefaultKind(WBAPPICON), WBTOOL);
    // Values that name no kind, here one below and one above the known ones, give 0 and not some
    // nearest kind.
    EXPECT_EQ(icon::DefaultKind(0), 0);
    EXPECT_EQ(icon::DefaultKind(9), 0);
}

TEST(DefaultIcons, InstalledWhereMissingAndReadBackAsBuiltIn) {
    TempRoot root;
    std::string drawer = (root.Path() / "Sys").string();
    icon::InstallDefaultIcons(drawer);
    for (UBYTE kind : kKinds) {
        // The path is cut after "ENV:Sys/", leaving the bare file name to look up in the temporary
        // drawer, which stands in for ENV:Sys.
        std::string name = icon::DefaultIconPath(kind).substr(std::string("ENV:Sys/").size());
        icon::IconRecord record;
        ASSERT_TRUE(icon::ParseIconFile(HostFileContents(drawer + "/" + name), record)) << name;
        EXPECT_EQ(record.type, kind);
        EXPECT_TRUE(record.toolTypes.empty());
        icon::Picture picture;
        ASSERT_TRUE(icon::DecodePng(record.png, picture)) << name;
        // PNG keeps pixels exactly, so the picture read back must equal the built-in one byte for
        // byte.
        EXPECT_EQ(picture.rgba, icon::BuiltInPicture(kind).rgba) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(drawer + "/def_tool.info.new"));
    // The user's own stays.
    StoreHostFile(drawer + "/def_tool.info", "mine");
    // With one icon replaced and another removed, the second run must do both: leave the one and
    // restore the other. "mine" is no valid icon, so a file's presence alone protects it, whatever
    // it contains.
    std::filesystem::remove(drawer + "/def_disk.info");
    icon::InstallDefaultIcons(drawer);
    EXPECT_EQ(HostFileContents(drawer + "/def_tool.info"), "mine");
    EXPECT_TRUE(std::filesystem::exists(drawer + "/def_disk.info"));
}

}  // namespace
