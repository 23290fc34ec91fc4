// dos.library: the built-in library whose "main" interface reaches every
// call of the DOS layer.
#include "dos/dos_library.h"

#include "dos/dos_calls.h"
#include "exec/kernel.h"

namespace dos {

namespace {

// Both numbers go to MakeLibrary below, which receives them as the version and revision of the
// library it builds.
constexpr UWORD kVersion = 53;
constexpr UWORD kRevision = 1;

// Turns a function into the untyped pointer a vector table holds. The signature is lost in the
// cast, so the compiler cannot notice a call placed in the wrong slot or declared with other
// parameters than its interface method. Function is deduced from the argument, so an overloaded
// name would not compile here without a cast.
template <typename Function>
APTR Vector(Function* function) {
    return reinterpret_cast<APTR>(function);
}

}  // namespace

// Builds the library around one table of function pointers. A slot is known by its position alone:
// Open is the fifth entry because four interface slots come before it, and the two null entries
// keep their places so that the later calls do not move up. A new call must therefore go in at the
// same position as in DOSIFace, and the closing -1 marks the end of the table and must stay last.
Library* CreateDosLibrary() {
    // In the order of DOSIFace.
    static const APTR vectors[] = {
        Vector(kernel::InterfaceObtain),
        Vector(kernel::InterfaceRelease),
        nullptr,
        nullptr,
        Vector(calls::Open),
        Vector(calls::Close),
        Vector(calls::Read),
        Vector(calls::Write),
        Vector(calls::Seek),
        Vector(calls::Flush),
        Vector(calls::FGetC),
        Vector(calls::UnGetC),
        Vector(calls::FPutC),
        Vector(calls::FGets),
        Vector(calls::FPuts),
        Vector(calls::VFPrintf),
        Vector(calls::FPrintf),
        Vector(calls::PutStr),
        Vector(calls::VPrintf),
        Vector(calls::Printf),
        Vector(calls::Input),
        Vector(calls::Output),
        Vector(calls::SelectInput),
        Vector(calls::SelectOutput),
        Vector(calls::IsInteractive),
        Vector(calls::Lock),
        Vector(calls::UnLock),
        Vector(calls::DupLock),
        Vector(calls::DupLockFromFH),
        Vector(calls::ParentDir),
        Vector(calls::ParentOfFH),
        Vector(calls::ChangeMode),
        Vector(calls::SameLock),
        Vector(calls::SameDevice),
        Vector(calls::NameFromLock),
        Vector(calls::NameFromFH),
        Vector(calls::CurrentDir),
        Vector(calls::CreateDir),
        Vector(calls::DeleteFile),
        Vector(calls::Rename),
        Vector(calls::MakeLink),
        Vector(calls::SetComment),
        Vector(calls::Examine),
        Vector(calls::ExNext),
        Vector(calls::ExamineFH),
        Vector(calls::Info),
        Vector(calls::AddPart),
        Vector(calls::FilePart),
        Vector(calls::PathPart),
        Vector(calls::IoErr),
        Vector(calls::SetIoErr),
        Vector(calls::Fault),
        Vector(calls::PrintFault),
        Vector(calls::ErrorReport),
        Vector(calls::SendPkt),
        Vector(calls::WaitPkt),
        Vector(calls::DoPkt),
        Vector(calls::ParsePattern),
        Vector(calls::ParsePatternNoCase),
        Vector(calls::MatchPattern),
        Vector(calls::MatchPatternNoCase),
        Vector(calls::MatchFirst),
        Vector(calls::MatchNext),
        Vector(calls::MatchEnd),
        Vector(calls::ReadArgs),
        Vector(calls::FreeArgs),
        Vector(calls::FindArg),
        Vector(calls::ReadItem),
        Vector(calls::StrToLong),
        Vector(calls::AllocDosObject),
        Vector(calls::FreeDosObject),
        Vector(calls::DateStamp),
        Vector(calls::DateToStr),
        Vector(calls::StrToDate),
        Vector(calls::CompareDates),
        Vector(calls::Delay),
        Vector(calls::CreateNewProc),
        Vector(calls::GetProgramName),
        Vector(calls::SystemTagList),
        Vector(calls::Cli),
        reinterpret_cast<APTR>(-1),
    };
    // The size passed is that of DosLibrary, not of the plain Library the function returns, so the
    // base has room for the DOS fields.
    return kernel::MakeLibrary("dos.library", kVersion, kRevision, sizeof(DosLibrary), {{"main", vectors}});
}

// Hands the base back to exec, so IExec must still be usable when this runs.
void DestroyDosLibrary(Library* library) {
    IExec->DeleteLibrary(library);
}

}  // namespace dos
