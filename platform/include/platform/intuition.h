// intuition.library: screens, windows with their IDCMP ports, gadgets,
// BOOPSI classes and objects, images, requesters and the busy pointer.
// Reached through IIntuition. Input events (platform/inputevent.h) reach
// Intuition after the input handler chain.
#pragma once

#include "platform/exec.h"
#include "platform/graphics.h"
#include "platform/hooks.h"
#include "platform/inputevent.h"
#include "platform/layers.h"
#include "platform/preferences.h"
#include "platform/varargs.h"

// Lays down the records, flag words, tags and method numbers that a program and Intuition share,
// and the interface through which calls are made. A program hands in tag lists or gadget, menu and
// requester records, and gets back screens, windows and objects whose fields it reads directly.
// User actions come back as IntuiMessage records at a window's UserPort. BOOPSI objects are driven
// by message records that start with a MethodID and go to the dispatcher of the object's class.
// The interface has tag-list calls, and the inline templates at its end pack loose arguments into
// such a list or message before making the same calls.
struct Window;
struct Screen;
struct Gadget;
struct Requester;
struct Menu;
struct IClass;

// ---------------------------------------------------------------- screens

struct DrawInfo {
    // Check dri_NumPens before indexing dri_Pens: an index is valid only below that count. The
    // names below are positions in the table, not colours, so drawing code sets pen
    // dri_Pens[SHINEPEN], not SHINEPEN itself.
    UWORD dri_Version;
    UWORD dri_NumPens;
    UWORD* dri_Pens;  // indexed by the pen names below
    struct TextFont* dri_Font;
    UWORD dri_Depth;
    struct {
        UWORD X;
        UWORD Y;
    } dri_Resolution;  // pixel aspect: X:Y as the width:height of one pixel
    ULONG dri_Flags;
    struct Image* dri_CheckMark;
    struct Image* dri_AmigaKey;
    struct Screen* dri_Screen;
};

#define DRI_VERSION 3
#define DRIF_NEWLOOK 0x00000001

// Pen names: indexes into dri_Pens.
#define DETAILPEN 0x0000
#define BLOCKPEN 0x0001
#define TEXTPEN 0x0002
#define SHINEPEN 0x0003
#define SHADOWPEN 0x0004
#define FILLPEN 0x0005
#define FILLTEXTPEN 0x0006
#define BACKGROUNDPEN 0x0007
#define HIGHLIGHTTEXTPEN 0x0008
#define BARDETAILPEN 0x0009
#define BARBLOCKPEN 0x000A
#define BARTRIMPEN 0x000B
// One past the last name: BARTRIMPEN is 11, so this is 12, and a table of this size has a slot for
// each name above. A new pen name has to go before it and raise it.
#define NUMDRIPENS 0x000C

struct Screen {
    struct Screen* NextScreen;
    struct Window* FirstWindow;
    WORD LeftEdge, TopEdge;
    WORD Width, Height;
    // The Y coordinate comes first here and in Window, while IntuiMessage has X first. Initialise
    // or copy these by name, since a positional copy would swap the axes.
    WORD MouseY, MouseX;
    UWORD Flags;
    STRPTR Title;
    STRPTR DefaultTitle;
    // These sizes are signed bytes, so 127 pixels is the largest that fits.
    BYTE BarHeight, BarVBorder, BarHBorder, MenuVBorder, MenuHBorder;
    BYTE WBorTop, WBorLeft, WBorRight, WBorBottom;
    struct TextAttr* Font;
    // The RastPort and the LayerInfo below are held by value, so pointers to them are good only as
    // long as the screen itself. A member with the same name as its type hides the plain type name
    // inside this struct, which is why the struct keyword is needed in these declarations.
    struct RastPort RastPort;  // draws on the screen's own background
    struct BitMap* BitMap;
    struct Layer_Info LayerInfo;
    APTR UserData;
    APTR priv;  // Intuition's own state
};

// Screen Flags.
#define WBENCHSCREEN 0x0001
#define PUBLICSCREEN 0x0002
// Covers the whole low nibble and so also serves as the mask of the screen type. Flags &
// CUSTOMSCREEN is nonzero for a Workbench screen (1) and a public one (2) too; mask first, then
// compare the result with the wanted type.
#define CUSTOMSCREEN 0x000F
#define SHOWTITLE 0x0010
#define BEEPING 0x0020
#define SCREENQUIET 0x0100
#define SCREENHIRES 0x0200

// ---------------------------------------------------------------- images

struct Image {
    // Offsets added to the position given to the drawing call, so linked images can be placed
    // relative to one another.
    WORD LeftEdge, TopEdge;
    WORD Width, Height;
    WORD Depth;        // CUSTOMIMAGEDEPTH for a BOOPSI image
    // Rows are padded to whole 16-bit words: a width of 17 gives (17+15)/16 = 2 words a row, so an
    // image 17 wide, 10 high and 2 planes deep needs 2 × 10 × 2 = 40 words.
    UWORD* ImageData;  // Depth planes of Height rows of (Width+15)/16 words
    // PlanePick names the destination planes that receive the image's planes in turn; the other
    // planes are filled with their bit of PlaneOnOff. With Depth 1, PlanePick 2 and PlaneOnOff 1,
    // a set image bit becomes pen 3 and a clear one pen 1.
    UBYTE PlanePick, PlaneOnOff;
    struct Image* NextImage;
};
// No real plane count is negative, so this value marks the image as an object. Test for it before
// reading ImageData as planes: a BOOPSI image is drawn by sending it IM_DRAW.
#define CUSTOMIMAGEDEPTH (-1)

// A chain of text pieces linked by NextText, each with its own pens, mode and font. The edges are
// offsets from the position given to PrintIText, so one chain can be printed at several places
// unchanged.
struct IntuiText {
    UBYTE FrontPen, BackPen;
    UBYTE DrawMode;
    WORD LeftEdge, TopEdge;
    struct TextAttr* ITextFont;
    STRPTR IText;
    struct IntuiText* NextText;
};

