// Hooks for tests of the DOS layer.
#pragma once

namespace dos {

// While held, file system handlers take packets but do not serve them, so
// that a test can watch the sender work while its packet is in flight.
void HoldPackets(bool held);

}  // namespace dos

namespace dos {

// Makes file comments use the side store, as on a file system without
// extended attributes.
void ForceCommentSideStore(bool on);

}  // namespace dos

namespace dos {

// While on, file system handlers answer ACTION_COPY_DATA with
// ERROR_ACTION_NOT_KNOWN, as on a host file system that cannot copy.
void RefuseCopies(bool on);

}  // namespace dos
