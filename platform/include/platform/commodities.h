// commodities.library: brokers, and the objects under them that look at
// every input event ahead of Intuition. Reached through ICommodities.
//
// A program makes a broker with CxBroker and hangs objects below it with
// AttachCxObj: a filter (CX_FILTER) takes the events that match its input
// description, and passes them to the objects attached to it, in order; a
// sender (CX_SEND) copies each event it gets to a port as a CXM_IEVENT
// message; a translator (CX_TRANSLATE) with no events takes the event away,
// so neither Intuition nor any handler after it sees it. Brokers see the
// events in order of priority, highest first (equal ones in the order they
// came); a broker starts inactive and takes events once ActivateCxObj
// switches it on.
//
// Messages. Every message the library sends (CXM_IEVENT from a sender,
// CXM_COMMAND to a broker's port) belongs to the library; the receiver
// reads it with CxMsgType, CxMsgID and CxMsgData and replies it with
// ReplyMsg, which frees it. A CxMsg starts with its exec Message, so a
// Message* from GetMsg is cast to it. Messages stay valid until replied,
// also after the objects that sent them are deleted.
//
//   message      sent by                         CxMsgID                  CxMsgData
//   CXM_IEVENT   a sender that got an event      the sender's id          the event (a copy)
//   CXM_COMMAND  CxBroker (CXCMD_UNIQUE), the    the command (CXCMD_*)    NULL
//                exchange (BrokerCommand), a
//                broker change (CXCMD_LIST_CHG)
//
// Input descriptions, the text of a filter (ParseIX): words separated by
// blanks, case-insensitive, in any order:
//   class      rawkey (the default) or rawmouse;
//   qualifiers shift (either shift key), lshift, rshift, caps or capslock,
//              control or ctrl, alt (either alt key), lalt, ralt, lcommand,
//              rcommand, numericpad, repeat, relativemouse, leftbutton,
//              midbutton, rbutton;
//   stroke     upstroke (key releases only), -upstroke (presses and
//              releases); without either, key presses only;
//   key        at most one, rawkey only: esc, f1 to f10, help, del,
//              backspace, tab, return or enter, space, up, down, left,
//              right, or one character, which stands for the key that gives
//              it on the default keymap (its raw code; "P" is "p").
// The event must have every qualifier named, and none of shift, control,
// alt and command that is not named; caps lock, the pad, repeat, relative
// mouse and the mouse buttons count only when named. One key of a pair
// named wins over the pair ("alt lalt x" is "lalt x"). A text with
// anything else, with two keys, classes or strokes, a key or a stroke with
// rawmouse, or no word at all is refused.
//
// Calls go to the library's lock, which the input handler holds while it
// sends: no commodities call inside Forbid.
#pragma once

#include "platform/exec.h"
#include "platform/inputevent.h"

// Objects and messages are the library's records; programs hold pointers.
typedef struct CxObj CxObj;
typedef struct CxMsg CxMsg;

// ---------------------------------------------------------------- brokers

#define NB_VERSION 5

#define CBD_NAMELEN 24
#define CBD_TITLELEN 40
#define CBD_DESCRLEN 40

struct NewBroker {
    BYTE nb_Version;  // NB_VERSION
    STRPTR nb_Name;   // copied, at most CBD_NAMELEN - 1 characters kept
    STRPTR nb_Title;  // copied, at most CBD_TITLELEN - 1
    STRPTR nb_Descr;  // copied, at most CBD_DESCRLEN - 1
    WORD nb_Unique;   // NBU_*
    WORD nb_Flags;    // COF_*
    BYTE nb_Pri;
    struct MsgPort* nb_Port;  // where CXM_COMMAND messages go; may be NULL
    WORD nb_ReservedChannel;
};

// nb_Unique. A name is refused with CBERR_DUP when a broker of that name
// exists and either of them has NBU_UNIQUE; the existing one is then sent
// CXCMD_UNIQUE if it has NBU_NOTIFY.
#define NBU_DUPLICATE 0
#define NBU_UNIQUE 1
#define NBU_NOTIFY 2

