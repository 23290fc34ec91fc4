// Libraries, interfaces, SetMethod and the 68k jump table.
#include <atomic>

#include "support/booted_platform.h"

namespace {

class Libraries : public BootedPlatform {};

// What a program checks before it trusts the machine: exec 39 or newer, and
// exec's Open vector at -6 pointing at an emulator trap.
TEST_F(Libraries, ExecBaseLooksNative) {
    // The test is "greater than 38", so 39 is the lowest version that passes.
    EXPECT_GT(SysBase->LibNode.lib_Version, 38);
    const EmuTrap* trap = JumpVectorTarget(&SysBase->LibNode, -6);
    ASSERT_NE(trap, nullptr);
    // The trap is read as 16-bit words, so words[0] and words[1] together cover its first four
    // bytes.
    const auto* words = reinterpret_cast<const UWORD*>(trap);
    EXPECT_EQ(words[0], 0x4EF8);
    EXPECT_EQ(words[1], 0);
    // The bound is 2^32, so the trap's address has to fit in 32 bits even where uintptr_t is
    // wider.
    EXPECT_LT(reinterpret_cast<uintptr_t>(trap), 0x100000000ull);
    // Running the code at base - 6 with only A6 loaded goes through the Open vector just checked.
    // The result has to be the base that was passed in A6.
    EXPECT_EQ(
        IExec->EmulateTags(reinterpret_cast<UBYTE*>(SysBase) - 6,
                           (const TagItem[]){{ET_RegisterA6, reinterpret_cast<uintptr_t>(SysBase)}, {TAG_DONE, 0}}),
        reinterpret_cast<uintptr_t>(SysBase));
}

TEST_F(Libraries, OpenByNameAndVersion) {
    Library* utility = IExec->OpenLibrary("utility.library", 0);
    ASSERT_NE(utility, nullptr);
    // A count of exactly 1 holds only if nothing else has the library open when the test starts.
    EXPECT_EQ(utility->lib_OpenCnt, 1);
    EXPECT_EQ(IExec->OpenLibrary("utility.library", 0), utility);  // made once
    EXPECT_EQ(utility->lib_OpenCnt, 2);
    // One close for each successful open. The failing opens below return null and so need no
    // close.
    IExec->CloseLibrary(utility);
    IExec->CloseLibrary(utility);
    EXPECT_EQ(IExec->OpenLibrary("utility.library", 9999), nullptr);
    EXPECT_EQ(IExec->OpenLibrary("nonexistent.library", 0), nullptr);
    EXPECT_EQ(IExec->OpenLibrary(nullptr, 0), nullptr);

    // Absence applies to later opens even though the library has already been opened and closed.
    // It has to be switched off again before the next open can succeed, and that open returns the
    // same base as before.
    SetLibraryAbsent("utility.library", TRUE);
    EXPECT_EQ(IExec->OpenLibrary("utility.library", 0), nullptr);
    SetLibraryAbsent("utility.library", FALSE);
    EXPECT_EQ(IExec->OpenLibrary("utility.library", 0), utility);
    IExec->CloseLibrary(utility);
}

TEST_F(Libraries, InterfacesCountReferences) {
    Library* utility = IExec->OpenLibrary("utility.library", 0);
    ASSERT_NE(utility, nullptr);
    // Version 2 of "main" is refused while version 1 is granted below, so the requested version is
    // a minimum the interface must reach, and a miss gives null.
    EXPECT_EQ(IExec->GetInterface(utility, "main", 2, nullptr), nullptr);
    EXPECT_EQ(IExec->GetInterface(utility, "nonexistent", 1, nullptr), nullptr);
    Interface* iface = IExec->GetInterface(utility, "main", 1, nullptr);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->Data.LibBase, utility);
    // The count is taken after GetInterface, so it already includes this test's own reference.
    ULONG count = iface->Data.RefCount;
    // Obtain and Release both return the count from before their change. Starting at 1, Obtain
    // returns 1 and leaves 2, then Release returns 2 and leaves 1.
    EXPECT_EQ(iface->Obtain(), count);
    EXPECT_EQ(iface->Release(), count + 1);
    IExec->DropInterface(iface);
    // The interface is read after its reference was dropped, so this relies on the object still
    // existing while the library is open.
    EXPECT_EQ(iface->Data.RefCount, count - 1);
    IExec->CloseLibrary(utility);
}

// Atomic because the four opener tasks may raise it at the same time.
std::atomic<int> patchedCalls{0};
// The method that was in place before the patch. It lives at file level because CountingOpenDevice
// is a plain function and cannot capture it.
BYTE (*savedOpenDevice)(ExecIFace*, CONST_STRPTR, ULONG, IORequest*, ULONG) = nullptr;

