#pragma once

#include <string>
#include <vector>

// Whether the window system the toolkit will choose can be reached, before
// the toolkit tries: it ends the process by abort when it cannot. On false,
// `reason` says in a few words what is missing.
bool CanReachWindowSystem(const std::vector<std::string>& toolkitArguments, std::string& reason);