// nb_Flags, and the flags of a BrokerCopy.
#define COF_ACTIVE 2     // BrokerCopy only: the broker is active
#define COF_SHOW_HIDE 4  // the exchange offers Show and Hide
// Note: the platform's own flag: a broker with it gets CXCMD_LIST_CHG
// whenever another broker comes, goes or is switched on or off (the
// exchange keeps its list up to date with it).
#define COF_LIST_CHG 0x0100

// CxBroker's errors.
#define CBERR_OK 0
#define CBERR_SYSERR 1   // no memory, or no record or name
#define CBERR_DUP 2      // the name is taken (see nb_Unique)
#define CBERR_VERSION 3  // nb_Version newer than NB_VERSION

// ---------------------------------------------------------------- objects

#define CX_INVALID 0
#define CX_FILTER 1
#define CX_SEND 3
#define CX_TRANSLATE 5
#define CX_BROKER 6

// CxObjError's bits: what went wrong with an object or what was done to it.
#define COERR_ISNULL 1      // CxObjError of NULL
#define COERR_NULLATTACH 2  // a NULL object was attached to it
#define COERR_BADFILTER 4   // its input description did not parse
#define COERR_BADTYPE 8     // an object was attached that it cannot take

// ---------------------------------------------------------------- messages

#define CXM_IEVENT 0x20
#define CXM_COMMAND 0x40

#define CXCMD_DISABLE 15
#define CXCMD_ENABLE 17
#define CXCMD_APPEAR 19
#define CXCMD_DISAPPEAR 21
#define CXCMD_KILL 23
#define CXCMD_UNIQUE 25
#define CXCMD_LIST_CHG 27

// ---------------------------------------------------------------- input descriptions

struct InputXpression {
    UBYTE ix_Version;  // IX_VERSION
    UBYTE ix_Class;    // IECLASS_RAWKEY or IECLASS_RAWMOUSE
    UWORD ix_Code;
    UWORD ix_CodeMask;  // the bits of ie_Code that must equal ix_Code's
    UWORD ix_Qualifier;
    UWORD ix_QualMask;  // the bits of ie_Qualifier that must equal ix_Qualifier's
    UWORD ix_QualSame;  // IXSYM_*: either key of the pair will do
};
typedef struct InputXpression IX;

#define IX_VERSION 2
#define IXSYM_SHIFT 1  // either shift key
#define IXSYM_ALT 4    // either alt key

// ---------------------------------------------------------------- the exchange

// Note: the platform's own record and calls, for the exchange program and
// the host: what CopyBrokerList gives of each broker.
struct BrokerCopy {
    struct Node bc_Node;  // ln_Name points at bc_Name
    TEXT bc_Name[CBD_NAMELEN];
    TEXT bc_Title[CBD_TITLELEN];
    TEXT bc_Descr[CBD_DESCRLEN];
    struct MsgPort* bc_Port;
    WORD bc_Flags;  // COF_ACTIVE, COF_SHOW_HIDE, COF_LIST_CHG
};

// BrokerCommand's results.
#define CMDE_OK 0
#define CMDE_NOBROKER (-1)  // no broker of that name
#define CMDE_NOPORT (-2)    // the broker has no port
#define CMDE_NOMEM (-3)

struct CommoditiesIFace {
    PLATFORM_INTERFACE_HEADER(CommoditiesIFace)

