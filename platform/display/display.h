// The display of the machine: its configuration, booting and shutting it
// down, and the backend that shows the screens. Platform-internal; tests
// and the host bridge reach the display through display_control.h.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct Screen;

namespace host {

// Read once at boot. host.conf's [display] section overrides the defaults
// (backend, screen = WIDTHxHEIGHT, screen_font and default_font =
// NAME/SIZE, scale, public_screens = names separated by commas,
// requester_timeout = seconds), and the environment overrides host.conf:
// SPOOLSTEWARD_DISPLAY, SPOOLSTEWARD_SCREEN, SPOOLSTEWARD_SCREEN_FONT,
// SPOOLSTEWARD_DEFAULT_FONT, SPOOLSTEWARD_SCALE, SPOOLSTEWARD_PUBSCREENS,
// SPOOLSTEWARD_REQUESTER_TIMEOUT.
struct DisplayConfig {
    std::string backend;                     // "headless", "sdl", or empty: sdl when a display is there
    std::vector<std::string> publicScreens;  // named public screens beside "Workbench"
    UWORD screenWidth = 800;
    UWORD screenHeight = 600;
    bool hires = true;       // SCREENHIRES
    UWORD resolutionX = 44;  // dri_Resolution: the pixel aspect
    UWORD resolutionY = 44;
    std::string screenFont = "terminus.font";
    UWORD screenFontSize = 14;
    std::string defaultFont = "terminus.font";
    UWORD defaultFontSize = 12;
    BYTE wBorLeft = 4, wBorTop = 2, wBorRight = 4, wBorBottom = 2;
    UWORD scale = 1;                     // sdl: every screen pixel becomes scale × scale
    ULONG doubleClickMicros = 500000;    // DoubleClick's limit
    ULONG pointerDelayMicros = 500000;   // the wait before a delayed busy pointer shows
    ULONG requesterTimeoutSeconds = 30;  // headless: unanswered requesters take their default then
    LONG requesterDefaultAnswer = 0;     // the answer they take (0 = the rightmost button)
};

// The configuration for the next boot; tests set it before BootPlatform.
void SetDisplayConfig(const DisplayConfig& config);
const DisplayConfig& CurrentDisplayConfig();

// Called by boot after exec and before the program runs; shutdown in the
// reverse order. BootDisplay starts the input task and the backend.
bool BootDisplay();
void ShutdownDisplay();

// Which backend runs now ("headless" or "sdl").
const char* DisplayBackendName();
// Whether the user may see `screen`: the backend shows it in a host window
// that is neither hidden nor minimised. Never on the headless display.
bool ScreenSeen(const Screen* screen);

// The name of the host program, which leads the title of each host window
// ("Spoolsteward - Workbench"); empty: the screen's title alone. Set by the
// host entry, read by the backend from any thread.
void SetHostWindowName(const std::string& name);
std::string HostWindowName();

// The picture the host's window manager shows for each host window (its
// _NET_WM_ICON on X): `width` × `height` pixels of red, green, blue and
// alpha, row after row; none when empty. Set by the host entry, read by
// the backend from any thread; each change raises `generation`.
struct HostWindowIcon {
    UWORD width = 0, height = 0;
    std::vector<UBYTE> rgba;
    ULONG generation = 0;
};
void SetHostWindowIcon(UWORD width, UWORD height, const UBYTE* rgba);
HostWindowIcon CurrentHostWindowIcon();
ULONG HostWindowIconGeneration();

}  // namespace host
