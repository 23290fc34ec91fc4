// icon.library: icons written and read back whole, default icons for
// objects without one, and errors for what is no icon.
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "icon/default_icons.h"
#include "icon_fixture.h"

namespace {

// Holds one small picture together with the pens and mask the library is expected to work out from
// it, and builds the objects that the tests write.
class IconLibrary : public IconTest {
protected:
    // A picture of 3 × 2 pixels: white, black, clear; blue, half clear, nearly grey.
    const std::vector<UBYTE> pixels_ = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x12, 0x34, 0x56, 0x00,
                                        0x3B, 0x67, 0xA2, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x98, 0x94, 0xC8};
    // One pen per pixel, row by row: white gives 2, black 1 and blue 3. The clear pixel, the half
    // clear one and the nearly grey one all give 0, so pen 0 alone does not tell whether a pixel
    // is drawn; the mask does.
    const std::vector<UBYTE> pens_ = {2, 1, 0, 3, 0, 0};
    // 1 where a pixel is drawn. Alpha 0x7F counts as clear and 0xC8 as drawn, so the half clear
    // white pixel gets mask 0 and the nearly grey one mask 1.
    const std::vector<UBYTE> mask_ = {1, 1, 0, 1, 0, 1};

    // A DiskObject as a program builds one of its own.
    struct Made {
        // The pointers in object and picture lead into the members beside them. A Made therefore
        // has to outlive every use of its object, and a copy of it would still point into the
        // first one.
        IconPicture picture{};
        std::vector<UBYTE> rgba;
        std::vector<std::string> texts;
        // Pointers into texts, ended by a null. Whoever replaces texts has to rebuild this array
        // and set do_ToolTypes again.
        std::vector<STRPTR> toolTypes;
        std::string defaultTool;
        DiskObject object{};
    };
    // Expects a fresh Made, because the tool type pointers are appended: after a second call the
    // array would still begin with the old pointers and their null.
    void Make(Made& made, const std::vector<std::string>& toolTypes) {
        made.rgba = pixels_;
        made.picture.ip_Width = 3;
        made.picture.ip_Height = 2;
        // The pens and the mask stay null. A program supplies only RGBA, and the library has to
        // derive the other two by the time the icon is read.
        made.picture.ip_RGBA = made.rgba.data();
        made.texts = toolTypes;
        // The pointers are taken only once texts has its final size. A short string can keep its
        // characters inside the string object, so a vector that grew afterwards would leave them
        // dangling.
        for (std::string& text : made.texts) made.toolTypes.push_back(text.data());
        made.toolTypes.push_back(nullptr);
        made.defaultTool = "SYS:Utilities/More";
        made.object.do_Magic = WB_DISKMAGIC;
        made.object.do_Version = WB_DISKVERSION;
        made.object.do_Gadget.Width = 3;
        made.object.do_Gadget.Height = 2;
        made.object.do_Gadget.GadgetRender = &made.picture;
        made.object.do_Type = WBPROJECT;
        made.object.do_DefaultTool = made.defaultTool.data();
        made.object.do_ToolTypes = made.toolTypes.data();
        made.object.do_CurrentX = 40;
        // A negative position is a real one and must not be confused with NO_ICON_POSITION.
        made.object.do_CurrentY = -3;
        made.object.do_StackSize = 16384;
    }

    // The built-in picture of a kind, as the library hands it out.
    static std::vector<UBYTE> BuiltIn(UBYTE kind) { return icon::BuiltInPicture(kind).rgba; }
};

TEST_F(IconLibrary, OpensAtVersion44) {
    // The version passed is the lowest one acceptable, so a successful open alone would also allow
    // a newer library; the equality below pins it to 44.
    Library* base = IExec->OpenLibrary("icon.library", 44);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->lib_Version, 44);
    IExec->CloseLibrary(base);
}

