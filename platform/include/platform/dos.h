// dos: processes, files, locks and the rest of the DOS layer.
//
// Every call is reached through the interface record IDOS of the opened
// dos.library, as in IDOS->Open(name, MODE_OLDFILE). A BPTR to a lock or a
// file handle is the record's address (see BADDR).
#pragma once

#include "platform/exec.h"

#define DOSTRUE (-1L)
#define DOSFALSE (0L)

// The platform's BPTRs are shifted addresses; here they are the address.
#define BADDR(bptr) ((APTR)(bptr))
#define MKBADDR(ptr) ((BPTR)(ptr))

// ---------------------------------------------------------------- dates

struct DateStamp {
    LONG ds_Days;    // days since 1 January 1978
    LONG ds_Minute;  // minutes past midnight
    LONG ds_Tick;    // ticks past the minute
};
#define TICKS_PER_SECOND 50

#define LEN_DATSTRING 16
struct DateTime {
    struct DateStamp dat_Stamp;
    UBYTE dat_Format;
    UBYTE dat_Flags;
    STRPTR dat_StrDay;   // weekday name, or NULL
    STRPTR dat_StrDate;  // date text, or NULL
    STRPTR dat_StrTime;  // time text, or NULL
};
#define FORMAT_DOS 0  // dd-mmm-yy
#define FORMAT_INT 1  // yy-mm-dd
#define FORMAT_USA 2  // mm-dd-yy
#define FORMAT_CDN 3  // dd-mm-yy
#define FORMAT_DEF 4  // the locale's format
#define FORMAT_MAX FORMAT_CDN
#define DTF_SUBST (1 << 0)   // Today, Yesterday, Tomorrow, weekday names
#define DTF_FUTURE (1 << 1)  // weekday names stand for the coming week

// ---------------------------------------------------------------- files and locks

#define MODE_READWRITE 1004  // shared, created when missing
#define MODE_OLDFILE 1005    // shared, must exist
#define MODE_NEWFILE 1006    // created or emptied, exclusive while opening

#define OFFSET_BEGINNING (-1)
#define OFFSET_CURRENT 0
#define OFFSET_END 1

#define SHARED_LOCK (-2)
#define ACCESS_READ SHARED_LOCK
#define EXCLUSIVE_LOCK (-1)
#define ACCESS_WRITE EXCLUSIVE_LOCK

#define CHANGE_LOCK 0
#define CHANGE_FH 1

#define LOCK_SAME 0
#define LOCK_SAME_VOLUME 1
#define LOCK_DIFFERENT (-1)

#define LINK_HARD 0
#define LINK_SOFT 1

// A lock on a file or drawer. Note: the handler keeps its own key; the
// stand-in's registry entry hangs on fl_Key.
struct FileLock {
    BPTR fl_Link;
    intptr_t fl_Key;
    LONG fl_Access;           // SHARED_LOCK or EXCLUSIVE_LOCK
    struct MsgPort* fl_Task;  // the file system's handler port
    BPTR fl_Volume;
};

// An open file. fh_Type is the handler port that takes the file's packets,
// fh_Arg1 the handle's identity for that handler.
struct FileHandle {
    struct Message* fh_Link;
    struct MsgPort* fh_Port;  // non-NULL for an interactive handle
    struct MsgPort* fh_Type;
    intptr_t fh_Arg1;
    LONG fh_Mode;  // the MODE_ it was opened with
};

// A notification: DOS signals nr_Task with nr_SignalNum whenever the file
// nr_Name changes, or, for a drawer, whenever an entry in it comes, goes
// or changes.
struct NotifyRequest {
    CONST_STRPTR nr_Name;
    STRPTR nr_FullName;  // not filled in
    ULONG nr_UserData;
    ULONG nr_Flags;  // NRF_SEND_SIGNAL
    union {
        struct {
            struct MsgPort* nr_Port;
        } nr_Msg;
        struct {
            struct Task* nr_Task;
            UBYTE nr_SignalNum;
            UBYTE nr_pad[3];
        } nr_Signal;
    } nr_stuff;
    ULONG nr_Reserved[4];
    ULONG nr_MsgCount;
    struct MsgPort* nr_Handler;
};
#define NRF_SEND_MESSAGE 1
#define NRF_SEND_SIGNAL 2

