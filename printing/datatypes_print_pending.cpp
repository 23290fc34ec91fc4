// Placeholder until printing through datatypes is built: no file is
// queued for it yet, so no print starts and none runs. Its own sources
// replace this file.
#include "printing/datatypes_print.h"

struct Job* datatypesJob = nullptr;

void StartDatatypesPrint(struct Job*) {}
void AbortDatatypesPrint() {}
