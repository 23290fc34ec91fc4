// Printing a picture document (picture_print.h).
#include "host/picture_print.h"

#include "dos/dos_calls.h"
#include "graphics/gfx.h"
#include "host/pwg_raster.h"
#include "platform/datatypes.h"
#include "platform/dos.h"

namespace bridge {

namespace {

// Why datatypes could not load it: its own text for its codes, DOS's for
// the others.
std::string LoadFailure(DataTypesIFace* datatypes) {
    LONG code = dos::calls::IoErr(nullptr);
    if (code >= DTERROR_Dummy) return datatypes->GetDTString(static_cast<ULONG>(code));
    char text[128] = "";
    dos::calls::Fault(nullptr, code, nullptr, text, sizeof text);
    return text;
}

// One dump of the bitmap, `width` x `height` pixels, printed at
// `cols` x `rows` read by `special`.
BYTE Dump(union printerIO* request, BitMap* bitMap, ColorMap* colours, ULONG width, ULONG height, ULONG cols,
          ULONG rows, UWORD special) {
    RastPort rp;
    gfx::InitRastPort(&rp);
    rp.BitMap = bitMap;
    IODRPReq* dump = &request->iodrp;
    dump->io_Command = PRD_DUMPRPORT;
    dump->io_RastPort = &rp;
    dump->io_ColorMap = colours;
    dump->io_Modes = 0;
    dump->io_SrcX = 0;
    dump->io_SrcY = 0;
    dump->io_SrcWidth = UWORD(width);
    dump->io_SrcHeight = UWORD(height);
    dump->io_DestCols = cols;
    dump->io_DestRows = rows;
    dump->io_Special = special;
    return IExec->DoIO(reinterpret_cast<IORequest*>(dump));
}

// The whole picture across the paper, in its own proportions.
BYTE DumpPicture(DataTypesIFace* datatypes, Object* picture, union printerIO* request) {
    gpLayout layout = {DTM_PROCLAYOUT, nullptr, TRUE};
    datatypes->DoDTMethodA(picture, nullptr, nullptr, reinterpret_cast<Msg>(&layout));
    BitMapHeader* header = nullptr;
    BitMap* bitMap = nullptr;
    ColorRegister* colours = nullptr;
    ULONG count = 0;
    datatypes->GetDTAttrs(picture, PDTA_BitMapHeader, &header, PDTA_BitMap, &bitMap, PDTA_ColorRegisters, &colours,
                          PDTA_NumColors, &count, TAG_DONE);
    if (!header || !bitMap) return PDERR_BADDIMENSION;
    ColorMap colourMap = {UWORD(count), reinterpret_cast<UBYTE*>(colours)};
    return Dump(request, bitMap, colours ? &colourMap : nullptr, header->bmh_Width, header->bmh_Height, 0, 0,
                SPECIAL_FULLCOLS | SPECIAL_ASPECT);
}

}  // namespace

BYTE PrintPictureDocument(int fd, union printerIO* request, std::string* why) {
    Library* base = IExec->OpenLibrary("datatypes.library", 0);
    auto* datatypes = base ? reinterpret_cast<DataTypesIFace*>(IExec->GetInterface(base, "main", 1, nullptr)) : nullptr;
    if (!datatypes) {
        if (base) IExec->CloseLibrary(base);
        *why = "datatypes.library cannot be opened";
        return -1;
    }
    // The document is a file without a name: datatypes loads it by the
    // host's name of its descriptor.
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    Object* picture = datatypes->NewDTObject(path.data(), DTA_GroupID, GID_PICTURE, TAG_DONE);
    BYTE error = -1;
    if (picture) {
        error = DumpPicture(datatypes, picture, request);
    } else {
        *why = "the picture cannot be loaded: " + LoadFailure(datatypes);
    }
    datatypes->DisposeDTObject(picture);
    IExec->DropInterface(reinterpret_cast<Interface*>(datatypes));
    IExec->CloseLibrary(base);
    return error;
}

BYTE PrintRasterDocument(int fd, const PageRanges& pages, union printerIO* request, std::string* why) {
    PwgRasterReader reader(fd);
    PwgPage page;
    for (ULONG number = 1; reader.NextPage(&page, why); ++number) {
        if (!PageWanted(pages, number)) continue;
        // Grey pixels are pens of a grey ramp, which a dump takes without
        // a colour map; colour is a bitmap of true colour.
        BitMap bitMap{};
        bitMap.BytesPerRow = UWORD(page.width * page.bytesPerPixel);
        bitMap.Rows = UWORD(page.height);
        bitMap.Depth = page.bytesPerPixel == 1 ? 8 : BITMAP_TRUECOLOR_DEPTH;
        bitMap.Planes[0] = page.pixels.data();
        // At its own size, in thousandths of an inch; a page larger than
        // the paper's printable part shrinks to fit.
        ULONG cols = ULONG(UQUAD(page.width) * 1000 / page.xDpi), rows = ULONG(UQUAD(page.height) * 1000 / page.yDpi);
        if (BYTE error = Dump(request, &bitMap, nullptr, page.width, page.height, cols, rows,
                              SPECIAL_MILCOLS | SPECIAL_MILROWS | SPECIAL_ASPECT))
            return error;
    }
    return why->empty() ? 0 : -1;
}

}  // namespace bridge
