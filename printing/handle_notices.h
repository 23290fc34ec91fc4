// The print engine's handler of the spool server's notices in notifyPort.
#pragma once

struct Message;

// Empties notifyPort through HandleNotice, taking and replying the notices
// that stand together at once; what they changed is shown once, after the
// last.
void HandleNotices();

// One notice from notifyPort: new and completed spool files join the queue, the
// replies of print requests and the progress and end of prints move the
// engine on. Each notice of the server is replied (the server frees it),
// each returning message of the main program's is freed.
void HandleNotice(struct Message* message);
