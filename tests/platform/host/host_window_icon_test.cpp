// The host windows carry the program's icon: the picture of its machine
// icon, which the window manager reads as _NET_WM_ICON (width, height,
// then each pixel as alpha, red, green, blue in one number).
#include "host/host_window_icon.h"

#include <cstdio>
#include <sstream>

#include "platform/icon.h"
#include "support/eventually.h"
#include "support/sdl_on_xvfb.h"

namespace {

// Compares the picture of a disk object with what the X server holds for the host window. The
// expected numbers are built from the icon's RGBA bytes, the icon is saved under T:, and the host
// is told to show it from there. The property is then read from outside the program by running
// xdotool and xprop through a shell and parsing what they print.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

// The numbers of the host window's _NET_WM_ICON; empty while it has none.
std::vector<unsigned long> IconProperty(const std::string& display) {
    // The timeout bounds each tool, so one that hangs on the display cannot hang the test.
    std::string env = "DISPLAY=" + display + " timeout 10 ";
    std::istringstream ids(Output(env + "/usr/bin/xdotool search --name . 2>/dev/null"));
    std::string id;
    std::vector<unsigned long> numbers;
    while (ids >> id && numbers.empty()) {
        // The format 32c makes xprop print plain decimal numbers, separated by commas after an
        // equals sign, which the parsing below relies on.
        std::string line = Output(env + "/usr/bin/xprop -id " + id + " -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null");
        size_t at = line.find(" = ");
        // A window without the property prints no equals sign, so the search goes on to the next
        // window.
        if (at == std::string::npos) continue;
        std::istringstream values(line.substr(at + 3));
        std::string value;
        while (std::getline(values, value, ',')) numbers.push_back(std::stoul(value));
    }
    return numbers;
}

class HostWindowIcons : public SdlOnXvfb {
protected:
    void TearDown() override {
        host::SetHostWindowIcon(0, 0, nullptr);
        SdlOnXvfb::TearDown();
    }
};

TEST_F(HostWindowIcons, TheHostWindowShowsTheMachineIconsPicture) {
    if (access("/usr/bin/xprop", X_OK) != 0) GTEST_SKIP() << "xprop is not installed (scripts/install-deps brings it)";
    IconIFace* icons = nullptr;
    ASSERT_NE(OpenInterface("icon.library", icons), nullptr);
    DiskObject* tool = icons->GetDefDiskObject(WBTOOL);
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(icons->PutDiskObject("T:Program", tool));
    const auto* picture = static_cast<const IconPicture*>(tool->do_Gadget.GadgetRender);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->ip_RGBA, nullptr);
    std::vector<unsigned long> want = {picture->ip_Width, picture->ip_Height};
    for (size_t i = 0; i < static_cast<size_t>(picture->ip_Width) * picture->ip_Height; ++i) {
        const UBYTE* p = picture->ip_RGBA + 4 * i;
        // RGBA bytes 11 22 33 ff (hex) become ff112233. Alpha is widened before the shift, since
        // from 80 (hex) up it would reach the sign bit of an int.
        want.push_back((static_cast<unsigned long>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2]);
    }
    // The picture hangs on this object, so its pixels are copied into the wanted list before it is
    // freed.
    icons->FreeDiskObject(tool);

    EXPECT_TRUE(IconProperty(x_.Display()).empty());
    ASSERT_TRUE(host::ShowIconOnHostWindows("T:Program"));
    std::vector<unsigned long> shown;
    // The property is polled because it need not be there yet when the call returns.
    EXPECT_TRUE(Eventually([&] { return (shown = IconProperty(x_.Display())) == want; }))
        << shown.size() << " numbers shown, " << want.size() << " wanted";
    EXPECT_FALSE(host::ShowIconOnHostWindows("T:NoSuchIcon"));
}

}  // namespace