// Image states of DrawImageState and IM_DRAW.
#define IDS_NORMAL 0
// The states are plain numbers, not bits to combine: IDS_SELECTED | IDS_DISABLED would be 3, which
// is IDS_BUSY. The combined state has its own number, IDS_SELECTEDDISABLED.
#define IDS_SELECTED 1
#define IDS_DISABLED 2
#define IDS_BUSY 3
#define IDS_INDETERMINATE 4
#define IDS_INACTIVENORMAL 5
#define IDS_INACTIVESELECTED 6
#define IDS_INACTIVEDISABLED 7
#define IDS_SELECTEDDISABLED 8

// ---------------------------------------------------------------- gadgets

// Note: MutualExclude carries a hook pointer for custom gadgets, so it is
// pointer-sized on this host.
struct Gadget {
    struct Gadget* NextGadget;
    // With the GFLG_REL flags these four are not plain positions and sizes: GFLG_RELRIGHT and
    // GFLG_RELBOTTOM count the edge from the right or bottom of the domain, and GFLG_RELWIDTH and
    // GFLG_RELHEIGHT add to the domain's size. Values are then usually zero or negative, and code
    // that needs the real box has to resolve them against the domain first.
    WORD LeftEdge, TopEdge;
    WORD Width, Height;
    UWORD Flags;
    UWORD Activation;
    UWORD GadgetType;
    // Untyped because the content depends on the owner. GFLG_GADGIMAGE marks an Image in an
    // ordinary gadget, while the gadget inside an icon's DiskObject has an IconPicture here and in
    // SelectRender. Know which kind of gadget it is before casting.
    APTR GadgetRender;
    APTR SelectRender;
    struct IntuiText* GadgetText;
    uintptr_t MutualExclude;  // custom gadgets: their struct Hook*
    // Extra data whose type follows from the gadget's type, so look at GadgetType before casting
    // it.
    APTR SpecialInfo;
    UWORD GadgetID;
    APTR UserData;
};

// Gadget Flags.
#define GFLG_GADGHCOMP 0x0000
#define GFLG_GADGHBOX 0x0001
#define GFLG_GADGHIMAGE 0x0002
#define GFLG_GADGHNONE 0x0003
// Mask of the two-bit highlight field. GFLG_GADGHNONE is 3, which contains the bits of both
// GFLG_GADGHBOX and GFLG_GADGHIMAGE, and GFLG_GADGHCOMP is 0, so a test of one bit misreads it:
// mask with this and compare the whole value.
#define GFLG_GADGHIGHBITS 0x0003
#define GFLG_GADGIMAGE 0x0004
#define GFLG_RELBOTTOM 0x0008
#define GFLG_RELRIGHT 0x0010
#define GFLG_RELWIDTH 0x0020
#define GFLG_RELHEIGHT 0x0040
// This bit and GFLG_DISABLED are the gadget's current state rather than its layout. Changing them
// in memory draws nothing; the gadget has to be refreshed for the user to see it.
#define GFLG_SELECTED 0x0080
#define GFLG_DISABLED 0x0100
#define GFLG_TABCYCLE 0x0200

// Activation.
#define GACT_RELVERIFY 0x0001
// Asks for a report at the press (IDCMP_GADGETDOWN), where GACT_RELVERIFY asks for one when the
// button is released over the gadget (IDCMP_GADGETUP). The window's IDCMP flags must include the
// matching class as well.
#define GACT_IMMEDIATE 0x0002
#define GACT_ENDGADGET 0x0004
#define GACT_FOLLOWMOUSE 0x0008
#define GACT_RIGHTBORDER 0x0010
#define GACT_LEFTBORDER 0x0020
#define GACT_TOPBORDER 0x0040
#define GACT_BOTTOMBORDER 0x0080
#define GACT_TOGGLESELECT 0x0100
#define GACT_STRINGCENTER 0x0200
#define GACT_STRINGRIGHT 0x0400
#define GACT_ACTIVEGADGET 0x4000

// GadgetType.
#define GTYP_GADGETTYPE 0xFC00
#define GTYP_SYSGADGET 0x8000
#define GTYP_SCRGADGET 0x4000
#define GTYP_GZZGADGET 0x2000
#define GTYP_REQGADGET 0x1000
// The low three bits are a number, not flags: GTYP_PROPGADGET (3) contains the bit of
// GTYP_BOOLGADGET (1), and GTYP_CUSTOMGADGET (5) contains those of GTYP_STRGADGET (4) and
// GTYP_BOOLGADGET. Compare GadgetType & GTYP_GTYPEMASK with the type; the high bits tell where the
// gadget belongs.
#define GTYP_GTYPEMASK 0x0007
#define GTYP_BOOLGADGET 0x0001
#define GTYP_PROPGADGET 0x0003
#define GTYP_STRGADGET 0x0004
#define GTYP_CUSTOMGADGET 0x0005

// ---------------------------------------------------------------- windows

struct Window {
    struct Window* NextWindow;
    WORD LeftEdge, TopEdge;
    WORD Width, Height;
    WORD MouseY, MouseX;
    WORD MinWidth, MinHeight;
    // Unsigned, unlike the minimum above, so that ~0 reads as 65535 and can stand for no limit of
    // its own.
    UWORD MaxWidth, MaxHeight;
    ULONG Flags;
    struct Menu* MenuStrip;
    STRPTR Title;
    // Head of the window's open requesters; the chain goes on through OlderRequest, from the
    // newest to the oldest.
    struct Requester* FirstRequest;
    struct Requester* DMRequest;
    WORD ReqCount;
    struct Screen* WScreen;
    struct RastPort* RPort;
    // Widths of the frame on each side. In a window without WFLG_GIMMEZEROZERO, RPort starts at
    // the outer corner, so content drawn at 0,0 would land on the frame: start at BorderLeft,
    // BorderTop. The inner width is Width - BorderLeft - BorderRight.
    BYTE BorderLeft, BorderTop, BorderRight, BorderBottom;
    struct RastPort* BorderRPort;
    struct Gadget* FirstGadget;
    struct Window* Parent;
    struct Window* Descendant;
    UWORD* Pointer;
    BYTE PtrHeight, PtrWidth, XOffset, YOffset;
    // The set of message classes the window wants. Change it with ModifyIDCMP rather than by
    // writing here, as the ports below go with it.
    ULONG IDCMPFlags;
    // Intuition's messages arrive here. Take them off in a loop until the port is empty, since one
    // signal can stand for several messages, and reply to each one.
    struct MsgPort* UserPort;
    struct MsgPort* WindowPort;
    struct IntuiMessage* MessageKey;
    UBYTE DetailPen, BlockPen;
    struct Image* CheckMark;
    STRPTR ScreenTitle;
    WORD GZZMouseX, GZZMouseY;
    WORD GZZWidth, GZZHeight;
    UBYTE* ExtData;
    BYTE* UserData;
    struct Layer* WLayer;
    struct TextFont* IFont;
    ULONG MoreFlags;
    APTR priv;  // Intuition's own state
};

