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
// (WaitForPrint) before the object goes.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>

#include "datatypes/picture.h"
#include "platform/datatypes.h"
#include "platform/dos.h"

namespace datatypes {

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
    std::string text;          // text
    uintptr_t target = 0;      // ICA_TARGET
    PrintState print;
};

// The library's class; made with the library, freed with it.
IClass* MakeDataTypesClass();
void FreeDataTypesClass(IClass* cl);

// A new object of the class that owns `data`, or NULL; the record of one.
Object* NewObjectOf(IClass* cl, DTObject* data);
DTObject* DataOf(Object* o);

// Reads and loads the file `name`; NULL with IoErr set.
DTObject* LoadFile(CONST_STRPTR name, const TagItem* attrs);

// DTM_PROCLAYOUT: gives a picture its bitmap.
void LayOut(DTObject* data);

// The print (dt_print.cpp).
ULONG StartPrint(DTObject* data, Window* window, dtPrint* msg);
void AbortPrint(DTObject* data);
void WaitForPrint(DTObject* data);

}  // namespace datatypes