// Stands in for OpenDevice: counts the call, then hands the same arguments to the saved method, so
// callers still get the real result. The signature must match the method's, since it is installed
// through an untyped pointer and the compiler cannot check it.
BYTE CountingOpenDevice(ExecIFace* self, CONST_STRPTR name, ULONG unit, IORequest* request, ULONG flags) {
    patchedCalls++;
    return savedOpenDevice(self, name, unit, request, flags);
}

// A method replaced with SetMethod is what every task calls from then on,
// and putting the old one back ends that.
TEST_F(Libraries, SetMethodIsSeenByEveryTask) {
    patchedCalls = 0;
    // Other tasks are held off until the old method is stored. Otherwise one could enter
    // CountingOpenDevice while savedOpenDevice is still null and call through it.
    IExec->Forbid();
    // offsetof picks the slot to replace, and SetMethod returns what that slot held before.
    savedOpenDevice = reinterpret_cast<decltype(savedOpenDevice)>(
        IExec->SetMethod(reinterpret_cast<Interface*>(IExec), offsetof(ExecIFace, OpenDeviceMethod),
                         reinterpret_cast<APTR>(CountingOpenDevice)));
    IExec->CacheClearU();
    IExec->Permit();
    ASSERT_NE(savedOpenDevice, nullptr);

    std::atomic<int> done{0};
    Task* me = IExec->FindTask(nullptr);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(Start("opener",
                        [&] {
                            IORequest request{};
                            // The open still fails with the ordinary error, which shows that the
                            // patched method passes the call on to the saved one.
                            EXPECT_EQ(IExec->OpenDevice("nonexistent.device", 0, &request, 0), IOERR_OPENFAIL);
                            // The counter goes up before the signal, so the waiting task finds it
                            // raised when it wakes. Signals on one bit can merge, so the waiter
                            // counts finished tasks and not wake-ups.
                            done++;
                            IExec->Signal(me, SIGBREAKF_CTRL_D);
                        }),
                  nullptr);
    }
    while (done < 4) IExec->Wait(SIGBREAKF_CTRL_D);
    while (IExec->FindTask("opener")) ClockDelay(1000);
    EXPECT_EQ(patchedCalls, 4);

    IExec->Forbid();
    // Getting CountingOpenDevice back shows that the patch was still in the slot until now.
    APTR previous = IExec->SetMethod(reinterpret_cast<Interface*>(IExec), offsetof(ExecIFace, OpenDeviceMethod),
                                     reinterpret_cast<APTR>(savedOpenDevice));
    IExec->Permit();
    EXPECT_EQ(previous, reinterpret_cast<APTR>(CountingOpenDevice));
    IORequest request{};
    // This call goes straight to the restored method, so the count stays at 4.
    IExec->OpenDevice("nonexistent.device", 0, &request, 0);
    EXPECT_EQ(patchedCalls, 4);
}

// A library of our own, made the way spool.device is made: a "main" and a
// "__device" interface from vector tables and a 68k jump table whose traps
// forward to "__device".
struct TestDevice {
    // Must stay the first member: the library base is cast to TestDevice and back.
    Device device;
    // The unit of the latest open, kept so that the test can see what reached TestOpen.
    ULONG lastUnit;
};

// Unit 7 is the one that fails; any other unit opens with error 0. The unit is recorded before
// that choice, so a failed open leaves its trace too.
LONG TestOpen(DeviceManagerInterface* self, IORequest* request, ULONG unit, ULONG) {
    reinterpret_cast<TestDevice*>(self->Data.LibBase)->lastUnit = unit;
    request->io_Error = unit == 7 ? IOERR_OPENFAIL : 0;
    return request->io_Error;
}

// Bridges a 68k call to the native method: the base comes from A6, the request from A1, the unit
// from D0 and the flags from D1. The "__device" interface is obtained for this one call and
// dropped before returning, so its reference count is balanced.
uintptr_t TrapOpen(uintptr_t* regs) {
    auto* base = reinterpret_cast<Library*>(regs[REG68K_A6]);
    auto* manager = reinterpret_cast<DeviceManagerInterface*>(IExec->GetInterface(base, "__device", 1, nullptr));
    LONG result = manager->Open(reinterpret_cast<IORequest*>(regs[REG68K_A1]), static_cast<ULONG>(regs[REG68K_D0]),
                                static_cast<ULONG>(regs[REG68K_D1]));
    IExec->DropInterface(reinterpret_cast<Interface*>(manager));
    // A negative LONG is sign-extended here, which is why the test casts the result back to LONG
    // before comparing.
    return static_cast<uintptr_t>(result);
}
uintptr_t TrapZero(uintptr_t*) {
    return 0;
}