// Window Flags.
#define WFLG_SIZEGADGET 0x00000001
#define WFLG_DRAGBAR 0x00000002
#define WFLG_DEPTHGADGET 0x00000004
#define WFLG_CLOSEGADGET 0x00000008
#define WFLG_SIZEBRIGHT 0x00000010
#define WFLG_SIZEBBOTTOM 0x00000020
// Mask of the two-bit refresh type. WFLG_SMART_REFRESH is 0 and cannot be found by testing a bit:
// compare Flags & WFLG_REFRESHBITS with it.
#define WFLG_REFRESHBITS 0x000000C0
#define WFLG_SMART_REFRESH 0x00000000
#define WFLG_SIMPLE_REFRESH 0x00000040
#define WFLG_SUPER_BITMAP 0x00000080
#define WFLG_OTHER_REFRESH 0x000000C0
#define WFLG_BACKDROP 0x00000100
#define WFLG_REPORTMOUSE 0x00000200
#define WFLG_GIMMEZEROZERO 0x00000400
#define WFLG_BORDERLESS 0x00000800
#define WFLG_ACTIVATE 0x00001000
// This bit, like WFLG_INREQUEST, WFLG_MENUSTATE and WFLG_ZOOMED, reports what Intuition has done
// with the window, while WFLG_ACTIVATE above is a wish given when it is opened. Programs read
// these state bits and leave setting them to Intuition.
#define WFLG_WINDOWACTIVE 0x00002000
#define WFLG_INREQUEST 0x00004000
#define WFLG_MENUSTATE 0x00008000
#define WFLG_RMBTRAP 0x00010000
#define WFLG_NOCAREREFRESH 0x00020000
#define WFLG_NEWLOOKMENUS 0x00200000
#define WFLG_WINDOWREFRESH 0x01000000
#define WFLG_WBENCHWINDOW 0x02000000
#define WFLG_ZOOMED 0x10000000
#define WFLG_HASZOOM 0x20000000

// IDCMP classes.
#define IDCMP_SIZEVERIFY 0x00000001
#define IDCMP_NEWSIZE 0x00000002
#define IDCMP_REFRESHWINDOW 0x00000004
#define IDCMP_MOUSEBUTTONS 0x00000008
// Movement is reported only if something asks for it besides this class: WFLG_REPORTMOUSE on the
// window, or GACT_FOLLOWMOUSE on the gadget in use.
#define IDCMP_MOUSEMOVE 0x00000010
#define IDCMP_GADGETDOWN 0x00000020
#define IDCMP_GADGETUP 0x00000040
#define IDCMP_REQSET 0x00000080
#define IDCMP_MENUPICK 0x00000100
#define IDCMP_CLOSEWINDOW 0x00000200
#define IDCMP_RAWKEY 0x00000400
#define IDCMP_REQVERIFY 0x00000800
#define IDCMP_REQCLEAR 0x00001000
#define IDCMP_MENUVERIFY 0x00002000
#define IDCMP_NEWPREFS 0x00004000
#define IDCMP_ACTIVEWINDOW 0x00040000
#define IDCMP_INACTIVEWINDOW 0x00080000
#define IDCMP_DELTAMOVE 0x00100000
// Keys translated to characters, where IDCMP_RAWKEY gives the raw key codes of inputevent.h. The
// Code field therefore has a different meaning under each class.
#define IDCMP_VANILLAKEY 0x00200000
#define IDCMP_INTUITICKS 0x00400000
#define IDCMP_IDCMPUPDATE 0x00800000
#define IDCMP_CHANGEWINDOW 0x02000000

struct IntuiMessage {
    // First in the record, so the pointer taken from the port can be cast to an IntuiMessage. The
    // message belongs to Intuition again once it is replied to: copy Class, Code and whatever else
    // is needed before the reply.
    struct Message ExecMessage;
    ULONG Class;
    UWORD Code;
    UWORD Qualifier;
    // What it points at depends on Class: for IDCMP_GADGETDOWN and IDCMP_GADGETUP it is the
    // gadget. Check Class before casting.
    APTR IAddress;
    WORD MouseX, MouseY;  // relative to the window's top left
    ULONG Seconds, Micros;
    struct Window* IDCMPWindow;
    struct IntuiMessage* SpecialLink;
};

// Codes of IDCMP_MOUSEBUTTONS: the raw button codes of inputevent.h.

