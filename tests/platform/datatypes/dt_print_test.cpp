// PrintDTObjectA: text goes to the printer line by line through CMD_WRITE,
// a picture as one PRD_DUMPRPORT of its bitmap, a sound not at all; the
// end of every print, done, failed or aborted, arrives at the window as
// IDCMP_IDCMPUPDATE with its result; disposing of an object waits for its
// print.
#include <zlib.h>

#include <atomic>
#include <cstring>

#include "devices/sinks/simulated_printer.h"
#include "exec/exec_calls.h"
#include "picture_files.h"
#include "platform/datatypes.h"
#include "platform/dos.h"
#include "support/display_fixture.h"
#include "support/ghostscript_page.h"
#include "utility/tag_lists.h"

namespace {

// "dump.device": takes PRD_DUMPRPORT and keeps what it was asked to print.
class DumpDevice {
public:
    static constexpr const char* kName = "dump.device";
    // The request is kept as a shallow copy, so its io_RastPort and io_ColorMap still point at the
    // sender's structures. Pixels and colours are therefore copied out while the request is
    // served, and a test can compare them after the print has ended.
    struct Seen {
        IODRPReq request{};
        std::vector<UBYTE> pens;   // the bitmap's pixels in the source box
        std::vector<Rgb> colours;  // the colour map
    };
    // Clears the static record first, so a dump left by an earlier DumpDevice cannot satisfy a
    // later test. The device is added to the system list last, once it can be opened.
    DumpDevice() {
        seen_ = Seen{};
        dumps_ = 0;
        base_ = reinterpret_cast<Device*>(kernel::MakeLibrary(
            kName, 1, 0, sizeof(Device), {{"__device", kernel::DeviceVectors<Open, Close, BeginIO, AbortIO>()}}));
        IExec->AddDevice(base_);
    }
    // Taken off the list before it is deleted, so nobody can open it by name in between. Whoever
    // opened it must have closed it by now, which is why the picture test calls ClosePrinter while
    // the object is still in scope.
    ~DumpDevice() {
        IExec->RemDevice(base_);
        IExec->DeleteLibrary(&base_->dd_Library);
    }
    static const Seen& Last() { return seen_; }
    static int Dumps() { return dumps_; }

private:
    static LONG Open(IORequest* request, ULONG, ULONG) { return kernel::DeviceOpened(request, nullptr); }
    static APTR Close(IORequest* request) { return kernel::DeviceClosed(request); }
    // Serves each request completely before returning, in the context of whoever sent it. No queue
    // is kept, so there is never a request pending between calls.
    static void BeginIO(IORequest* ioRequest) {
        ioRequest->io_Error = 0;
        // Exec tells a finished request by NT_REPLYMSG in this field, so a request that is used
        // again must lose that mark before it is replied to.
        ioRequest->io_Message.mn_Node.ln_Type = NT_MESSAGE;
        if (ioRequest->io_Command == PRD_DUMPRPORT) {
            auto* d = reinterpret_cast<IODRPReq*>(ioRequest);
            seen_.request = *d;
            const BitMap* bm = d->io_RastPort->BitMap;
            // Walks the source box row by row and reads one byte per pixel from plane 0, so the
            // pen of column 0 in row 1 lies at index BytesPerRow. Pens are appended: a 4 by 2 box
            // gives eight, and Last() describes a single dump only if Dumps() is 1.
            for (UWORD y = d->io_SrcY; y < d->io_SrcY + d->io_SrcHeight; ++y)
                for (UWORD x = d->io_SrcX; x < d->io_SrcX + d->io_SrcWidth; ++x)
                    seen_.pens.push_back(bm->Planes[0][y * bm->BytesPerRow + x]);
            const UBYTE* table = d->io_ColorMap->ColorTable;
            // The table holds three bytes for each colour, red first: colour 2 is read from bytes
            // 6, 7 and 8.
            for (UWORD i = 0; i < d->io_ColorMap->Count; ++i)
                seen_.colours.push_back({table[3 * i], table[3 * i + 1], table[3 * i + 2]});
            ++dumps_;
        } else {
            // Any other command is refused and not counted, so Dumps() stands for pictures alone.
            ioRequest->io_Error = IOERR_NOCMD;
        }
        // With IOF_QUICK still set the sender takes the request as done on return and expects no
        // message. Without it the reply is what wakes the sender, and leaving it out would block a
        // WaitIO for ever.
        if (!(ioRequest->io_Flags & IOF_QUICK)) exec::ReplyMsg(&ioRequest->io_Message);
    }
    // Nothing can be aborted, because BeginIO has finished a request before anyone could ask.
    static void AbortIO(IORequest*) {}