TEST_F(IconLibrary, AnIconReadsBackWithEveryField) {
    Made made;
    const std::vector<std::string> toolTypes = {
        "DONOTWAIT", "CX_POPKEY=shift alt p", "(CX_PRIORITY=?)", "FORMULA=a=b", "", std::string(3000, 'x') + "=long"};
    Make(made, toolTypes);
    ASSERT_TRUE(icon_->PutDiskObject("Letter", &made.object));
    EXPECT_TRUE(HostExists("Letter.info"));
    // A save goes through this second file, which must not remain once the icon is in place.
    EXPECT_FALSE(HostExists("Letter.info.new"));

    DiskObject* read = icon_->GetDiskObject("Letter");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->do_Magic, WB_DISKMAGIC);
    EXPECT_EQ(read->do_Type, WBPROJECT);
    EXPECT_EQ(ToolTypesOf(read), toolTypes);
    EXPECT_EQ(read->do_CurrentX, 40);
    EXPECT_EQ(read->do_CurrentY, -3);
    ASSERT_NE(read->do_DefaultTool, nullptr);
    EXPECT_STREQ(read->do_DefaultTool, "SYS:Utilities/More");
    EXPECT_EQ(read->do_StackSize, 16384);
    EXPECT_EQ(read->do_Gadget.Width, 3);
    EXPECT_EQ(read->do_Gadget.Height, 2);
    const IconPicture* picture = PictureOf(read);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Pixels(picture), pixels_);
    // Neither array was in the object written, so these values are the library's own work. There
    // is one byte per pixel, 3 × 2 = 6 in all.
    EXPECT_EQ(std::vector<UBYTE>(picture->ip_Pens, picture->ip_Pens + 6), pens_);
    EXPECT_EQ(std::vector<UBYTE>(picture->ip_Mask, picture->ip_Mask + 6), mask_);
    // The selected look: the same pixels drawn, darker.
    const auto* selected = static_cast<const IconPicture*>(read->do_Gadget.SelectRender);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(std::vector<UBYTE>(selected->ip_Mask, selected->ip_Mask + 6), mask_);
    // The first pixel is white in the normal picture, so any darkening shows in its red byte as a
    // value below 0xFF.
    EXPECT_LT(selected->ip_RGBA[0], 0xFF);
    icon_->FreeDiskObject(read);
}

TEST_F(IconLibrary, AnIconWithoutPositionOrDefaultToolStaysWithout) {
    Made made;
    Make(made, {});
    made.object.do_CurrentX = NO_ICON_POSITION;
    made.object.do_CurrentY = NO_ICON_POSITION;
    made.object.do_DefaultTool = nullptr;
    // No array at all is accepted on writing and means the same as an empty one.
    made.object.do_ToolTypes = nullptr;
    ASSERT_TRUE(icon_->PutDiskObject("Plain", &made.object));
    DiskObject* read = icon_->GetDiskObject("Plain");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->do_CurrentX, NO_ICON_POSITION);
    EXPECT_EQ(read->do_CurrentY, NO_ICON_POSITION);
    EXPECT_EQ(read->do_DefaultTool, nullptr);
    ASSERT_NE(read->do_ToolTypes, nullptr);  // an empty array, never none
    EXPECT_EQ(read->do_ToolTypes[0], nullptr);
    icon_->FreeDiskObject(read);
}

// As a program saves its settings: its own array in the icon for the
// write, the icon's array back before it is freed.
TEST_F(IconLibrary, ToolTypesSavedFromTheCallersArray) {
    Made made;
    Make(made, {"OLD=1"});
    ASSERT_TRUE(icon_->PutDiskObject("Tool", &made.object));
    DiskObject* object = icon_->GetDiskObject("Tool");
    ASSERT_NE(object, nullptr);
    // The array belongs to the icon that was read, so its address is kept here until the write is
    // over.
    STRPTR* old = object->do_ToolTypes;
    char first[] = "DONOTWAIT";
    char second[] = "ICONX=12";
    STRPTR mine[] = {first, second, nullptr};
    // This array and its strings lie on the stack. They are only lent for the write, and
    // FreeDiskObject must not find them in the icon.
    object->do_ToolTypes = mine;
    object->do_CurrentX = 12;
    EXPECT_TRUE(icon_->PutDiskObject("Tool", object));
    object->do_ToolTypes = old;
    icon_->FreeDiskObject(object);

    // Read again from the file, since the object in memory would not show what was really saved.
    object = icon_->GetDiskObject("Tool");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(ToolTypesOf(object), (std::vector<std::string>{"DONOTWAIT", "ICONX=12"}));
    EXPECT_EQ(object->do_CurrentX, 12);
    EXPECT_EQ(Pixels(PictureOf(object)), pixels_);  // the picture read is the picture written
    icon_->FreeDiskObject(object);
}

