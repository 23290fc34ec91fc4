// The secondary result (IoErr) and the mapping of host errors to DOS codes.
#include <cerrno>

#include "dos/dos_internal.h"
#include "exec/kernel.h"

namespace dos {

namespace {
// Callers that are no process keep their code here.
thread_local LONG taskIoErr = 0;
}  // namespace

// NULL both outside any task and in a plain task. The node type must be tested before the cast,
// since only a process has the fields behind its Task, such as pr_Result2.
Process* CurrentProcess() {
    Task* task = kernel::CurrentTask();
    if (!task || task->tc_Node.ln_Type != NT_PROCESS) return nullptr;
    return reinterpret_cast<Process*>(task);
}

LONG GetIoErr() {
    Process* process = CurrentProcess();
    return process ? process->pr_Result2 : taskIoErr;
}

// Stores where GetIoErr looks when called by the same process or thread, so one caller's code
// never overwrites another's.
void SetIoErrCode(LONG code) {
    if (Process* process = CurrentProcess()) {
        process->pr_Result2 = code;
    } else {
        taskIoErr = code;
    }
}

// Unlisted errors become ERROR_ACTION_NOT_KNOWN, so a failure never maps to 0.
LONG ErrnoToDos(int error) {
    switch (error) {
        case 0:
            return 0;
        case ENOENT:
            return ERROR_OBJECT_NOT_FOUND;
        case ENOTDIR:
            return ERROR_DIR_NOT_FOUND;
        case EEXIST:
            return ERROR_OBJECT_EXISTS;
        case ENOSPC:
        case EDQUOT:
            return ERROR_DISK_FULL;
        // Refused access counts as write protection; a caller that failed to read must choose its
        // own code, as OpenHostObject does.
        case EACCES:
        case EPERM:
            return ERROR_WRITE_PROTECTED;
        case EROFS:
            return ERROR_DISK_WRITE_PROTECTED;
        case ENOTEMPTY:
            return ERROR_DIRECTORY_NOT_EMPTY;
        case EISDIR:
            return ERROR_OBJECT_WRONG_TYPE;
        case EBUSY:
        case ETXTBSY:
            return ERROR_OBJECT_IN_USE;
        case EXDEV:
            return ERROR_RENAME_ACROSS_DEVICES;
        case ENAMETOOLONG:
            return ERROR_INVALID_COMPONENT_NAME;
        case ELOOP:
            return ERROR_TOO_MANY_LEVELS;
        case ENOMEM:
            return ERROR_NO_FREE_STORE;
        // Running out of descriptors is reported like running out of memory.
        case EMFILE:
        case ENFILE:
            return ERROR_NO_FREE_STORE;
        case EFBIG:
            return ERROR_OBJECT_TOO_LARGE;
        case EINVAL:
            return ERROR_SEEK_ERROR;
        case ENOTSUP:
            return ERROR_ACTION_NOT_KNOWN;
        case EMLINK:
            return ERROR_OBJECT_LINKED;
        case ENODEV:
        case ENXIO:
            return ERROR_DEVICE_NOT_MOUNTED;
        case EIO:
            return ERROR_NOT_A_DOS_DISK;
        default:
            return ERROR_ACTION_NOT_KNOWN;
    }
}

// Call it right after the failing host call, before another call can change errno.
LONG FailFromErrno() {
    LONG code = ErrnoToDos(errno);
    SetIoErrCode(code);
    return code;
}

// Sets the IoErr itself on refusal, so callers such as NewFileObject need only return.
bool AllocationAllowed() {
    if (kernel::AllocationAllowed()) return true;
    SetIoErrCode(ERROR_NO_FREE_STORE);
    return false;
}

}  // namespace dos