#define MAXFILENAMELENGTH 108
struct FileInfoBlock {
    LONG fib_DiskKey;
    LONG fib_DirEntryType;  // > 0 drawer, < 0 file
    char fib_FileName[MAXFILENAMELENGTH];
    LONG fib_Protection;
    LONG fib_EntryType;
    LONG fib_Size;
    LONG fib_NumBlocks;
    struct DateStamp fib_Date;
    char fib_Comment[80];  // at most 79 characters
    UWORD fib_OwnerUID;
    UWORD fib_OwnerGID;
    char fib_Reserved[32];
};
#define ST_ROOT 1
#define ST_USERDIR 2
#define ST_SOFTLINK 3
#define ST_LINKDIR 4
#define ST_FILE (-3)
#define ST_LINKFILE (-4)

// Protection bits: set means forbidden for R, W, E, D (the owner's).
#define FIBF_DELETE (1 << 0)
#define FIBF_EXECUTE (1 << 1)
#define FIBF_WRITE (1 << 2)
#define FIBF_READ (1 << 3)

struct InfoData {
    LONG id_NumSoftErrors;
    LONG id_UnitNumber;
    LONG id_DiskState;
    LONG id_NumBlocks;
    LONG id_NumBlocksUsed;
    LONG id_BytesPerBlock;
    LONG id_DiskType;
    BPTR id_VolumeNode;
    LONG id_InUse;
};
#define ID_WRITE_PROTECTED 80
#define ID_VALIDATING 81
#define ID_VALIDATED 82
#define ID_DOS_DISK 0x444F5300L  // 'DOS\0'

// ---------------------------------------------------------------- packets

// Note: arguments are pointer-sized here, so that a buffer address fits.
struct DosPacket {
    struct Message* dp_Link;
    struct MsgPort* dp_Port;  // the reply port while out, the handler's after
    LONG dp_Type;
    LONG dp_Res1;
    LONG dp_Res2;
    intptr_t dp_Arg1;
    intptr_t dp_Arg2;
    intptr_t dp_Arg3;
    intptr_t dp_Arg4;
    intptr_t dp_Arg5;
    intptr_t dp_Arg6;
    intptr_t dp_Arg7;
};

// A message and its packet in one record; SendPkt links the two.
struct StandardPacket {
    struct Message sp_Msg;
    struct DosPacket sp_Pkt;
};

#define ACTION_NIL 0
#define ACTION_READ 'R'   // Arg1 fh_Arg1, Arg2 buffer, Arg3 length -> Res1 count or -1
#define ACTION_WRITE 'W'  // Arg1 fh_Arg1, Arg2 buffer, Arg3 length -> Res1 count or -1
#define ACTION_SEEK 1008  // Arg1 fh_Arg1, Arg2 offset, Arg3 mode -> Res1 old position or -1
#define ACTION_FLUSH 27
#define ACTION_END 1007  // Arg1 fh_Arg1: the handle is closed -> Res1 DOSTRUE

// Copying within a volume. Sent to the destination's handler; the source
// must be a file of the same handler.
// Arg1 fh_Arg1 of the destination, Arg2 fh_Arg1 of the source, Arg3 length
// -> Res1 count (0 at the source's end) or -1; Res2 the error when fewer
// bytes than the source held were copied. ERROR_ACTION_NOT_KNOWN: nothing
// was copied, ACTION_READ and ACTION_WRITE can do it.
// Note: a packet of this machine only; the platform's file systems lack it.
#define ACTION_COPY_DATA 4100

#define REPORT_STREAM 0
#define REPORT_TASK 1
#define REPORT_LOCK 2
#define REPORT_VOLUME 3
#define REPORT_INSERT 4

// ---------------------------------------------------------------- patterns

struct AChain;  // the state of a directory walk

struct AnchorPath {
    struct AChain* ap_Base;
    struct AChain* ap_Last;
    LONG ap_BreakBits;  // signals that end the walk with ERROR_BREAK
    LONG ap_FoundBreak;
    BYTE ap_Flags;
    BYTE ap_Reserved;
    WORD ap_Strlen;  // size of ap_Buf, 0 for none
    struct FileInfoBlock ap_Info;
    TEXT ap_Buf[1];  // the full path of the match, ap_Strlen bytes
};
#define APF_ITSWILD (1 << 0)
#define APF_DOWILD (1 << 2)

