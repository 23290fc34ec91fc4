// Libraries whose calls come later open, say by their version that they
// offer no calls, and answer the calls every interface has.
#include "platform/commodities.h"
#include "platform/icon.h"
#include "platform/workbench.h"
#include "support/booted_platform.h"

namespace {

using EmptyLibraries = BootedPlatform;

TEST_F(EmptyLibraries, OpenAtVersionZeroAndAnswerTheCommonCalls) {
    for (const char* name : {"workbench.library", "commodities.library"}) {
        Library* base = IExec->OpenLibrary(name, 0);
        ASSERT_NE(base, nullptr) << name;
        EXPECT_EQ(base->lib_Version, 0) << name;  // any version test of a caller fails cleanly
        EXPECT_EQ(IExec->OpenLibrary(name, 1), nullptr) << name;
        auto* iface = reinterpret_cast<Interface*>(IExec->GetInterface(base, "main", 1, nullptr));
        ASSERT_NE(iface, nullptr) << name;
        EXPECT_EQ(iface->Clone(), nullptr) << name;
        iface->Expunge();
        IExec->DropInterface(iface);
        IExec->CloseLibrary(base);
    }
}

}  // namespace
