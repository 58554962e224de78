#pragma once

#include <string>
#include <string_view>

namespace vexlume {

// Where a writer's bytes go: a file being replaced, standard output, or a
// string in memory. Write either takes every byte or throws FileException.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(std::string_view bytes) = 0;
};

// Collects the bytes in a string, for tests and for callers that want the
// text itself.
class StringSink final : public ByteSink {
public:
    explicit StringSink(std::string& out) : m_out(out) {}
    void Write(std::string_view bytes) override { m_out.append(bytes); }

private:
    std::string& m_out;
};

}  // namespace vexlume
