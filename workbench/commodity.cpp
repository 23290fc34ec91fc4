// The commodity; see commodity.h.
#include "workbench/commodity.h"

#include "capture/interception.h"
#include "core/catalog.h"
#include "core/format_text.h"
#include "core/libraries.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/commodities.h"
#include "ui/main_window.h"

// Registers the program with Commodities and turns what arrives from there into window, capture
// and quit actions. The broker carries the hot key's filter, and both the key's events and the
// exchange's commands come to commodityPort, where HandleCommodity tells them apart by message
// type. SetupCommodity stops at the first failure; the port and broker made so far stay in their
// variables, where RemoveCommodity finds them.
const char brokerName[] = "Spoolsteward";
struct MsgPort* commodityPort = nullptr;
ULONG brokerSignal = 0;

namespace {

constexpr LONG hotKeyId = 1;

CxObj* broker = nullptr;
TEXT brokerTitle[CBD_TITLELEN];

// The filter of the CX_POPKEY text with its sender and translator, or NULL
// when the text does not parse or an object is missing.
CxObj* MakeHotKey() {
    CxObj* filter = ICommodities->CxFilter(SettingText(OPT_CX_POPKEY));
    if (!filter) return nullptr;
    // The sender goes before the translator, because an event passes through them in this order
    // and the translator with NULL ends it.
    ICommodities->AttachCxObj(filter, ICommodities->CxSender(commodityPort, hotKeyId));
    ICommodities->AttachCxObj(filter, ICommodities->CxTranslate(nullptr));
    // One check covers the steps above: the filter's error records a text that did not parse as
    // well as an attempt to attach a NULL object.
    if (ICommodities->CxObjError(filter) == 0) return filter;
    ICommodities->DeleteCxObjAll(filter);
    return nullptr;
}

void SetCaptureDisabled(WORD disabled) {
    // The interception reads it in the tasks that open devices.
    __atomic_store_n(&captureDisabled, disabled, __ATOMIC_RELAXED);
}

}  // namespace

enum CommoditySetup SetupCommodity() {
    NewBroker newBroker{};
    newBroker.nb_Version = NB_VERSION;
    if (const LONG* priority = SettingNumber(OPT_CX_PRIORITY)) {
        // For example, 200 becomes -56, 300 becomes 44 and -1 stays -1.
        newBroker.nb_Pri = static_cast<BYTE>(*priority & 0xFF);  // the low byte, as a signed byte
    }
    commodityPort = IExec->CreateMsgPort();
    if (!commodityPort) return COMMODITY_NO_MEMORY;
    FormatText(brokerTitle, "%.18s", VersionIdString());
    newBroker.nb_Name = const_cast<STRPTR>(brokerName);
    newBroker.nb_Title = brokerTitle;
    newBroker.nb_Descr = const_cast<STRPTR>(GetString(MSG_DESCRIPTION));
    newBroker.nb_Unique = NBU_UNIQUE | NBU_NOTIFY;
    // Tells the exchange that there is a window to show and hide, which arrive as CXCMD_APPEAR and
    // CXCMD_DISAPPEAR.
    newBroker.nb_Flags = COF_SHOW_HIDE;
    newBroker.nb_Port = commodityPort;
    LONG error = CBERR_OK;
    broker = ICommodities->CxBroker(&newBroker, &error);
    if (!broker || error != CBERR_OK) {
        // The running copy has been sent CXCMD_UNIQUE and shows its window.
        return error == CBERR_DUP ? COMMODITY_RUNNING : COMMODITY_REFUSED;
    }
    CxObj* hotKey = MakeHotKey();
    if (!hotKey) return COMMODITY_REFUSED;
    ICommodities->AttachCxObj(broker, hotKey);
    if (ICommodities->CxObjError(hotKey) != 0) return COMMODITY_REFUSED;
    // A new broker starts inactive, so no key reaches it until the hot key is known to be
    // attached.
    ICommodities->ActivateCxObj(broker, TRUE);
    brokerSignal = 1UL << commodityPort->mp_SigBit;
    return COMMODITY_READY;
}

enum CommodityRequest HandleCommodity() {
    CommodityRequest request = COMMODITY_NOTHING;
    // One signal can stand for several messages, so the port is emptied each time.
    while (Message* message = IExec->GetMsg(commodityPort)) {
        auto* cxMessage = reinterpret_cast<CxMsg*>(message);
        // Id and type are read before the reply, after which the message is no longer ours.
        LONG id = ICommodities->CxMsgID(cxMessage);
        ULONG type = ICommodities->CxMsgType(cxMessage);
        IExec->ReplyMsg(message);
        if (type == CXM_IEVENT) {
            OpenMainWindow();  // the hot key; its id is the only one there is
            continue;
        }
        if (type != CXM_COMMAND) continue;
        switch (id) {
            case CXCMD_DISABLE:
                SetCaptureDisabled(1);
                // An inactive broker still receives commands, which is how CXCMD_ENABLE can arrive
                // later.
                ICommodities->ActivateCxObj(broker, FALSE);
                break;
            case CXCMD_ENABLE:
                SetCaptureDisabled(0);
                ICommodities->ActivateCxObj(broker, TRUE);
                break;
            case CXCMD_APPEAR:
            case CXCMD_UNIQUE:
                OpenMainWindow();
                break;
            case CXCMD_DISAPPEAR:
                CloseMainWindow();
                break;
            case CXCMD_KILL:
                // The quit is only noted: the remaining messages are still served and replied, and
                // none of them takes it back.
                request = COMMODITY_QUIT;
                break;
            default:
                break;
        }
    }
    return request;
}

void RemoveCommodity() {
    // The broker and its sender post to commodityPort, so they go before the port does.
    if (broker) ICommodities->DeleteCxObjAll(broker);
    broker = nullptr;
    DeletePort(commodityPort);
    commodityPort = nullptr;
    brokerSignal = 0;
}
