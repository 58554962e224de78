#pragma once

#include <string>

#include "core/io/byte_sink.h"

namespace vexlume {

// Writes to an open file descriptor that we do not own, such as standard
// output. A failed write throws FileException naming `name`: readerGone
// for a pipe whose reader closed it, otherwise diskFull, as a failed write
// of a text file does.
class DescriptorSink final : public ByteSink {
public:
    DescriptorSink(int fd, std::string name) : m_fd(fd), m_name(std::move(name)) {}
    void Write(std::string_view bytes) override;

private:
    int m_fd;
    std::string m_name;
};

}  // namespace vexlume
