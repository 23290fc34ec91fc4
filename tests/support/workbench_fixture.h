// A booted machine with a headless 640 × 480 display and the Workbench
// running, workbench.library and intuition opened, a port for
// AppMessages, and helpers: icons of the test's own, waiting for the next
// AppMessage and the icons' places on the screen.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "display/display_control.h"
#include "platform/icon.h"
#include "platform/intuition.h"
#include "platform/workbench.h"
#include "support/booted_platform.h"
#include "support/eventually.h"
#include "workbench/workbench_control.h"
#include "workbench/workbench_process.h"

// A DiskObject made by the test: a picture of one pen.
struct TestIcon {
    DiskObject object{};
    IconPicture picture{};
    std::vector<UBYTE> pens, mask;
};

struct IconBox {
    LONG x = 0, y = 0, width = 0, height = 0;
};

class WorkbenchTest : public BootedPlatform {
protected:
    void SetUp() override {
        host::DisplayConfig& config = displayConfig_.emplace();
        config.backend = "headless";
        config.screenWidth = 640;
        config.screenHeight = 480;
        workbench_ = true;
        // The Home disk stays inside the test's root.
        if (hostConf_.empty()) hostConf_ = "[workbench]\nhome = T\n";
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("intuition.library", IIntuition), nullptr);
        ASSERT_NE(OpenInterface("workbench.library", IWorkbench), nullptr);
        port = IExec->CreateMsgPort();
        ASSERT_NE(port, nullptr);
    }
    void TearDown() override {
        if (port != nullptr) {
            while (Message* m = IExec->GetMsg(port)) IExec->ReplyMsg(m);
            IExec->DeleteMsgPort(port);
        }
        BootedPlatform::TearDown();
    }

    static std::unique_ptr<TestIcon> MakeIcon(UBYTE pen, UWORD width = 24, UWORD height = 16) {
        auto icon = std::make_unique<TestIcon>();
        icon->pens.assign(static_cast<size_t>(width) * height, pen);
        icon->mask.assign(icon->pens.size(), 1);
        icon->picture = {width, height, nullptr, icon->pens.data(), icon->mask.data()};
        icon->object.do_Magic = WB_DISKMAGIC;
        icon->object.do_Version = WB_DISKVERSION;
        icon->object.do_Gadget.Width = static_cast<WORD>(width);
        icon->object.do_Gadget.Height = static_cast<WORD>(height);
        icon->object.do_Gadget.GadgetRender = &icon->picture;
        icon->object.do_Type = WBAPPICON;
        icon->object.do_CurrentX = NO_ICON_POSITION;
        icon->object.do_CurrentY = NO_ICON_POSITION;
        return icon;
    }

    // The next AppMessage at the port (waited for), or NULL.
    AppMessage* NextMessage() {
        Message* m = nullptr;
        Eventually([&] { return (m = IExec->GetMsg(port)) != nullptr; });
        return reinterpret_cast<AppMessage*>(m);
    }
    // Whether a message waits, once input and the Workbench are idle.
    bool MessageWaits() {
        Settle();
        IExec->Forbid();
        bool waits = !IsListEmpty(&port->mp_MsgList);
        IExec->Permit();
        return waits;
    }
    static void Settle() {
        host::WaitInputIdle();
        wb::WaitWorkbenchIdle();
    }

    // The picture's box of the icon `label` in the backdrop or a drawer window.
    static bool FindIcon(const std::string& window, const std::string& label, IconBox* box) {
        std::vector<std::string> lines;
        std::string why;
        if (!wb::ListIcons(window, &lines, &why)) return false;
        for (const std::string& line : lines) {
            size_t cut = line.size();
            for (int fields = 0; fields < 4; ++fields) cut = line.rfind(' ', cut - 1);
            if (line.substr(0, cut) != label) continue;
            std::istringstream in(line.substr(cut));
            in >> box->x >> box->y >> box->width >> box->height;
            return true;
        }
        return false;
    }
    static void DoubleClick(const IconBox& box) {
        host::InjectClick(box.x + box.width / 2, box.y + box.height / 2);
        host::InjectClick(box.x + box.width / 2, box.y + box.height / 2);
        Settle();
    }

    IntuitionIFace* IIntuition = nullptr;
    WorkbenchIFace* IWorkbench = nullptr;
    MsgPort* port = nullptr;
};