// ---------------------------------------------------------------- arguments

struct CSource {
    STRPTR CS_Buffer;
    LONG CS_Length;
    LONG CS_CurChr;
};

struct RDArgs {
    struct CSource RDA_Source;  // the line to read, or none for the command line
    intptr_t RDA_DAList;        // private: the parsed values
    STRPTR RDA_Buffer;          // optional buffer for the values (RDAF_NOALLOC)
    LONG RDA_BufSiz;
    STRPTR RDA_ExtHelp;  // shown on a second "?"
    LONG RDA_Flags;
};
#define RDAF_STDIN (1 << 0)
#define RDAF_NOALLOC (1 << 1)
#define RDAF_NOPROMPT (1 << 2)

#define ITEM_EQUAL (-2)
#define ITEM_ERROR (-1)
#define ITEM_NOTHING 0
#define ITEM_UNQUOTED 1
#define ITEM_QUOTED 2

#define DOS_FILEHANDLE 0
#define DOS_EXALLCONTROL 1
#define DOS_FIB 2
#define DOS_STDPKT 3
#define DOS_CLI 4
#define DOS_RDARGS 5

// ---------------------------------------------------------------- processes

struct CommandLineInterface {
    LONG cli_Result2;
    STRPTR cli_SetName;  // current directory name
    BPTR cli_CommandDir;
    LONG cli_ReturnCode;
    STRPTR cli_CommandName;  // the program's name
    LONG cli_FailLevel;
    STRPTR cli_Prompt;
    BPTR cli_StandardInput;
    BPTR cli_CurrentInput;
    BPTR cli_CommandFile;
    LONG cli_Interactive;
    LONG cli_Background;
    BPTR cli_CurrentOutput;
    LONG cli_DefaultStack;
    BPTR cli_StandardOutput;
    BPTR cli_Module;
};

// A process is a task with a message port and the DOS fields.
struct Process {
    struct Task pr_Task;
    struct MsgPort pr_MsgPort;  // signal bit SIGB_DOS
    BPTR pr_SegList;
    ULONG pr_StackSize;
    LONG pr_Result2;  // secondary result: IoErr
    BPTR pr_CurrentDir;
    BPTR pr_CIS;
    BPTR pr_COS;
    BPTR pr_CES;
    BPTR pr_CLI;  // ZERO when not started from a shell, else a CommandLineInterface
    APTR pr_WindowPtr;
    BPTR pr_HomeDir;
    STRPTR pr_Arguments;  // the argument line, ending in a newline
    LONG pr_ExitCode;
    ULONG pr_Flags;      // PRF_: what the process frees when it ends
    LONG (*pr_Entry)();  // NP_Entry
};
#define PRF_FREECURRDIR (1 << 2)
#define PRF_FREECLI (1 << 3)
#define PRF_CLOSEINPUT (1 << 4)
#define PRF_CLOSEOUTPUT (1 << 5)
#define PRF_FREEARGS (1 << 6)

// Tags of CreateNewProc.
#define NP_Dummy (TAG_USER + 1000)
#define NP_Seglist (NP_Dummy + 1)
#define NP_FreeSeglist (NP_Dummy + 2)
#define NP_Entry (NP_Dummy + 3)        // LONG (*)(void)
#define NP_Input (NP_Dummy + 4)        // BPTR, default NIL:
#define NP_Output (NP_Dummy + 5)       // BPTR, default NIL:
#define NP_CloseInput (NP_Dummy + 6)   // default TRUE
#define NP_CloseOutput (NP_Dummy + 7)  // default TRUE
#define NP_Error (NP_Dummy + 8)
#define NP_CloseError (NP_Dummy + 9)
#define NP_CurrentDir (NP_Dummy + 10)  // BPTR, owned by the process; default a copy of the creator's
#define NP_StackSize (NP_Dummy + 11)
#define NP_Name (NP_Dummy + 12)
#define NP_Priority (NP_Dummy + 13)
#define NP_ConsoleTask (NP_Dummy + 14)
#define NP_WindowPtr (NP_Dummy + 15)
#define NP_HomeDir (NP_Dummy + 16)
#define NP_CopyVars (NP_Dummy + 17)
#define NP_Cli (NP_Dummy + 18)  // BOOL: give the process a CLI
#define NP_Path (NP_Dummy + 19)
#define NP_CommandName (NP_Dummy + 20)  // the CLI's program name
#define NP_Arguments (NP_Dummy + 21)    // the argument line
#define NP_UserData (NP_Dummy + 30)     // tc_UserData of the new process

