// datatypes.library: loads a file as an object of the data type its
// contents show (never its name), and prints the object through
// printer.device on a process of its own. Reached through IDataTypes.
//
// The objects are BOOPSI objects of the private class "datatypesclass";
// what an object offers depends on its group:
// - pictures (GID_PICTURE: PNG, JPEG, GIF, BMP, ILBM): PDTA_BitMapHeader
//   at once; PDTA_BitMap, PDTA_ColorRegisters and PDTA_NumColors after
//   DTM_PROCLAYOUT. The bitmap is the machine's one, a byte per pixel,
//   each byte a pen of the colour map of PDTA_ColorRegisters, or for a
//   picture of more than 256 colours a bitmap of depth 24 in true colour
//   (the forms a printer dump reads through io_RastPort and io_ColorMap).
//   A baseline JPEG of colour is printed with PRD_DUMPRPORTTAGS and its
//   own file (DRPA_JPEGData), which a PostScript printer is sent as it is.
//   Note: the platform's picture objects also remap to a screen; here
//   pictures keep their own colours (PDTA_Remap is accepted and has no
//   effect).
// - text (GID_TEXT): TDTA_Buffer and TDTA_BufferLen; printed line by
//   line, each line (with its newline) one CMD_WRITE.
// - sound (GID_SOUND: RIFF WAVE, IFF 8SVX): recognised, but without
//   DTM_PRINT; PrintDTObjectA refuses it.
//
// A print (PrintDTObjectA) runs on a process of its own with a request of
// its own: a copy of the caller's opened dtp_PIO, so that the print joins
// the caller's open period of printer.device (no dtp_PIO: it opens the
// device itself). Its end, whether done, failed or aborted, goes to the
// ICA_TARGET: with ICTARGET_IDCMP an IDCMP_IDCMPUPDATE at the window given
// to PrintDTObjectA, whose IAddress is a tag list holding DTA_PrinterStatus
// (0, or the printer's io_Error), valid until the object is disposed.
// DisposeDTObject aborts a running print and waits for its process.
//
// Every failing call leaves its code in IoErr: a DOS error, or one of the
// DTERROR_ codes (2000 and above) whose texts GetDTString gives.
#pragma once

#include "platform/exec.h"
#include "platform/graphics.h"
#include "platform/intuition.h"
#include "platform/printer.h"
#include "platform/varargs.h"

// Error codes, left in IoErr by the library's calls; all are 2000 and above.
#define DTERROR_Dummy 2000
#define DTERROR_UNKNOWN_DATATYPE (DTERROR_Dummy + 0)
#define DTERROR_COULDNT_SAVE (DTERROR_Dummy + 1)
#define DTERROR_COULDNT_OPEN (DTERROR_Dummy + 2)
#define DTERROR_COULDNT_SEND_MESSAGE (DTERROR_Dummy + 3)
#define DTERROR_COULDNT_OPEN_CLIPBOARD (DTERROR_Dummy + 4)
#define DTERROR_UNKNOWN_COMPRESSION (DTERROR_Dummy + 6)
#define DTERROR_NOT_ENOUGH_DATA (DTERROR_Dummy + 7)
#define DTERROR_INVALID_DATA (DTERROR_Dummy + 8)
#define DTERROR_NOT_AVAILABLE (DTERROR_Dummy + 9)
#define DTERROR_NOT_ENOUGH_MEMORY (DTERROR_Dummy + 10)
#define DTERROR_PRINTING_NOT_SUPPORTED (DTERROR_Dummy + 11)
#define DTERROR_PRINT_RUNNING (DTERROR_Dummy + 12)

#ifndef MAKE_ID
#define MAKE_ID(a, b, c, d) ((ULONG(a) << 24) | (ULONG(b) << 16) | (ULONG(c) << 8) | ULONG(d))
#endif

// Groups of data types.
#define GID_TEXT MAKE_ID('t', 'e', 'x', 't')
#define GID_SOUND MAKE_ID('s', 'o', 'u', 'n')
#define GID_PICTURE MAKE_ID('p', 'i', 'c', 't')

// What a type of file is: its name ("PNG", "ASCII", "WAVE", ...) and group.
struct DataTypeHeader {
    CONST_STRPTR dth_Name;
    ULONG dth_GroupID;
    ULONG dth_ID;  // the type's own four letters
};
// Note: the platform's record also links the types of its list; here it
// only leads to the header.
struct DataType {
    struct DataTypeHeader* dtn_Header;
};

// Source types of DTA_SourceType.
#define DTST_FILE 2

