#include "capture/device_access.h"

#include <cerrno>

namespace capture {

DeviceAccess AccessAfterOpen(int error) {
    switch (error) {
    case 0:
        return DeviceAccess::Readable;
    case EACCES:
    case EPERM:
        return DeviceAccess::NotPermitted;
    case ENODEV:
    case ENOENT:
    case ENXIO:
        return DeviceAccess::Gone;
    default:
        return DeviceAccess::Failed;
    }
}

} // namespace capture