// Tags of SystemTagList.
#define SYS_Dummy (TAG_USER + 32)
#define SYS_Input (SYS_Dummy + 1)   // BPTR; NULL: NIL: (or the input console)
#define SYS_Output (SYS_Dummy + 2)  // BPTR; NULL: the input when interactive, else NIL:
#define SYS_Asynch (SYS_Dummy + 3)  // BOOL: return at once, close the handles at the end
#define SYS_UserShell (SYS_Dummy + 4)
#define SYS_CustomShell (SYS_Dummy + 5)

// ---------------------------------------------------------------- errors

// A program's return codes.
#define RETURN_OK 0
#define RETURN_WARN 5
#define RETURN_ERROR 10
#define RETURN_FAIL 20

#define ERROR_NO_FREE_STORE 103
#define ERROR_TASK_TABLE_FULL 105
#define ERROR_BAD_TEMPLATE 114
#define ERROR_BAD_NUMBER 115
#define ERROR_REQUIRED_ARG_MISSING 116
#define ERROR_KEY_NEEDS_ARG 117
#define ERROR_TOO_MANY_ARGS 118
#define ERROR_UNMATCHED_QUOTES 119
#define ERROR_LINE_TOO_LONG 120
#define ERROR_FILE_NOT_OBJECT 121
#define ERROR_OBJECT_IN_USE 202
#define ERROR_OBJECT_EXISTS 203
#define ERROR_DIR_NOT_FOUND 204
#define ERROR_OBJECT_NOT_FOUND 205
#define ERROR_BAD_STREAM_NAME 206
#define ERROR_OBJECT_TOO_LARGE 207
#define ERROR_ACTION_NOT_KNOWN 209
#define ERROR_INVALID_COMPONENT_NAME 210
#define ERROR_INVALID_LOCK 211
#define ERROR_OBJECT_WRONG_TYPE 212
#define ERROR_DISK_WRITE_PROTECTED 214
#define ERROR_RENAME_ACROSS_DEVICES 215
#define ERROR_DIRECTORY_NOT_EMPTY 216
#define ERROR_TOO_MANY_LEVELS 217
#define ERROR_DEVICE_NOT_MOUNTED 218
#define ERROR_SEEK_ERROR 219
#define ERROR_COMMENT_TOO_BIG 220
#define ERROR_DISK_FULL 221
#define ERROR_DELETE_PROTECTED 222
#define ERROR_WRITE_PROTECTED 223
#define ERROR_READ_PROTECTED 224
#define ERROR_NOT_A_DOS_DISK 225
#define ERROR_NO_DISK 226
#define ERROR_NO_MORE_ENTRIES 232
#define ERROR_IS_SOFT_LINK 233
#define ERROR_OBJECT_LINKED 234
#define ERROR_NOT_IMPLEMENTED 236
#define ERROR_BREAK 304
#define ERROR_NOT_EXECUTABLE 305

// ---------------------------------------------------------------- the library

struct DosLibrary {
    struct Library dl_lib;
};

// Note: the platform's ReadArgs array is LONG; slots here are pointer-sized
// (intptr_t) so that the STRPTR, LONG* and STRPTR* results fit.
struct DOSIFace {
    PLATFORM_INTERFACE_HEADER(DOSIFace)