// Tags of OpenWindowTags.
#define WA_Dummy (TAG_USER + 99)
// Tag numbers are fixed offsets from WA_Dummy, here TAG_USER + 99 + 1 = TAG_USER + 100. The gaps
// in the sequence, such as 0x0A and 0x0E, are part of the numbering: closing them up would change
// the meaning of tag lists in programs already built.
#define WA_Left (WA_Dummy + 0x01)
#define WA_Top (WA_Dummy + 0x02)
#define WA_Width (WA_Dummy + 0x03)
#define WA_Height (WA_Dummy + 0x04)
#define WA_DetailPen (WA_Dummy + 0x05)
#define WA_BlockPen (WA_Dummy + 0x06)
#define WA_IDCMP (WA_Dummy + 0x07)
#define WA_Flags (WA_Dummy + 0x08)
#define WA_Gadgets (WA_Dummy + 0x09)
#define WA_Title (WA_Dummy + 0x0B)
#define WA_ScreenTitle (WA_Dummy + 0x0C)
#define WA_CustomScreen (WA_Dummy + 0x0D)
#define WA_MinWidth (WA_Dummy + 0x0F)
#define WA_MinHeight (WA_Dummy + 0x10)
#define WA_MaxWidth (WA_Dummy + 0x11)
#define WA_MaxHeight (WA_Dummy + 0x12)
// The size of the area inside the frame, so a program can ask for room for its content without
// knowing the border widths; WA_Width and WA_Height include the frame.
#define WA_InnerWidth (WA_Dummy + 0x13)
#define WA_InnerHeight (WA_Dummy + 0x14)
#define WA_PubScreenName (WA_Dummy + 0x15)
#define WA_PubScreen (WA_Dummy + 0x16)
#define WA_PubScreenFallBack (WA_Dummy + 0x17)
#define WA_Zoom (WA_Dummy + 0x1A)  // WORD[4]: left, top, width, height; -1,-1 keeps the place
#define WA_BackFill (WA_Dummy + 0x1C)
#define WA_SizeGadget (WA_Dummy + 0x1E)
#define WA_DragBar (WA_Dummy + 0x1F)
#define WA_DepthGadget (WA_Dummy + 0x20)
#define WA_CloseGadget (WA_Dummy + 0x21)
#define WA_Backdrop (WA_Dummy + 0x22)
#define WA_ReportMouse (WA_Dummy + 0x23)
#define WA_NoCareRefresh (WA_Dummy + 0x24)
#define WA_Borderless (WA_Dummy + 0x25)
#define WA_Activate (WA_Dummy + 0x26)
#define WA_RMBTrap (WA_Dummy + 0x27)
#define WA_WBenchWindow (WA_Dummy + 0x28)
#define WA_SimpleRefresh (WA_Dummy + 0x29)
#define WA_SmartRefresh (WA_Dummy + 0x2A)
#define WA_SizeBRight (WA_Dummy + 0x2B)
#define WA_SizeBBottom (WA_Dummy + 0x2C)
#define WA_NewLookMenus (WA_Dummy + 0x30)
#define WA_BusyPointer (WA_Dummy + 0x35)
#define WA_PointerDelay (WA_Dummy + 0x36)

// ---------------------------------------------------------------- requesters

struct Requester {
    // Links the requesters of one window; Window.FirstRequest is where the chain starts.
    struct Requester* OlderRequest;
    WORD LeftEdge, TopEdge;
    WORD Width, Height;
    // Used in place of LeftEdge and TopEdge when POINTREL is set, as an offset from the relative
    // position.
    WORD RelLeft, RelTop;
    struct Gadget* ReqGadget;
    APTR ReqBorder;
    struct IntuiText* ReqText;
    UWORD Flags;
    UBYTE BackFill;
    struct Layer* ReqLayer;
    UBYTE ReqPad1[32];
    struct BitMap* ImageBMap;
    struct Window* RWindow;
    struct Image* ReqImage;
    UBYTE ReqPad2[32];
};

#define POINTREL 0x0001
#define PREDRAWN 0x0002
#define NOISYREQ 0x0004
#define SIMPLEREQ 0x0010
#define NOREQBACKFILL 0x0040
// This flag and REQACTIVE are state kept by Intuition, unlike POINTREL or NOISYREQ, which the
// program sets before calling Request.
#define REQOFFWINDOW 0x1000
#define REQACTIVE 0x2000
#define SYSREQUEST 0x4000

struct EasyStruct {
    // Tells the callee which fields the caller's record has, so it must be filled in before the
    // call.
    ULONG es_StructSize;  // sizeof(struct EasyStruct)
    ULONG es_Flags;
    CONST_STRPTR es_Title;         // NULL: the reference window's title, else "System Request"
    CONST_STRPTR es_TextFormat;    // RawDoFmt format; '\n' breaks lines
    CONST_STRPTR es_GadgetFormat;  // "A|B|C", formatted with the arguments after the text's
    struct Screen* es_Screen;
    struct TagItem* es_TagList;
};

// ---------------------------------------------------------------- BOOPSI

typedef ULONG Object;  // objects are reached through Object*
// A class is found by this name if it is public; a private class is reached by its IClass pointer
// instead, which is why MakeClass and NewObjectA accept both.
typedef CONST_STRPTR ClassID;

// A class: its dispatcher is a hook called with (class, object, message).
struct IClass {
    // Being the first member, it has the same address as the class, so a class pointer can also be
    // used as a pointer to its hook.
    struct Hook cl_Dispatcher;
    ULONG cl_Reserved;
    struct IClass* cl_Super;
    ClassID cl_ID;
    // Where this class's own data starts, in bytes from the object pointer, after the data of its
    // superclasses. It and cl_InstSize are 16 bits wide, so offset and size must each stay within
    // 65535.
    UWORD cl_InstOffset;
    UWORD cl_InstSize;
    uintptr_t cl_UserData;
    // Subclasses and objects still depending on the class; both have to drop to 0 before FreeClass
    // can succeed.
    ULONG cl_SubclassCount;
    ULONG cl_ObjectCount;
    ULONG cl_Flags;
};
typedef struct IClass Class;

// The class passed must be the one whose dispatcher is running, not OCLASS(o): for an object of a
// subclass that would give the subclass's data. With cl_InstOffset 24, the result is 24 bytes past
// the object pointer.
#define INST_DATA(cl, o) ((APTR)(((UBYTE*)(o)) + (cl)->cl_InstOffset))

// Header that lies directly before the address programs hold as the object. o_Node lets the object
// be put on a list, as OM_ADDTAIL and OM_REMOVE do.
struct _Object {
    struct MinNode o_Node;
    struct IClass* o_Class;
};
// The cast binds before the subtraction, so -1 steps back by one whole struct _Object, from the
// object pointer to its header. The argument must be a real object pointer; any other address
// gives a header read from unrelated memory.
#define _OBJECT(o) ((struct _Object*)(o)-1)
#define OCLASS(o) (_OBJECT(o)->o_Class)

struct _Msg {
    // The first field of every message record below. A dispatcher reads it through Msg and then
    // casts to the record of that method.
    ULONG MethodID;
};
typedef struct _Msg* Msg;