TEST_F(IconLibrary, IconsOfDrawersAndDisksLieBesideAndInside) {
    std::filesystem::create_directory(work_ + "/Drawer");
    Made made;
    Make(made, {});
    made.object.do_Type = WBDRAWER;
    EXPECT_TRUE(icon_->PutDiskObject("Drawer", &made.object));
    EXPECT_TRUE(HostExists("Drawer.info"));
    // The trailing slash does not lead into the drawer: the icon still lies beside it, as
    // Drawer.info.
    EXPECT_TRUE(icon_->PutDiskObject("Drawer/", &made.object));  // the same icon
    made.object.do_Type = WBDISK;
    // A volume has nothing beside it, so its icon lies inside, under the fixed name Disk.info.
    EXPECT_TRUE(icon_->PutDiskObject("T:", &made.object));
    EXPECT_TRUE(std::filesystem::exists(root_ + "/T/Disk.info"));
    // Written as T: and read as t:, because device names ignore case.
    DiskObject* disk = icon_->GetDiskObject("t:");
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(disk->do_Type, WBDISK);
    icon_->FreeDiskObject(disk);
    // Only the icon goes; the drawer it stands for stays.
    EXPECT_TRUE(icon_->DeleteDiskObject("Drawer"));
    EXPECT_FALSE(HostExists("Drawer.info"));
    EXPECT_TRUE(HostExists("Drawer"));
    EXPECT_FALSE(icon_->DeleteDiskObject("Drawer"));
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_NOT_FOUND);
}

