// A datatypes object's inside: the loaded file in the form of its group,
// and the state of its print. The BOOPSI object's instance data is one
// pointer to this record.
//
// Design notes: the print of one object.
// - idle: no print process; `print.running` false. PrintDTObjectA
//   (StartPrint) starts the process and makes it running.
// - running: the process owns `print.request` and sends the object's data
//   to printer.device one request at a time; nothing else touches them.
//   DTM_ABORTPRINT (AbortPrint) sets `print.abort` and sends the process
//   CTRL-C, which aborts the request under way.
// - ending (in the process): the result goes into `print.status` and the
//   notice to the target; then `running` becomes false and `ended` is
//   told. The process touches nothing of the object after that.
// DisposeDTObject aborts a running print and waits for `running` to fall
// (WaitForPrint) before the object goes. A picture left in its file
// prints from a FileRows of its own, opened at the start, so that its
// print and a request for the whole bitmap meanwhile share nothing.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "datatypes/picture.h"
#include "platform/datatypes.h"
#include "platform/dos.h"

namespace datatypes {

// A picture's file opened again for the rows of a picture left in it
// (Picture::inFile), read a buffer at a time.
class FileRows {
public:
    // NULL when the file cannot be opened or no longer begins as the
    // picture did.
    static std::unique_ptr<FileRows> Open(const struct DTObject& data);
    ~FileRows();
    bool Read(ULONG y, UBYTE* row) { return rows_->Read(y, row); }

private:
    BPTR file_ = ZERO;
    std::vector<UBYTE> buffer_;
    size_t given_ = 0;
    bool failed_ = false;
    std::unique_ptr<PictureRows> rows_;
};

struct PrintState {
    std::mutex mutex;
    std::condition_variable ended;
    bool running = false;
    bool abort = false;
    Process* process = nullptr;
    BYTE status = 0;  // the last print's result
    // Given at the start, read by the process.
    Window* window = nullptr;
    uintptr_t target = 0;              // ICA_TARGET at the start
    union printerIO* given = nullptr;  // the caller's opened request, or NULL
    BitMap bitMap{};                   // a picture's, without pixels when they come from `rows`
    std::unique_ptr<FileRows> rows;    // a picture left in its file
    TagItem notice[2] = {{DTA_PrinterStatus, 0}, {TAG_DONE, 0}};
};

struct DTObject {
    std::string name;
    DataType dataType{};
    const DataTypeHeader* header = nullptr;
    Picture picture;  // pictures
    BitMapHeader bitMapHeader{};
    BitMap bitMapRecord{};     // over picture.pens
    BitMap* bitMap = nullptr;  // pictures, from DTM_PROCLAYOUT: &bitMapRecord
    ColorMap colorMap{};       // over picture.colours
    BPTR fileLock = ZERO;      // a picture left in its file (picture.inFile): a shared lock on it
    std::string text;          // text
    uintptr_t target = 0;      // ICA_TARGET
    PrintState print;
    ~DTObject();
};

// The library's class; made with the library, freed with it.
IClass* MakeDataTypesClass();
void FreeDataTypesClass(IClass* cl);

// A new object of the class that owns `data`, or NULL; the record of one.
Object* NewObjectOf(IClass* cl, DTObject* data);
DTObject* DataOf(Object* o);

// Reads and loads the file `name`; NULL with IoErr set.
DTObject* LoadFile(CONST_STRPTR name, const TagItem* attrs);

// DTM_PROCLAYOUT: gives a picture its bitmap; its pixels once asked for
// (HeldBitMap).
void LayOut(DTObject* data);
// The bitmap of a laid-out picture with its pixels, those of a picture
// left in its file decoded now; NULL before the layout or when the file
// no longer gives them.
BitMap* HeldBitMap(DTObject* data);

// The print (dt_print.cpp).
ULONG StartPrint(DTObject* data, Window* window, dtPrint* msg);
void AbortPrint(DTObject* data);
void WaitForPrint(DTObject* data);

}  // namespace datatypes