    // files
    PLATFORM_METHOD(DOSIFace, BPTR, Open, CONST_STRPTR name, LONG accessMode)
    PLATFORM_METHOD(DOSIFace, LONG, Close, BPTR file)
    PLATFORM_METHOD(DOSIFace, LONG, Read, BPTR file, APTR buffer, LONG length)
    PLATFORM_METHOD(DOSIFace, LONG, Write, BPTR file, CONST_APTR buffer, LONG length)
    PLATFORM_METHOD(DOSIFace, LONG, Seek, BPTR file, LONG position, LONG mode)
    PLATFORM_METHOD(DOSIFace, LONG, Flush, BPTR file)
    PLATFORM_METHOD(DOSIFace, LONG, FGetC, BPTR file)
    PLATFORM_METHOD(DOSIFace, LONG, UnGetC, BPTR file, LONG character)
    PLATFORM_METHOD(DOSIFace, LONG, FPutC, BPTR file, LONG character)
    PLATFORM_METHOD(DOSIFace, STRPTR, FGets, BPTR file, STRPTR buffer, ULONG length)
    PLATFORM_METHOD(DOSIFace, LONG, FPuts, BPTR file, CONST_STRPTR string)
    PLATFORM_METHOD(DOSIFace, LONG, VFPrintf, BPTR file, CONST_STRPTR format, const RawDoFmtArg* args)
    PLATFORM_METHOD(DOSIFace, LONG, FPrintf, BPTR file, CONST_STRPTR format, ...)
    PLATFORM_METHOD(DOSIFace, LONG, PutStr, CONST_STRPTR string)
    PLATFORM_METHOD(DOSIFace, LONG, VPrintf, CONST_STRPTR format, const RawDoFmtArg* args)
    PLATFORM_METHOD(DOSIFace, LONG, Printf, CONST_STRPTR format, ...)
    PLATFORM_METHOD(DOSIFace, BPTR, Input)
    PLATFORM_METHOD(DOSIFace, BPTR, Output)
    PLATFORM_METHOD(DOSIFace, BPTR, SelectInput, BPTR file)
    PLATFORM_METHOD(DOSIFace, BPTR, SelectOutput, BPTR file)
    PLATFORM_METHOD(DOSIFace, LONG, IsInteractive, BPTR file)

    // locks and objects
    PLATFORM_METHOD(DOSIFace, BPTR, Lock, CONST_STRPTR name, LONG type)
    PLATFORM_METHOD(DOSIFace, void, UnLock, BPTR lock)
    PLATFORM_METHOD(DOSIFace, BPTR, DupLock, BPTR lock)
    PLATFORM_METHOD(DOSIFace, BPTR, DupLockFromFH, BPTR file)
    PLATFORM_METHOD(DOSIFace, BPTR, ParentDir, BPTR lock)
    PLATFORM_METHOD(DOSIFace, BPTR, ParentOfFH, BPTR file)
    PLATFORM_METHOD(DOSIFace, LONG, ChangeMode, LONG type, BPTR object, LONG newMode)
    PLATFORM_METHOD(DOSIFace, LONG, SameLock, BPTR lock1, BPTR lock2)
    PLATFORM_METHOD(DOSIFace, LONG, SameDevice, BPTR lock1, BPTR lock2)
    PLATFORM_METHOD(DOSIFace, LONG, NameFromLock, BPTR lock, STRPTR buffer, LONG length)
    PLATFORM_METHOD(DOSIFace, LONG, NameFromFH, BPTR file, STRPTR buffer, LONG length)
    PLATFORM_METHOD(DOSIFace, BPTR, CurrentDir, BPTR lock)
    PLATFORM_METHOD(DOSIFace, BPTR, CreateDir, CONST_STRPTR name)
    PLATFORM_METHOD(DOSIFace, LONG, DeleteFile, CONST_STRPTR name)
    PLATFORM_METHOD(DOSIFace, LONG, Rename, CONST_STRPTR oldName, CONST_STRPTR newName)
    PLATFORM_METHOD(DOSIFace, LONG, MakeLink, CONST_STRPTR name, intptr_t destination, LONG soft)
    PLATFORM_METHOD(DOSIFace, LONG, SetComment, CONST_STRPTR name, CONST_STRPTR comment)
    PLATFORM_METHOD(DOSIFace, LONG, Examine, BPTR lock, struct FileInfoBlock* fib)
    PLATFORM_METHOD(DOSIFace, LONG, ExNext, BPTR lock, struct FileInfoBlock* fib)
    PLATFORM_METHOD(DOSIFace, LONG, ExamineFH, BPTR file, struct FileInfoBlock* fib)
    PLATFORM_METHOD(DOSIFace, LONG, Info, BPTR lock, struct InfoData* info)
    PLATFORM_METHOD(DOSIFace, LONG, StartNotify, struct NotifyRequest* request)
    PLATFORM_METHOD(DOSIFace, void, EndNotify, struct NotifyRequest* request)

