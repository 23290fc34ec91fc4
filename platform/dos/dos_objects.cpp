// AllocDosObject and FreeDosObject: the records DOS calls take, made and
// freed by DOS.
#include "dos/dos_calls.h"
#include "dos/dos_internal.h"

namespace dos {
void FreeArgStorage(RDArgs* args);
}

namespace dos::calls {

// The braces value-initialise each record, so fields not set here start as zero or null. The
// caller must remember the type, because FreeDosObject picks the matching delete from it.
APTR AllocDosObject(DOSIFace*, ULONG type, const TagItem*) {
    if (!AllocationAllowed()) return nullptr;
    switch (type) {
        case DOS_FIB:
            return new FileInfoBlock{};
        case DOS_RDARGS:
            return new RDArgs{};
        case DOS_CLI:
            return new CommandLineInterface{};
        case DOS_STDPKT: {
            auto* packet = new StandardPacket{};
            packet->sp_Msg.mn_Node.ln_Type = NT_MESSAGE;
            // Message and packet point at each other: the node's name leads to the packet and
            // dp_Link leads back to the message, so whoever receives one can reach the other.
            packet->sp_Msg.mn_Node.ln_Name = reinterpret_cast<char*>(&packet->sp_Pkt);
            packet->sp_Msg.mn_Length = sizeof *packet;
            packet->sp_Pkt.dp_Link = &packet->sp_Msg;
            return packet;
        }
        default:
            SetIoErrCode(ERROR_NOT_IMPLEMENTED);
            return nullptr;
    }
}

// A null object is accepted and ignored. The type must be the one given to AllocDosObject, since
// the object itself carries no mark of its kind.
void FreeDosObject(DOSIFace*, ULONG type, APTR object) {
    if (!object) return;
    switch (type) {
        case DOS_FIB:
            delete static_cast<FileInfoBlock*>(object);
            break;
        case DOS_RDARGS:
            // Values of a ReadArgs that were not given back go with the record.
            FreeArgStorage(static_cast<RDArgs*>(object));
            // Deleted last, because FreeArgStorage still needs the record to find the values.
            delete static_cast<RDArgs*>(object);
            break;
        case DOS_CLI:
            delete static_cast<CommandLineInterface*>(object);
            break;
        case DOS_STDPKT:
            delete static_cast<StandardPacket*>(object);
            break;
        default:
            break;
    }
}

}  // namespace dos::calls