// Attributes of every object.
#define DTA_Dummy (TAG_USER + 0x1000)
#define DTA_SourceType (DTA_Dummy + 1)     // NewDTObjectA: DTST_FILE (the default; no other)
#define DTA_GroupID (DTA_Dummy + 2)        // NewDTObjectA: only a file of this group loads
#define DTA_DataType (DTA_Dummy + 3)       // get: struct DataType*
#define DTA_Name (DTA_Dummy + 4)           // get: the name the object was made from
#define DTA_PrinterStatus (DTA_Dummy + 5)  // get, and in the end notice: 0 or the printer's io_Error
#define DTA_PrinterProc (DTA_Dummy + 6)    // get: the process of a running print, or NULL

// Attributes of pictures.
#define PDTA_Dummy (DTA_Dummy + 0x100)
#define PDTA_Remap (PDTA_Dummy + 1)           // NewDTObjectA: accepted, no effect (see above)
#define PDTA_BitMapHeader (PDTA_Dummy + 2)    // get: struct BitMapHeader*
#define PDTA_BitMap (PDTA_Dummy + 3)          // get: struct BitMap*, NULL before DTM_PROCLAYOUT
#define PDTA_ColorRegisters (PDTA_Dummy + 4)  // get: struct ColorRegister*, PDTA_NumColors of them
#define PDTA_NumColors (PDTA_Dummy + 5)       // get: ULONG

// Attributes of text.
#define TDTA_Dummy (DTA_Dummy + 0x200)
#define TDTA_Buffer (TDTA_Dummy + 1)     // get: the text, not NUL-terminated
#define TDTA_BufferLen (TDTA_Dummy + 2)  // get: its length

// A picture's size and depth.
struct BitMapHeader {
    UWORD bmh_Width;
    UWORD bmh_Height;
    UBYTE bmh_Depth;  // bits per pen: 1 to 8; 24 for true colour
};
struct ColorRegister {
    UBYTE red, green, blue;
};

// Methods.
#define DTM_Dummy 0x600
#define DTM_PROCLAYOUT (DTM_Dummy + 1)  // struct gpLayout
#define DTM_PRINT (DTM_Dummy + 2)       // struct dtPrint
#define DTM_ABORTPRINT (DTM_Dummy + 3)  // struct dtGeneral

struct dtGeneral {
    ULONG MethodID;
    struct GadgetInfo* dtg_GInfo;
};
struct dtPrint {
    ULONG MethodID;
    struct GadgetInfo* dtp_GInfo;
    union printerIO* dtp_PIO;  // an opened request of printer.device, or NULL
    struct TagItem* dtp_AttrList;
};

struct DataTypesIFace {
    PLATFORM_INTERFACE_HEADER(DataTypesIFace)

    // The text of an error code of the library; a plain text for a code
    // it does not know. Never NULL.
    PLATFORM_METHOD(DataTypesIFace, CONST_STRPTR, GetDTString, ULONG id)

    // Loads the file `name` (relative to the current drawer); NULL with
    // IoErr set when it cannot be opened, no type knows it, it is not of
    // DTA_GroupID or its data is broken.
    PLATFORM_METHOD(DataTypesIFace, Object*, NewDTObjectA, APTR name, const struct TagItem* attrs)
    // NULL is ignored.
    PLATFORM_METHOD(DataTypesIFace, void, DisposeDTObject, Object* o)
    // The object's methods, ending with ~0.
    PLATFORM_METHOD(DataTypesIFace, const ULONG*, GetDTMethods, Object* o)
    // Each tag's data points at the storage of its attribute: pointer-sized
    // for the attributes that are pointers, a ULONG for the others (Note:
    // the platform's are all 32 bits). Returns how many were known;
    // unknown ones leave their storage as it was.
    PLATFORM_METHOD(DataTypesIFace, ULONG, GetDTAttrsA, Object* o, const struct TagItem* attrs)
    // Sets ICA_TARGET (ICTARGET_IDCMP or none); returns how many were known.
    PLATFORM_METHOD(DataTypesIFace, ULONG, SetDTAttrsA, Object* o, struct Window* window, struct Requester* requester,
                    const struct TagItem* attrs)
    // DTM_PROCLAYOUT, DTM_PRINT (as PrintDTObjectA), DTM_ABORTPRINT.
    PLATFORM_METHOD(DataTypesIFace, uintptr_t, DoDTMethodA, Object* o, struct Window* window,
                    struct Requester* requester, Msg msg)
    // Starts the print; nonzero when it runs. 0 with IoErr set when the
    // type cannot print, a print runs already, or no process starts.
    PLATFORM_METHOD(DataTypesIFace, ULONG, PrintDTObjectA, Object* o, struct Window* window,
                    struct Requester* requester, struct dtPrint* msg)

    template <typename... T>
    Object* NewDTObject(APTR name, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return NewDTObjectAMethod(this, name, list.items);
    }
    template <typename... T>
    ULONG GetDTAttrs(Object* o, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return GetDTAttrsAMethod(this, o, list.items);
    }
    template <typename... T>
    ULONG SetDTAttrs(Object* o, struct Window* window, struct Requester* requester, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return SetDTAttrsAMethod(this, o, window, requester, list.items);
    }
};