    // paths
    PLATFORM_METHOD(DOSIFace, LONG, AddPart, STRPTR dirName, CONST_STRPTR fileName, ULONG size)
    PLATFORM_METHOD(DOSIFace, STRPTR, FilePart, CONST_STRPTR path)
    PLATFORM_METHOD(DOSIFace, STRPTR, PathPart, CONST_STRPTR path)

    // errors
    PLATFORM_METHOD(DOSIFace, LONG, IoErr)
    PLATFORM_METHOD(DOSIFace, LONG, SetIoErr, LONG code)
    PLATFORM_METHOD(DOSIFace, LONG, Fault, LONG code, CONST_STRPTR header, STRPTR buffer, LONG length)
    PLATFORM_METHOD(DOSIFace, LONG, PrintFault, LONG code, CONST_STRPTR header)
    PLATFORM_METHOD(DOSIFace, LONG, ErrorReport, LONG code, LONG type, intptr_t arg1, struct MsgPort* device)

    // packets
    PLATFORM_METHOD(DOSIFace, void, SendPkt, struct DosPacket* packet, struct MsgPort* port, struct MsgPort* replyPort)
    PLATFORM_METHOD(DOSIFace, struct DosPacket*, WaitPkt)
    PLATFORM_METHOD(DOSIFace, LONG, DoPkt, struct MsgPort* port, LONG action, intptr_t arg1, intptr_t arg2,
                    intptr_t arg3, intptr_t arg4, intptr_t arg5)

    // patterns
    PLATFORM_METHOD(DOSIFace, LONG, ParsePattern, CONST_STRPTR source, STRPTR destination, LONG length)
    PLATFORM_METHOD(DOSIFace, LONG, ParsePatternNoCase, CONST_STRPTR source, STRPTR destination, LONG length)
    PLATFORM_METHOD(DOSIFace, LONG, MatchPattern, CONST_STRPTR pattern, CONST_STRPTR string)
    PLATFORM_METHOD(DOSIFace, LONG, MatchPatternNoCase, CONST_STRPTR pattern, CONST_STRPTR string)
    PLATFORM_METHOD(DOSIFace, LONG, MatchFirst, CONST_STRPTR pattern, struct AnchorPath* anchor)
    PLATFORM_METHOD(DOSIFace, LONG, MatchNext, struct AnchorPath* anchor)
    PLATFORM_METHOD(DOSIFace, void, MatchEnd, struct AnchorPath* anchor)

    // arguments
    PLATFORM_METHOD(DOSIFace, struct RDArgs*, ReadArgs, CONST_STRPTR argTemplate, intptr_t* array, struct RDArgs* args)
    PLATFORM_METHOD(DOSIFace, void, FreeArgs, struct RDArgs* args)
    PLATFORM_METHOD(DOSIFace, LONG, FindArg, CONST_STRPTR argTemplate, CONST_STRPTR keyword)
    PLATFORM_METHOD(DOSIFace, LONG, ReadItem, STRPTR buffer, LONG maxChars, struct CSource* input)
    PLATFORM_METHOD(DOSIFace, LONG, StrToLong, CONST_STRPTR string, LONG* value)
    PLATFORM_METHOD(DOSIFace, APTR, AllocDosObject, ULONG type, const struct TagItem* tags)
    PLATFORM_METHOD(DOSIFace, void, FreeDosObject, ULONG type, APTR object)

    // dates
    PLATFORM_METHOD(DOSIFace, struct DateStamp*, DateStamp, struct DateStamp* date)
    PLATFORM_METHOD(DOSIFace, LONG, DateToStr, struct DateTime* dateTime)
    PLATFORM_METHOD(DOSIFace, LONG, StrToDate, struct DateTime* dateTime)
    PLATFORM_METHOD(DOSIFace, LONG, CompareDates, const struct DateStamp* date1, const struct DateStamp* date2)
    PLATFORM_METHOD(DOSIFace, void, Delay, ULONG ticks)

    // processes and commands
    PLATFORM_METHOD(DOSIFace, struct Process*, CreateNewProc, const struct TagItem* tags)
    PLATFORM_METHOD(DOSIFace, LONG, GetProgramName, STRPTR buffer, LONG length)
    PLATFORM_METHOD(DOSIFace, LONG, SystemTagList, CONST_STRPTR command, const struct TagItem* tags)
    PLATFORM_METHOD(DOSIFace, struct CommandLineInterface*, Cli)
};