    // Static because the device's entry points are plain functions without an instance. All
    // DumpDevice objects share this record and the counter, so only one should exist at a time.
    static Seen seen_;
    static inline std::atomic<int> dumps_{0};
    Device* base_ = nullptr;
};

DumpDevice::Seen DumpDevice::seen_;

// A test loads an object, prints it, takes the notice with EndOfPrint and disposes of the object.
// The window serves as the mailbox for notices, and pio_ is the request a test opens when the
// print is to use the caller's printer instead of its own.
class DataTypesPrint : public DisplayTest {
protected:
    void SetUp() override {
        // Set before the base class's SetUp, so that the configuration is in place when that runs.
        hostConf_ = "[parallel.device]\nunit0 = simulated\n";
        DisplayTest::SetUp();
        // A failed ASSERT in the base class returns only from its own SetUp, so without this check
        // the lines below would go on with a machine that did not start.
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("dos.library", dos_), nullptr);
        ASSERT_NE(OpenInterface("datatypes.library", IDataTypes), nullptr);
        // The window asks for IDCMP_IDCMPUPDATE alone, so the next message at its port can be
        // taken as a notice without sorting out input or refresh messages.
        window_ = IIntuition->OpenWindowTags(WA_Width, 1, WA_Height, 1, WA_IDCMP, IDCMP_IDCMPUPDATE, WA_Flags,
                                             WFLG_BACKDROP | WFLG_BORDERLESS | WFLG_NOCAREREFRESH, TAG_DONE);
        ASSERT_NE(window_, nullptr);
        port_ = IExec->CreateMsgPort();
        // Sized as a printerIO, which has room for the text request as well as for the larger dump
        // request, since the same pio_ serves both kinds of print.
        pio_ = reinterpret_cast<printerIO*>(IExec->CreateIORequest(port_, sizeof(printerIO)));
    }
    void TearDown() override {
        // The pointer is still null when an ASSERT ended SetUp before the window opened. Below,
        // the request is deleted before the port its replies go to.
        if (window_ != nullptr) IIntuition->CloseWindow(window_);
        IExec->DeleteIORequest(reinterpret_cast<IORequest*>(pio_));
        IExec->DeleteMsgPort(port_);
        DisplayTest::TearDown();
    }