TEST_F(Libraries, CreateLibraryWithInterfacesAndJumpTable) {
    // The table ends with -1 and not with null, because null entries stand for empty slots inside
    // it.
    static const APTR mainVectors[] = {reinterpret_cast<APTR>(kernel::InterfaceObtain),
                                       reinterpret_cast<APTR>(kernel::InterfaceRelease), nullptr, nullptr,
                                       reinterpret_cast<APTR>(-1)};
    // TestOpen sits at index 4, which has to be the position of Open in DeviceManagerInterface,
    // since TrapOpen calls it by that name.
    static const APTR deviceVectors[] = {reinterpret_cast<APTR>(kernel::InterfaceObtain),
                                         reinterpret_cast<APTR>(kernel::InterfaceRelease),
                                         nullptr,
                                         nullptr,
                                         reinterpret_cast<APTR>(TestOpen),
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         reinterpret_cast<APTR>(-1)};
    static const EmuTrap open = {{TRAPINST_HI, TRAPINST_LO}, TRAPTYPE, TrapOpen};
    static const EmuTrap zero = {{TRAPINST_HI, TRAPINST_LO}, TRAPTYPE, TrapZero};
    // The order sets the offsets: the first trap lands at -6, the second at -12 and the sixth at
    // -36. Here too -1 ends the list.
    static const EmuTrap* const traps[] = {
        &open, &zero, &zero, &zero, &zero, &zero, reinterpret_cast<const EmuTrap*>(-1)};
    const TagItem mainTags[] = {{MIT_Name, reinterpret_cast<uintptr_t>("main")},
                                {MIT_VectorTable, reinterpret_cast<uintptr_t>(mainVectors)},
                                {MIT_Version, 1},
                                {TAG_DONE, 0}};
    const TagItem deviceTags[] = {{MIT_Name, reinterpret_cast<uintptr_t>("__device")},
                                  {MIT_VectorTable, reinterpret_cast<uintptr_t>(deviceVectors)},
                                  {MIT_Version, 1},
                                  {TAG_DONE, 0}};
    // The list of tag lists ends with a null pointer, while each list inside it ends with
    // TAG_DONE.
    const TagItem* interfaces[] = {mainTags, deviceTags, nullptr};
    const TagItem tags[] = {{CLT_DataSize, sizeof(TestDevice)},
                            {CLT_Vector68K, reinterpret_cast<uintptr_t>(traps)},
                            {CLT_Interfaces, reinterpret_cast<uintptr_t>(interfaces)},
                            {TAG_DONE, 0}};
    // The one armed failure is used up by the first CreateLibrary, which must return null. The
    // second call then succeeds with the same tags.
    FailNextAllocations(1);
    EXPECT_EQ(IExec->CreateLibrary(tags), nullptr);
    auto* base = reinterpret_cast<TestDevice*>(IExec->CreateLibrary(tags));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->lastUnit, 0u);  // the data is cleared
    // The negative side may be larger than the six vectors need, so only a lower bound is checked;
    // the positive size must match exactly.
    EXPECT_GE(base->device.dd_Library.lib_NegSize, 6 * LIB_VECTSIZE);
    EXPECT_EQ(base->device.dd_Library.lib_PosSize, sizeof(TestDevice));

    IORequest request{};
    for (LONG n = 1; n <= 6; ++n) ASSERT_NE(JumpVectorTarget(&base->device.dd_Library, -6 * n), nullptr) << n;
    // D0 carries unit 7, the one TestOpen rejects, so a non-zero result proves that the register
    // reached it.
    const TagItem regs[] = {{ET_RegisterA6, reinterpret_cast<uintptr_t>(base)},
                            {ET_RegisterA1, reinterpret_cast<uintptr_t>(&request)},
                            {ET_RegisterD0, 7},
                            {TAG_DONE, 0}};
    // The call runs from the vector at -6 through TrapOpen and the "__device" interface to
    // TestOpen, whose error comes back the same way.
    EXPECT_EQ(static_cast<LONG>(IExec->EmulateTags(reinterpret_cast<UBYTE*>(base) - 6, regs)), IOERR_OPENFAIL);
    EXPECT_EQ(base->lastUnit, 7u);
    // The same registers at -12 reach TrapZero, which ignores them and returns 0.
    EXPECT_EQ(IExec->EmulateTags(reinterpret_cast<UBYTE*>(base) - 12, regs), 0u);
    IExec->DeleteLibrary(&base->device.dd_Library);
}

}  // namespace
