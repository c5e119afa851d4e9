#include "edge/mouse_rule.h"

#include <unistd.h>

namespace edge {

std::string FindMouseRule(const std::string& root) {
    // udev's own order; on Debian's merged /usr, /lib is /usr/lib. A copy in
    // /usr/local is left out: whether udev reads it depends on its version.
    for (const char* folder : {"/etc/udev/rules.d/", "/run/udev/rules.d/", "/usr/lib/udev/rules.d/",
                               "/lib/udev/rules.d/"}) {
        const std::string path = std::string(folder) + MouseRuleName;
        if (::access((root + path).c_str(), F_OK) == 0)
            return path;
    }
    return {};
}

} // namespace edge