TEST_F(IconLibrary, AMissingIconFailsOrGivesTheDefaultOfItsKind) {
    std::filesystem::create_directory(work_ + "/Drawer");
    WriteHostFile("Program", "#!/bin/sh\n");
    // This permission is what tells a tool from a project here: Program and Text are both plain
    // files. The add option keeps the permissions the file already has.
    std::filesystem::permissions(work_ + "/Program", std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    WriteHostFile("Text", "words\n");
    struct Case {
        // None of these names has an icon. The expected type follows from what the name leads to
        // on the disk, and a name that leads nowhere counts as a project.
        const char* name;
        UBYTE type;
    } cases[] = {
        {"Drawer", WBDRAWER},        {"Program", WBTOOL}, {"Text", WBPROJECT}, {"Nothing", WBPROJECT},
        {"Gone/Nothing", WBPROJECT}, {"T:", WBDISK},      {"SYS:", WBDISK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared first, so that the error seen below must come from this call.
        dos_->SetIoErr(0);
        EXPECT_EQ(icon_->GetDiskObject(c.name), nullptr);
        LONG missing = dos_->IoErr();
        // Either error will do, because for Gone/Nothing the drawer is missing as well as the
        // icon.
        EXPECT_TRUE(missing == ERROR_OBJECT_NOT_FOUND || missing == ERROR_DIR_NOT_FOUND) << missing;
        LONG code = -1;
        // Without a word about availability GetIconTags fails just as GetDiskObject does. The code
        // starts at -1, so a call that stored nothing would be noticed.
        EXPECT_EQ(icon_->GetIconTags(c.name, ICONA_ErrorCode, &code, TAG_DONE), nullptr);
        EXPECT_EQ(code, missing);
        EXPECT_EQ(icon_->GetIconTags(c.name, ICONGETA_FailIfUnavailable, TRUE, TAG_DONE), nullptr);

        // An arbitrary number no call here would set. Handing out a default is a success and must
        // leave the caller's error alone.
        dos_->SetIoErr(1234);
        DiskObject* object = icon_->GetDiskObjectNew(c.name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(dos_->IoErr(), 1234);  // the caller's, untouched
        EXPECT_EQ(object->do_Type, c.type);
        EXPECT_TRUE(ToolTypesOf(object).empty());
        EXPECT_EQ(object->do_CurrentX, NO_ICON_POSITION);
        EXPECT_EQ(object->do_DefaultTool, nullptr);
        EXPECT_EQ(Pixels(PictureOf(object)), BuiltIn(c.type));
        icon_->FreeDiskObject(object);

        // Starts as FALSE so that only the library can make it true.
        LONG isDefault = FALSE;
        object =
            icon_->GetIconTags(c.name, ICONGETA_FailIfUnavailable, FALSE, ICONGETA_IsDefaultIcon, &isDefault, TAG_DONE);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(isDefault);
        EXPECT_EQ(object->do_Type, c.type);
        icon_->FreeDiskObject(object);
    }
    // A default of the type asked for.
    DiskObject* object =
        icon_->GetIconTags("Nothing", ICONGETA_FailIfUnavailable, FALSE, ICONGETA_GetDefaultType, WBTOOL, TAG_DONE);
    ASSERT_NE(object, nullptr);
    // Judged by its name alone, Nothing would be a project, as in the table above; the type asked
    // for takes precedence.
    EXPECT_EQ(object->do_Type, WBTOOL);
    icon_->FreeDiskObject(object);
}

TEST_F(IconLibrary, DefaultIconsComeFromTheMachinesFiles) {
    // Installed at boot.
    for (const char* kind : {"disk", "drawer", "tool", "project", "garbage"}) {
        EXPECT_FALSE(Contents(std::string("Env/Sys/def_") + kind + ".info").empty()) << kind;
    }
    for (LONG type : {WBDISK, WBDRAWER, WBTOOL, WBPROJECT, WBGARBAGE}) {
        DiskObject* object = icon_->GetDefDiskObject(type);
        ASSERT_NE(object, nullptr) << type;
        EXPECT_EQ(object->do_Type, type);
        EXPECT_EQ(Pixels(PictureOf(object)), BuiltIn(static_cast<UBYTE>(type)));
        icon_->FreeDiskObject(object);
    }
    // 0 and 99 are no types at all, while the three between are types that have no default icon.
    // Both sorts give the same error.
    for (LONG type : {0, WBDEVICE, WBKICK, WBAPPICON, 99}) {
        EXPECT_EQ(icon_->GetDefDiskObject(type), nullptr) << type;
        EXPECT_EQ(dos_->IoErr(), ERROR_BAD_NUMBER);
    }

    // The user's own default tool icon, with a picture of its own.
    Made made;
    Make(made, {"DONOTWAIT"});
    made.object.do_Type = WBTOOL;
    // ENV: leads to the same drawer the installed files were found in, so this replaces the
    // default used a moment ago. The next call must already see it, so a default may not be
    // remembered from an earlier request.
    ASSERT_TRUE(icon_->PutDiskObject("ENV:Sys/def_tool", &made.object));
    DiskObject* object = icon_->GetDefDiskObject(WBTOOL);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Pixels(PictureOf(object)), pixels_);
    EXPECT_EQ(ToolTypesOf(object), (std::vector<std::string>{"DONOTWAIT"}));
    // Make placed the icon at 40, -3, and the file holds that position. It has to be dropped, or
    // every icon made from the default would land on the same spot.
    EXPECT_EQ(object->do_CurrentX, NO_ICON_POSITION);  // a default has no place
    icon_->FreeDiskObject(object);
    object = icon_->GetDiskObjectNew("NoSuchTool");
    ASSERT_NE(object, nullptr);
    // A name that leads nowhere remains a project even though it ends in Tool and the tool default
    // has just been changed.
    EXPECT_EQ(object->do_Type, WBPROJECT);
    icon_->FreeDiskObject(object);

    // A broken or missing file: the built-in one.
    WriteContents("Env/Sys/def_project.info", "garbage");
    std::filesystem::remove(root_ + "/Env/Sys/def_drawer.info");
    // The project file is broken and the drawer file is gone; either way the caller still gets an
    // icon and no error.
    for (LONG type : {WBPROJECT, WBDRAWER}) {
        object = icon_->GetDefDiskObject(type);
        ASSERT_NE(object, nullptr) << type;
        EXPECT_EQ(Pixels(PictureOf(object)), BuiltIn(static_cast<UBYTE>(type)));
        icon_->FreeDiskObject(object);
    }
}

TEST_F(IconLibrary, AMissingOrBrokenPictureIsTheDefaultOfTheType) {
    // The picture is absent, no base64, no PNG, or an incomplete PNG. The tool type shows that the
    // rest of the file is still used.
    const char* const texts[] = {
        "icon = 1\ntype = drawer\ntooltype = KEPT\n", "icon = 1\ntype = drawer\ntooltype = KEPT\npicture = ????\n",
        "icon = 1\ntype = drawer\ntooltype = KEPT\npicture = aGVsbG8=\n",          // base64, but no PNG
        "icon = 1\ntype = drawer\ntooltype = KEPT\npicture = iVBORw0KGgoAAAAN\n",  // a PNG cut short
    };
    for (const char* text : texts) {
        WriteHostFile("Drawer.info", text);
        DiskObject* object = icon_->GetDiskObject("Drawer");
        ASSERT_NE(object, nullptr) << text;
        EXPECT_EQ(ToolTypesOf(object), (std::vector<std::string>{"KEPT"}));
        // No drawer of this name exists on the disk, so the kind of picture can only come from the
        // type line in the file.
        EXPECT_EQ(Pixels(PictureOf(object)), BuiltIn(WBDRAWER)) << text;
        icon_->FreeDiskObject(object);
    }
}

TEST_F(IconLibrary, MalformedFilesAreErrorsNeverDefaults) {
    // An empty file, one without a type, one with a line that has no '=', and one of another
    // format.
    const char* const texts[] = {"", "icon = 1\n", "icon = 1\ntype = tool\nbogus\n", "\x89PNG\r\n\x1a\n"};
    for (const char* text : texts) {
        WriteHostFile("Broken.info", text);
        dos_->SetIoErr(0);
        EXPECT_EQ(icon_->GetDiskObject("Broken"), nullptr) << text;
        EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_WRONG_TYPE) << text;
        // Only a missing icon is replaced by a default. One that is there but unreadable is
        // reported, or a program that saves the default back would overwrite the user's file.
        EXPECT_EQ(icon_->GetDiskObjectNew("Broken"), nullptr) << text;
        EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_WRONG_TYPE) << text;
    }
    // Far too large to be an icon.
    WriteHostFile("Broken.info", "icon = 1\ntype = tool\n" + std::string(3 * 1024 * 1024, '#'));
    // The contents are otherwise in order: two valid lines and then one long comment line. So it
    // is the size of just over 3 MiB that gets the file refused.
    EXPECT_EQ(icon_->GetDiskObject("Broken"), nullptr);
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_WRONG_TYPE);
    // A drawer where the icon file should be.
    std::filesystem::create_directory(work_ + "/Odd.info");
    // The name exists, so this is not a missing icon and no default is given. Which error is
    // reported is left open.
    EXPECT_EQ(icon_->GetDiskObjectNew("Odd"), nullptr);
    EXPECT_NE(dos_->IoErr(), 0);
}

