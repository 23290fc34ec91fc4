// The printer preferences editor. It runs as a program of the machine: it
// opens its libraries and talks to them through their interfaces only,
// and keeps its state in one record of its own, since other programs (and
// other editors) run beside it in the same machine.
//
// Its window: the port (a cycle gadget), the unit (a number), the port
// device's own name (empty: the port's device) and the printer type in a
// first column, the graphics settings in a second, and Save, Use and
// Cancel below. Each gadget's underlined letter works it from the keyboard
// (no two share one), Return is Use and Esc is Cancel.
// Save writes the file that printer.device reads, Use puts the settings in
// use for this boot only, Cancel and the close gadget leave everything as
// it was. Each of the three ends the program.
#include "programs/printer_prefs_editor.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "prefs/printer_prefs.h"
#include "programs/startup_message.h"

namespace programs {

// PrinterPrefsMain fills one Editor record with the libraries and the current preferences, then
// takes the Workbench path straight to RunWindow or the shell path through RunShell, which may
// apply settings without a window. In RunWindow the preferences flow into the gadgets
// (CreateGadgets), the user's decision comes back as a Choice (Serve), and the gadgets are read
// into a new record (Shown) that goes to Apply. Editor.preferences itself is not changed by the
// window. Open must succeed before the other steps use the interfaces, and Close runs even when
// Open stopped halfway.
const char* const kPrinterPrefsTitle = "Printer Preferences";

namespace {

enum GadgetId {
    PORT = PRINTERPREFS_PORT,
    UNIT = PRINTERPREFS_UNIT,
    DEVICE = PRINTERPREFS_DEVICE,
    SAVE = PRINTERPREFS_SAVE,
    USE = PRINTERPREFS_USE,
    CANCEL = PRINTERPREFS_CANCEL,
    TYPE = PRINTERPREFS_TYPE,
    GADGET_END = PRINTERPREFS_CHANNEL + 1
};
// How the window ended. CHOSE_NOTHING keeps Serve waiting; the other three end it and tell Apply
// what to do.
enum Choice { CHOSE_NOTHING, CHOSE_SAVE, CHOSE_USE, CHOSE_CANCEL };

const char* const portLabels[] = {"Parallel", "Serial", nullptr};
const char* const typeLabels[] = {"Generic", "PostScript", "HP PCL", "Epson ESC/P 2", nullptr};
const char* const shadeLabels[] = {"Black and white", "Grey", "Colour", nullptr};
const char* const ditherLabels[] = {"Ordered", "Halftone", "Error diffusion", nullptr};
const char* const scalingLabels[] = {"Fraction", "Integer", nullptr};
const char* const paperLabels[] = {"A4", "US Letter", "US Legal", nullptr};
const char* const channelLabels[] = {"7-bit text", "8-bit binary", nullptr};

// The rows of the graphics settings: a cycle gadget of `labels`, or a
// number of at most `digits` digits.
struct SettingRow {
    // Also the index of the row's gadget in Editor::gadgets.
    int id;
    const char* label;
    // Decides the kind of row: non-null makes a cycle gadget and requires `choice`; null makes a
    // number gadget and requires `keyword` and one of the two number members.
    const char* const* labels;
    UBYTE Preferences::*choice;
    // A number row sets either this or `smallNumber`, according to the width of the field in
    // Preferences; CreateGadgets tries this one first.
    UWORD Preferences::*number;
    UBYTE Preferences::*smallNumber;
    LONG digits;
    const char* keyword;  // of a number in the preferences file, which checks its range
};
const SettingRow settingRows[] = {
    {PRINTERPREFS_SHADE, "S_hade", shadeLabels, &Preferences::PrintShade, nullptr, nullptr, 0, nullptr},
    {PRINTERPREFS_DITHER, "Ditheri_ng", ditherLabels, &Preferences::PrintDither, nullptr, nullptr, 0, nullptr},
    {PRINTERPREFS_THRESHOLD, "Thresh_old", nullptr, nullptr, nullptr, &Preferences::PrintThreshold, 2, "threshold"},
    {PRINTERPREFS_DENSITY, "Densit_y", nullptr, nullptr, nullptr, &Preferences::PrintDensity, 1, "density"},
    {PRINTERPREFS_SCALING, "Sc_aling", scalingLabels, &Preferences::PrintScaling, nullptr, nullptr, 0, nullptr},
    {PRINTERPREFS_PAPER, "Pape_r", paperLabels, &Preferences::PaperSize, nullptr, nullptr, 0, nullptr},
    {PRINTERPREFS_CHANNEL, "Channe_l", channelLabels, &Preferences::PrintChannel, nullptr, nullptr, 0, nullptr},
    {PRINTERPREFS_MAXWIDTH, "Max _width", nullptr, nullptr, &Preferences::PrintMaxWidth, nullptr, 4, "maxwidth"},
    {PRINTERPREFS_MAXHEIGHT, "Max hei_ght", nullptr, nullptr, &Preferences::PrintMaxHeight, nullptr, 4, "maxheight"},
};

// FROM takes a value, and the /S words are switches. EDIT without USE or SAVE leads to the window,
// just as giving no switch does.
const char argTemplate[] = "FROM,EDIT/S,USE/S,SAVE/S";
// Indices into the array that ReadArgs fills, so they must keep the order of the template.
enum { ARG_FROM, ARG_EDIT, ARG_USE, ARG_SAVE, ARG_COUNT };

constexpr size_t kLibraryCount = 5;

struct Editor {
    Library* bases[kLibraryCount] = {};
    DOSIFace* dos = nullptr;
    IntuitionIFace* intuition = nullptr;
    GraphicsIFace* graphics = nullptr;
    GadToolsIFace* gadtools = nullptr;
    KeymapIFace* keymap = nullptr;
    Screen* screen = nullptr;
    APTR visualInfo = nullptr;
    Gadget* gadgetList = nullptr;
    Gadget* gadgets[GADGET_END] = {};
    const char* labels[GADGET_END] = {};              // with the '_' before the gadget's key
    const char* const* cycleLabels[GADGET_END] = {};  // of a cycle gadget, else none
    Window* window = nullptr;
    // The settings the run starts from: those read at the start, or those of the FROM file.
    Preferences preferences{};
};

bool Open(Editor& editor) {
    struct {
        const char* name;
        Interface** iface;
    } libraries[] = {
        {"dos.library", reinterpret_cast<Interface**>(&editor.dos)},
        {"intuition.library", reinterpret_cast<Interface**>(&editor.intuition)},
        {"graphics.library", reinterpret_cast<Interface**>(&editor.graphics)},
        {"gadtools.library", reinterpret_cast<Interface**>(&editor.gadtools)},
        {"keymap.library", reinterpret_cast<Interface**>(&editor.keymap)},
    };
    for (size_t i = 0; i < kLibraryCount; ++i) {
        editor.bases[i] = IExec->OpenLibrary(libraries[i].name, 0);
        if (!editor.bases[i]) return false;
        *libraries[i].iface = IExec->GetInterface(editor.bases[i], "main", 1, nullptr);
        if (!*libraries[i].iface) return false;
    }
    return true;
}

void Close(Editor& editor) {
    Interface* ifaces[] = {reinterpret_cast<Interface*>(editor.dos), reinterpret_cast<Interface*>(editor.intuition),
                           reinterpret_cast<Interface*>(editor.graphics), reinterpret_cast<Interface*>(editor.gadtools),
                           reinterpret_cast<Interface*>(editor.keymap)};
    for (size_t i = kLibraryCount; i-- > 0;) {
        if (ifaces[i]) IExec->DropInterface(ifaces[i]);
        if (editor.bases[i]) IExec->CloseLibrary(editor.bases[i]);
    }
}

// What the keyboard needs of a gadget just made: its label, and the
// entries of a cycle gadget.
void RememberKeyed(Editor& editor, int id, const NewGadget& ng, const char* const* cycle) {
    editor.labels[id] = ng.ng_GadgetText;
    editor.cycleLabels[id] = cycle;
}

// Width in pixels in the font of the screen's RastPort, so `editor.screen` must be set. A label's
// underscore marker is counted though it is not drawn, which leaves the column slightly wider than
// the text.
LONG TextWidth(Editor& editor, const char* text) {
    return editor.graphics->TextLength(&editor.screen->RastPort, text, static_cast<ULONG>(std::strlen(text)));
}

// Lays the gadgets out from the screen's font: one row each for the port,
// the unit and the device, labels on the left, then the three buttons.
bool CreateGadgets(Editor& editor, WORD& innerWidth, WORD& innerHeight) {
    const Preferences& p = editor.preferences;
    WORD fontHeight = editor.screen->Font->ta_YSize;
    WORD rowHeight = static_cast<WORD>(fontHeight + 6);
    WORD gap = static_cast<WORD>(fontHeight / 2 + 2);
    WORD left = static_cast<WORD>(editor.screen->WBorLeft);
    WORD top = static_cast<WORD>(editor.screen->WBorTop + fontHeight + 1);
    LONG labelWidth = 0;
    for (const char* label : {"_Port", "_Unit", "_Device", "_Type"})
        labelWidth = std::max(labelWidth, TextWidth(editor, label));
    LONG settingLabelWidth = 0, settingWidth = TextWidth(editor, "Black and white") + 40;
    for (const SettingRow& row : settingRows)
        settingLabelWidth = std::max(settingLabelWidth, TextWidth(editor, row.label));
    LONG buttonWidth = 0;
    for (const char* label : {"_Save", "Us_e", "_Cancel"})
        buttonWidth = std::max(buttonWidth, TextWidth(editor, label));
    buttonWidth += 24;
    LONG fieldWidth = std::max(TextWidth(editor, "Epson ESC/P 2") + 40, TextWidth(editor, "n") * (DEVNAME_SIZE + 2));
    LONG fieldLeft = left + gap * 2 + labelWidth + 8;
    LONG settingLeft = fieldLeft + fieldWidth + gap * 4 + settingLabelWidth + 8;
    LONG width = std::max(settingLeft + settingWidth + gap * 2 - left, 3 * buttonWidth + 4 * gap * 2);
    settingWidth = left + width - gap * 2 - settingLeft;  // the settings end where Cancel ends

    Gadget* g = editor.gadgetList = nullptr;
    g = editor.gadtools->CreateContext(&editor.gadgetList);
    NewGadget ng{};
    ng.ng_VisualInfo = editor.visualInfo;
    ng.ng_TextAttr = editor.screen->Font;
    ng.ng_LeftEdge = static_cast<WORD>(fieldLeft);
    ng.ng_TopEdge = static_cast<WORD>(top + gap);
    ng.ng_Width = static_cast<WORD>(fieldWidth);
    ng.ng_Height = rowHeight;
    ng.ng_Flags = PLACETEXT_LEFT;
    ng.ng_GadgetText = "_Port";
    ng.ng_GadgetID = PORT;
    g = editor.gadgets[PORT] =
        editor.gadtools->CreateGadget(CYCLE_KIND, g, &ng, GTCY_Labels, portLabels, GTCY_Active,
                                      p.PrinterPort == SERIAL_PRINTER ? 1 : 0, GT_Underscore, '_', TAG_DONE);
    RememberKeyed(editor, PORT, ng, portLabels);
    ng.ng_TopEdge = static_cast<WORD>(ng.ng_TopEdge + rowHeight + gap);
    ng.ng_GadgetText = "_Unit";
    ng.ng_GadgetID = UNIT;
    g = editor.gadgets[UNIT] = editor.gadtools->CreateGadget(INTEGER_KIND, g, &ng, GTIN_Number, p.DefaultPrtUnit,
                                                             GTIN_MaxChars, 3, GT_Underscore, '_', TAG_DONE);
    RememberKeyed(editor, UNIT, ng, nullptr);
    char device[DEVNAME_SIZE + 1] = {};
    std::memcpy(device, p.PrtDevName, strnlen(p.PrtDevName, DEVNAME_SIZE));
    ng.ng_TopEdge = static_cast<WORD>(ng.ng_TopEdge + rowHeight + gap);
    ng.ng_GadgetText = "_Device";
    ng.ng_GadgetID = DEVICE;
    g = editor.gadgets[DEVICE] = editor.gadtools->CreateGadget(STRING_KIND, g, &ng, GTST_String, device, GTST_MaxChars,
                                                               DEVNAME_SIZE - 1, GT_Underscore, '_', TAG_DONE);
    RememberKeyed(editor, DEVICE, ng, nullptr);
    ng.ng_TopEdge = static_cast<WORD>(ng.ng_TopEdge + rowHeight + gap);
    ng.ng_GadgetText = "_Type";
    ng.ng_GadgetID = TYPE;
    g = editor.gadgets[TYPE] = editor.gadtools->CreateGadget(CYCLE_KIND, g, &ng, GTCY_Labels, typeLabels, GTCY_Active,
                                                             p.PrinterType, GT_Underscore, '_', TAG_DONE);
    RememberKeyed(editor, TYPE, ng, typeLabels);

    // The second column: the graphics settings.
    ng.ng_LeftEdge = static_cast<WORD>(settingLeft);
    ng.ng_Width = static_cast<WORD>(settingWidth);
    ng.ng_TopEdge = static_cast<WORD>(top + gap);
    for (const SettingRow& row : settingRows) {
        ng.ng_GadgetText = row.label;
        ng.ng_GadgetID = UWORD(row.id);
        if (row.labels) {
            g = editor.gadgets[row.id] = editor.gadtools->CreateGadget(
                CYCLE_KIND, g, &ng, GTCY_Labels, row.labels, GTCY_Active, p.*row.choice, GT_Underscore, '_', TAG_DONE);
        } else {
            LONG value = row.number ? p.*row.number : p.*row.smallNumber;
            g = editor.gadgets[row.id] = editor.gadtools->CreateGadget(
                INTEGER_KIND, g, &ng, GTIN_Number, value, GTIN_MaxChars, row.digits, GT_Underscore, '_', TAG_DONE);
        }
        RememberKeyed(editor, row.id, ng, row.labels);
        ng.ng_TopEdge = static_cast<WORD>(ng.ng_TopEdge + rowHeight + gap);
    }

    // The buttons: Save at the left, Cancel at the right, Use between.
    ng.ng_TopEdge = static_cast<WORD>(ng.ng_TopEdge + gap);
    ng.ng_Width = static_cast<WORD>(buttonWidth);
    ng.ng_Flags = PLACETEXT_IN;
    const struct {
        GadgetId id;
        const char* label;
        LONG x;
    } buttons[] = {
        {SAVE, "_Save", left + gap * 2},
        {USE, "Us_e", left + (width - buttonWidth) / 2},
        {CANCEL, "_Cancel", left + width - gap * 2 - buttonWidth},
    };
    for (const auto& button : buttons) {
        ng.ng_LeftEdge = static_cast<WORD>(button.x);
        ng.ng_GadgetText = button.label;
        ng.ng_GadgetID = button.id;
        g = editor.gadgets[button.id] =
            editor.gadtools->CreateGadget(BUTTON_KIND, g, &ng, GT_Underscore, '_', TAG_DONE);
        RememberKeyed(editor, button.id, ng, nullptr);
    }
    innerWidth = static_cast<WORD>(width);
    innerHeight = static_cast<WORD>(ng.ng_TopEdge + rowHeight + gap - top);
    return g != nullptr;
}

// The settings as the gadgets show them now.
Preferences Shown(Editor& editor) {
    // Starting from a copy keeps the fields that have no gadget in this window.
    Preferences p = editor.preferences;
    // Attributes are read as unsigned, so a negative unit shows up as a huge number and fails the
    // test against 255 below. Three digits fit the gadget: 12 is taken, while 300 leaves the old
    // unit in place.
    ULONG port = 0, unit = 0;
    STRPTR device = nullptr;
    editor.gadtools->GT_GetGadgetAttrs(editor.gadgets[PORT], editor.window, nullptr, GTCY_Active, &port, TAG_DONE);
    editor.gadtools->GT_GetGadgetAttrs(editor.gadgets[UNIT], editor.window, nullptr, GTIN_Number, &unit, TAG_DONE);
    editor.gadtools->GT_GetGadgetAttrs(editor.gadgets[DEVICE], editor.window, nullptr, GTST_String, &device, TAG_DONE);
    p.PrinterPort = port == 1 ? SERIAL_PRINTER : PARALLEL_PRINTER;
    // Units past what the record holds keep the one it had.
    if (unit <= 255) p.DefaultPrtUnit = static_cast<UBYTE>(unit);
    // Clearing the whole field first leaves no remains of a longer old name and guarantees the
    // terminating zero, since at most DEVNAME_SIZE - 1 characters are copied.
    std::memset(p.PrtDevName, 0, sizeof p.PrtDevName);
    if (device) std::strncpy(p.PrtDevName, device, DEVNAME_SIZE - 1);
    ULONG type = 0;
    editor.gadtools->GT_GetGadgetAttrs(editor.gadgets[TYPE], editor.window, nullptr, GTCY_Active, &type, TAG_DONE);
    p.PrinterType = UBYTE(type);
    for (const SettingRow& row : settingRows) {
        ULONG value = 0;
        editor.gadtools->GT_GetGadgetAttrs(editor.gadgets[row.id], editor.window, nullptr,
                                           row.labels ? GTCY_Active : GTIN_Number, &value, TAG_DONE);
        if (row.labels) {
            p.*row.choice = UBYTE(value);
            continue;
        }
        // A number out of range keeps the value it had.
        prefs::ApplyPrinterPrefsSetting(row.keyword, std::to_string(value), &p);
    }
    return p;
}

// Maps a released gadget to a choice. The settings gadgets give CHOSE_NOTHING: their values are
// not tracked on the way but read together by Shown at the end.
Choice ChoiceOf(const Gadget* gadget) {
    switch (gadget->GadgetID) {
        case SAVE:
            return CHOSE_SAVE;
        case USE:
            return CHOSE_USE;
        case CANCEL:
            return CHOSE_CANCEL;
        default:
            return CHOSE_NOTHING;
    }
}

// The letter after the label's '_', in lower case, or 0.
char UnderlinedKey(const char* label) {
    const char* mark = label ? std::strchr(label, '_') : nullptr;
    return mark && mark[1] ? static_cast<char>(std::tolower(static_cast<unsigned char>(mark[1]))) : 0;
}

// A cycle gadget steps to its next entry, with Shift to the one before.
void StepCycle(Editor& editor, int id, UWORD qualifier) {
    ULONG active = 0, count = 0;
    while (editor.cycleLabels[id][count]) ++count;
    editor.gadtools->GT_GetGadgetAttrs(editor.gadgets[id], editor.window, nullptr, GTCY_Active, &active, TAG_DONE);
    bool back = qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT);
    active = back ? (active + count - 1) % count : (active + 1) % count;
    editor.gadtools->GT_SetGadgetAttrs(editor.gadgets[id], editor.window, nullptr, GTCY_Active, active, TAG_DONE);
}

// A key press: Return is Use, Esc Cancel, and a gadget's underlined letter
// works it (a button chooses, a cycle gadget steps, a field takes the typing).
Choice KeyChoice(Editor& editor, UWORD code, UWORD qualifier) {
    constexpr UWORD kEnter = 0x43, kReturn = 0x44, kEsc = 0x45;
    if ((code & IECODE_UP_PREFIX) || (qualifier & IEQUALIFIER_REPEAT)) return CHOSE_NOTHING;
    if (code == kReturn || code == kEnter) return CHOSE_USE;
    if (code == kEsc) return CHOSE_CANCEL;
    InputEvent event{};
    event.ie_Class = IECLASS_RAWKEY;
    event.ie_Code = code;
    char c = 0;
    if (editor.keymap->MapRawKey(&event, &c, 1, nullptr) != 1) return CHOSE_NOTHING;
    for (int id = 0; id < GADGET_END; ++id) {
        if (!editor.gadgets[id] || UnderlinedKey(editor.labels[id]) != c) continue;
        if (editor.cycleLabels[id]) {
            StepCycle(editor, id, qualifier);
        } else if (ChoiceOf(editor.gadgets[id]) == CHOSE_NOTHING) {
            editor.intuition->ActivateGadget(editor.gadgets[id], editor.window, nullptr);
        }
        return ChoiceOf(editor.gadgets[id]);
    }
    return CHOSE_NOTHING;
}

// A number field the user left: a value out of its range is refused at
// once, with a beep and the value that stays shown in the field, rather
// than dropped silently when the settings are taken.
void KeepInRange(Editor& editor, const Gadget* gadget) {
    for (const SettingRow& row : settingRows) {
        if (row.labels || row.id != gadget->GadgetID) continue;
        LONG typed = 0;
        editor.gadtools->GT_GetGadgetAttrs(editor.gadgets[row.id], editor.window, nullptr, GTIN_Number, &typed,
                                           TAG_DONE);
        Preferences kept = Shown(editor);
        LONG value = row.number ? kept.*row.number : kept.*row.smallNumber;
        if (value == typed) return;
        editor.intuition->DisplayBeep(editor.screen);
        editor.gadtools->GT_SetGadgetAttrs(editor.gadgets[row.id], editor.window, nullptr, GTIN_Number, value,
                                           TAG_DONE);
    }
}

// Serves the window until a choice is made; CTRL-C is Cancel.
Choice Serve(Editor& editor) {
    ULONG windowSignal = 1UL << editor.window->UserPort->mp_SigBit;
    for (;;) {
        ULONG received = IExec->Wait(windowSignal | SIGBREAKF_CTRL_C);
        if (received & SIGBREAKF_CTRL_C) return CHOSE_CANCEL;
        Choice choice = CHOSE_NOTHING;
        while (IntuiMessage* message = editor.gadtools->GT_GetIMsg(editor.window->UserPort)) {
            ULONG cls = message->Class;
            APTR address = message->IAddress;
            UWORD code = message->Code, qualifier = message->Qualifier;
            editor.gadtools->GT_ReplyIMsg(message);
            if (cls == IDCMP_RAWKEY && choice == CHOSE_NOTHING) choice = KeyChoice(editor, code, qualifier);
            if (cls == IDCMP_CLOSEWINDOW) choice = CHOSE_CANCEL;
            if (cls == IDCMP_GADGETUP && choice == CHOSE_NOTHING) {
                choice = ChoiceOf(static_cast<Gadget*>(address));
                KeepInRange(editor, static_cast<Gadget*>(address));
            }
            if (cls == IDCMP_REFRESHWINDOW) {
                editor.gadtools->GT_BeginRefresh(editor.window);
                editor.gadtools->GT_EndRefresh(editor.window, TRUE);
            }
        }
        if (choice != CHOSE_NOTHING) return choice;
    }
}

// Only Save can report failure. Use gives no result to check, and Cancel passes through as success
// without touching the settings, so it ends the program with 0.
bool Apply(Choice choice, const Preferences& preferences) {
    if (choice == CHOSE_SAVE) return prefs::SavePrinterPrefs(&preferences);
    if (choice == CHOSE_USE) prefs::UsePrinterPrefs(&preferences);
    return true;
}

LONG RunWindow(Editor& editor) {
    editor.screen = editor.intuition->LockPubScreen(nullptr);
    if (!editor.screen) return RETURN_FAIL;
    LONG result = RETURN_FAIL;
    WORD innerWidth = 0, innerHeight = 0;
    editor.visualInfo = editor.gadtools->GetVisualInfoA(editor.screen, nullptr);
    if (editor.visualInfo && CreateGadgets(editor, innerWidth, innerHeight)) {
        editor.window = editor.intuition->OpenWindowTags(
            WA_PubScreen, editor.screen, WA_Left, 40, WA_Top, editor.screen->BarHeight + 20, WA_InnerWidth, innerWidth,
            WA_InnerHeight, innerHeight, WA_Title, kPrinterPrefsTitle, WA_Gadgets, editor.gadgetList, WA_Flags,
            WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_ACTIVATE | WFLG_SIMPLE_REFRESH, WA_IDCMP,
            IDCMP_CLOSEWINDOW | IDCMP_REFRESHWINDOW | IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MOUSEBUTTONS |
                IDCMP_RAWKEY,
            TAG_DONE);
    }
    if (editor.window) {
        editor.gadtools->GT_RefreshWindow(editor.window, nullptr);
        Choice choice = Serve(editor);
        Preferences shown = Shown(editor);
        editor.intuition->CloseWindow(editor.window);
        editor.window = nullptr;
        result = Apply(choice, shown) ? 0 : RETURN_FAIL;
    }
    editor.gadtools->FreeGadgets(editor.gadgetList);
    editor.gadtools->FreeVisualInfo(editor.visualInfo);
    editor.intuition->UnlockPubScreen(nullptr, editor.screen);
    return result;
}

// A shell start: FROM reads another preferences file; USE or SAVE apply
// without a window.
LONG RunShell(Editor& editor) {
    intptr_t args[ARG_COUNT] = {};
    RDArgs* read = editor.dos->ReadArgs(argTemplate, args, nullptr);
    if (!read) {
        editor.dos->PrintFault(editor.dos->IoErr(), "Printer");
        return RETURN_FAIL;
    }
    LONG result = 0;
    // Points into memory that `read` owns, so FreeArgs has to wait until the end.
    auto from = reinterpret_cast<CONST_STRPTR>(args[ARG_FROM]);
    // A FROM file that cannot be read ends the run here, so neither the window nor SAVE or USE
    // goes on with other settings. With both switches given, SAVE wins.
    if (from && !prefs::ReadPrinterPrefsFile(from, &editor.preferences)) {
        editor.dos->PrintFault(editor.dos->IoErr(), from);
        result = RETURN_FAIL;
    } else if (args[ARG_SAVE] || args[ARG_USE]) {
        if (!Apply(args[ARG_SAVE] ? CHOSE_SAVE : CHOSE_USE, editor.preferences)) {
            editor.dos->PrintFault(editor.dos->IoErr(), "Printer");
            result = RETURN_FAIL;
        }
    } else {
        result = RunWindow(editor);
    }
    editor.dos->FreeArgs(read);
    return result;
}

}  // namespace

LONG PrinterPrefsMain() {
    StartupMessage startup;
    Editor editor;
    LONG result = RETURN_FAIL;
    if (Open(editor)) {
        prefs::ReadPrinterPrefs(&editor.preferences);
        result = startup.FromWorkbench() ? RunWindow(editor) : RunShell(editor);
    }
    Close(editor);
    return result;
}

}  // namespace programs