// Root methods.
#define OM_NEW 0x101
// The root methods start at 0x101, the image methods at 0x202 and the gadget methods at 0, so one
// switch in a dispatcher can handle them together without a clash.
#define OM_DISPOSE 0x102
#define OM_SET 0x103
#define OM_GET 0x104
#define OM_ADDTAIL 0x105
#define OM_REMOVE 0x106
#define OM_NOTIFY 0x107
#define OM_UPDATE 0x108

// Declared ahead because opSet points to it before its definition below.
struct GadgetInfo;

struct opSet {  // OM_NEW, OM_SET, OM_UPDATE
    ULONG MethodID;
    struct TagItem* ops_AttrList;
    // Tells where the gadget is shown, so that a change can be drawn at once. It is NULL when the
    // object is not in a window, and a method must then skip the drawing.
    struct GadgetInfo* ops_GInfo;
};

struct opGet {
    ULONG MethodID;
    ULONG opg_AttrID;
    // The value goes out through this pointer, which leaves the method's result free to say
    // whether the attribute is known.
    ULONG* opg_Storage;
};

// Gadget methods and results.
#define GM_HITTEST 0
#define GM_RENDER 1
#define GM_GOACTIVE 2
#define GM_HANDLEINPUT 3
#define GM_GOINACTIVE 4
#define GM_HELPTEST 5
#define GM_LAYOUT 6

// Result of GM_HITTEST. It has the same value as GMR_REUSE (1 << 2 = 4), which does no harm
// because that one answers GM_GOACTIVE and GM_HANDLEINPUT.
#define GMR_GADGETHIT 0x00000004
// Zero keeps the gadget active and the input coming. A nonzero result ends it, and the bits below
// may be combined: GMR_NOREUSE | GMR_VERIFY is 2 | 8 = 10, which swallows the event and reports
// the gadget as used.
#define GMR_MEACTIVE 0
#define GMR_NOREUSE (1 << 1)
// Hands the event that ended the gadget back to Intuition, so that, for example, a click outside
// the gadget still takes effect there.
#define GMR_REUSE (1 << 2)
#define GMR_VERIFY (1 << 3)
#define GMR_NEXTACTIVE (1 << 4)
#define GMR_PREVACTIVE (1 << 5)

// How much GM_RENDER must draw: GREDRAW_REDRAW the whole gadget, GREDRAW_UPDATE the part changed
// by new attributes, GREDRAW_TOGGLE the change between selected and normal.
#define GREDRAW_UPDATE 2
#define GREDRAW_REDRAW 1
#define GREDRAW_TOGGLE 0

struct IBox {
    WORD Left, Top, Width, Height;
};

struct GadgetInfo {
    struct Requester* gi_Requester;
    struct Window* gi_Window;
    struct Screen* gi_Screen;
    struct RastPort* gi_RastPort;
    struct Layer* gi_Layer;
    struct IBox gi_Domain;  // the box that relative gadgets are relative to
    struct {
        UBYTE DetailPen;
        UBYTE BlockPen;
    } gi_Pens;
    struct DrawInfo* gi_DrInfo;
};

struct gpHitTest {
    ULONG MethodID;
    struct GadgetInfo* gpht_GInfo;
    struct {
        WORD X, Y;
    } gpht_Mouse;  // relative to the gadget's box
};

struct gpRender {
    ULONG MethodID;
    struct GadgetInfo* gpr_GInfo;
    struct RastPort* gpr_RPort;
    LONG gpr_Redraw;
};

struct gpInput {  // GM_GOACTIVE and GM_HANDLEINPUT
    ULONG MethodID;
    struct GadgetInfo* gpi_GInfo;
    // Check for NULL before reading the event, in GM_GOACTIVE above all.
    struct InputEvent* gpi_IEvent;  // NULL when activated by the program
    // Written by the gadget, read by Intuition when the gadget ends.
    LONG* gpi_Termination;          // the code of IDCMP_GADGETUP with GMR_VERIFY
    struct {
        WORD X, Y;
    } gpi_Mouse;  // relative to the gadget's box
    APTR gpi_TabletData;
};

struct gpGoInactive {
    ULONG MethodID;
    struct GadgetInfo* gpgi_GInfo;
    ULONG gpgi_Abort;  // 1 when Intuition ended it, 0 when the gadget did
};

// Sent when the size of the domain may have changed, so a gadget with relative edges can work out
// its box again. It is not a request to draw.
struct gpLayout {  // GM_LAYOUT, and datatypes' DTM_PROCLAYOUT
    ULONG MethodID;
    struct GadgetInfo* gpl_GInfo;
    ULONG gpl_Initial;  // TRUE at the first layout
};

// Image methods.
#define IM_DRAW 0x202
#define IM_HITTEST 0x203
#define IM_ERASE 0x204
#define IM_DRAWFRAME 0x206

struct impDraw {  // IM_DRAW and IM_DRAWFRAME
    // IM_DRAW may be sent with a record that ends before imp_Dimensions, so a dispatcher must look
    // at MethodID before it reads that field.
    ULONG MethodID;
    struct RastPort* imp_RPort;
    struct {
        WORD X, Y;
    } imp_Offset;
    ULONG imp_State;
    struct DrawInfo* imp_DrInfo;
    struct {
        WORD Width, Height;
    } imp_Dimensions;  // IM_DRAWFRAME only
};

