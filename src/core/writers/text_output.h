#pragma once

#include <cstring>
#include <memory>
#include <string_view>

#include "core/io/byte_sink.h"
#include "core/text/number_format.h"

namespace vexlume {

// The exports' text as the game's tools read it: every line ends in CR LF.
// The writers' fixed texts carry their CR LF already; a string from the
// document goes through Text, which stores any line feed in it as CR LF too.
// Bytes collect in one buffer that goes to the sink in large pieces.
class TextOutput {
public:
    explicit TextOutput(ByteSink& sink)
        : m_sink(sink),
          m_buffer(new char[kCapacity]),
          m_pos(m_buffer.get()),
          m_end(m_buffer.get() + kCapacity) {}

    // Fixed text whose line ends are already CR LF.
    void Raw(std::string_view text) {
        const std::size_t size = text.size();
        if (size <= 16 && static_cast<std::size_t>(m_end - m_pos) >= 16) {
            // The short pieces most records are made of, without a call.
            CopyShort(m_pos, text.data(), size);
            m_pos += size;
            return;
        }
        if (size > static_cast<std::size_t>(m_end - m_pos)) {
            Flush();
            if (size > kCapacity) {
                m_sink.Write(text);
                return;
            }
        }
        std::memcpy(m_pos, text.data(), size);
        m_pos += size;
    }
    void Char(char c) {
        Room(1);
        *m_pos++ = c;
    }
    // Text from the document: written as its bytes, a line feed as CR LF.
    void Text(std::string_view text);
    void Fixed6(double value) {
        Room(kNumberRoom);
        m_pos = WriteFixed6(m_pos, value);
    }
    // The same, giving the text written (valid until the next write): for
    // a caller that keeps it to write it again.
    std::string_view Fixed6Written(double value) {
        Room(kNumberRoom);
        char* const start = m_pos;
        m_pos = WriteFixed6(m_pos, value);
        return {start, static_cast<std::size_t>(m_pos - start)};
    }
    void Int(long long value) {
        Room(24);
        m_pos = WriteInt(m_pos, value);
    }

    // Passes the buffer on once it is large; call between records.
    void MaybeFlush() {
        if (static_cast<std::size_t>(m_pos - m_buffer.get()) >= kFlushAt) Flush();
    }
    void Flush();

    // Bytes of another output's making, passed on after those gathered
    // without a copy into the buffer.
    void PassOn(std::string_view bytes) {
        Flush();
        if (!bytes.empty()) m_sink.Write(bytes);
    }
    // The bytes gathered and not yet passed on, and their dropping: for a
    // caller that passes them on itself.
    std::string_view Pending() const {
        return {m_buffer.get(), static_cast<std::size_t>(m_pos - m_buffer.get())};
    }
    void DropPending() { m_pos = m_buffer.get(); }

private:
    // Large enough that the system call per piece costs little, small
    // enough to stay in the processor's cache.
    static constexpr std::size_t kFlushAt = std::size_t{1} << 18;
    // A record never outgrows the room past kFlushAt; longer texts go
    // straight to the sink.
    static constexpr std::size_t kCapacity = kFlushAt + (std::size_t{1} << 16);
    static constexpr std::size_t kNumberRoom = 330;  // the longest "%f" of a double

    // Copies 0 to 16 bytes by moves of fixed size (overlapping where the
    // size is not theirs), never reading or writing past them.
    static void CopyShort(char* to, const char* from, std::size_t size) {
        if (size >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else {
            for (std::size_t k = 0; k < size; ++k) to[k] = from[k];
        }
    }

    void Room(std::size_t bytes) {
        if (bytes > static_cast<std::size_t>(m_end - m_pos)) Flush();
    }

    ByteSink& m_sink;
    std::unique_ptr<char[]> m_buffer;
    char* m_pos;
    char* m_end;
};

}  // namespace vexlume
