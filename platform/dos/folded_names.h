// Case-insensitive lookup of a name in a host drawer, without listing the
// drawer each time.
//
// Design notes. The platform's names ignore case and the host's do not, so
// a name that is not on the disk as given must be looked for among the
// drawer's entries. Listing the drawer for that makes every new name in a
// drawer of n entries cost O(n), and a spool drawer of thousands of jobs
// pays it at each job. So the layer keeps, for the drawers it looked in
// lately, their entries by folded name, and keeps them true through the
// host's notification of each entry made, removed or renamed in them:
// whoever changed the drawer, this machine or a program of the host, the
// change is queued before the call that made it returns, and every lookup
// takes what is queued first. Where no notification can be had (no watch
// left, a lost queue) and on file systems shared with other computers,
// whose changes made there are not notified here, the drawer is listed as
// before.
#pragma once

#include <string>

namespace dos {

// The name of an entry of host drawer `dir` equal to `name` ignoring case
// ("" when there is none); the first in sort order wins when several
// differ only in case.
std::string FindEntryNoCase(const std::string& dir, const std::string& name);

// Forgets every drawer and gives back the notification; the machine's end.
void ForgetFoldedNames();

}  // namespace dos
