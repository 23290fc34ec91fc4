// The command port's answers as they grow; see port_commands.h. The text
// lives in memory from AllocVec, since it goes to the sender with the
// reply and the sender frees it.
#include <cstring>

#include "core/libraries.h"
#include "program/port_commands.h"

namespace {

constexpr ULONG kFirstSize = 256;

bool MakeRoom(PortReply* reply, ULONG more) {
    if (reply->length + more + 1 <= reply->size) return true;
    ULONG size = reply->size ? reply->size : kFirstSize;
    while (size < reply->length + more + 1) size *= 2;
    auto* text = static_cast<STRPTR>(IExec->AllocVec(size, MEMF_PUBLIC));
    if (!text) return false;
    if (reply->text) std::memcpy(text, reply->text, reply->length + 1);
    IExec->FreeVec(reply->text);
    reply->text = text;
    reply->size = size;
    return true;
}

}  // namespace

void AddReply(struct PortReply* reply, CONST_STRPTR text) {
    if (reply->failed) return;
    ULONG length = static_cast<ULONG>(std::strlen(text));
    if (!MakeRoom(reply, length)) {
        reply->failed = TRUE;
        return;
    }
    std::memcpy(reply->text + reply->length, text, length + 1);
    reply->length += length;
}

STRPTR TakeReplyText(struct PortReply* reply) {
    if (reply->failed) {
        FreeReply(reply);
        reply->result = RETURN_ERROR;
        AddReply(reply, "Out of memory");
    }
    STRPTR text = reply->text;
    reply->text = nullptr;
    reply->length = reply->size = 0;
    return text;
}

void FreeReply(struct PortReply* reply) {
    IExec->FreeVec(reply->text);
    reply->text = nullptr;
    reply->length = reply->size = 0;
    reply->failed = FALSE;
}