    // Writes the file through the host directory T and opens it by its name on the T: volume.
    // Gives null when the file is refused, and then calls nothing further, so the caller can read
    // the reason from IoErr. The caller disposes of the object.
    Object* Load(const char* name, const std::string& contents) {
        WriteContents(std::string("T/") + name, contents);
        Object* o = IDataTypes->NewDTObject(const_cast<char*>((std::string("T:") + name).c_str()), TAG_DONE);
        // Sends the object's notifications to the window's IDCMP port. Without this target no
        // notice would reach the window and EndOfPrint would wait for ever.
        if (o != nullptr) IDataTypes->SetDTAttrs(o, nullptr, nullptr, ICA_TARGET, ICTARGET_IDCMP, TAG_DONE);
        return o;
    }
    // Gives zero when the print is refused, with the reason in IoErr; otherwise the print goes on
    // after the return and ends with a notice. A null pio makes the print open the printer itself.
    ULONG Print(Object* o, printerIO* pio) {
        dtPrint msg{DTM_PRINT, nullptr, pio, nullptr};
        return IDataTypes->PrintDTObjectA(o, window_, nullptr, &msg);
    }
    // Waits for the print's notice and gives its DTA_PrinterStatus.
    LONG EndOfPrint() {
        // Waits without a time limit, so this may only be called after a Print that returned
        // non-zero and whose notice has not been taken yet.
        IExec->WaitPort(window_->UserPort);
        auto* m = reinterpret_cast<IntuiMessage*>(IExec->GetMsg(window_->UserPort));
        EXPECT_EQ(m->Class, ULONG(IDCMP_IDCMPUPDATE));
        // Read before the reply, because the tag list belongs to the sender and may be gone
        // afterwards. The default of 99 keeps a notice without a status from passing for 0, which
        // means success.
        LONG status = LONG(utility::GetTagData(DTA_PrinterStatus, 99, static_cast<TagItem*>(m->IAddress)));
        IExec->ReplyMsg(&m->ExecMessage);
        return status;
    }
    bool OpenPrinter() { return IExec->OpenDevice(PRINTERNAME, 0, reinterpret_cast<IORequest*>(pio_), 0) == 0; }
    // Closes whatever device pio_ was opened on, so it serves for dump.device too. Call it only
    // after the print has ended, since a running print still uses the request.
    void ClosePrinter() { IExec->CloseDevice(reinterpret_cast<IORequest*>(pio_)); }
    // Builds a fresh state, so everything but the line goes back to its default. A failed ASSERT
    // in here ends only this helper and not the test that called it.
    static void SetLine(sinks::SimulatedPrinterState::Line line) {
        sinks::SimulatedPrinterState state;
        state.line = line;
        ASSERT_TRUE(sinks::SetSimulatedPrinterState("parallel.device", 0, state));
    }

    DataTypesIFace* IDataTypes = nullptr;
    DOSIFace* dos_ = nullptr;
    Window* window_ = nullptr;
    MsgPort* port_ = nullptr;
    printerIO* pio_ = nullptr;
};

TEST_F(DataTypesPrint, TextGoesLineByLineIntoTheCallersOpenPeriod) {
    // The text has a carriage return, a tab and no newline at its end. The first two must come out
    // unchanged, and the missing newline is the one byte the print adds.
    Object* o = Load("letter", "Dear printer,\r\n\tline two\nlast line");
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(OpenPrinter());
    // Raw bytes go out untranslated, so these seven characters mark what the caller wrote. Finding
    // them ahead of the text shows that the print went on in the period the caller had opened.
    pio_->ios.io_Command = PRD_RAWWRITE;
    pio_->ios.io_Data = const_cast<char*>("@{name}");
    pio_->ios.io_Length = 7;
    ASSERT_EQ(IExec->DoIO(reinterpret_cast<IORequest*>(pio_)), 0);
    ASSERT_NE(Print(o, pio_), 0u);
    EXPECT_EQ(EndOfPrint(), 0);
    // Starts from a value no good print gives, so that an attribute that is counted but not filled
    // in is noticed.
    LONG status = 99;
    EXPECT_EQ(IDataTypes->GetDTAttrs(o, DTA_PrinterStatus, &status, TAG_DONE), 1u);
    EXPECT_EQ(status, 0);
    ClosePrinter();
    // One open period: the caller's bytes, then the lines, the last one ended.
    EXPECT_EQ(Contents("Output/parallel0"), "@{name}Dear printer,\r\n\tline two\nlast line\n");
    IDataTypes->DisposeDTObject(o);
}

TEST_F(DataTypesPrint, WithoutARequestThePrintOpensThePrinterItself) {
    Object* o = Load("note", "alone\n");
    ASSERT_NE(o, nullptr);
    ASSERT_NE(Print(o, nullptr), 0u);
    EXPECT_EQ(EndOfPrint(), 0);
    IDataTypes->DisposeDTObject(o);  // waits for the process, which has closed the printer
    // This text already ends in a newline, so no second one is added.
    EXPECT_EQ(Contents("Output/parallel0"), "alone\n");
}

