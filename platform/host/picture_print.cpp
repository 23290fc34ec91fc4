// Printing a picture document (picture_print.h).
#include "host/picture_print.h"

#include "dos/dos_calls.h"
#include "graphics/gfx.h"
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

BYTE Dump(DataTypesIFace* datatypes, Object* picture, union printerIO* request) {
    gpLayout layout = {DTM_PROCLAYOUT, nullptr, TRUE};
    datatypes->DoDTMethodA(picture, nullptr, nullptr, reinterpret_cast<Msg>(&layout));
    BitMapHeader* header = nullptr;
    BitMap* bitMap = nullptr;
    ColorRegister* colours = nullptr;
    ULONG count = 0;
    datatypes->GetDTAttrs(picture, PDTA_BitMapHeader, &header, PDTA_BitMap, &bitMap, PDTA_ColorRegisters, &colours,
                          PDTA_NumColors, &count, TAG_DONE);
    if (!header || !bitMap) return PDERR_BADDIMENSION;
    RastPort rp;
    gfx::InitRastPort(&rp);
    rp.BitMap = bitMap;
    ColorMap colourMap = {UWORD(count), reinterpret_cast<UBYTE*>(colours)};
    IODRPReq* dump = &request->iodrp;
    dump->io_Command = PRD_DUMPRPORT;
    dump->io_RastPort = &rp;
    dump->io_ColorMap = colours ? &colourMap : nullptr;
    dump->io_Modes = 0;
    dump->io_SrcX = 0;
    dump->io_SrcY = 0;
    dump->io_SrcWidth = header->bmh_Width;
    dump->io_SrcHeight = header->bmh_Height;
    dump->io_DestCols = 0;
    dump->io_DestRows = 0;
    dump->io_Special = SPECIAL_FULLCOLS | SPECIAL_ASPECT;
    return IExec->DoIO(reinterpret_cast<IORequest*>(dump));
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
        error = Dump(datatypes, picture, request);
    } else {
        *why = "the picture cannot be loaded: " + LoadFailure(datatypes);
    }
    datatypes->DisposeDTObject(picture);
    IExec->DropInterface(reinterpret_cast<Interface*>(datatypes));
    IExec->CloseLibrary(base);
    return error;
}

}  // namespace bridge
