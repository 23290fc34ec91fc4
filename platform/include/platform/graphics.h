// graphics.library: bitmaps, rastports and their drawing calls, fonts and
// text, blitting. Reached through IGraphics.
//
// Note: the platform's bitmaps are planar; the stand-in's are chunky, one
// byte per pixel (a pen number, depth up to 8), kept in Planes[0] with
// BytesPerRow bytes per row. A bitmap of depth 24 holds true colour, as
// the platform's deep bitmaps of pictures do: three bytes a pixel, red,
// green and blue, BytesPerRow three times its width; only picture
// objects make them and only printer.device reads them (no blits).
#pragma once

#include "platform/exec.h"

struct Layer;
struct Layer_Info;

typedef UBYTE* PLANEPTR;

struct Rectangle {
    WORD MinX;
    WORD MinY;
    WORD MaxX;
    WORD MaxY;
};

struct BitMap {
    UWORD BytesPerRow;
    UWORD Rows;
    UBYTE Flags;
    UBYTE Depth;
    UWORD pad;
    PLANEPTR Planes[8];  // Planes[0]: the chunky pixels; the rest unused
};

// The depth of a bitmap of true colour.
#define BITMAP_TRUECOLOR_DEPTH 24

// The colours of a bitmap's pens.
// Note: the platform's colour map belongs to a viewport and is read
// through GetRGB32; here it is a plain table of 8-bit guns.
struct ColorMap {
    UWORD Count;        // the pens it has
    UBYTE* ColorTable;  // Count × red, green, blue
};

// Flags of AllocBitMap.
#define BMF_CLEAR (1UL << 0)
#define BMF_DISPLAYABLE (1UL << 1)
#define BMF_INTERLEAVED (1UL << 2)
#define BMF_STANDARD (1UL << 3)
#define BMF_MINPLANES (1UL << 4)

// GetBitMapAttr attributes.
#define BMA_HEIGHT 0
#define BMA_DEPTH 4
#define BMA_WIDTH 8
#define BMA_FLAGS 12

// ---------------------------------------------------------------- fonts

struct TextAttr {
    CONST_STRPTR ta_Name;  // "name.font", or the path of a font file
    UWORD ta_YSize;
    UBYTE ta_Style;
    UBYTE ta_Flags;
};

// ta_Style / tf_Style
#define FS_NORMAL 0
#define FSB_UNDERLINED 0
#define FSF_UNDERLINED (1 << 0)
#define FSB_BOLD 1
#define FSF_BOLD (1 << 1)
#define FSB_ITALIC 2
#define FSF_ITALIC (1 << 2)
#define FSB_EXTENDED 3
#define FSF_EXTENDED (1 << 3)

// ta_Flags / tf_Flags
#define FPF_ROMFONT (1 << 0)
#define FPF_DISKFONT (1 << 1)
#define FPF_REVPATH (1 << 2)
#define FPF_TALLDOT (1 << 3)
#define FPF_WIDEDOT (1 << 4)
#define FPF_PROPORTIONAL (1 << 5)
#define FPF_DESIGNED (1 << 6)
#define FPF_REMOVED (1 << 7)

// Note: the platform's font carries its glyph data in the record; the
// stand-in keeps glyphs rendered by FreeType behind tf_CharData.
struct TextFont {
    struct Message tf_Message;  // tf_Message.mn_Node.ln_Name: the font's name
    UWORD tf_YSize;
    UBYTE tf_Style;
    UBYTE tf_Flags;
    UWORD tf_XSize;
    UWORD tf_Baseline;  // rows from the top to the baseline
    UWORD tf_BoldSmear;
    UWORD tf_Accessors;
    UBYTE tf_LoChar;
    UBYTE tf_HiChar;
    APTR tf_CharData;
    UWORD tf_Modulo;
    APTR tf_CharLoc;
    APTR tf_CharSpace;
    APTR tf_CharKern;
};

struct TextExtent {
    UWORD te_Width;
    UWORD te_Height;
    struct Rectangle te_Extent;  // relative to the pen position on the baseline
};

// ---------------------------------------------------------------- rastports

struct RastPort {
    struct Layer* Layer;  // clipping and origin; NULL draws straight into BitMap
    struct BitMap* BitMap;
    UWORD* AreaPtrn;  // 2^AreaPtSz rows of 16 pixels; NULL is solid
    APTR TmpRas;
    APTR AreaInfo;
    APTR GelsInfo;
    UBYTE Mask;
    UBYTE FgPen;
    UBYTE BgPen;
    UBYTE AOlPen;
    UBYTE DrawMode;
    BYTE AreaPtSz;
    BYTE linpatcnt;  // the line pattern's bit counter, 15 down to 0
    BYTE dummy;
    UWORD Flags;
    UWORD LinePtrn;
    WORD cp_x;
    WORD cp_y;
    UBYTE minterms[8];
    WORD PenWidth;
    WORD PenHeight;
    struct TextFont* Font;
    UBYTE AlgoStyle;
    UBYTE TxFlags;
    UWORD TxHeight;
    UWORD TxWidth;
    UWORD TxBaseline;
    WORD TxSpacing;
    APTR* RP_User;
};

// Draw modes.
#define JAM1 0
#define JAM2 1
#define COMPLEMENT 2
#define INVERSVID 4