TEST_F(IconLibrary, WhatCannotBeWrittenIsRefusedAndTheOldIconStays) {
    Made made;
    Make(made, {"OLD"});
    ASSERT_TRUE(icon_->PutDiskObject("Icon", &made.object));
    const std::string old = ReadHostFile("Icon.info");
    char bad[] = "two\nlines";
    STRPTR badTypes[] = {bad, nullptr};
    IconPicture noPixels{3, 2, nullptr, nullptr, nullptr};
    // 300 × 2 pixels of 4 bytes are 2400 bytes, so the picture is complete and only its width can
    // be the reason for refusal.
    std::vector<UBYTE> large(300 * 2 * 4, 0xFF);
    IconPicture tooLarge{300, 2, large.data(), nullptr, nullptr};
    struct Case {
        const char* what;
        std::function<void(DiskObject&)> change;
    } cases[] = {
        {"a line break in a tool type", [&](DiskObject& o) { o.do_ToolTypes = badTypes; }},
        {"no type", [](DiskObject& o) { o.do_Type = 0; }},
        {"a negative stack", [](DiskObject& o) { o.do_StackSize = -1; }},
        {"a picture without pixels", [&](DiskObject& o) { o.do_Gadget.GadgetRender = &noPixels; }},
        {"a picture too large", [&](DiskObject& o) { o.do_Gadget.GadgetRender = &tooLarge; }},
    };
    for (const Case& c : cases) {
        // Only the structure is copied, and its pointers still lead into made. The change replaces
        // a field of the copy, so the next case starts again from an object that can be written.
        DiskObject changed = made.object;
        c.change(changed);
        EXPECT_FALSE(icon_->PutDiskObject("Icon", &changed)) << c.what;
        EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_WRONG_TYPE) << c.what;
        // Compared byte for byte, because a save that truncated the old file before it checked the
        // object would already have done the damage.
        EXPECT_EQ(ReadHostFile("Icon.info"), old) << c.what;
    }
    // A missing object and an empty name are both missing arguments, which is a different error
    // from an object that cannot be written.
    EXPECT_FALSE(icon_->PutDiskObject("Icon", nullptr));
    EXPECT_EQ(dos_->IoErr(), ERROR_REQUIRED_ARG_MISSING);
    EXPECT_FALSE(icon_->PutDiskObject("", &made.object));
    EXPECT_EQ(dos_->IoErr(), ERROR_REQUIRED_ARG_MISSING);
    EXPECT_FALSE(icon_->PutDiskObject("NoDrawer/Icon", &made.object));
    EXPECT_NE(dos_->IoErr(), 0);
}