    // A new broker, inactive, or NULL with *error (when error is not
    // NULL) set to CBERR_*; CBERR_OK on success.
    PLATFORM_METHOD(CommoditiesIFace, CxObj*, CxBroker, const struct NewBroker* newBroker, LONG* error)
    // CX_FILTER: arg1 the input description (CONST_STRPTR; NULL: a filter
    // that matches nothing); a text that does not parse still gives the
    // filter, with COERR_BADFILTER, and it matches nothing. CX_SEND: arg1
    // the port (struct MsgPort*), arg2 the id its messages carry; NULL
    // without a port. CX_TRANSLATE: arg1 NULL, the event is taken away.
    // NULL for any other type, or without memory.
    // Note: arg1 and arg2 are pointer-sized, as pointers pass through them;
    // a translator that puts other events in the event's place is not
    // offered (NULL for a non-NULL arg1).
    PLATFORM_METHOD(CommoditiesIFace, CxObj*, CreateCxObj, ULONG type, intptr_t arg1, intptr_t arg2)
    // Adds `object` at the end of `head`'s list (a broker or a filter);
    // an object attached elsewhere moves. A NULL head deletes `object` with
    // everything below it; a NULL object sets COERR_NULLATTACH in head; a
    // head that takes no objects, a broker as `object`, or a loop sets
    // COERR_BADTYPE in head and attaches nothing.
    PLATFORM_METHOD(CommoditiesIFace, void, AttachCxObj, CxObj* head, CxObj* object)
    // The object's COERR_* bits; COERR_ISNULL for NULL.
    PLATFORM_METHOD(CommoditiesIFace, LONG, CxObjError, const CxObj* object)
    PLATFORM_METHOD(CommoditiesIFace, void, ClearCxObjError, CxObj* object)
    // Switches the object on (TRUE) or off; returns whether it was on. An
    // object that is off passes every event on as if it were not there.
    PLATFORM_METHOD(CommoditiesIFace, LONG, ActivateCxObj, CxObj* object, LONG on)
    // The object's CX_* type; CX_INVALID for NULL.
    PLATFORM_METHOD(CommoditiesIFace, ULONG, CxObjType, const CxObj* object)
    // Takes the object out of its list and frees it; what was attached to
    // it stays, unattached, for the caller to delete. NULL is ignored.
    PLATFORM_METHOD(CommoditiesIFace, void, DeleteCxObj, CxObj* object)
    // Frees the object and everything attached below it. NULL is ignored.
    PLATFORM_METHOD(CommoditiesIFace, void, DeleteCxObjAll, CxObj* object)

    // A message's CXM_* type, its id (see the table above) and its event
    // (CXM_IEVENT; NULL otherwise).
    PLATFORM_METHOD(CommoditiesIFace, ULONG, CxMsgType, const CxMsg* message)
    PLATFORM_METHOD(CommoditiesIFace, LONG, CxMsgID, const CxMsg* message)
    PLATFORM_METHOD(CommoditiesIFace, struct InputEvent*, CxMsgData, const CxMsg* message)

    // Parses an input description into *ix; 0 when it parsed, -1 when not
    // (ix is then left alone).
    PLATFORM_METHOD(CommoditiesIFace, LONG, ParseIX, CONST_STRPTR description, IX* ix)
    // Whether the event matches the expression.
    PLATFORM_METHOD(CommoditiesIFace, BOOL, MatchIX, const struct InputEvent* event, const IX* ix)

    // Note: the platform's own calls, for the exchange program and the host.
    // Adds a BrokerCopy of every broker, in the order they see events, to
    // `list` (an initialised list); returns how many. The copies are freed
    // with FreeBrokerList.
    PLATFORM_METHOD(CommoditiesIFace, LONG, CopyBrokerList, struct List* list)
    PLATFORM_METHOD(CommoditiesIFace, void, FreeBrokerList, struct List* list)
    // Sends `command` (CXCMD_*) as a CXM_COMMAND message to the port of
    // every broker named `name` (compared without case); CMDE_*.
    PLATFORM_METHOD(CommoditiesIFace, LONG, BrokerCommand, CONST_STRPTR name, LONG command)

    // The platform's shorthands for CreateCxObj.
    CxObj* CxFilter(CONST_STRPTR description) {
        return CreateCxObj(ULONG{CX_FILTER}, reinterpret_cast<intptr_t>(description), intptr_t{0});
    }
    CxObj* CxSender(struct MsgPort* port, LONG id) {
        return CreateCxObj(ULONG{CX_SEND}, reinterpret_cast<intptr_t>(port), intptr_t{id});
    }
    CxObj* CxTranslate(struct InputEvent* events) {
        return CreateCxObj(ULONG{CX_TRANSLATE}, reinterpret_cast<intptr_t>(events), intptr_t{0});
    }
};
