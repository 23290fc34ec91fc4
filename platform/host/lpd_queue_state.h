// The LPD input's answer to "send queue state": the program's long listing
// of its queue (one line per entry, tab-separated: position, name, spool
// file, copies, size, date, state, id, creation date, owner) as lines for
// people to read, which is what LPD clients show. Pure text in, text out:
// the listing as the host reads it (bridge::HostQueueListing), in UTF-8,
// and the lines in columns of characters.
#pragma once

#include <string>

namespace lpd {

// The short form gives each entry's position, owner ("-" when not known),
// name, size and state; the long form adds the spool file, the copies and
// the date. An empty queue is "no entries".
std::string FormatQueueState(const std::string& listing, bool longForm);

}  // namespace lpd
