// The LPD input's answer to "send queue state": the program's listing of
// its queue (one line per entry, tab-separated: position, name, spool
// file, copies, size, date, state) as lines for people to read, which is
// what LPD clients show. Pure text in, text out: the listing as the host
// reads it (bridge::HostQueueListing), in UTF-8, and the lines in columns
// of characters.
#pragma once

#include <string>

namespace lpd {

// The short form gives each entry's position, name, size and state; the
// long form every field. An empty queue is "no entries".
std::string FormatQueueState(const std::string& listing, bool longForm);

}  // namespace lpd
