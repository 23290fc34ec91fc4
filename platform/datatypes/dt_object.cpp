// The datatypes class: loading a file into an object of its group, the
// object's attributes, and the layout of pictures.
#include "datatypes/dt_object.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "datatypes/recogniser.h"
#include "datatypes/sound_check.h"
#include "dos/dos_calls.h"
#include "intuition/intuition_platform.h"
#include "utility/tag_lists.h"

namespace datatypes {

namespace {

// OM_NEW's tag for the loaded record; the class is private, so no
// caller of NewObject can give it.
const Tag dataTag = DTA_Dummy + 0xFF;
// A file larger than this is refused rather than read into memory.
const size_t maxFileSize = size_t(256) << 20;

struct Instance {
    DTObject* data;
};

LONG Fail(LONG code) {
    dos::calls::SetIoErr(nullptr, code);
    return code;
}

// A file being loaded: what has been read of it so far.
struct Source {
    BPTR file = ZERO;
    std::vector<UBYTE> bytes;
};

// Reads on until `bytes` holds `limit` bytes or the whole file; 0 or an
// error code.
LONG ReadUpTo(Source* source, size_t limit) {
    std::vector<UBYTE>& bytes = source->bytes;
    while (bytes.size() < limit) {
        size_t at = bytes.size(), wanted = std::min<size_t>(limit - at, 65536);
        bytes.resize(at + wanted);
        LONG got = dos::calls::Read(nullptr, source->file, bytes.data() + at, LONG(wanted));
        bytes.resize(at + size_t(std::max<LONG>(got, 0)));
        if (got < 0) return DTERROR_COULDNT_OPEN;
        if (got == 0) break;
    }
    return 0;
}

// The rest of the file, for a decoder that takes it whole.
LONG ReadWhole(Source* source) {
    if (LONG error = ReadUpTo(source, maxFileSize + 1)) return error;
    return source->bytes.size() > maxFileSize ? DTERROR_NOT_ENOUGH_MEMORY : 0;
}

// A decoder that takes its file as it is read.
typedef LONG (*StreamDecode)(const ReadMore& read, Picture* picture);

// `file` read a buffer at a time through `bytes`, whose bytes from
// `*given` on come first, since a decoder may ask for a few bytes at a
// time; `*failed` is set when reading fails.
ReadMore BufferedRead(BPTR file, std::vector<UBYTE>* bytes, size_t* given, bool* failed) {
    return [=](UBYTE* buffer, size_t size) -> long {
        if (*given == bytes->size()) {
            bytes->resize(65536);
            LONG got = dos::calls::Read(nullptr, file, bytes->data(), LONG(bytes->size()));
            *failed = *failed || got < 0;
            bytes->resize(size_t(std::max<LONG>(got, 0)));
            *given = 0;
            if (got <= 0) return got;
        }
        size_t count = std::min(size, bytes->size() - *given);
        std::memcpy(buffer, bytes->data() + *given, count);
        *given += count;
        return long(count);
    };
}

// A picture decoded as it is read, so that a large picture's file is not
// held beside the picture: the bytes read already, then the file's.
LONG DecodeFile(Source* source, StreamDecode decode, Picture* picture) {
    size_t given = 0;
    bool failed = false;
    LONG error = decode(BufferedRead(source->file, &source->bytes, &given, &failed), picture);
    return failed ? DTERROR_COULDNT_OPEN : error;
}

// The decoder of a type that is decoded as it is read, or NULL; a PNG or
// JPEG in true colour is left in its file. `head`: the first bytes.
StreamDecode StreamDecoder(ULONG id, const std::vector<UBYTE>& head) {
    switch (id) {
        case DTID_PNG:
            return PngStaysInFile(head.data(), head.size()) ? CheckPngStream : DecodePngStream;
        case DTID_JPEG:
            return LoadJpegStream;
        case DTID_GIF:
            return DecodeGifStream;
        default:
            return nullptr;
    }
}

// A type of our own readers, from the whole file.
LONG DecodePicture(ULONG id, const std::vector<UBYTE>& bytes, Picture* picture) {
    return id == DTID_BMP ? DecodeBmp(bytes.data(), bytes.size(), picture)
                          : DecodeIlbm(bytes.data(), bytes.size(), picture);
}

// The file's contents in the form of its group.
LONG Load(DTObject* data, Source* source) {
    StreamDecode streamed =
        data->header->dth_GroupID == GID_PICTURE ? StreamDecoder(data->header->dth_ID, source->bytes) : nullptr;
    if (LONG error = streamed ? 0 : ReadWhole(source)) return error;
    const std::vector<UBYTE>& bytes = source->bytes;
    switch (data->header->dth_GroupID) {
        case GID_PICTURE: {
            LONG error = streamed ? DecodeFile(source, streamed, &data->picture)
                                  : DecodePicture(data->header->dth_ID, bytes, &data->picture);
            if (error) return error;
            Picture& p = data->picture;
            if (p.inFile) {
                data->fileLock = dos::calls::DupLockFromFH(nullptr, source->file);
                if (data->fileLock == ZERO) return DTERROR_COULDNT_OPEN;
            }
            data->bitMapHeader = {UWORD(p.width), UWORD(p.height), p.depth};
            data->colorMap = {UWORD(p.colours.size()), reinterpret_cast<UBYTE*>(p.colours.data())};
            return 0;
        }
        case GID_TEXT:
            data->text.assign(bytes.begin(), bytes.end());
            return 0;
        default:
            return data->header->dth_ID == DTID_WAVE ? CheckWave(bytes.data(), bytes.size())
                                                     : Check8svx(bytes.data(), bytes.size());
    }
}

// Pointer attributes fill pointer-sized storage, the others a ULONG.
bool Put(void* storage, const void* pointer) {
    *static_cast<const void**>(storage) = pointer;
    return true;
}
bool Put(void* storage, ULONG value) {
    *static_cast<ULONG*>(storage) = value;
    return true;
}

bool Get(DTObject* data, ULONG attr, void* storage) {
    bool picture = data->header->dth_GroupID == GID_PICTURE;
    bool text = data->header->dth_GroupID == GID_TEXT;
    switch (attr) {
        case DTA_DataType:
            return Put(storage, &data->dataType);
        case DTA_Name:
            return Put(storage, data->name.c_str());
        case DTA_PrinterStatus: {
            std::lock_guard<std::mutex> lock(data->print.mutex);
            return Put(storage, ULONG(LONG(data->print.status)));
        }
        case DTA_PrinterProc: {
            std::lock_guard<std::mutex> lock(data->print.mutex);
            return Put(storage, data->print.running ? data->print.process : nullptr);
        }
        case PDTA_BitMapHeader:
            return picture && Put(storage, &data->bitMapHeader);
        case PDTA_BitMap:
            return picture && Put(storage, HeldBitMap(data));
        case PDTA_ColorRegisters:
            return picture && Put(storage, data->picture.colours.data());
        case PDTA_NumColors:
            return picture && Put(storage, ULONG(data->picture.colours.size()));
        case TDTA_Buffer:
            return text && Put(storage, data->text.data());
        case TDTA_BufferLen:
            return text && Put(storage, ULONG(data->text.size()));
        default:
            return false;
    }
}

ULONG Set(DTObject* data, const TagItem* tags) {
    ULONG known = 0;
    const TagItem* state = tags;
    while (const TagItem* tag = utility::NextTagItem(&state)) {
        if (tag->ti_Tag == ICA_TARGET) {
            data->target = tag->ti_Data;
            ++known;
        }
    }
    return known;
}

uintptr_t Dispatcher(Hook* hook, APTR object, APTR message) {
    auto* cl = reinterpret_cast<IClass*>(hook);
    auto msg = static_cast<Msg>(message);
    switch (msg->MethodID) {
        case OM_NEW: {
            auto* set = reinterpret_cast<opSet*>(msg);
            APTR o = reinterpret_cast<APTR>(intui::DoSuperMethodA(cl, object, msg));
            if (o != nullptr) {
                static_cast<Instance*>(INST_DATA(cl, o))->data =
                    reinterpret_cast<DTObject*>(utility::GetTagData(dataTag, 0, set->ops_AttrList));
            }
            return reinterpret_cast<uintptr_t>(o);
        }
        case OM_DISPOSE: {
            delete static_cast<Instance*>(INST_DATA(cl, object))->data;
            return intui::DoSuperMethodA(cl, object, msg);
        }
        case OM_GET: {
            auto* get = reinterpret_cast<opGet*>(msg);
            return Get(static_cast<Instance*>(INST_DATA(cl, object))->data, get->opg_AttrID, get->opg_Storage);
        }
        case OM_SET:
            return Set(static_cast<Instance*>(INST_DATA(cl, object))->data,
                       reinterpret_cast<opSet*>(msg)->ops_AttrList);
        case DTM_PROCLAYOUT:
            LayOut(static_cast<Instance*>(INST_DATA(cl, object))->data);
            return 1;
        case DTM_ABORTPRINT:
            AbortPrint(static_cast<Instance*>(INST_DATA(cl, object))->data);
            return 0;
        default:
            return intui::DoSuperMethodA(cl, object, msg);
    }
}

// The object of the open file `source`, recognised by its first bytes
// (the recogniser looks no further than recogniseBytes); NULL with IoErr
// set.
DTObject* Recognised(CONST_STRPTR name, const TagItem* attrs, Source* source) {
    if (LONG error = ReadUpTo(source, recogniseBytes)) {
        Fail(error);
        return nullptr;
    }
    if (source->bytes.empty()) {
        Fail(DTERROR_NOT_ENOUGH_DATA);
        return nullptr;
    }
    const DataTypeHeader* header = Recognise(source->bytes.data(), source->bytes.size());
    if (header == nullptr) {
        Fail(DTERROR_UNKNOWN_DATATYPE);
        return nullptr;
    }
    ULONG group = ULONG(utility::GetTagData(DTA_GroupID, header->dth_GroupID, attrs));
    if (group != header->dth_GroupID) {
        Fail(ERROR_OBJECT_WRONG_TYPE);
        return nullptr;
    }
    auto* data = new (std::nothrow) DTObject;
    if (data == nullptr) {
        Fail(DTERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    data->name = name;
    data->header = header;
    data->dataType.dtn_Header = const_cast<DataTypeHeader*>(header);
    if (LONG error = Load(data, source)) {
        delete data;
        Fail(error);
        return nullptr;
    }
    return data;
}

}  // namespace

IClass* MakeDataTypesClass() {
    IClass* cl = intui::MakeClass(nullptr, "rootclass", nullptr, sizeof(Instance), 0);
    if (cl != nullptr) cl->cl_Dispatcher.h_Entry = Dispatcher;
    return cl;
}

void FreeDataTypesClass(IClass* cl) {
    // At shutdown Intuition may have freed every class already.
    if (cl != nullptr && intui::ClassExists(cl)) intui::FreeClass(cl);
}

DTObject* DataOf(Object* o) {
    return static_cast<Instance*>(INST_DATA(OCLASS(o), o))->data;
}

DTObject* LoadFile(CONST_STRPTR name, const TagItem* attrs) {
    if (name == nullptr) {
        Fail(ERROR_REQUIRED_ARG_MISSING);
        return nullptr;
    }
    if (utility::GetTagData(DTA_SourceType, DTST_FILE, attrs) != DTST_FILE) {
        Fail(DTERROR_NOT_AVAILABLE);
        return nullptr;
    }
    Source source;
    source.file = dos::calls::Open(nullptr, name, MODE_OLDFILE);
    if (source.file == ZERO) {
        Fail(DTERROR_COULDNT_OPEN);
        return nullptr;
    }
    DTObject* data = Recognised(name, attrs, &source);
    dos::calls::Close(nullptr, source.file);
    return data;
}

Object* NewObjectOf(IClass* cl, DTObject* data) {
    const TagItem tags[] = {{dataTag, reinterpret_cast<uintptr_t>(data)}, {TAG_DONE, 0}};
    return static_cast<Object*>(intui::NewObjectA(cl, nullptr, tags));
}

DTObject::~DTObject() {
    if (fileLock != ZERO) dos::calls::UnLock(nullptr, fileLock);
}

// Note: the platform's picture class renders its picture into a bitmap
// of its own; here the bitmap's pixels are the decoded pens or true
// colour themselves, which already lie row by row as a chunky or a 24-bit
// bitmap's do, so that a large picture is not held twice. A photograph
// left in its file is decoded into its bitmap only when someone asks for
// the bitmap; its print reads it row by row.
void LayOut(DTObject* data) {
    if (data->header->dth_GroupID != GID_PICTURE || data->bitMap != nullptr) return;
    Picture& p = data->picture;
    bool deep = p.depth == trueColourDepth;
    data->bitMapRecord.BytesPerRow = UWORD(deep ? 3 * p.width : p.width);
    data->bitMapRecord.Rows = UWORD(p.height);
    data->bitMapRecord.Depth = p.depth;
    data->bitMapRecord.Planes[0] = p.inFile ? nullptr : deep ? p.rgb.data() : p.pens.data();
    data->bitMap = &data->bitMapRecord;
}

BitMap* HeldBitMap(DTObject* data) {
    Picture& p = data->picture;
    if (data->bitMap == nullptr || !p.inFile) return data->bitMap;
    std::unique_ptr<FileRows> rows = FileRows::Open(*data);
    if (!rows) return nullptr;
    const size_t rowBytes = size_t(p.width) * 3;
    std::vector<UBYTE> rgb(rowBytes * p.height);
    for (ULONG y = 0; y < p.height; ++y) {
        if (!rows->Read(y, rgb.data() + y * rowBytes)) return nullptr;
    }
    p.rgb = std::move(rgb);
    p.inFile = false;
    data->bitMapRecord.Planes[0] = p.rgb.data();
    return data->bitMap;
}

std::unique_ptr<FileRows> FileRows::Open(const DTObject& data) {
    char name[4096];
    if (!dos::calls::NameFromLock(nullptr, data.fileLock, name, sizeof name)) return nullptr;
    std::unique_ptr<FileRows> opened(new FileRows);
    FileRows* self = opened.get();
    self->file_ = dos::calls::Open(nullptr, name, MODE_OLDFILE);
    if (self->file_ == ZERO) return nullptr;
    ReadMore read = BufferedRead(self->file_, &self->buffer_, &self->given_, &self->failed_);
    bool png = data.header->dth_ID == DTID_PNG;
    self->rows_ = png ? PngRows(read, data.picture) : JpegRows(read, data.picture);
    if (!self->rows_) return nullptr;
    return opened;
}

FileRows::~FileRows() {
    rows_.reset();
    if (file_ != ZERO) dos::calls::Close(nullptr, file_);
}

}  // namespace datatypes
