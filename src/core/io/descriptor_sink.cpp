#include "core/io/descriptor_sink.h"

#include <unistd.h>

#include <cerrno>

#include "core/io/file_exception.h"

namespace vexlume {

void DescriptorSink::Write(std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        const ssize_t put = ::write(m_fd, data, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            // Said by its cause: a reader that went away, a descriptor that
            // was closed, a full disk.
            const int err = errno;
            throw FileException(FileException::CauseFromErrno(err), m_name, err);
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

}  // namespace vexlume
