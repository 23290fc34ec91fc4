// The calls of dos.library's "main" interface, in the order of DOSIFace.
// The vector table hands them to programs; the DOS layer's own files call
// one another directly.
#pragma once

#include "platform/dos.h"

namespace dos::calls {

// Declares the dos.library entry points as free functions that take the interface pointer first,
// the shape a method in the vector table needs. Files and locks travel as BPTR handles, and what
// one call hands out another takes back: Open pairs with Close, Lock with UnLock, ReadArgs with
// FreeArgs, AllocDosObject with FreeDosObject, StartNotify with EndNotify. A pattern scan runs
// from MatchFirst through MatchNext to MatchEnd. Failing calls leave their reason for IoErr, which
// should be read before another call replaces it.
BPTR Open(DOSIFace* self, CONST_STRPTR name, LONG accessMode);
LONG Close(DOSIFace* self, BPTR file);
LONG Read(DOSIFace* self, BPTR file, APTR buffer, LONG length);
LONG Write(DOSIFace* self, BPTR file, CONST_APTR buffer, LONG length);
LONG Seek(DOSIFace* self, BPTR file, LONG position, LONG mode);
LONG Flush(DOSIFace* self, BPTR file);
LONG FGetC(DOSIFace* self, BPTR file);
LONG UnGetC(DOSIFace* self, BPTR file, LONG character);
LONG FPutC(DOSIFace* self, BPTR file, LONG character);
STRPTR FGets(DOSIFace* self, BPTR file, STRPTR buffer, ULONG length);
LONG FPuts(DOSIFace* self, BPTR file, CONST_STRPTR string);
// Takes its arguments as a ready array, where FPrintf takes them as a variable argument list;
// VPrintf and Printf differ in the same way.
LONG VFPrintf(DOSIFace* self, BPTR file, CONST_STRPTR format, const RawDoFmtArg* args);
LONG FPrintf(DOSIFace* self, BPTR file, CONST_STRPTR format, ...);
LONG PutStr(DOSIFace* self, CONST_STRPTR string);
LONG VPrintf(DOSIFace* self, CONST_STRPTR format, const RawDoFmtArg* args);
LONG Printf(DOSIFace* self, CONST_STRPTR format, ...);
BPTR Input(DOSIFace* self);
BPTR Output(DOSIFace* self);
BPTR SelectInput(DOSIFace* self, BPTR file);
BPTR SelectOutput(DOSIFace* self, BPTR file);
LONG IsInteractive(DOSIFace* self, BPTR file);
BPTR Lock(DOSIFace* self, CONST_STRPTR name, LONG type);
void UnLock(DOSIFace* self, BPTR lock);
BPTR DupLock(DOSIFace* self, BPTR lock);
BPTR DupLockFromFH(DOSIFace* self, BPTR file);
BPTR ParentDir(DOSIFace* self, BPTR lock);
BPTR ParentOfFH(DOSIFace* self, BPTR file);
LONG ChangeMode(DOSIFace* self, LONG type, BPTR object, LONG newMode);
LONG SameLock(DOSIFace* self, BPTR lock1, BPTR lock2);
LONG SameDevice(DOSIFace* self, BPTR lock1, BPTR lock2);
LONG NameFromLock(DOSIFace* self, BPTR lock, STRPTR buffer, LONG length);
LONG NameFromFH(DOSIFace* self, BPTR file, STRPTR buffer, LONG length);
// Returns the previous directory's lock, which the caller keeps in order to restore it later; the
// lock passed in must stay valid while it is current.
BPTR CurrentDir(DOSIFace* self, BPTR lock);
BPTR CreateDir(DOSIFace* self, CONST_STRPTR name);
LONG DeleteFile(DOSIFace* self, CONST_STRPTR name);
LONG Rename(DOSIFace* self, CONST_STRPTR oldName, CONST_STRPTR newName);
// The destination is an intptr_t because its meaning follows `soft`: a lock for a hard link, a
// path string for a soft one.
LONG MakeLink(DOSIFace* self, CONST_STRPTR name, intptr_t destination, LONG soft);
LONG SetComment(DOSIFace* self, CONST_STRPTR name, CONST_STRPTR comment);
LONG Examine(DOSIFace* self, BPTR lock, struct FileInfoBlock* fib);
LONG ExNext(DOSIFace* self, BPTR lock, struct FileInfoBlock* fib);
LONG ExamineFH(DOSIFace* self, BPTR file, struct FileInfoBlock* fib);
LONG Info(DOSIFace* self, BPTR lock, struct InfoData* info);
LONG StartNotify(DOSIFace* self, struct NotifyRequest* request);
void EndNotify(DOSIFace* self, struct NotifyRequest* request);
LONG AddPart(DOSIFace* self, STRPTR dirName, CONST_STRPTR fileName, ULONG size);
STRPTR FilePart(DOSIFace* self, CONST_STRPTR path);
STRPTR PathPart(DOSIFace* self, CONST_STRPTR path);
LONG IoErr(DOSIFace* self);
LONG SetIoErr(DOSIFace* self, LONG code);
LONG Fault(DOSIFace* self, LONG code, CONST_STRPTR header, STRPTR buffer, LONG length);
LONG PrintFault(DOSIFace* self, LONG code, CONST_STRPTR header);
LONG ErrorReport(DOSIFace* self, LONG code, LONG type, intptr_t arg1, struct MsgPort* device);
void SendPkt(DOSIFace* self, struct DosPacket* packet, struct MsgPort* port, struct MsgPort* replyPort);
struct DosPacket* WaitPkt(DOSIFace* self);
LONG DoPkt(DOSIFace* self, struct MsgPort* port, LONG action, intptr_t arg1, intptr_t arg2, intptr_t arg3,
           intptr_t arg4, intptr_t arg5);
LONG ParsePattern(DOSIFace* self, CONST_STRPTR source, STRPTR destination, LONG length);
LONG ParsePatternNoCase(DOSIFace* self, CONST_STRPTR source, STRPTR destination, LONG length);
LONG MatchPattern(DOSIFace* self, CONST_STRPTR pattern, CONST_STRPTR string);
LONG MatchPatternNoCase(DOSIFace* self, CONST_STRPTR pattern, CONST_STRPTR string);
LONG MatchFirst(DOSIFace* self, CONST_STRPTR pattern, struct AnchorPath* anchor);
LONG MatchNext(DOSIFace* self, struct AnchorPath* anchor);
// Also due after MatchFirst or MatchNext has failed or run out of matches, as it releases what the
// scan holds in the anchor.
void MatchEnd(DOSIFace* self, struct AnchorPath* anchor);
// String results in the array point into memory held by the returned RDArgs, so they must be used
// or copied before FreeArgs.
struct RDArgs* ReadArgs(DOSIFace* self, CONST_STRPTR argTemplate, intptr_t* array, struct RDArgs* args);
void FreeArgs(DOSIFace* self, struct RDArgs* args);
LONG FindArg(DOSIFace* self, CONST_STRPTR argTemplate, CONST_STRPTR keyword);
LONG ReadItem(DOSIFace* self, STRPTR buffer, LONG maxChars, struct CSource* input);
LONG StrToLong(DOSIFace* self, CONST_STRPTR string, LONG* value);
APTR AllocDosObject(DOSIFace* self, ULONG type, const struct TagItem* tags);
void FreeDosObject(DOSIFace* self, ULONG type, APTR object);
// From here on the function name hides the structure of the same name in this namespace, so the
// type has to be written `struct DateStamp`.
struct DateStamp* DateStamp(DOSIFace* self, struct DateStamp* date);
LONG DateToStr(DOSIFace* self, struct DateTime* dateTime);
// Changes only the parts of dat_Stamp whose strings are given, and none at all when it returns
// DOSFALSE.
LONG StrToDate(DOSIFace* self, struct DateTime* dateTime);
// The sign is the reverse of strcmp's: a later date1 gives a negative result, so an ascending sort
// has to swap the arguments.
LONG CompareDates(DOSIFace* self, const struct DateStamp* date1, const struct DateStamp* date2);
void Delay(DOSIFace* self, ULONG ticks);
struct Process* CreateNewProc(DOSIFace* self, const struct TagItem* tags);
LONG GetProgramName(DOSIFace* self, STRPTR buffer, LONG length);
LONG SystemTagList(DOSIFace* self, CONST_STRPTR command, const struct TagItem* tags);
struct CommandLineInterface* Cli(DOSIFace* self);

}  // namespace dos::calls