// The disk fills up at every point of the save: the old icon stays whole
// and nothing is left beside it.
TEST_F(IconLibrary, AWriteCutShortLeavesTheOldIconWhole) {
    Made made;
    Make(made, {"OLD=1"});
    ASSERT_TRUE(icon_->PutDiskObject("Icon", &made.object));
    const std::string old = ReadHostFile("Icon.info");
    made.texts = {"NEW=" + std::string(2000, 'n')};
    made.toolTypes = {made.texts[0].data(), nullptr};
    // Giving the vector new contents may have moved its storage, so the object needs the address
    // again.
    made.object.do_ToolTypes = made.toolTypes.data();
    // The limits run from no byte at all to 2050. The tool type alone has 4 + 2000 = 2004
    // characters, so the file is still incomplete at the largest limit; a much shorter text would
    // let that save succeed.
    for (ULONG bytes : {0UL, 1UL, 100UL, 1000UL, 2050UL}) {
        FailFileWrites(ERROR_DISK_FULL, bytes);
        EXPECT_FALSE(icon_->PutDiskObject("Icon", &made.object)) << bytes;
        EXPECT_EQ(dos_->IoErr(), ERROR_DISK_FULL) << bytes;
        // Switched off before the checks, so that they and the read after the loop work on a disk
        // that behaves normally.
        FailFileWrites(0, 0);
        EXPECT_EQ(ReadHostFile("Icon.info"), old) << bytes;
        EXPECT_FALSE(HostExists("Icon.info.new")) << bytes;
    }
    DiskObject* read = icon_->GetDiskObject("Icon");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(ToolTypesOf(read), (std::vector<std::string>{"OLD=1"}));
    icon_->FreeDiskObject(read);
}

