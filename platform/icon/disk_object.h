// DiskObject records: made from an icon record and its picture, read back
// into a record for writing, and freed.
#pragma once

#include "icon/icon_file.h"
#include "icon/icon_picture.h"
#include "platform/icon.h"

namespace icon {

// A DiskObject that owns copies of everything in it; NULL when out of
// memory. The picture must not be empty.
DiskObject* NewDiskObject(const IconRecord& record, const Picture& picture);
// What a caller's DiskObject holds, as a record to write (the picture of
// do_Gadget.GadgetRender as PNG, none when it is NULL). FALSE for an
// unknown type, or a picture without pixels or larger than kMaxPictureSide.
bool RecordOfDiskObject(const DiskObject* object, IconRecord& record);
// Frees a DiskObject of NewDiskObject, whatever its caller put into it.
void DeleteDiskObject(DiskObject* object);

}  // namespace icon
