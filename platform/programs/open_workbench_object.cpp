// OpenWorkbenchObjectA; see open_workbench_object.h.
#include "programs/open_workbench_object.h"

#include "programs/machine_programs.h"

namespace programs {

// Note: the platform's call also opens drawers and projects (with their
// default tool); here only the machine's programs open.
BOOL OpenWorkbenchObjectA(CONST_STRPTR name, const TagItem*) {
    return StartWorkbenchProgram(ZERO, name, nullptr, 0) ? TRUE : FALSE;
}

}  // namespace programs
