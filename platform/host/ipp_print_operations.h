// The IPP printer's operations that make jobs: Validate-Job, Print-Job,
// Create-Job and Send-Document. A job's document is stored whole before
// the client is answered, and the answer tells what became of it: handed
// on towards the queue, or refused (a format the printer type cannot
// print), or aborted (the document could not be stored).
#pragma once

#include "host/ipp_operation_support.h"

namespace ipp {

void ValidateJob(IppCall* call);
void PrintJob(IppCall* call);
void CreateJob(IppCall* call);
void SendDocument(IppCall* call);

}  // namespace ipp
