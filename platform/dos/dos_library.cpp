// dos.library: the built-in library whose "main" interface reaches every
// call of the DOS layer.
#include "dos/dos_library.h"

#include "dos/dos_calls.h"
#include "exec/kernel.h"

namespace dos {

namespace {

// Describes dos.library to the kernel and hands back the finished Library. A static table of
// function vectors, four leading slots and then the DOS calls, goes to kernel::MakeLibrary with
// the name, version, revision and base size, and becomes the interface "main". The calls
// themselves live in dos::calls; this code just takes their addresses. What CreateDosLibrary
// returns is what DestroyDosLibrary expects back.
constexpr UWORD kVersion = 53;
constexpr UWORD kRevision = 1;

}  // namespace

// A call is found by its place in the table, so each slot must match the same slot of DOSIFace:
// counting from 0, Obtain and Release are 0 and 1, the two empty slots are 2 and 3, and Open is 4.
// The entries are plain APTRs, so the compiler does not notice a swapped or missing line; callers
// would then land in the wrong function. Since nullptr marks an empty slot, the table ends with
// VectorsEnd() instead.
Library* CreateDosLibrary() {
    // In the order of DOSIFace.
    static const APTR vectors[] = {
        kernel::Vector(kernel::InterfaceObtain),
        kernel::Vector(kernel::InterfaceRelease),
        nullptr,
        nullptr,
        kernel::Vector(calls::Open),
        kernel::Vector(calls::Close),
        kernel::Vector(calls::Read),
        kernel::Vector(calls::Write),
        kernel::Vector(calls::Seek),
        kernel::Vector(calls::Flush),
        kernel::Vector(calls::FGetC),
        kernel::Vector(calls::UnGetC),
        kernel::Vector(calls::FPutC),
        kernel::Vector(calls::FGets),
        kernel::Vector(calls::FPuts),
        kernel::Vector(calls::VFPrintf),
        kernel::Vector(calls::FPrintf),
        kernel::Vector(calls::PutStr),
        kernel::Vector(calls::VPrintf),
        kernel::Vector(calls::Printf),
        kernel::Vector(calls::Input),
        kernel::Vector(calls::Output),
        kernel::Vector(calls::SelectInput),
        kernel::Vector(calls::SelectOutput),
        kernel::Vector(calls::IsInteractive),
        kernel::Vector(calls::Lock),
        kernel::Vector(calls::UnLock),
        kernel::Vector(calls::DupLock),
        kernel::Vector(calls::DupLockFromFH),
        kernel::Vector(calls::ParentDir),
        kernel::Vector(calls::ParentOfFH),
        kernel::Vector(calls::ChangeMode),
        kernel::Vector(calls::SameLock),
        kernel::Vector(calls::SameDevice),
        kernel::Vector(calls::NameFromLock),
        kernel::Vector(calls::NameFromFH),
        kernel::Vector(calls::CurrentDir),
        kernel::Vector(calls::CreateDir),
        kernel::Vector(calls::DeleteFile),
        kernel::Vector(calls::Rename),
        kernel::Vector(calls::MakeLink),
        kernel::Vector(calls::SetComment),
        kernel::Vector(calls::Examine),
        kernel::Vector(calls::ExNext),
        kernel::Vector(calls::ExamineFH),
        kernel::Vector(calls::Info),
        kernel::Vector(calls::StartNotify),
        kernel::Vector(calls::EndNotify),
        kernel::Vector(calls::AddPart),
        kernel::Vector(calls::FilePart),
        kernel::Vector(calls::PathPart),
        kernel::Vector(calls::IoErr),
        kernel::Vector(calls::SetIoErr),
        kernel::Vector(calls::Fault),
        kernel::Vector(calls::PrintFault),
        kernel::Vector(calls::ErrorReport),
        kernel::Vector(calls::SendPkt),
        kernel::Vector(calls::WaitPkt),
        kernel::Vector(calls::DoPkt),
        kernel::Vector(calls::ParsePattern),
        kernel::Vector(calls::ParsePatternNoCase),
        kernel::Vector(calls::MatchPattern),
        kernel::Vector(calls::MatchPatternNoCase),
        kernel::Vector(calls::MatchFirst),
        kernel::Vector(calls::MatchNext),
        kernel::Vector(calls::MatchEnd),
        kernel::Vector(calls::ReadArgs),
        kernel::Vector(calls::FreeArgs),
        kernel::Vector(calls::FindArg),
        kernel::Vector(calls::ReadItem),
        kernel::Vector(calls::StrToLong),
        kernel::Vector(calls::AllocDosObject),
        kernel::Vector(calls::FreeDosObject),
        kernel::Vector(calls::DateStamp),
        kernel::Vector(calls::DateToStr),
        kernel::Vector(calls::StrToDate),
        kernel::Vector(calls::CompareDates),
        kernel::Vector(calls::Delay),
        kernel::Vector(calls::CreateNewProc),
        kernel::Vector(calls::GetProgramName),
        kernel::Vector(calls::SystemTagList),
        kernel::Vector(calls::Cli),
        kernel::VectorsEnd(),
    };
    // The table is static, so its address stays good after this function returns. The size is that
    // of DosLibrary, not of the plain Library that the return type names.
    return kernel::MakeLibrary("dos.library", kVersion, kRevision, sizeof(DosLibrary), {{"main", vectors}});
}

// Takes the library that CreateDosLibrary made. It goes through IExec, so exec's interface must
// still be up when this runs.
void DestroyDosLibrary(Library* library) {
    IExec->DeleteLibrary(library);
}

}  // namespace dos
