// The fields of a line of the program's queue listing (the command port's
// `jobs`, docs/command-port.md), for the host's readers of it: spoolctl,
// the LPD queue state and the IPP printer. `jobs long` adds the id and the
// creation date behind the state; relayed to the host, its lines have the
// job's owner last (bridge::HostQueueListing).
#pragma once

namespace bridge {

enum QueueField { kPosition, kName, kFile, kCopies, kSize, kDate, kState, kQueueFields };
enum LongQueueField { kId = kQueueFields, kCreated, kLongQueueFields };
enum HostQueueField { kOwner = kLongQueueFields, kHostQueueFields };

}  // namespace bridge
