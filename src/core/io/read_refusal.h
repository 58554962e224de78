#pragma once

#include <stdexcept>
#include <string>

namespace vexlume {

// A file the reader will not take, for a reason of its own that the user is
// told as it stands ("The effect's layers hold 11,000,000 particles ..."),
// after the file's path.
class ReadRefusal : public std::runtime_error {
public:
    explicit ReadRefusal(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace vexlume