TEST_F(DataTypesPrint, APictureIsOneDumpOfItsWholeBitmapWithItsColours) {
    DumpDevice device;
    Object* o = Load("picture", Gif(4, 2, Pens4x2(), Palette4()));
    ASSERT_NE(o, nullptr);
    // The print gets an open request and never learns that another device than the printer stands
    // behind it.
    ASSERT_EQ(IExec->OpenDevice(DumpDevice::kName, 0, reinterpret_cast<IORequest*>(pio_), 0), 0);
    ASSERT_NE(Print(o, pio_), 0u);  // lays the picture out itself
    EXPECT_EQ(EndOfPrint(), 0);
    ClosePrinter();
    ASSERT_EQ(DumpDevice::Dumps(), 1);
    const DumpDevice::Seen& seen = DumpDevice::Last();
    EXPECT_EQ(seen.request.io_Command, PRD_DUMPRPORT);
    EXPECT_EQ(seen.request.io_SrcX, 0);
    EXPECT_EQ(seen.request.io_SrcY, 0);
    EXPECT_EQ(seen.request.io_SrcWidth, 4);
    EXPECT_EQ(seen.request.io_SrcHeight, 2);
    // Zero columns and rows leave the size to the special flags: the full width of the paper, and
    // the height that keeps the picture's proportions.
    EXPECT_EQ(seen.request.io_DestCols, 0);
    EXPECT_EQ(seen.request.io_DestRows, 0);
    EXPECT_EQ(seen.request.io_Special, SPECIAL_FULLCOLS | SPECIAL_ASPECT);
    std::vector<Rgb> printed;
    // Compares colours and not pen numbers, so the object is free to number its pens differently.
    // A pen outside the colour map makes at() throw, which fails the test.
    for (UBYTE pen : seen.pens) printed.push_back(seen.colours.at(pen));
    std::vector<Rgb> want;
    for (uint8_t pen : Pens4x2()) want.push_back(Palette4()[pen]);
    EXPECT_EQ(printed, want);
    IDataTypes->DisposeDTObject(o);
}

