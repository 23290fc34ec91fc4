// parallel.device: a port device of parallel kind (devices/port).
#include "devices/parallel/parallel_device.h"

#include "devices/port/port_device.h"
#include "platform/parallel.h"

namespace parallel {

Device* CreateParallelDevice() {
    return port::CreatePortDevice(PARALLELNAME, port::Kind::Parallel);
}
void DestroyParallelDevice(Device* device) {
    port::DestroyPortDevice(device);
}

}  // namespace parallel
