/*
 * Appends document text with each line feed written as CR LF, and hands the collected bytes to the
 * sink when flushed.
 */
#include "core/export/text_output.h"

namespace vexlume {

void TextOutput::Text(std::string_view text) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            m_buffer.append(text.substr(start));
            return;
        }
        // Example: "a\nb" appends "a", then CR LF, then "b".
        m_buffer.append(text.substr(start, lf - start));
        m_buffer.append("\r\n");
        start = lf + 1;
    }
}

void TextOutput::Flush() {
    if (!m_buffer.empty()) m_sink.Write(m_buffer);
    m_buffer.clear();
}

}  // namespace vexlume