// The whole road of a photograph's colours: a gradient's PNG and a
// photograph's JPEG, printed through the PostScript printer across the
// paper and rendered back at the printed size, keep their true colour
// (a reduced palette bands them far below 30 dB); the JPEG goes as
// itself.
TEST_F(DataTypesPrint, TrueColourPicturesPrintThroughPostScriptWithinThirtyDecibels) {
    WriteContents("Env/Sys/printer.prefs", "type postscript\nshade colour\ndensity 2\n");
    // Flattens the pixels into three bytes each, row after row, as Png and Jpeg take them: 300 by
    // 200 pixels become 180000 bytes.
    auto bytes = [](const RgbImage& image) {
        std::vector<uint8_t> rgb;
        for (const auto& pixel : image.pixels) rgb.insert(rgb.end(), pixel.begin(), pixel.end());
        return rgb;
    };
    const RgbImage gradient = GradientPicture(300, 200), photograph = PhotographPicture(300, 200);
    // The source is held by reference, so both pictures must outlive the table. The filter is the
    // PostScript decoder whose name must appear in the output: /DCTDecode shows that the JPEG data
    // was passed on as it was.
    const struct {
        const char* name;
        std::string file;
        const RgbImage& source;
        const char* filter;
    } cases[] = {
        {"gradient.png", Png(300, 200, bytes(gradient)), gradient, "/LZWDecode"},
        {"photograph.jpg", Jpeg(300, 200, bytes(photograph)), photograph, "/DCTDecode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied so that the filter and the page looked at below come from this case alone.
        WriteContents("Output/parallel0", "");
        Object* o = Load(c.name, c.file);
        ASSERT_NE(o, nullptr);
        ASSERT_NE(Print(o, nullptr), 0u);
        EXPECT_EQ(EndOfPrint(), 0);
        // Disposing waits for the print process, so the output is complete when it is read next.
        IDataTypes->DisposeDTObject(o);
        std::string printed = Contents("Output/parallel0");
        EXPECT_NE(printed.find(c.filter), std::string::npos);
        WriteContents("printed.ps", printed);
        ASSERT_TRUE(Ghostscript(root_ + "/printed.ps", "ppmraw", 100, root_ + "/page.ppm"));
        RgbImage picture = Marked(ReadPpm(root_ + "/page.ppm"));
        // A4 is 210 mm wide, about 827 pixels at 100 dpi, so 777 leaves some 50 pixels for both
        // side margins together. Two pixels either way allow for edges that fall between pixels.
        EXPECT_NEAR(double(picture.width), 777, 2);  // A4 less its margins at 100 dpi
        // 30 dB corresponds to a root mean square error of about 8 in 255 levels.
        EXPECT_GE(Psnr(picture, c.source), 30.0);
    }
}

// `png` with its compressed data cut to half, in a chunk whose length and
// sum are right: only decoding finds the fault.
std::string WithHalfItsData(const std::string& png) {
    std::string out = png.substr(0, 8);
    // A chunk is a four byte length, a four byte type, the data and a four byte sum, so it takes
    // 12 bytes beyond its data. The header chunk with 13 bytes of data at offset 8 leads to the
    // next one at 33.
    for (size_t at = 8; at + 12 <= png.size();) {
        auto* bytes = reinterpret_cast<const uint8_t*>(png.data() + at);
        // PNG numbers are big-endian. The first byte is widened before the shift so that a high
        // bit cannot land in the sign of an int.
        uint32_t length = uint32_t(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
        std::string type = png.substr(at + 4, 4), data = png.substr(at + 8, length);
        // Only image data shrinks: 1000 bytes become 500, and both the length and the sum written
        // below are those of the 500.
        if (type == "IDAT") data.resize(data.size() / 2);
        std::string chunk = type + data;
        // The sum covers the type and the data but not the length, so it is taken over exactly
        // these two.
        uLong sum = crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), uInt(chunk.size()));
        for (uint32_t value : {uint32_t(data.size()), uint32_t(sum)}) {
            std::string field = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
            out += value == sum ? chunk + field : field;
        }
        // Steps by the length read from the input, not by the shortened one.
        at += 12 + length;
    }
    return out;
}

