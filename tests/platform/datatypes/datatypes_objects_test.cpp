// datatypes.library's objects: a file's type by its contents, whatever its
// name; the errors of files no type loads; what each group's object
// offers (attributes, methods, the layout of a picture).
#include <cstring>

#include "datatypes/picture.h"
#include "picture_files.h"
#include "platform/datatypes.h"
#include "platform/dos.h"
#include "support/display_fixture.h"

namespace {

// Each test writes a file into T:, has the library make an object of it and inspects the object
// or, where there is none, IoErr. Objects that load are given back with DisposeDTObject.
class DataTypesObjects : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("dos.library", dos_), nullptr);
        ASSERT_NE(OpenInterface("datatypes.library", IDataTypes), nullptr);
    }
    // The file T:name with `contents`, loaded.
    Object* Load(const char* name, const std::string& contents) {
        WriteContents(std::string("T/") + name, contents);
        // The temporary path lives until the call ends, so the name is valid for the whole of
        // NewDTObject. A NULL result is passed on with IoErr untouched for the caller to check.
        return IDataTypes->NewDTObject(const_cast<char*>((std::string("T:") + name).c_str()), TAG_DONE);
    }
    DataTypesIFace* IDataTypes = nullptr;
    DOSIFace* dos_ = nullptr;
};

// A row with a type expects an object of that type and group; with a NULL type the group is
// ignored and error is compared instead.
struct Recognition {
    const char* name;
    std::string contents;
    const char* type;  // NULL: no object
    ULONG group;
    LONG error;  // IoErr without an object
};

TEST_F(DataTypesObjects, AFileIsKnownByItsContentsNotItsName) {
    std::string png = Png(4, 2, RgbOf(Pens4x2(), Palette4()));
    std::string wave = Wave();
    // The explicit length keeps the zero bytes, which would otherwise end the string after two
    // characters.
    std::string binary("\x01\x02\x00\x7f\xfe\x00\x10", 7);
    // Names contradict contents on purpose: a PNG is called picture.txt, and image.bmp is text
    // that merely begins with "BM" as a bitmap file would. The broken files keep enough of their
    // start to be recognised, so their error is invalid data and not unknown type: 30 bytes of PNG
    // hold the 8 byte signature but not the whole 25 byte header chunk.
    const Recognition cases[] = {
        {"picture.txt", png, "PNG", GID_PICTURE, 0},
        {"notes", "Dear printer,\n\tthis is text.\f\n", "ASCII", GID_TEXT, 0},
        {"image.bmp", "BMW drives\n", "ASCII", GID_TEXT, 0},
        {"ilbm", Ilbm(4, 2, 2, Pens4x2(), Palette4(), true), "ILBM", GID_PICTURE, 0},
        {"sound.wav", wave, "WAVE", GID_SOUND, 0},
        {"sound.8svx",
         IffForm("8SVX", IffChunk("VHDR", std::string(12, '\0') + "\x1f\x40" + std::string(6, '\0')) +
                             IffChunk("BODY", "abcd")),
         "8SVX", GID_SOUND, 0},
        {"blob", binary, nullptr, 0, DTERROR_UNKNOWN_DATATYPE},
        {"empty", "", nullptr, 0, DTERROR_NOT_ENOUGH_DATA},
        {"broken.png", png.substr(0, 30), nullptr, 0, DTERROR_INVALID_DATA},
        {"broken.wav", wave.substr(0, 16), nullptr, 0, DTERROR_INVALID_DATA},
    };
    for (const Recognition& c : cases) {
        // Cleared first, so an error left by the previous case cannot pass for this one's.
        dos_->SetIoErr(0);
        Object* o = Load(c.name, c.contents);
        if (c.type == nullptr) {
            EXPECT_EQ(o, nullptr) << c.name;
            EXPECT_EQ(dos_->IoErr(), c.error) << c.name;
            continue;
        }
        ASSERT_NE(o, nullptr) << c.name << " " << dos_->IoErr();
        DataType* type = nullptr;
        // GetDTAttrs returns how many of the requested attributes it answered, so 1 means the type
        // was delivered.
        EXPECT_EQ(IDataTypes->GetDTAttrs(o, DTA_DataType, &type, TAG_DONE), 1u);
        ASSERT_NE(type, nullptr);
        EXPECT_STREQ(type->dtn_Header->dth_Name, c.type) << c.name;
        EXPECT_EQ(type->dtn_Header->dth_GroupID, c.group) << c.name;
        IDataTypes->DisposeDTObject(o);
    }
    // A file that is not there has an error of its own, distinct from those of files that open but
    // cannot be loaded.
    dos_->SetIoErr(0);
    EXPECT_EQ(IDataTypes->NewDTObject(const_cast<char*>("T:missing"), TAG_DONE), nullptr);
    EXPECT_EQ(dos_->IoErr(), DTERROR_COULDNT_OPEN);
}

