// serial.device: a port device of serial kind (devices/port).
#include "devices/serial/serial_device.h"

#include "devices/port/port_device.h"
#include "platform/serial.h"

namespace serial {

Device* CreateSerialDevice() {
    return port::CreatePortDevice(SERIALNAME, port::Kind::Serial);
}
void DestroySerialDevice(Device* device) {
    port::DestroyPortDevice(device);
}

}  // namespace serial