// Gadget attributes.
#define GA_Dummy (TAG_USER + 0x30000)
// The gadget, image, proportional and interconnection attributes each start at their own base
// (0x30000, 0x20000, 0x31000 and 0x40000 above TAG_USER), so attributes of different classes can
// stand in one tag list.
#define GA_Left (GA_Dummy + 1)
#define GA_RelRight (GA_Dummy + 2)
#define GA_Top (GA_Dummy + 3)
#define GA_RelBottom (GA_Dummy + 4)
#define GA_Width (GA_Dummy + 5)
#define GA_RelWidth (GA_Dummy + 6)
#define GA_Height (GA_Dummy + 7)
#define GA_RelHeight (GA_Dummy + 8)
#define GA_Text (GA_Dummy + 9)
#define GA_Image (GA_Dummy + 10)
#define GA_Border (GA_Dummy + 11)
#define GA_SelectRender (GA_Dummy + 12)
#define GA_Highlight (GA_Dummy + 13)
#define GA_Disabled (GA_Dummy + 14)
#define GA_ID (GA_Dummy + 16)
#define GA_UserData (GA_Dummy + 17)
#define GA_SpecialInfo (GA_Dummy + 18)
#define GA_Selected (GA_Dummy + 19)
#define GA_EndGadget (GA_Dummy + 20)
#define GA_Immediate (GA_Dummy + 21)
#define GA_RelVerify (GA_Dummy + 22)
#define GA_FollowMouse (GA_Dummy + 23)
#define GA_RightBorder (GA_Dummy + 24)
#define GA_LeftBorder (GA_Dummy + 25)
#define GA_TopBorder (GA_Dummy + 26)
#define GA_BottomBorder (GA_Dummy + 27)
#define GA_ToggleSelect (GA_Dummy + 28)
#define GA_Previous (GA_Dummy + 31)
#define GA_Next (GA_Dummy + 32)
#define GA_DrawInfo (GA_Dummy + 33)

// Image attributes.
#define IA_Dummy (TAG_USER + 0x20000)
#define IA_Left (IA_Dummy + 0x01)
#define IA_Top (IA_Dummy + 0x02)
#define IA_Width (IA_Dummy + 0x03)
#define IA_Height (IA_Dummy + 0x04)
#define IA_FGPen (IA_Dummy + 0x05)
#define IA_BGPen (IA_Dummy + 0x06)
#define IA_Data (IA_Dummy + 0x07)
#define IA_Recessed (IA_Dummy + 0x15)
#define IA_EdgesOnly (IA_Dummy + 0x17)

// Proportional gadgets (propgclass): a knob in a container that stands
// for the visible part of a whole; PGA_Top is the first unit shown.
#define PGA_Dummy (TAG_USER + 0x31000)
#define PGA_Freedom (PGA_Dummy + 0x0001)  // FREEHORIZ or FREEVERT
// All three values are in the program's own units, such as lines. With Total 100 and Visible 20
// the knob fills a fifth of the container and Top runs from 0 to 80.
#define PGA_Total (PGA_Dummy + 0x0007)
#define PGA_Visible (PGA_Dummy + 0x0008)
#define PGA_Top (PGA_Dummy + 0x0009)
#define FREEHORIZ 0x0002
#define FREEVERT 0x0004

// System images (sysiclass).
#define SYSIA_Size (IA_Dummy + 0x0B)
// The numbers continue those of the image attributes from IA_Dummy, so a new IA_ or SYSIA_ tag
// must avoid the values of both groups.
#define SYSIA_Depth (IA_Dummy + 0x0C)
#define SYSIA_Which (IA_Dummy + 0x0D)
#define SYSIA_DrawInfo (IA_Dummy + 0x18)

#define SYSISIZE_MEDRES 0
#define SYSISIZE_LOWRES 1
#define SYSISIZE_HIRES 2

#define DEPTHIMAGE 0x00
#define ZOOMIMAGE 0x01
#define SIZEIMAGE 0x02
#define CLOSEIMAGE 0x03
#define SDEPTHIMAGE 0x05
#define LEFTIMAGE 0x0A
#define UPIMAGE 0x0B
#define RIGHTIMAGE 0x0C
#define DOWNIMAGE 0x0D
#define CHECKIMAGE 0x0E
#define MXIMAGE 0x0F
#define ICONIFYIMAGE 0x12  // "tbiclass" only

// Interconnection: where an object sends its notifications.
#define ICA_Dummy (TAG_USER + 0x40000)
#define ICA_TARGET (ICA_Dummy + 1)
#define ICA_MAP (ICA_Dummy + 2)
// All bits set, which no object's address is, so ICA_TARGET can hold either an object or this
// value. It sends the notifications to the window's port as IDCMP_IDCMPUPDATE.
#define ICTARGET_IDCMP (~0UL)

// ---------------------------------------------------------------- menus

struct MenuItem {
    struct MenuItem* NextItem;
    WORD LeftEdge, TopEdge;  // relative to the menu's panel
    WORD Width, Height;
    UWORD Flags;
    // Bit n stands for item n of the same list, which is unchecked when this one is checked. For
    // the first of three items that exclude each other the mask is 6, items 1 and 2. Items past
    // number 31 have no bit.
    LONG MutualExclude;
    APTR ItemFill;  // struct IntuiText* with ITEMTEXT, else struct Image* (NULL: a separator)
    APTR SelectFill;
    BYTE Command;  // the command key with COMMSEQ
    struct MenuItem* SubItem;
    // Start with the Code of an IDCMP_MENUPICK message and, until the number is MENUNULL, find the
    // item with ItemAddress, act on it and go on with its NextSelect. Handling just the first
    // number would lose the other choices of a multiple selection.
    UWORD NextSelect;  // the next item picked in the same menu action, or MENUNULL
};

struct Menu {
    struct Menu* NextMenu;
    WORD LeftEdge, TopEdge;  // the title's place on the screen's title bar
    WORD Width, Height;
    UWORD Flags;
    CONST_STRPTR MenuName;
    struct MenuItem* FirstItem;
    WORD JazzX, JazzY, BeatX, BeatY;
};

// Menu Flags.
#define MENUENABLED 0x0001
#define MIDRAWN 0x0100

// MenuItem Flags.
#define CHECKIT 0x0001
// Decides how ItemFill and SelectFill are read, so it must agree with what they point at.
#define ITEMTEXT 0x0002
#define COMMSEQ 0x0004
#define MENUTOGGLE 0x0008
#define ITEMENABLED 0x0010
#define HIGHFLAGS 0x00C0
#define HIGHIMAGE 0x0000
#define HIGHCOMP 0x0040
#define HIGHBOX 0x0080
#define HIGHNONE 0x00C0
// Changes as the user picks a CHECKIT item, so read it from the item when the choice matters
// rather than keeping a copy.
#define CHECKED 0x0100
#define ISDRAWN 0x1000
#define HIGHITEM 0x2000
#define MENUTOGGLED 0x4000

