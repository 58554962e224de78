#pragma once

#include <cstddef>

namespace vexlume {

// Hears how far a long export has come, and may stop it. Report returns
// false to stop: the writer then throws ExportCancelled, and the file being
// replaced stays as it was.
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    virtual bool Report(std::size_t done, std::size_t total) = 0;
};

struct ExportCancelled {};

}  // namespace vexlume
