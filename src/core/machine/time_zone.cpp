#include "core/machine/time_zone.h"

#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace vexlume {

void ReadTimeZoneOnce(const char* zoneFile) {
    if (::getenv("TZ") != nullptr || ::access(zoneFile, R_OK) != 0) return;
    // ":" and a path: the zone file itself, as the C library reads it when
    // TZ is unset; an unchanged TZ is not looked at again.
    ::setenv("TZ", (std::string(":") + zoneFile).c_str(), 0);
}

}  // namespace vexlume
