// The print engine's handler of the spool server's notices in notifyPort.
#pragma once

// Empties notifyPort: each notice of the server is replied (the server
// frees it), each returning message of the main program's is freed.
// Note: the print engine is not built yet, so a notice makes no job and
// starts no print: new and finished spool files stay in the spool drawer
// as they are.
void HandleNotices();
