#pragma once

#include <string>
#include <string_view>

#include "core/platform/byte_sink.h"
#include "core/platform/number_format.h"

namespace vexlume {

// The exports' text as the game's tools read it: every line ends in CR LF.
// The writers' fixed texts carry their CR LF already; a string from the
// document goes through Text, which stores any line feed in it as CR LF too.
// Bytes collect in one buffer that goes to the sink in large pieces.
class TextOutput {
public:
    explicit TextOutput(ByteSink& sink) : m_sink(sink) { m_buffer.reserve(kFlushAt + 4096); }

    // Fixed text whose line ends are already CR LF.
    void Raw(std::string_view text) { m_buffer.append(text); }
    void Char(char c) { m_buffer.push_back(c); }
    // Text from the document: written as its bytes, a line feed as CR LF.
    void Text(std::string_view text);
    void Fixed6(double value) { AppendFixed6(m_buffer, value); }
    void Int(long long value) { AppendInt(m_buffer, value); }

    // Passes the buffer on once it is large; call between records.
    void MaybeFlush() {
        if (m_buffer.size() >= kFlushAt) Flush();
    }
    void Flush();

private:
    // Large enough that the system call per piece costs little, small
    // enough to stay in the processor's cache.
    static constexpr std::size_t kFlushAt = std::size_t{1} << 18;
    ByteSink& m_sink;
    std::string m_buffer;
};

}  // namespace vexlume
