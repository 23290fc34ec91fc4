// The exchange's requests; see bridge_exchange.h. The name in a command is
// only compared with the brokers' names, never used for anything else.
#include "host/bridge_exchange.h"

#include "commodities/broker_list.h"
#include "host/protocol/bridge_protocol.h"

namespace bridge {

namespace {

struct CommandWord {
    const char* word;
    LONG command;
};
// Words match exactly, in lower case. A new one also belongs in the usage text in ServeExchange.
const CommandWord commandWords[] = {{"show", CXCMD_APPEAR},
                                    {"hide", CXCMD_DISAPPEAR},
                                    {"enable", CXCMD_ENABLE},
                                    {"disable", CXCMD_DISABLE},
                                    {"kill", CXCMD_KILL}};

// Works on a private copy of the broker list, which must be initialised before it is filled and
// freed after use. The lines hold their own strings, so they outlive the copy.
std::string ListBrokers() {
    List list;
    IExec->NewList(&list);
    cx::CopyBrokers(&list);
    std::vector<std::string> lines;
    // The list ends at its tail node, the one without a successor, so an empty list yields no
    // lines.
    for (Node* node = list.lh_Head; node->ln_Succ; node = node->ln_Succ) {
        auto* copy = reinterpret_cast<BrokerCopy*>(node);
        // A line reads like: Name [active] "Title" "Description".
        lines.push_back(std::string(copy->bc_Name) +
                        ((copy->bc_Flags & COF_ACTIVE) ? " [active] \"" : " [inactive] \"") + copy->bc_Title + "\" \"" +
                        copy->bc_Descr + "\"");
    }
    cx::FreeBrokers(&list);
    return JoinLines(lines);
}

// Turns the result code into a sentence; true only if the command was sent.
bool SendCommand(LONG command, const std::string& name, std::string* text) {
    switch (cx::CommandBroker(name.c_str(), command)) {
        case CMDE_OK:
            *text = "sent";
            return true;
        case CMDE_NOPORT:
            *text = "the broker \"" + name + "\" takes no commands";
            return false;
        case CMDE_NOMEM:
            *text = "no memory for the command";
            return false;
        default:
            *text = "no broker named \"" + name + "\"";
            return false;
    }
}

}  // namespace

// Returns true for every "exchange" request, even a malformed one, so that the caller gets the
// usage text as the answer.
bool ServeExchange(const std::vector<std::string>& fields, bool* ok, std::string* text) {
    if (fields[0] != "exchange") return false;
    if (fields.size() == 1) {
        *ok = true;
        *text = ListBrokers();
        return true;
    }
    *ok = false;
    *text = "the exchange's commands are show, hide, enable, disable and kill, each with a broker's name";
    // The usage text set above stands for a wrong number of fields and for an unknown word; only
    // SendCommand replaces it.
    if (fields.size() != 3) return true;
    for (const CommandWord& c : commandWords) {
        if (fields[1] == c.word) *ok = SendCommand(c.command, fields[2], text);
    }
    return true;
}

}  // namespace bridge