TEST_F(DataTypesObjects, AGroupAskedForLoadsOnlyFilesOfThatGroup) {
    WriteContents("T/notes", "text\n");
    // The file is sound text, so the refusal comes from the requested group alone; the same file
    // loads below once the text group is asked for.
    EXPECT_EQ(IDataTypes->NewDTObject(const_cast<char*>("T:notes"), DTA_GroupID, GID_PICTURE, TAG_DONE), nullptr);
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_WRONG_TYPE);
    Object* o = IDataTypes->NewDTObject(const_cast<char*>("T:notes"), DTA_SourceType, DTST_FILE, DTA_GroupID, GID_TEXT,
                                        TAG_DONE);
    ASSERT_NE(o, nullptr);
    IDataTypes->DisposeDTObject(o);
}

// Pictures are decoded as their files are read, the rest whole: both must
// get every byte past the few the recogniser looks at. A picture gets the
// colours of its pixels (a JPEG those of its bytes decoded in memory), and
// a cut one the error of its decoder.
struct LargePicture {
    const char* name;
    std::string contents;
    LONG (*decode)(const UBYTE*, size_t, datatypes::Picture*);  // NULL: lossless, the source's colours
    // Where this is false the test with half the file is skipped, as for the JPEG.
    bool cutFails;
};

TEST_F(DataTypesObjects, FilesLongerThanTheRecognisersLookLoadWhole) {
    const int width = 256, height = 128;
    std::vector<uint8_t> pens(width * height);
    uint32_t noise = 12345;
    // Noise hardly compresses, which keeps the files above the 16384 bytes asserted below. The
    // fixed seed gives the same picture each run, and the unsigned product wraps by definition.
    for (uint8_t& pen : pens) pen = uint8_t((noise = noise * 1103515245 + 12345) >> 24);
    std::vector<Rgb> colours;
    // Red equals the index, so all 256 colours differ and a wrong pen shows up as a wrong colour.
    // The blue value wraps at 256: entry 40 gets 280 - 256 = 24.
    for (int i = 0; i < 256; ++i) colours.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
    const LargePicture cases[] = {
        {"large.png", PalettePng(width, height, pens, colours), nullptr, true},
        {"large.gif", Gif(width, height, pens, colours), nullptr, true},
        {"large.jpg", Jpeg(width, height, RgbOf(pens, colours)), datatypes::DecodeJpeg, false},
    };
    for (const LargePicture& c : cases) {
        ASSERT_GT(c.contents.size(), 16384u) << c.name;
        std::vector<Rgb> expected;
        if (c.decode) {
            datatypes::Picture decoded;
            ASSERT_EQ(c.decode(reinterpret_cast<const UBYTE*>(c.contents.data()), c.contents.size(), &decoded), 0);
            // The decoder may deliver pens with a colour table or plain RGB bytes. Both loops run,
            // and the one whose vector is empty adds nothing.
            for (UBYTE pen : decoded.pens) {
                const ColorRegister& colour = decoded.colours[pen];
                expected.push_back({colour.red, colour.green, colour.blue});
            }
            for (size_t i = 0; i < decoded.rgb.size(); i += 3) {
                expected.push_back({decoded.rgb[i], decoded.rgb[i + 1], decoded.rgb[i + 2]});
            }
        } else {
            for (uint8_t pen : pens) expected.push_back(colours[pen]);
        }
        Object* picture = Load(c.name, c.contents);
        ASSERT_NE(picture, nullptr) << c.name << " " << dos_->IoErr();
        gpLayout layout{DTM_PROCLAYOUT, nullptr, TRUE};
        // The bitmap exists only after the layout method has run, so this must come before the
        // attributes are asked for.
        IDataTypes->DoDTMethodA(picture, nullptr, nullptr, reinterpret_cast<Msg>(&layout));
        BitMap* bitMap = nullptr;
        ColorRegister* registers = nullptr;
        ASSERT_EQ(IDataTypes->GetDTAttrs(picture, PDTA_BitMap, &bitMap, PDTA_ColorRegisters, &registers, TAG_DONE), 2u);
        ASSERT_NE(bitMap, nullptr);
        size_t wrong = 0;
        bool deep = bitMap->Depth == BITMAP_TRUECOLOR_DEPTH;  // a true-colour bitmap's red, green, blue
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // True-colour rows hold three bytes per pixel, others one pen per pixel. Rows are
                // stepped by BytesPerRow, which may be larger than the pixels need.
                const UBYTE* pixel = bitMap->Planes[0] + y * bitMap->BytesPerRow + (deep ? 3 * x : x);
                Rgb got = deep ? Rgb{pixel[0], pixel[1], pixel[2]}
                               : Rgb{registers[*pixel].red, registers[*pixel].green, registers[*pixel].blue};
                // Mismatches are counted rather than reported singly, so a bad decode gives one
                // message and not up to 32768.
                wrong += !(got == expected[y * width + x]);
            }
        }
        EXPECT_EQ(wrong, 0u) << c.name;
        IDataTypes->DisposeDTObject(picture);

        if (!c.cutFails) continue;
        dos_->SetIoErr(0);
        // Half the file still has its intact header, so the type is recognised and the failure has
        // to come from the decoder running out of data.
        EXPECT_EQ(Load("cut", c.contents.substr(0, c.contents.size() / 2)), nullptr) << c.name;
        EXPECT_EQ(dos_->IoErr(), DTERROR_INVALID_DATA) << c.name;
    }

    std::string letter;
    while (letter.size() < 20000) letter += "Line " + std::to_string(letter.size()) + " of a long letter.\n";
    Object* text = Load("letter", letter);
    ASSERT_NE(text, nullptr);
    char* buffer = nullptr;
    ULONG length = 0;
    ASSERT_EQ(IDataTypes->GetDTAttrs(text, TDTA_Buffer, &buffer, TDTA_BufferLen, &length, TAG_DONE), 2u);
    EXPECT_EQ(std::string(buffer, length), letter);
    IDataTypes->DisposeDTObject(text);
}

