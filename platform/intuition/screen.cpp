// Screens: the default public screen "Workbench" and named public screens,
// their pens, font and border sizes from the display configuration, their
// locks, and their picture composed from background and windows.
#include <algorithm>
#include <cstring>

#include "display/display.h"
#include "intuition/intuition_state.h"
#include "layers/layer_state.h"

namespace intui {

namespace {

// A classic four-colour desktop, then four softer tones.
const UBYTE kPalette[8][3] = {{0x95, 0x95, 0x95}, {0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, {0x3B, 0x67, 0xA2},
                              {0x7B, 0x7B, 0x7B}, {0xAF, 0xAF, 0xAF}, {0xAA, 0x90, 0x7C}, {0xFF, 0xA9, 0x97}};
// Indexed by pen roles such as BACKGROUNDPEN or FILLPEN; the values are colour numbers. None is
// above 3, so drawing through these pens stays within the first four rows of kPalette.
const UWORD kPens[NUMDRIPENS] = {0, 1, 1, 2, 1, 3, 2, 0, 2, 1, 2, 1};

}  // namespace

static_assert(sizeof(kPalette) / sizeof(kPalette[0]) == kStandardColours);

// Points into the static table, so the caller must not free the result. pen has to lie in 0 to 7,
// as no range check is made.
const UBYTE* StandardColour(int pen) {
    return kPalette[pen];
}

// Built on the first call, so it is ready even when used during static initialisation. Opening,
// closing and composing screens hold the display lock while they use it.
Machine& M() {
    static Machine machine;
    return machine;
}

// Returns nullptr if the bitmap or font cannot be had. The screen joins the list once its fields
// are filled in; from then on CloseScreen releases what was allocated here.
Screen* OpenPublicScreen(const char* name, UWORD width, UWORD height, UWORD flags) {
    const host::DisplayConfig& config = host::CurrentDisplayConfig();
    gfx::DisplayLock lock(gfx::DisplayMutex());
    auto* screen = new Screen{};
    auto* state = new ScreenState;
    screen->priv = state;
    state->name = name;
    state->title = name;
    // The 24 bytes of kPalette fill the front of the palette; clearing first leaves any colours
    // behind them at zero.
    std::memset(state->palette, 0, sizeof(state->palette));
    std::memcpy(state->palette, kPalette, sizeof(kPalette));
    std::memcpy(state->pens, kPens, sizeof(kPens));
    screen->BitMap = gfx::AllocBitMap(width, height, 8, BMF_CLEAR, nullptr);
    state->font = gfx::OpenFont(gfx::ScreenFontAttr());
    if (state->font == nullptr) {
        // Falls back to the default font, but still through OpenFont, so that the CloseFont in
        // CloseScreen has an open to match.
        TextFont* def = gfx::DefaultFont();
        TextAttr attr{def->tf_Message.mn_Node.ln_Name, def->tf_YSize, 0, 0};
        state->font = gfx::OpenFont(&attr);
    }
    if (screen->BitMap == nullptr || state->font == nullptr) {
        gfx::FreeBitMap(screen->BitMap);
        delete state;
        delete screen;
        return nullptr;
    }
    screen->Width = static_cast<WORD>(width);
    screen->Height = static_cast<WORD>(height);
    screen->Flags = static_cast<UWORD>(flags | PUBLICSCREEN | SHOWTITLE | (config.hires ? SCREENHIRES : 0));
    // Both titles point into the string held by ScreenState, so they stay valid only while that
    // string is unchanged and the state exists.
    screen->Title = screen->DefaultTitle = const_cast<char*>(state->title.c_str());
    screen->WBorTop = config.wBorTop;
    screen->WBorLeft = config.wBorLeft;
    screen->WBorRight = config.wBorRight;
    screen->WBorBottom = config.wBorBottom;
    screen->BarVBorder = 1;
    screen->BarHBorder = 5;
    screen->MenuVBorder = 2;
    screen->MenuHBorder = 4;
    // With a font 8 high and a top border of 2 this is 10: the title bar fills rows 0 to 9 and its
    // trim line is row 10.
    screen->BarHeight = static_cast<BYTE>(state->font->tf_YSize + screen->WBorTop);
    screen->Font = new TextAttr{state->font->tf_Message.mn_Node.ln_Name, state->font->tf_YSize, 0, FPF_DISKFONT};
    // Initialising sets the port to defaults, so the bitmap and font must be put in afterwards.
    gfx::InitRastPort(&screen->RastPort);
    screen->RastPort.BitMap = screen->BitMap;
    gfx::SetFont(&screen->RastPort, state->font);
    DrawInfo& dri = state->drawInfo;
    dri.dri_Version = DRI_VERSION;
    dri.dri_NumPens = NUMDRIPENS;
    dri.dri_Pens = state->pens;
    dri.dri_Font = state->font;
    dri.dri_Depth = 8;
    dri.dri_Resolution.X = config.resolutionX;
    dri.dri_Resolution.Y = config.resolutionY;
    dri.dri_Flags = DRIF_NEWLOOK;
    dri.dri_Screen = screen;
    RastPort& rp = screen->RastPort;
    rp.FgPen = static_cast<UBYTE>(state->pens[BACKGROUNDPEN]);
    gfx::RectFill(&rp, 0, 0, width - 1, height - 1);
    // Newest first: a search by name finds the latest of two equal names, and without a Workbench
    // screen the newest is the default.
    M().screens.insert(M().screens.begin(), screen);
    DrawScreenTitle(screen);
    return screen;
}

// Takes the screen off the list and hides its drag image while it is still whole. The state is
// deleted after the font, since the font is reached through it.
void CloseScreen(Screen* screen) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    auto& list = M().screens;
    list.erase(std::remove(list.begin(), list.end(), screen), list.end());
    if (M().dragScreen == screen) HideDragImage();
    ScreenState* state = StateOf(screen);
    gfx::CloseFont(state->font);
    gfx::FreeBitMap(screen->BitMap);
    delete screen->Font;
    delete state;
    delete screen;
}

Screen* FindScreen(const char* name) {
    for (Screen* s : M().screens) {
        if (StateOf(s)->name == name) return s;
    }
    return nullptr;
}

Screen* DefaultScreen() {
    for (Screen* s : M().screens) {
        if (s->Flags & WBENCHSCREEN) return s;
    }
    return M().screens.empty() ? nullptr : M().screens.front();
}

// The screen's title bar: BarHeight + 1 rows in the bar pens, the title
// at BarHBorder, and a trim line below.
void DrawScreenTitle(Screen* screen) {
    ScreenState* state = StateOf(screen);
    // Works on a copy, so the pens and mode set here do not leak into the screen's own port; the
    // bitmap is shared, so the drawing still lands on the screen.
    RastPort rp = screen->RastPort;
    rp.DrawMode = JAM1;
    rp.FgPen = static_cast<UBYTE>(state->pens[BARBLOCKPEN]);
    gfx::RectFill(&rp, 0, 0, screen->Width - 1, screen->BarHeight - 1);
    rp.FgPen = static_cast<UBYTE>(state->pens[BARTRIMPEN]);
    gfx::RectFill(&rp, 0, screen->BarHeight, screen->Width - 1, screen->BarHeight);
    rp.FgPen = static_cast<UBYTE>(state->pens[BARDETAILPEN]);
    const char* title = screen->Title != nullptr ? screen->Title : "";
    // Text is placed by its baseline, not its top: with a border of 1 and a baseline of 6 the pen
    // goes to row 7.
    gfx::Move(&rp, screen->BarHBorder, screen->BarVBorder + rp.TxBaseline);
    gfx::Text(&rp, title, static_cast<ULONG>(std::strlen(title)));
    gfx::DisplayChanged();
}

namespace {

// A one-pixel frame that complements what lies under it, so that it shows
// over any pens.
void DrawOutline(const Screen* screen, BitMap* target) {
    const IBox& b = M().outline;
    RastPort rp = gfx::PortOnto(&screen->RastPort);
    rp.Layer = nullptr;
    rp.BitMap = target;
    rp.DrawMode = COMPLEMENT;
    rp.Mask = static_cast<UBYTE>((1u << screen->BitMap->Depth) - 1);
    LONG right = b.Left + b.Width - 1, bottom = b.Top + b.Height - 1;
    gfx::RectFill(&rp, b.Left, b.Top, right, b.Top);
    if (bottom > b.Top) gfx::RectFill(&rp, b.Left, bottom, right, bottom);
    // The sides leave out the corner rows, because complementing a pixel twice would restore it. A
    // box at top 20 with height 4 has full lines at rows 20 and 23 and sides in rows 21 and 22.
    if (bottom - b.Top > 1) {
        gfx::RectFill(&rp, b.Left, b.Top + 1, b.Left, bottom - 1);
        if (right > b.Left) gfx::RectFill(&rp, right, b.Top + 1, right, bottom - 1);
    }
}

}  // namespace

// The order sets what lies on top: background, windows, outline, drag image. The outline must
// follow the windows, as it complements what is already there. It goes into target, so the
// screen's own bitmap needs no repair when it moves.
void ComposeScreen(Screen* screen, BitMap* target) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    gfx::BltBitMap(screen->BitMap, 0, 0, target, 0, 0, screen->Width, screen->Height, 0xC0, 0xFF);
    layers::Compose(&screen->LayerInfo, target);
    if (M().outlineScreen == screen) DrawOutline(screen, target);
    DrawDragImage(screen, target);
}

}  // namespace intui