// Menu numbers: menu, item and sub-item packed into 16 bits.
#define NOMENU 0x001F
#define NOITEM 0x003F
#define NOSUB 0x001F
// Equal to the three "none" values packed together: 0x1F | 0x3F << 5 | 0x1F << 11 = 0xFFFF. As
// these values are taken, real numbers run to 30 for menus, 62 for items and 30 for sub-items.
#define MENUNULL 0xFFFF
#define MENUNUM(n) ((n)&0x1F)
#define ITEMNUM(n) (((n) >> 5) & 0x003F)
#define SUBNUM(n) (((n) >> 11) & 0x001F)
#define SHIFTMENU(n) ((n)&0x1F)
#define SHIFTITEM(n) (((n)&0x3F) << 5)
#define SHIFTSUB(n) (((n)&0x1F) << 11)
// Menu 1, item 2, sub-item 3 gives 1 | 64 | 6144 = 6209; going back, 6209 & 31 = 1, (6209 >> 5) &
// 63 = 2 and (6209 >> 11) & 31 = 3. For an item without a sub-item pass NOSUB, since 0 names the
// first one.
#define FULLMENUNUM(menu, item, sub) (SHIFTSUB(sub) | SHIFTITEM(item) | SHIFTMENU(menu))

// Pixels to leave free in an item's width for the check mark, and with COMMWIDTH for the command
// key; the LOW forms are for low-resolution screens.
#define CHECKWIDTH 19
#define COMMWIDTH 27
#define LOWCHECKWIDTH 13
#define LOWCOMMWIDTH 16

// ---------------------------------------------------------------- interface

struct IntuitionBase {
    // First, so that the Library pointer from opening the library can be cast to this type.
    struct Library LibNode;
    struct Window* ActiveWindow;
    struct Screen* ActiveScreen;
    struct Screen* FirstScreen;
};

// Several calls come in pairs and must be balanced: LockPubScreen with UnlockPubScreen,
// GetScreenDrawInfo with FreeScreenDrawInfo, BeginRefresh with EndRefresh, ObtainGIRPort with
// ReleaseGIRPort. Free the DrawInfo before unlocking its screen, because the release call still
// needs the screen.
struct IntuitionIFace {
    PLATFORM_INTERFACE_HEADER(IntuitionIFace)

    // screens
    PLATFORM_METHOD(IntuitionIFace, struct Screen*, LockPubScreen, CONST_STRPTR name)
    PLATFORM_METHOD(IntuitionIFace, void, UnlockPubScreen, CONST_STRPTR name, struct Screen* screen)
    PLATFORM_METHOD(IntuitionIFace, struct DrawInfo*, GetScreenDrawInfo, struct Screen* screen)
    PLATFORM_METHOD(IntuitionIFace, void, FreeScreenDrawInfo, struct Screen* screen, struct DrawInfo* drawInfo)
    PLATFORM_METHOD(IntuitionIFace, void, ScreenToFront, struct Screen* screen)
    PLATFORM_METHOD(IntuitionIFace, void, ScreenToBack, struct Screen* screen)

    // windows
    PLATFORM_METHOD(IntuitionIFace, struct Window*, OpenWindowTagList, const struct TagItem* tagList)
    PLATFORM_METHOD(IntuitionIFace, void, CloseWindow, struct Window* window)
    PLATFORM_METHOD(IntuitionIFace, void, WindowToFront, struct Window* window)
    PLATFORM_METHOD(IntuitionIFace, void, WindowToBack, struct Window* window)
    PLATFORM_METHOD(IntuitionIFace, void, ActivateWindow, struct Window* window)
    PLATFORM_METHOD(IntuitionIFace, void, SetWindowTitles, struct Window* window, CONST_STRPTR windowTitle,
                    CONST_STRPTR screenTitle)
    PLATFORM_METHOD(IntuitionIFace, BOOL, ModifyIDCMP, struct Window* window, ULONG flags)
    PLATFORM_METHOD(IntuitionIFace, void, MoveWindow, struct Window* window, LONG dx, LONG dy)
    PLATFORM_METHOD(IntuitionIFace, void, SizeWindow, struct Window* window, LONG dx, LONG dy)
    PLATFORM_METHOD(IntuitionIFace, void, ChangeWindowBox, struct Window* window, LONG left, LONG top, LONG width,
                    LONG height)
    PLATFORM_METHOD(IntuitionIFace, void, ZipWindow, struct Window* window)
    PLATFORM_METHOD(IntuitionIFace, void, BeginRefresh, struct Window* window)
    PLATFORM_METHOD(IntuitionIFace, void, EndRefresh, struct Window* window, BOOL complete)
    PLATFORM_METHOD(IntuitionIFace, void, RefreshWindowFrame, struct Window* window)
    PLATFORM_METHOD(IntuitionIFace, void, SetWindowPointerA, struct Window* window, const struct TagItem* tags)

    // gadgets
    PLATFORM_METHOD(IntuitionIFace, UWORD, AddGadget, struct Window* window, struct Gadget* gadget, ULONG position)
    PLATFORM_METHOD(IntuitionIFace, UWORD, AddGList, struct Window* window, struct Gadget* gadget, ULONG position,
                    LONG numGad, struct Requester* requester)
    PLATFORM_METHOD(IntuitionIFace, UWORD, RemoveGadget, struct Window* window, struct Gadget* gadget)
    PLATFORM_METHOD(IntuitionIFace, UWORD, RemoveGList, struct Window* window, struct Gadget* gadget, LONG numGad)
    PLATFORM_METHOD(IntuitionIFace, void, RefreshGList, struct Gadget* gadgets, struct Window* window,
                    struct Requester* requester, LONG numGad)
    PLATFORM_METHOD(IntuitionIFace, BOOL, ActivateGadget, struct Gadget* gadget, struct Window* window,
                    struct Requester* requester)
    PLATFORM_METHOD(IntuitionIFace, void, OnGadget, struct Gadget* gadget, struct Window* window,
                    struct Requester* requester)
    PLATFORM_METHOD(IntuitionIFace, void, OffGadget, struct Gadget* gadget, struct Window* window,
                    struct Requester* requester)
    PLATFORM_METHOD(IntuitionIFace, ULONG, SetGadgetAttrsA, struct Gadget* gadget, struct Window* window,
                    struct Requester* requester, const struct TagItem* tagList)
    PLATFORM_METHOD(IntuitionIFace, struct RastPort*, ObtainGIRPort, struct GadgetInfo* gInfo)
    PLATFORM_METHOD(IntuitionIFace, void, ReleaseGIRPort, struct RastPort* rp)

