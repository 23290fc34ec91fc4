// BOOPSI: classes, objects and method dispatch, with rootclass, which
// allocates and frees every object.
//
// An object is one block: the _Object header, then the instance data of
// each class from rootclass down, each at its class's cl_InstOffset. The
// object pointer points just past the header.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "intuition/intuition_state.h"

namespace intui {

namespace {

// The class lists have a lock of their own that nothing else is taken
// under: libraries that add classes are made under the kernel lock.
std::mutex classMutex;
// Holds the classes that FindPublic can find by name. allClasses holds each class from MakeClass
// until it is freed, public or not, in order of creation.
std::vector<IClass*> publicClasses;
std::vector<IClass*> allClasses;
// Owns the strings that cl_ID points to. Entries of a std::map never move, so the c_str() pointers
// stay valid while other classes come and go.
std::map<IClass*, std::string> classNames;

// Takes classMutex itself, so a caller must not hold it: std::mutex is not recursive. Classes
// without an ID are skipped and a null id finds nothing.
IClass* FindPublic(ClassID id) {
    if (id == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(classMutex);
    for (IClass* cl : publicClasses) {
        if (cl->cl_ID != nullptr && std::strcmp(cl->cl_ID, id) == 0) return cl;
    }
    return nullptr;
}

// The dispatcher gets the address of its own hook as first argument. A class whose h_Entry is not
// set yet answers 0 to any message.
uintptr_t Dispatch(IClass* cl, APTR object, Msg msg) {
    if (cl == nullptr || cl->cl_Dispatcher.h_Entry == nullptr) return 0;
    return cl->cl_Dispatcher.h_Entry(&cl->cl_Dispatcher, object, msg);
}

// rootclass: OM_NEW gets the true class as its object and allocates the
// whole block for it; OM_DISPOSE frees it.
uintptr_t RootDispatcher(Hook*, APTR object, APTR message) {
    auto msg = static_cast<Msg>(message);
    switch (msg->MethodID) {
        case OM_NEW: {
            auto* trueClass = static_cast<IClass*>(object);
            // cl_InstOffset already counts the data of all superclasses, so one sum covers the
            // whole object: with offset 24 and size 8, the block is the header plus 32 bytes.
            size_t size = sizeof(_Object) + trueClass->cl_InstOffset + trueClass->cl_InstSize;
            // calloc makes the instance data of each class start out as zeros.
            auto* header = static_cast<_Object*>(std::calloc(1, size));
            if (header == nullptr) return 0;
            header->o_Class = trueClass;
            // This count keeps FreeClass from deleting a class that still has objects; OM_DISPOSE
            // takes it back before the header is freed.
            ++trueClass->cl_ObjectCount;
            return reinterpret_cast<uintptr_t>(header + 1);
        }
        case OM_DISPOSE: {
            _Object* header = _OBJECT(object);
            --header->o_Class->cl_ObjectCount;
            std::free(header);
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace

uintptr_t DoMethodA(APTR object, Msg msg) {
    if (object == nullptr || msg == nullptr) return 0;
    return Dispatch(OCLASS(object), object, msg);
}

// cl is the class whose dispatcher is running, not the object's true class. Going by the object's
// class would call a subclass's dispatcher again instead of moving up.
uintptr_t DoSuperMethodA(IClass* cl, APTR object, Msg msg) {
    if (cl == nullptr || object == nullptr || msg == nullptr) return 0;
    return Dispatch(cl->cl_Super, object, msg);
}

IClass* MakeClass(ClassID id, ClassID superId, const IClass* superPtr, ULONG instSize, ULONG flags) {
    // The lookup comes before the lock below, as FindPublic locks classMutex too. superPtr wins
    // over superId when both are given.
    auto* super = const_cast<IClass*>(superPtr != nullptr ? superPtr : FindPublic(superId));
    bool isRoot = superPtr == nullptr && superId == nullptr;
    // With neither a pointer nor a name the class is a root; a name that is not found is a
    // failure.
    if (super == nullptr && !isRoot) return nullptr;
    if (instSize > 0xFFFF) return nullptr;
    std::lock_guard<std::mutex> lock(classMutex);
    auto* cl = new IClass{};
    if (id != nullptr) {
        classNames[cl] = id;
        cl->cl_ID = classNames[cl].c_str();
    }
    cl->cl_Super = super;
    // The new data begins where the superclass's ends: a superclass at offset 4 with 12 bytes puts
    // this class at 16.
    cl->cl_InstOffset = super != nullptr ? static_cast<UWORD>(super->cl_InstOffset + super->cl_InstSize) : 0;
    cl->cl_InstSize = static_cast<UWORD>(instSize);
    cl->cl_Flags = flags;
    if (super != nullptr) ++super->cl_SubclassCount;
    allClasses.push_back(cl);
    return cl;
}

void AddClass(IClass* cl) {
    // A name that is already public keeps its first class; the new one is not added.
    if (cl == nullptr || FindPublic(cl->cl_ID) != nullptr) return;
    std::lock_guard<std::mutex> lock(classMutex);
    publicClasses.push_back(cl);
}

void RemoveClass(IClass* cl) {
    std::lock_guard<std::mutex> lock(classMutex);
    std::erase(publicClasses, cl);
}

bool FreeClass(IClass* cl) {
    std::lock_guard<std::mutex> lock(classMutex);
    // Objects and subclasses point to this class, so it may go only when both counts are zero.
    if (cl == nullptr || cl->cl_ObjectCount != 0 || cl->cl_SubclassCount != 0) return false;
    std::erase(publicClasses, cl);
    std::erase(allClasses, cl);
    if (cl->cl_Super != nullptr) --cl->cl_Super->cl_SubclassCount;
    classNames.erase(cl);
    delete cl;
    return true;
}

APTR NewObjectA(IClass* cl, ClassID id, const TagItem* tags) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    if (cl == nullptr) cl = FindPublic(id);
    if (cl == nullptr) return nullptr;
    opSet msg{OM_NEW, const_cast<TagItem*>(tags), nullptr};
    // The class stands in for the object, which does not exist yet. Dispatchers pass it up
    // unchanged, so that rootclass learns the true class and its size.
    return reinterpret_cast<APTR>(Dispatch(cl, cl, reinterpret_cast<Msg>(&msg)));
}

void DisposeObject(APTR object) {
    if (object == nullptr) return;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    // OM_DISPOSE carries nothing but its method ID, so a lone ULONG serves as the whole message.
    ULONG method = OM_DISPOSE;
    DoMethodA(object, reinterpret_cast<Msg>(&method));
}

ULONG SetAttrsA(APTR object, const TagItem* tags) {
    if (object == nullptr) return 0;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    opSet msg{OM_SET, const_cast<TagItem*>(tags), nullptr};
    return static_cast<ULONG>(DoMethodA(object, reinterpret_cast<Msg>(&msg)));
}

ULONG GetAttr(ULONG attr, APTR object, ULONG* storage) {
    if (object == nullptr || storage == nullptr) return 0;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    opGet msg{OM_GET, attr, storage};
    return static_cast<ULONG>(DoMethodA(object, reinterpret_cast<Msg>(&msg)));
}

bool ClassExists(IClass* cl) {
    std::lock_guard<std::mutex> lock(classMutex);
    return std::find(allClasses.begin(), allClasses.end(), cl) != allClasses.end();
}

void RegisterSystemClasses(IClass* root);  // system_classes.cpp

void BootClasses() {
    IClass* root = MakeClass("rootclass", nullptr, nullptr, 0, 0);
    // MakeClass leaves the dispatcher empty; it is set before AddClass makes the class findable.
    root->cl_Dispatcher.h_Entry = RootDispatcher;
    AddClass(root);
    RegisterSystemClasses(root);
}

// Frees classes from the youngest on, so that subclasses go first.
void ShutdownClasses() {
    std::lock_guard<std::mutex> lock(classMutex);
    publicClasses.clear();
    while (!allClasses.empty()) {
        IClass* cl = allClasses.back();
        allClasses.pop_back();
        if (cl->cl_Super != nullptr) --cl->cl_Super->cl_SubclassCount;
        classNames.erase(cl);
        delete cl;
    }
}

}  // namespace intui
