// NewDiskObject, RecordOfDiskObject and DeleteDiskObject; see disk_object.h.
//
// The record and everything its pointers reach live in one object of the
// library. Callers may point do_ToolTypes and the other fields elsewhere
// for a while (a program that saves new tool types does); the object frees
// only what it owns, which it keeps beside the public fields.
#include "icon/disk_object.h"

#include <new>
#include <string>
#include <vector>

#include "exec/kernel.h"

namespace icon {

namespace {

// Converts between an IconRecord and the DiskObject that programs see. NewDiskObject copies the
// record's texts and two pictures into one IconObject and aims the public pointers at those
// copies; RecordOfDiskObject follows whatever the public pointers hold now, which may be a
// caller's own data; DeleteDiskObject frees the whole IconObject. The public part of a
// PictureStore points into its own vectors, so neither may be resized or moved once Set has run.
struct PictureStore {
    Picture picture;
    std::vector<UBYTE> pens;
    std::vector<UBYTE> mask;
    IconPicture pub{};

    void Set(Picture from) {
        picture = std::move(from);
        MapToPens(picture, pens, mask);
        pub.ip_Width = picture.width;
        pub.ip_Height = picture.height;
        pub.ip_RGBA = picture.rgba.data();
        pub.ip_Pens = pens.data();
        pub.ip_Mask = mask.data();
    }
};

// toolTypes holds pointers into the strings of toolTypeTexts, so that vector must stay unchanged
// once they are collected.
struct IconObject {
    DiskObject pub;  // first, so that a DiskObject* is an IconObject*
    std::string defaultTool;
    std::vector<std::string> toolTypeTexts;
    std::vector<STRPTR> toolTypes;
    PictureStore normal;
    PictureStore selected;
};

}  // namespace

DiskObject* NewDiskObject(const IconRecord& record, const Picture& picture) {
    if (!kernel::AllocationAllowed()) return nullptr;
    auto* object = new (std::nothrow) IconObject{};
    if (!object) return nullptr;
    object->defaultTool = record.defaultTool;
    object->toolTypeTexts = record.toolTypes;
    for (std::string& text : object->toolTypeTexts) object->toolTypes.push_back(text.data());
    // The null entry ends the list for readers such as RecordOfDiskObject, and makes a record
    // without tool types an empty list rather than a null pointer.
    object->toolTypes.push_back(nullptr);
    object->normal.Set(picture);
    object->selected.Set(Darkened(picture));

    DiskObject& pub = object->pub;
    pub.do_Magic = WB_DISKMAGIC;
    pub.do_Version = WB_DISKVERSION;
    pub.do_Gadget.Width = static_cast<WORD>(picture.width);
    pub.do_Gadget.Height = static_cast<WORD>(picture.height);
    pub.do_Gadget.Flags = GFLG_GADGIMAGE | GFLG_GADGHIMAGE;
    pub.do_Gadget.Activation = GACT_RELVERIFY | GACT_IMMEDIATE;
    pub.do_Gadget.GadgetType = GTYP_BOOLGADGET;
    pub.do_Gadget.GadgetRender = &object->normal.pub;
    pub.do_Gadget.SelectRender = &object->selected.pub;
    pub.do_Type = record.type;
    // A null pointer means no default tool, while an empty one is a pointer to an empty string;
    // RecordOfDiskObject keeps the same distinction.
    pub.do_DefaultTool = record.hasDefaultTool ? object->defaultTool.data() : nullptr;
    pub.do_ToolTypes = object->toolTypes.data();
    pub.do_CurrentX = record.x;
    pub.do_CurrentY = record.y;
    pub.do_StackSize = record.stackSize;
    return &pub;
}

bool RecordOfDiskObject(const DiskObject* object, IconRecord& record) {
    record = IconRecord();
    if (object->do_Type < WBDISK || object->do_Type > WBAPPICON) return false;
    record.type = object->do_Type;
    record.hasDefaultTool = object->do_DefaultTool != nullptr;
    if (record.hasDefaultTool) record.defaultTool = object->do_DefaultTool;
    for (STRPTR* toolType = object->do_ToolTypes; toolType && *toolType; ++toolType) {
        record.toolTypes.push_back(*toolType);
    }
    record.x = object->do_CurrentX;
    record.y = object->do_CurrentY;
    record.stackSize = object->do_StackSize;
    const auto* render = static_cast<const IconPicture*>(object->do_Gadget.GadgetRender);
    // No picture is a valid icon: the record succeeds with an empty png.
    if (!render) return true;
    if (!render->ip_RGBA || render->ip_Width == 0 || render->ip_Height == 0) return false;
    // Checked before the copy, since the sizes come from the caller and decide how many bytes are
    // read: width * height * 4.
    if (render->ip_Width > kMaxPictureSide || render->ip_Height > kMaxPictureSide) return false;
    Picture picture;
    picture.width = render->ip_Width;
    picture.height = render->ip_Height;
    picture.rgba.assign(render->ip_RGBA, render->ip_RGBA + size_t{picture.width} * picture.height * 4);
    return EncodePng(picture, record.png);
}

void DeleteDiskObject(DiskObject* object) {
    // The cast relies on pub being the first member. Pointers a caller has put into the public
    // fields are not followed.
    delete reinterpret_cast<IconObject*>(object);
}

}  // namespace icon
