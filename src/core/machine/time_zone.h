#pragma once

namespace vexlume {

// Has the C library read the system's time zone once, not at every local
// time it converts. Without TZ in the environment, glibc looks at
// /etc/localtime on the disk again at every conversion, in case it changed;
// libzip converts the time of every entry of an archive it opens, so each
// opening of the game's pk3 archives cost a file check per entry (some
// 4,700 for OpenArena's, a quarter of a -check's time). Naming that same
// file in TZ keeps the system's zone, read at the first conversion.
//
// Call before any other thread starts: it may change the environment. A TZ
// already set (even empty) is left as it is, and so is a system without
// the file.
void ReadTimeZoneOnce(const char* zoneFile = "/etc/localtime");

}  // namespace vexlume