// A photograph in true colour stays in its file: it prints row by row and
// still gives its whole bitmap to whoever asks; a file cut short is
// refused at its load, and a file whose data breaks where only decoding
// sees it ends its print with PDERR_CANCEL.
TEST_F(DataTypesPrint, APhotographLeftInItsFilePrintsFromItAndEndsWhereItsDataBreaks) {
    WriteContents("Env/Sys/printer.prefs", "type postscript\nshade colour\ndensity 2\n");
    const RgbImage photograph = PhotographPicture(300, 200);
    std::vector<uint8_t> rgb;
    for (const auto& pixel : photograph.pixels) rgb.insert(rgb.end(), pixel.begin(), pixel.end());
    const std::string png = Png(300, 200, rgb);

    Object* o = Load("photograph.png", png);
    ASSERT_NE(o, nullptr);
    ASSERT_NE(Print(o, nullptr), 0u);
    EXPECT_EQ(EndOfPrint(), 0);
    // Lays the object out in the caller's own context, so the bitmap can be asked for as soon as
    // the call returns.
    gpLayout layout{DTM_PROCLAYOUT, nullptr, TRUE};
    IDataTypes->DoDTMethodA(o, nullptr, nullptr, reinterpret_cast<Msg>(&layout));
    BitMap* bitMap = nullptr;
    ASSERT_EQ(IDataTypes->GetDTAttrs(o, PDTA_BitMap, &bitMap, TAG_DONE), 1u);
    ASSERT_NE(bitMap, nullptr);
    ASSERT_EQ(bitMap->Depth, BITMAP_TRUECOLOR_DEPTH);
    // One comparison covers the whole picture, so the rows must follow each other without padding:
    // 900 bytes each, 180000 in all.
    EXPECT_EQ(std::memcmp(bitMap->Planes[0], rgb.data(), rgb.size()), 0);
    IDataTypes->DisposeDTObject(o);
    WriteContents("printed.ps", Contents("Output/parallel0"));
    ASSERT_TRUE(Ghostscript(root_ + "/printed.ps", "ppmraw", 100, root_ + "/page.ppm"));
    EXPECT_GE(Psnr(Marked(ReadPpm(root_ + "/page.ppm")), photograph), 30.0);

    // Cleared so that the error read below can only come from this load.
    dos_->SetIoErr(0);
    // Twenty bytes take away the 12 byte end chunk and the last eight bytes of what stands before
    // it, so the damage shows in the chunk structure without any decoding.
    EXPECT_EQ(Load("cut.png", png.substr(0, png.size() - 20)), nullptr);
    EXPECT_EQ(dos_->IoErr(), DTERROR_INVALID_DATA);

    // Loading must succeed here, as every length and sum is right; the error may only come out as
    // the result of the print.
    o = Load("broken.png", WithHalfItsData(png));
    ASSERT_NE(o, nullptr);
    ASSERT_NE(Print(o, nullptr), 0u);
    EXPECT_EQ(EndOfPrint(), PDERR_CANCEL);
    IDataTypes->DisposeDTObject(o);

    // A JPEG printed in grey goes as samples of its rows, decoded again.
    WriteContents("Env/Sys/printer.prefs", "type postscript\nshade grey\ndensity 2\n");
    // Clears away what the broken print left behind.
    WriteContents("Output/parallel0", "");
    o = Load("photograph.jpg", Jpeg(300, 200, rgb));
    ASSERT_NE(o, nullptr);
    ASSERT_NE(Print(o, nullptr), 0u);
    EXPECT_EQ(EndOfPrint(), 0);
    IDataTypes->DisposeDTObject(o);
    EXPECT_NE(Contents("Output/parallel0").find("/DeviceGray"), std::string::npos);
    WriteContents("printed.ps", Contents("Output/parallel0"));
    ASSERT_TRUE(Ghostscript(root_ + "/printed.ps", "ppmraw", 100, root_ + "/page.ppm"));
    RgbImage grey = photograph;
    for (auto& pixel : grey.pixels) {
        // The weights add up to 1000, so white stays 255, while a pure red of 255 becomes 76.
        UBYTE y = UBYTE((299 * pixel[0] + 587 * pixel[1] + 114 * pixel[2]) / 1000);
        pixel = {y, y, y};
    }
    EXPECT_GE(Psnr(Marked(ReadPpm(root_ + "/page.ppm")), grey), 30.0);

    // Shrunk to a sixteenth, the print passes many more rows than are
    // decoded ahead of it.
    WriteContents("Env/Sys/printer.prefs", "type postscript\nshade colour\ndensity 1\n");
    WriteContents("Output/parallel0", "");
    const RgbImage wide = GradientPicture(9000, 160);
    // The buffer still holds the photograph, which would otherwise stand ahead of the new pixels.
    rgb.clear();
    for (const auto& pixel : wide.pixels) rgb.insert(rgb.end(), pixel.begin(), pixel.end());
    o = Load("wide.png", Png(9000, 160, rgb));
    ASSERT_NE(o, nullptr);
    ASSERT_NE(Print(o, nullptr), 0u);
    EXPECT_EQ(EndOfPrint(), 0);
    IDataTypes->DisposeDTObject(o);
    std::string printed = Contents("Output/parallel0");
    size_t height = printed.find("/Height ");
    ASSERT_NE(height, std::string::npos);
    // Skips the eight characters of "/Height " and reads the number after them. A sixteenth of the
    // 160 rows is 10.
    EXPECT_LE(std::atoi(printed.c_str() + height + 8), 10);
}

