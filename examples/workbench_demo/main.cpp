// The Workbench demo: an AppIcon "Spoolsteward" (a small printer) and a
// Tools item of the same name. Every AppMessage they get is written to
// standard output, one line each, until CTRL-C arrives. The pictures in
// docs/workbench.md are made with it.
#include <cstdio>
#include <vector>

#include "platform/dos.h"
#include "platform/host.h"
#include "platform/icon.h"
#include "platform/workbench.h"

namespace {

// Shows an icon and a menu item that share one message port, and prints what arrives there. The
// picture is painted in memory, one byte per pixel, and attached to a DiskObject made on the
// stack. The main loop then sleeps on the port and CTRL-C, passing each message to Report before
// replying to it.
const UWORD kWidth = 40, kHeight = 30;

// A printer: paper (pen 2) coming out of a grey body (pen 4) with a black
// outline (pen 1) and a blue light (pen 3).
struct PrinterPicture {
    // The picture receives pointers into these vectors, so a copied object would still point at
    // the pixels of the first one.
    std::vector<UBYTE> pens = std::vector<UBYTE>(kWidth * kHeight, 0);
    std::vector<UBYTE> mask = std::vector<UBYTE>(kWidth * kHeight, 0);
    IconPicture picture{kWidth, kHeight, nullptr, nullptr, nullptr};

    // Both corners are included and must lie inside the picture, as nothing is clipped. Painting
    // also sets the mask, so untouched pixels keep mask 0 and stay outside the shape.
    void Fill(int x0, int y0, int x1, int y1, UBYTE pen) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                pens[y * kWidth + x] = pen;
                mask[y * kWidth + x] = 1;
            }
        }
    }
    PrinterPicture() {
        // Later fills cover earlier ones: a black box with a box one pixel smaller on top leaves
        // an outline. The body starts at row 10 and hides the paper's rows 10 to 12, so the paper
        // seems to come out of it.
        Fill(10, 0, 29, 12, 1);
        Fill(11, 1, 28, 12, 2);
        Fill(0, 10, 39, 27, 1);
        Fill(1, 11, 38, 26, 4);
        Fill(6, 19, 33, 21, 1);
        Fill(32, 13, 35, 15, 3);
        picture.ip_Pens = pens.data();
        picture.ip_Mask = mask.data();
    }
};

void Report(const AppMessage* msg) {
    const char* kind = msg->am_Type == AMTYPE_APPICON       ? "AppIcon"
                       : msg->am_Type == AMTYPE_APPMENUITEM ? "Tools item"
                                                            : "other";
    std::printf("%s: class %u, %ld argument(s)", kind, static_cast<unsigned>(msg->am_Class),
                static_cast<long>(msg->am_NumArgs));
    // An activation without dropped icons has no arguments, and the line then ends after the
    // count.
    for (LONG i = 0; i < msg->am_NumArgs; ++i) std::printf(" %s", msg->am_ArgList[i].wa_Name);
    std::printf("\n");
    // Flushed for each message, so that a redirected output also shows it at once.
    std::fflush(stdout);
}

LONG DemoMain() {
    Library* base = IExec->OpenLibrary("workbench.library", 44);
    if (base == nullptr) return 20;
    auto* workbench = reinterpret_cast<WorkbenchIFace*>(IExec->GetInterface(base, "main", 1, nullptr));
    MsgPort* port = IExec->CreateMsgPort();
    PrinterPicture printer;
    DiskObject icon{};
    icon.do_Magic = WB_DISKMAGIC;
    icon.do_Version = WB_DISKVERSION;
    icon.do_Gadget.Width = kWidth;
    icon.do_Gadget.Height = kHeight;
    icon.do_Gadget.GadgetRender = &printer.picture;
    icon.do_Type = WBAPPICON;
    icon.do_CurrentX = NO_ICON_POSITION;
    icon.do_CurrentY = NO_ICON_POSITION;
    AppIcon* appIcon = workbench->AddAppIcon(0, 0, "Spoolsteward", port, ZERO, &icon, WBAPPICONA_SupportsSnapshot, TRUE,
                                             WBAPPICONA_PropagatePosition, TRUE, TAG_DONE);
    AppMenuItem* item = workbench->AddAppMenuItem(0, 0, "Spoolsteward", port, TAG_DONE);
    for (;;) {
        ULONG got = IExec->Wait((1UL << port->mp_SigBit) | SIGBREAKF_CTRL_C);
        while (auto* msg = reinterpret_cast<AppMessage*>(IExec->GetMsg(port))) {
            // The argument list belongs to the sender and may be gone after the reply, so it is
            // printed first.
            Report(msg);
            IExec->ReplyMsg(&msg->am_Message);
        }
        // Tested after the port is emptied, so messages that came together with CTRL-C are still
        // reported.
        if (got & SIGBREAKF_CTRL_C) break;
    }
    // Item and icon go first so that no new messages are sent; those already queued are then
    // replied to before the port is deleted.
    workbench->RemoveAppMenuItem(item);
    workbench->RemoveAppIcon(appIcon);
    while (Message* msg = IExec->GetMsg(port)) IExec->ReplyMsg(msg);
    IExec->DeleteMsgPort(port);
    IExec->DropInterface(reinterpret_cast<Interface*>(workbench));
    IExec->CloseLibrary(base);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return HostMain(argc, argv, "WorkbenchDemo", DemoMain);
}
