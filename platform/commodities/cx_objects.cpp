// Objects of the exchange. An object belongs to the objects map from
// CreateCxObj or CxBroker until it is deleted; attached, it sits in its
// head's list too, and a broker sits in the brokers list. Calls with a
// pointer that is not (or no longer) an object do nothing, as for NULL.
#include "commodities/cx_objects.h"

#include <algorithm>
#include <new>

#include "commodities/cx_messages.h"
#include "commodities/exchange.h"
#include "commodities/input_description.h"
#include "exec/kernel.h"
#include "utility/latin1_case.h"

namespace cx {

namespace {

// At most `size` - 1 characters of `text`, as the exchange shows them.
std::string Field(CONST_STRPTR text, size_t size) {
    std::string s = text != nullptr ? text : "";
    // `size` counts the terminating zero of the caller's field, so a size of 24 keeps 23
    // characters. It must be at least 1, or the subtraction wraps around.
    if (s.size() > size - 1) s.resize(size - 1);
    return s;
}

// Compares without regard to case and returns the first match in list order, so the one with the
// highest priority. The mutex must be held.
CxObj* FindBroker(Exchange& x, const std::string& name) {
    for (CxObj* b : x.brokers) {
        if (utility::Stricmp(b->name.c_str(), name.c_str()) == 0) return b;
    }
    return nullptr;
}

// Hands ownership to the objects map, keyed by the object's own address, which is what Known looks
// up. The raw pointer is taken before the move empties `object`, and stays good until the map
// entry is erased.
CxObj* Adopt(Exchange& x, std::unique_ptr<CxObj> object) {
    CxObj* raw = object.get();
    x.objects.emplace(raw, std::move(object));
    return raw;
}

// Takes the object out of its head's list or the brokers list.
void Detach(Exchange& x, CxObj* object) {
    if (object->parent != nullptr) std::erase(object->parent->children, object);
    object->parent = nullptr;
    // The erase count keeps a broker that was not in the list from causing a message. By the time
    // the others are told, the broker is already out.
    if (object->type == CX_BROKER && std::erase(x.brokers, object) != 0) ListChanged(object);
}

// Children outlive their head: they stay in the objects map, unattached, and can be attached
// again. Clearing their parent keeps Above and Detach from following a dead pointer. The map erase
// destroys the object, so it comes last.
void Free(Exchange& x, CxObj* object) {
    Detach(x, object);
    for (CxObj* child : object->children) child->parent = nullptr;
    x.objects.erase(object);
}

void FreeAll(Exchange& x, CxObj* object) {
    // A copy: each child's Free takes it out of this list.
    std::vector<CxObj*> children = object->children;
    for (CxObj* child : children) FreeAll(x, child);
    Free(x, object);
}

bool TakesObjects(const CxObj* head) {
    return head->type == CX_BROKER || head->type == CX_FILTER;
}

// Whether `object` is `head` or above it: attaching would close a loop.
bool Above(const CxObj* object, const CxObj* head) {
    // The walk starts at `head` itself, so attaching an object to itself is refused too.
    for (const CxObj* o = head; o != nullptr; o = o->parent) {
        if (o == object) return true;
    }
    return false;
}

}  // namespace

Exchange& TheExchange() {
    static Exchange exchange;
    return exchange;
}

void ForgetObjects() {
    Exchange& x = TheExchange();
    std::lock_guard<std::mutex> lock(x.mutex);
    // The list holds plain pointers into the map, so it is emptied before the objects go. No
    // broker is told of the change.
    x.brokers.clear();
    x.objects.clear();
}

void ListChanged(const CxObj* changed) {
    for (CxObj* b : TheExchange().brokers) {
        // A broker without a port is passed over, since SendCommand returns false for a null port.
        if (b != changed && (b->flags & COF_LIST_CHG)) SendCommand(b->port, CXCMD_LIST_CHG);
    }
}

CxObj* MakeBroker(const NewBroker* nb, LONG* error) {
    auto result = [error](LONG code, CxObj* broker) {
        if (error != nullptr) *error = code;
        return broker;
    };
    if (nb == nullptr || nb->nb_Name == nullptr) return result(CBERR_SYSERR, nullptr);
    if (nb->nb_Version > NB_VERSION) return result(CBERR_VERSION, nullptr);
    std::string name = Field(nb->nb_Name, CBD_NAMELEN);
    Exchange& x = TheExchange();
    std::lock_guard<std::mutex> lock(x.mutex);
    if (CxObj* same = FindBroker(x, name)) {
        // Either side's NBU_UNIQUE is enough to refuse the newcomer. Brokers sharing a name
        // therefore all lack that flag, and looking at the first match is enough. The existing
        // broker hears of the attempt only if it set NBU_NOTIFY itself.
        if ((nb->nb_Unique | same->unique) & NBU_UNIQUE) {
            if (same->unique & NBU_NOTIFY) SendCommand(same->port, CXCMD_UNIQUE);
            return result(CBERR_DUP, nullptr);
        }
    }
    if (!kernel::AllocationAllowed()) return result(CBERR_SYSERR, nullptr);
    std::unique_ptr<CxObj> broker(new (std::nothrow) CxObj);
    if (!broker) return result(CBERR_SYSERR, nullptr);
    broker->type = CX_BROKER;
    broker->active = false;  // until the program has its objects in place
    broker->name = name;
    broker->title = Field(nb->nb_Title, CBD_TITLELEN);
    broker->descr = Field(nb->nb_Descr, CBD_DESCRLEN);
    broker->unique = nb->nb_Unique;
    broker->flags = nb->nb_Flags;
    broker->pri = nb->nb_Pri;
    broker->port = nb->nb_Port;
    CxObj* b = Adopt(x, std::move(broker));
    // Finds the first broker of strictly lower priority and inserts before it. With 5, 0, 0, -1
    // listed, a new 0 lands between the second 0 and -1.
    auto at = std::find_if(x.brokers.begin(), x.brokers.end(), [b](const CxObj* o) { return o->pri < b->pri; });
    x.brokers.insert(at, b);
    ListChanged(b);
    return result(CBERR_OK, b);
}

CxObj* MakeObject(ULONG type, intptr_t arg1, intptr_t arg2) {
    if (type != CX_FILTER && type != CX_SEND && type != CX_TRANSLATE) return nullptr;
    if (type == CX_SEND && arg1 == 0) return nullptr;
    if (type == CX_TRANSLATE && arg1 != 0) return nullptr;
    if (!kernel::AllocationAllowed()) return nullptr;
    std::unique_ptr<CxObj> object(new (std::nothrow) CxObj);
    if (!object) return nullptr;
    object->type = type;
    // A description that does not parse still yields an object, marked COERR_BADFILTER, so the
    // caller learns of it from ObjectError and not from a null result. Parsing needs no lock, as
    // nobody else can reach the object yet.
    if (type == CX_FILTER && arg1 != 0) {
        object->hasExpression = ParseDescription(reinterpret_cast<CONST_STRPTR>(arg1), &object->expression);
        if (!object->hasExpression) object->error |= COERR_BADFILTER;
    }
    if (type == CX_SEND) {
        object->port = reinterpret_cast<MsgPort*>(arg1);
        object->id = static_cast<LONG>(arg2);
    }
    Exchange& x = TheExchange();
    std::lock_guard<std::mutex> lock(x.mutex);
    return Adopt(x, std::move(object));
}

void Attach(CxObj* head, CxObj* object) {
    Exchange& x = TheExchange();
    std::lock_guard<std::mutex> lock(x.mutex);
    // Without a head, the object is deleted along with everything below it.
    if (head == nullptr) {
        if (x.Known(object)) FreeAll(x, object);
        return;
    }
    if (!x.Known(head)) return;
    if (!x.Known(object)) {
        // Errors are recorded on the head, not on the object, and add up until ClearObjectError.
        head->error |= COERR_NULLATTACH;
        return;
    }
    if (!TakesObjects(head) || object->type == CX_BROKER || Above(object, head)) {
        head->error |= COERR_BADTYPE;
        return;
    }
    // Leaving the old place first keeps an object in one list at most. Attaching it again to the
    // same head moves it to the end.
    Detach(x, object);
    head->children.push_back(object);
    object->parent = head;
}

LONG ObjectError(const CxObj* object) {
    Exchange& x = TheExchange();
    std::lock_guard<std::mutex> lock(x.mutex);
    return x.Known(object) ? object->error : COERR_ISNULL;
}

void ClearObjectError(CxObj* object) {
    Exchange& x = TheExchange();
    std::lock_guard<std::mutex> lock(x.mutex);
    if (x.Known(object)) object->error = 0;
}

// Returns the previous state; FALSE also stands for an unknown object. Setting a broker to the
// state it already has sends no message.
LONG Activate(CxObj* object, LONG on) {
    Exchange& x = TheExchange();
    std::lock_guard<std::mutex> lock(x.mutex);
    if (!x.Known(object)) return FALSE;
    bool was = object->active;
    object->active = on != FALSE;
    if (object->type == CX_BROKER && was != object->active) ListChanged(object);
    return was ? TRUE : FALSE;
}

ULONG ObjectType(const CxObj* object) {
    Exchange& x = TheExchange();
    std::lock_guard<std::mutex> lock(x.mutex);
    return x.Known(object) ? object->type : ULONG{CX_INVALID};
}

void DeleteObject(CxObj* object) {
    Exchange& x = TheExchange();
    std::lock_guard<std::mutex> lock(x.mutex);
    if (x.Known(object)) Free(x, object);
}

void DeleteObjectAll(CxObj* object) {
    Exchange& x = TheExchange();
    std::lock_guard<std::mutex> lock(x.mutex);
    if (x.Known(object)) FreeAll(x, object);
}

}  // namespace cx
