// datatypes.library: so far the texts of its error codes. Its other calls
// join the interface as the parts of the program that use them are built.
#pragma once

#include "platform/exec.h"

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

struct DataTypesIFace {
    PLATFORM_INTERFACE_HEADER(DataTypesIFace)

    // The text of an error code of the library; a plain text for a code
    // it does not know. Never NULL.
    PLATFORM_METHOD(DataTypesIFace, CONST_STRPTR, GetDTString, ULONG id)
};