TEST_F(DataTypesPrint, APrinterWithoutGraphicsEndsThePrintWithItsError) {
    Object* o = Load("picture", Bmp(4, 2, 24, Pens4x2(), Palette4()));
    ASSERT_NE(o, nullptr);
    // No printer preferences are written in this test, so the print meets the default printer,
    // which has no graphics. The refusal comes through the notice, not from Print.
    ASSERT_TRUE(OpenPrinter());
    ASSERT_NE(Print(o, pio_), 0u);
    EXPECT_EQ(EndOfPrint(), PDERR_NOTGRAPHICS);
    ClosePrinter();
    IDataTypes->DisposeDTObject(o);
}

TEST_F(DataTypesPrint, ASoundIsNotPrinted) {
    Object* o = Load("sound", Wave());
    ASSERT_NE(o, nullptr);
    dos_->SetIoErr(0);
    // A refused print sends no notice, so EndOfPrint must not be called here: it would never
    // return.
    EXPECT_EQ(Print(o, nullptr), 0u);
    EXPECT_EQ(dos_->IoErr(), DTERROR_PRINTING_NOT_SUPPORTED);
    EXPECT_STREQ(IDataTypes->GetDTString(DTERROR_PRINTING_NOT_SUPPORTED), "the data type cannot print");
    IDataTypes->DisposeDTObject(o);
}

TEST_F(DataTypesPrint, AnAbortEndsAPrintThePrinterDoesNotTakeAndTheEndArrives) {
    // An off-line printer takes nothing, so the first print is certain to be running still when
    // the second one and the abort come.
    SetLine(sinks::SimulatedPrinterState::OffLine);
    Object* o = Load("letter", "one\ntwo\nthree\n");
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(OpenPrinter());
    ASSERT_NE(Print(o, pio_), 0u);
    dos_->SetIoErr(0);
    EXPECT_EQ(Print(o, pio_), 0u);  // one print at a time
    EXPECT_EQ(dos_->IoErr(), DTERROR_PRINT_RUNNING);
    dtGeneral abort{DTM_ABORTPRINT, nullptr};
    IDataTypes->DoDTMethodA(o, window_, nullptr, reinterpret_cast<Msg>(&abort));
    // Waits for the notice before closing, because until then the print is using pio_.
    EXPECT_EQ(EndOfPrint(), IOERR_ABORTED);
    ClosePrinter();
    // The printer is put back on line before the output is read, so any line still queued would
    // have had its chance to appear.
    SetLine(sinks::SimulatedPrinterState::OnLine);
    EXPECT_EQ(Contents("Output/parallel0").find("two"), std::string::npos);  // nothing after the abort
    IDataTypes->DisposeDTObject(o);
}

TEST_F(DataTypesPrint, DisposingOfAPrintingObjectWaitsForItsPrintAbortedOrNot) {
    for (bool abortFirst : {true, false}) {
        SetLine(sinks::SimulatedPrinterState::OffLine);
        Object* o = Load("letter", "one\ntwo\n");
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(OpenPrinter());
        ASSERT_NE(Print(o, pio_), 0u);
        Process* process = nullptr;
        IDataTypes->GetDTAttrs(o, DTA_PrinterProc, &process, TAG_DONE);
        // A process shows that the print is still running, so the disposal below really has
        // something to wait for.
        ASSERT_NE(process, nullptr);
        if (abortFirst) {
            dtGeneral abort{DTM_ABORTPRINT, nullptr};
            IDataTypes->DoDTMethodA(o, window_, nullptr, reinterpret_cast<Msg>(&abort));
        }
        // In the second round nobody has aborted and the printer stays off line, so the disposal
        // has to bring the print to its end by itself.
        IDataTypes->DisposeDTObject(o);
        // The print had ended by then: its notice is already at the window.
        auto* m = reinterpret_cast<IntuiMessage*>(IExec->GetMsg(window_->UserPort));
        // Fetched without WaitPort, so a notice that came only after the disposal would count as
        // missing.
        ASSERT_NE(m, nullptr) << abortFirst;
        EXPECT_EQ(m->Class, ULONG(IDCMP_IDCMPUPDATE));
        IExec->ReplyMsg(&m->ExecMessage);
        ClosePrinter();
    }
}

}  // namespace