// RastPort Flags.
#define FRST_DOT 0x01  // draw the first dot of a line
#define ONE_DOT 0x02
#define DBUFFER 0x04
#define AREAOUTLINE 0x08
#define NOCROSSFILL 0x20

#define SetAfPt(rp, pattern, size) ((rp)->AreaPtrn = (pattern), (rp)->AreaPtSz = (size))
#define SetDrPt(rp, pattern) ((rp)->LinePtrn = (pattern), (rp)->Flags |= FRST_DOT, (rp)->linpatcnt = 15)
#define SetWrMsk(rp, mask) ((rp)->Mask = (mask))

// ---------------------------------------------------------------- interface

struct GfxBase {
    struct Library LibNode;
    struct TextFont* DefaultFont;  // the system default font
};

struct GraphicsIFace {
    PLATFORM_INTERFACE_HEADER(GraphicsIFace)

    // bitmaps
    PLATFORM_METHOD(GraphicsIFace, struct BitMap*, AllocBitMap, ULONG sizeX, ULONG sizeY, ULONG depth, ULONG flags,
                    struct BitMap* friendBitmap)
    PLATFORM_METHOD(GraphicsIFace, void, FreeBitMap, struct BitMap* bitMap)
    PLATFORM_METHOD(GraphicsIFace, ULONG, GetBitMapAttr, const struct BitMap* bitMap, ULONG attribute)
    PLATFORM_METHOD(GraphicsIFace, LONG, BltBitMap, const struct BitMap* srcBitMap, LONG xSrc, LONG ySrc,
                    struct BitMap* destBitMap, LONG xDest, LONG yDest, LONG xSize, LONG ySize, ULONG minterm,
                    ULONG mask, PLANEPTR tempA)
    PLATFORM_METHOD(GraphicsIFace, void, BltBitMapRastPort, const struct BitMap* srcBitMap, LONG xSrc, LONG ySrc,
                    struct RastPort* destRP, LONG xDest, LONG yDest, LONG xSize, LONG ySize, ULONG minterm)

    // rastports and drawing
    PLATFORM_METHOD(GraphicsIFace, void, InitRastPort, struct RastPort* rp)
    PLATFORM_METHOD(GraphicsIFace, void, SetAPen, struct RastPort* rp, ULONG pen)
    PLATFORM_METHOD(GraphicsIFace, void, SetBPen, struct RastPort* rp, ULONG pen)
    PLATFORM_METHOD(GraphicsIFace, void, SetDrMd, struct RastPort* rp, ULONG drawMode)
    PLATFORM_METHOD(GraphicsIFace, ULONG, GetAPen, struct RastPort* rp)
    PLATFORM_METHOD(GraphicsIFace, ULONG, GetBPen, struct RastPort* rp)
    PLATFORM_METHOD(GraphicsIFace, ULONG, GetDrMd, struct RastPort* rp)
    PLATFORM_METHOD(GraphicsIFace, void, Move, struct RastPort* rp, LONG x, LONG y)
    PLATFORM_METHOD(GraphicsIFace, void, Draw, struct RastPort* rp, LONG x, LONG y)
    PLATFORM_METHOD(GraphicsIFace, void, RectFill, struct RastPort* rp, LONG xMin, LONG yMin, LONG xMax, LONG yMax)
    PLATFORM_METHOD(GraphicsIFace, void, EraseRect, struct RastPort* rp, LONG xMin, LONG yMin, LONG xMax, LONG yMax)
    PLATFORM_METHOD(GraphicsIFace, LONG, WritePixel, struct RastPort* rp, LONG x, LONG y)
    PLATFORM_METHOD(GraphicsIFace, LONG, ReadPixel, struct RastPort* rp, LONG x, LONG y)
    PLATFORM_METHOD(GraphicsIFace, void, SetRast, struct RastPort* rp, ULONG pen)

    // fonts and text
    PLATFORM_METHOD(GraphicsIFace, struct TextFont*, OpenFont, const struct TextAttr* textAttr)
    PLATFORM_METHOD(GraphicsIFace, void, CloseFont, struct TextFont* textFont)
    PLATFORM_METHOD(GraphicsIFace, LONG, SetFont, struct RastPort* rp, struct TextFont* textFont)
    PLATFORM_METHOD(GraphicsIFace, ULONG, AskSoftStyle, struct RastPort* rp)
    PLATFORM_METHOD(GraphicsIFace, ULONG, SetSoftStyle, struct RastPort* rp, ULONG style, ULONG enable)
    PLATFORM_METHOD(GraphicsIFace, LONG, Text, struct RastPort* rp, CONST_STRPTR string, ULONG count)
    PLATFORM_METHOD(GraphicsIFace, WORD, TextLength, struct RastPort* rp, CONST_STRPTR string, ULONG count)
    PLATFORM_METHOD(GraphicsIFace, void, TextExtent, struct RastPort* rp, CONST_STRPTR string, LONG count,
                    struct TextExtent* textExtent)
    PLATFORM_METHOD(GraphicsIFace, ULONG, TextFit, struct RastPort* rp, CONST_STRPTR string, ULONG strLen,
                    const struct TextExtent* textExtent, const struct TextExtent* constrainingExtent, LONG strDirection,
                    ULONG constrainingBitWidth, ULONG constrainingBitHeight)
    PLATFORM_METHOD(GraphicsIFace, struct TextFont*, DefaultFont)
};