    // images
    PLATFORM_METHOD(IntuitionIFace, void, DrawImage, struct RastPort* rp, struct Image* image, LONG left, LONG top)
    PLATFORM_METHOD(IntuitionIFace, void, DrawImageState, struct RastPort* rp, struct Image* image, LONG left, LONG top,
                    ULONG state, const struct DrawInfo* drawInfo)
    PLATFORM_METHOD(IntuitionIFace, void, PrintIText, struct RastPort* rp, const struct IntuiText* iText, LONG left,
                    LONG top)

    // BOOPSI
    PLATFORM_METHOD(IntuitionIFace, struct IClass*, MakeClass, ClassID classID, ClassID superClassID,
                    const struct IClass* superClassPtr, ULONG instanceSize, ULONG flags)
    PLATFORM_METHOD(IntuitionIFace, void, AddClass, struct IClass* classPtr)
    PLATFORM_METHOD(IntuitionIFace, void, RemoveClass, struct IClass* classPtr)
    PLATFORM_METHOD(IntuitionIFace, BOOL, FreeClass, struct IClass* classPtr)
    PLATFORM_METHOD(IntuitionIFace, APTR, NewObjectA, struct IClass* classPtr, ClassID classID,
                    const struct TagItem* tagList)
    PLATFORM_METHOD(IntuitionIFace, void, DisposeObject, APTR object)
    PLATFORM_METHOD(IntuitionIFace, ULONG, SetAttrsA, APTR object, const struct TagItem* tagList)
    PLATFORM_METHOD(IntuitionIFace, ULONG, GetAttr, ULONG attrID, APTR object, ULONG* storagePtr)
    PLATFORM_METHOD(IntuitionIFace, uintptr_t, IDoMethodA, APTR object, Msg msg)
    PLATFORM_METHOD(IntuitionIFace, uintptr_t, IDoSuperMethodA, struct IClass* cl, APTR object, Msg msg)

    // requesters and pointer
    PLATFORM_METHOD(IntuitionIFace, void, InitRequester, struct Requester* requester)
    PLATFORM_METHOD(IntuitionIFace, BOOL, Request, struct Requester* requester, struct Window* window)
    PLATFORM_METHOD(IntuitionIFace, void, EndRequest, struct Requester* requester, struct Window* window)
    PLATFORM_METHOD(IntuitionIFace, LONG, EasyRequestArgs, struct Window* window, const struct EasyStruct* easyStruct,
                    ULONG* idcmpPtr, APTR args)
    PLATFORM_METHOD(IntuitionIFace, void, DisplayBeep, struct Screen* screen)

    // time
    PLATFORM_METHOD(IntuitionIFace, void, CurrentTime, ULONG* seconds, ULONG* micros)
    PLATFORM_METHOD(IntuitionIFace, BOOL, DoubleClick, ULONG sSeconds, ULONG sMicros, ULONG cSeconds, ULONG cMicros)

    // menus
    PLATFORM_METHOD(IntuitionIFace, BOOL, SetMenuStrip, struct Window* window, struct Menu* menu)
    PLATFORM_METHOD(IntuitionIFace, void, ClearMenuStrip, struct Window* window)
    PLATFORM_METHOD(IntuitionIFace, BOOL, ResetMenuStrip, struct Window* window, struct Menu* menu)
    PLATFORM_METHOD(IntuitionIFace, struct MenuItem*, ItemAddress, const struct Menu* menuStrip, ULONG menuNumber)
    PLATFORM_METHOD(IntuitionIFace, void, OnMenu, struct Window* window, ULONG menuNumber)
    PLATFORM_METHOD(IntuitionIFace, void, OffMenu, struct Window* window, ULONG menuNumber)

    // preferences: the fields of struct Preferences this machine keeps are
    // the printer's; NULL when the buffer is too small
    PLATFORM_METHOD(IntuitionIFace, struct Preferences*, GetPrefs, struct Preferences* buffer, WORD size)

    // Varargs forms: tags and their values (or a method's words) follow as
    // arguments, as in OpenWindowTags(WA_Width, 200, WA_Title, "x", TAG_DONE).
    template <typename... T>
    struct Window* OpenWindowTags(T... args) {
        // The arguments are taken by value, so a string literal arrives as a pointer. The list is
        // a local that ends with this call: its items may be used during the call but not kept by
        // pointer afterwards.
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return OpenWindowTagListMethod(this, list.items);
    }
    template <typename... T>
    void SetWindowPointer(struct Window* window, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        SetWindowPointerAMethod(this, window, list.items);
    }
    template <typename... T>
    APTR NewObject(struct IClass* cl, ClassID id, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        // Give either the class pointer or the public name and pass NULL for the other.
        return NewObjectAMethod(this, cl, id, list.items);
    }
    template <typename... T>
    ULONG SetAttrs(APTR object, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return SetAttrsAMethod(this, object, list.items);
    }
    template <typename... T>
    ULONG SetGadgetAttrs(struct Gadget* g, struct Window* w, struct Requester* r, T... args) {
        // Window and requester go along so that the gadget can redraw itself where it is shown;
        // SetAttrs passes no such context.
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return SetGadgetAttrsAMethod(this, g, w, r, list.items);
    }
    // Note: the words become pointer-sized slots, which matches the method
    // records whose fields are all pointer-aligned (GM_RENDER, OM_SET, ...).
    template <typename... T>
    uintptr_t IDoMethod(APTR object, T... words) {
        // The first word is the method ID and the rest follow in the order of the record's fields.
        // At least the ID must be given, since an array cannot be made from no words. The array
        // lasts until this call returns, so a method must copy what it wants to keep.
        uintptr_t msg[] = {platform_varargs::Slot(words)...};
        return IDoMethodAMethod(this, object, reinterpret_cast<Msg>(msg));
    }
};