// The method list ends with ~0, not zero, and must not be NULL, since the first entry is read
// without a check.
bool HasMethod(const ULONG* methods, ULONG id) {
    for (; *methods != ~0U; ++methods) {
        if (*methods == id) return true;
    }
    return false;
}

TEST_F(DataTypesObjects, APictureGetsItsBitmapAtItsLayoutAndASoundCannotPrint) {
    Object* picture = Load("picture", Bmp(4, 2, 8, Pens4x2(), Palette4()));
    ASSERT_NE(picture, nullptr);
    // A pointer that is not NULL to start with, so the check below proves that the library stored
    // NULL and did not just leave the variable alone.
    BitMap* bitMap = reinterpret_cast<BitMap*>(1);
    BitMapHeader* header = nullptr;
    // Both attributes count as answered even though the bitmap is still NULL; the header's size is
    // known before the layout.
    EXPECT_EQ(IDataTypes->GetDTAttrs(picture, PDTA_BitMap, &bitMap, PDTA_BitMapHeader, &header, TAG_DONE), 2u);
    EXPECT_EQ(bitMap, nullptr);  // not laid out yet
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->bmh_Width, 4);
    EXPECT_EQ(header->bmh_Height, 2);
    gpLayout layout{DTM_PROCLAYOUT, nullptr, TRUE};
    EXPECT_EQ(IDataTypes->DoDTMethodA(picture, nullptr, nullptr, reinterpret_cast<Msg>(&layout)), 1u);
    ColorRegister* colours = nullptr;
    ULONG count = 0;
    EXPECT_EQ(IDataTypes->GetDTAttrs(picture, PDTA_BitMap, &bitMap, PDTA_ColorRegisters, &colours, PDTA_NumColors,
                                     &count, TAG_DONE),
              3u);
    ASSERT_NE(bitMap, nullptr);
    // The object may hold more colours than the four of the source, but fewer could not show the
    // picture.
    ASSERT_GE(count, 4u);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            UBYTE pen = bitMap->Planes[0][y * bitMap->BytesPerRow + x];
            // Colours are compared, not pen numbers, so the object is free to order its colour
            // table differently from the file.
            Rgb want = Palette4()[Pens4x2()[y * 4 + x]];
            EXPECT_EQ((Rgb{colours[pen].red, colours[pen].green, colours[pen].blue}), want) << x << "," << y;
        }
    }
    EXPECT_TRUE(HasMethod(IDataTypes->GetDTMethods(picture), DTM_PRINT));
    IDataTypes->DisposeDTObject(picture);

    Object* sound = Load("sound", Wave());
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(HasMethod(IDataTypes->GetDTMethods(sound), DTM_PRINT));
    // A sound does not know the picture attribute, so the count is 0 rather than an answer of
    // NULL.
    EXPECT_EQ(IDataTypes->GetDTAttrs(sound, PDTA_BitMap, &bitMap, TAG_DONE), 0u);
    IDataTypes->DisposeDTObject(sound);
}

}  // namespace