// A machine that died after writing the new file but before putting it in
// place left "NAME.info.new": the old icon still reads, the next save wins.
TEST_F(IconLibrary, ALeftoverNewFileChangesNothing) {
    Made made;
    Make(made, {"OLD=1"});
    ASSERT_TRUE(icon_->PutDiskObject("Icon", &made.object));
    // The leftover is cut off in its last line and yet would parse as an icon. Reading must
    // therefore not look at this name at all.
    WriteHostFile("Icon.info.new", "icon = 1\ntype = tool\ntooltype = HALF");
    DiskObject* read = icon_->GetDiskObject("Icon");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(ToolTypesOf(read), (std::vector<std::string>{"OLD=1"}));
    icon_->FreeDiskObject(read);
    made.texts = {"NEW=2"};
    made.toolTypes = {made.texts[0].data(), nullptr};
    made.object.do_ToolTypes = made.toolTypes.data();
    // A leftover from an earlier save must not block this one: it is overwritten, and then put in
    // place under the real name.
    ASSERT_TRUE(icon_->PutDiskObject("Icon", &made.object));
    EXPECT_FALSE(HostExists("Icon.info.new"));
    read = icon_->GetDiskObject("Icon");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(ToolTypesOf(read), (std::vector<std::string>{"NEW=2"}));
    icon_->FreeDiskObject(read);
}

TEST_F(IconLibrary, AnIconInUseIsNotReplaced) {
    Made made;
    Make(made, {"OLD=1"});
    ASSERT_TRUE(icon_->PutDiskObject("Icon", &made.object));
    const std::string old = ReadHostFile("Icon.info");
    BPTR lock = dos_->Lock("Icon.info", EXCLUSIVE_LOCK);
    ASSERT_NE(lock, ZERO);
    // Changed from 40, so that a write that got through despite the lock would show in the file.
    made.object.do_CurrentX = 99;
    EXPECT_FALSE(icon_->PutDiskObject("Icon", &made.object));
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_IN_USE);
    dos_->UnLock(lock);
    EXPECT_EQ(ReadHostFile("Icon.info"), old);
    // The refusal must also clear away whatever the save had already prepared.
    EXPECT_FALSE(HostExists("Icon.info.new"));
}

// Two tasks saving one icon at the same time both succeed, and the icon
// is whole: the one or the other.
TEST_F(IconLibrary, SavesFromTwoTasksAreEachWhole) {
    constexpr int kSaves = 40;
    // Both tasks use these objects through pointers, so the test must not leave this scope before
    // the two have ended. The 5000 characters make a mixture of the two icons easy to see.
    Made first, second;
    Make(first, {"FIRST=" + std::string(5000, '1')});
    Make(second, {"SECOND=" + std::string(5000, '2')});
    // Both tasks count here, and a plain int could lose an increment.
    std::atomic<int> saved{0};
    for (Made* made : {&first, &second}) {
        ASSERT_NE(Start(made == &first ? "saver 1" : "saver 2",
                        [this, made, &saved] {
                            for (int i = 0; i < kSaves; ++i) {
                                // The full path leads to the same file that the test later reads
                                // as Icon from its current directory.
                                if (icon_->PutDiskObject("T:work/Icon", &made->object)) ++saved;
                            }
                        }),
                  nullptr);
    }
    while (IExec->FindTask("saver 1") || IExec->FindTask("saver 2")) ClockDelay(1000);
    // 80 saves in all. Meeting the other task's save must not make one fail, unlike a lock that
    // somebody holds on the icon.
    EXPECT_EQ(saved, 2 * kSaves);
    DiskObject* read = icon_->GetDiskObject("Icon");
    ASSERT_NE(read, nullptr);
    std::vector<std::string> toolTypes = ToolTypesOf(read);
    EXPECT_TRUE(toolTypes == first.texts || toolTypes == second.texts);
    icon_->FreeDiskObject(read);
    EXPECT_FALSE(HostExists("Icon.info.new"));
}

TEST_F(IconLibrary, OutOfMemoryGivesNoIcon) {
    Made made;
    Make(made, {});
    ASSERT_TRUE(icon_->PutDiskObject("Icon", &made.object));
    FailAllAllocations(TRUE);
    DiskObject* object = icon_->GetDiskObject("Icon");
    // The error is fetched at once and checked only after memory is available again, so that the
    // checks do not run while allocations fail.
    LONG error = dos_->IoErr();
    FailAllAllocations(FALSE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(error, ERROR_NO_FREE_STORE);
    // Freeing no icon is allowed, so a caller need not test the result first.
    icon_->FreeDiskObject(nullptr);
}

}  // namespace
