// Basic types of the platform: fixed-size integers under the platform's
// names, pointers and booleans. Every other platform header starts here.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int8_t BYTE;
typedef uint8_t UBYTE;
typedef int16_t WORD;
typedef uint16_t UWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int64_t QUAD;
typedef uint64_t UQUAD;
typedef void* APTR;
typedef const void* CONST_APTR;
typedef char TEXT;
typedef char* STRPTR;
typedef const char* CONST_STRPTR;
typedef int16_t BOOL;
typedef UBYTE* BSTR;

// A BPTR is an opaque handle to a DOS object (lock or file handle). The
// platform shifts addresses by two; this host keeps the address as it is.
typedef intptr_t BPTR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define ZERO ((BPTR)0)
