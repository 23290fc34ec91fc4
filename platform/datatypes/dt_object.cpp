// The datatypes class: loading a file into an object of its group, the
// object's attributes, and the layout of pictures.
#include "datatypes/dt_object.h"

#include <algorithm>
#include <new>
#include <vector>

#include "datatypes/recogniser.h"
#include "datatypes/sound_check.h"
#include "dos/dos_calls.h"
#include "graphics/gfx.h"
#include "intuition/intuition_state.h"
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

// The whole file, or an error code.
LONG ReadFile(CONST_STRPTR name, std::vector<UBYTE>* bytes) {
    BPTR file = dos::calls::Open(nullptr, name, MODE_OLDFILE);
    if (file == ZERO) return DTERROR_COULDNT_OPEN;
    LONG result = 0;
    UBYTE buffer[65536];
    for (;;) {
        LONG got = dos::calls::Read(nullptr, file, buffer, sizeof buffer);
        if (got < 0) result = DTERROR_COULDNT_OPEN;
        if (got <= 0) break;
        if (bytes->size() + size_t(got) > maxFileSize) {
            result = DTERROR_NOT_ENOUGH_MEMORY;
            break;
        }
        bytes->insert(bytes->end(), buffer, buffer + got);
    }
    dos::calls::Close(nullptr, file);
    return result;
}

LONG DecodePicture(ULONG id, const std::vector<UBYTE>& bytes, Picture* picture) {
    switch (id) {
        case DTID_PNG:
            return DecodePng(bytes.data(), bytes.size(), picture);
        case DTID_JPEG:
            return DecodeJpeg(bytes.data(), bytes.size(), picture);
        case DTID_GIF:
            return DecodeGif(bytes.data(), bytes.size(), picture);
        case DTID_BMP:
            return DecodeBmp(bytes.data(), bytes.size(), picture);
        default:
            return DecodeIlbm(bytes.data(), bytes.size(), picture);
    }
}

// The file's contents in the form of its group.
LONG Load(DTObject* data, std::vector<UBYTE>& bytes) {
    switch (data->header->dth_GroupID) {
        case GID_PICTURE: {
            if (LONG error = DecodePicture(data->header->dth_ID, bytes, &data->picture)) return error;
            Picture& p = data->picture;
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
            return picture && Put(storage, data->bitMap);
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
            DTObject* data = static_cast<Instance*>(INST_DATA(cl, object))->data;
            gfx::FreeBitMap(data->bitMap);
            delete data;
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
            return LayOut(static_cast<Instance*>(INST_DATA(cl, object))->data);
        case DTM_ABORTPRINT:
            AbortPrint(static_cast<Instance*>(INST_DATA(cl, object))->data);
            return 0;
        default:
            return intui::DoSuperMethodA(cl, object, msg);
    }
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
    std::vector<UBYTE> bytes;
    if (LONG error = ReadFile(name, &bytes)) {
        Fail(error);
        return nullptr;
    }
    if (bytes.empty()) {
        Fail(DTERROR_NOT_ENOUGH_DATA);
        return nullptr;
    }
    const DataTypeHeader* header = Recognise(bytes.data(), bytes.size());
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
    if (LONG error = Load(data, bytes)) {
        delete data;
        Fail(error);
        return nullptr;
    }
    return data;
}

Object* NewObjectOf(IClass* cl, DTObject* data) {
    const TagItem tags[] = {{dataTag, reinterpret_cast<uintptr_t>(data)}, {TAG_DONE, 0}};
    return static_cast<Object*>(intui::NewObjectA(cl, nullptr, tags));
}

bool LayOut(DTObject* data) {
    if (data->header->dth_GroupID != GID_PICTURE || data->bitMap != nullptr) return true;
    const Picture& p = data->picture;
    data->bitMap = gfx::AllocBitMap(p.width, p.height, p.depth, BMF_CLEAR, nullptr);
    if (data->bitMap == nullptr) {
        Fail(DTERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    for (ULONG y = 0; y < p.height; ++y) {
        std::copy_n(p.pens.data() + size_t(y) * p.width, p.width, gfx::PixelRow(data->bitMap, LONG(y)));
    }
    return true;
}

}  // namespace datatypes
