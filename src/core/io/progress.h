#pragma once

#include <cstddef>

namespace vexlume {

// Hears how far a long piece of work (an export, the particles of an open)
// has come, and may stop it. Report returns false to stop: the work then
// throws Cancelled, having changed no file.
class Progress {
public:
    virtual ~Progress() = default;
    virtual bool Report(std::size_t done, std::size_t total) = 0;
};

struct Cancelled {};

}  // namespace vexlume
