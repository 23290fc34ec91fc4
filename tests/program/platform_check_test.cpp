// The start's first step: on a platform older than exec 39 the program
// ends at once, before it opens a library or touches the disk.
#include <filesystem>

#include "core/libraries.h"
#include "program/program.h"
#include "program/program_end.h"
#include "support/booted_platform.h"
#include "support/program_globals.h"

namespace {

class PlatformCheck : public BootedPlatform {
protected:
    ProgramGlobals globals_;
};

TEST_F(PlatformCheck, AnExecOlderThan39EndsTheStartAtOnce) {
    // A shell start, so that no Workbench message is awaited.
    auto* self = reinterpret_cast<Process*>(IExec->FindTask(nullptr));
    CommandLineInterface cli{};
    BPTR ownCli = self->pr_CLI;
    self->pr_CLI = MKBADDR(&cli);
    UWORD version = SysBase->LibNode.lib_Version;
    SysBase->LibNode.lib_Version = 38;
    LONG result = SpoolstewardMain();
    SysBase->LibNode.lib_Version = version;
    self->pr_CLI = ownCli;
    EXPECT_EQ(result, RETURN_FAIL);
    EXPECT_FALSE(librariesOpen);
    EXPECT_EQ(IDOS, nullptr);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root_) / "T" / "spool"));
}

}  // namespace
