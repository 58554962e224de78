/*
 * Writes document text with each line feed stored as CR LF, and hands the buffered bytes to the
 * sink, then empties the buffer.
 */
#include "core/writers/text_output.h"

namespace vexlume {

void TextOutput::Text(std::string_view text) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            Raw(text.substr(start));
            return;
        }
        Raw(text.substr(start, lf - start));
        Raw("\r\n");
        // Resumes just past the line feed, so a text ending in one ends with an empty Raw.
        start = lf + 1;
    }
}

void TextOutput::Flush() {
    if (m_pos != m_buffer.get())
        m_sink.Write(
            std::string_view(m_buffer.get(), static_cast<std::size_t>(m_pos - m_buffer.get())));
    m_pos = m_buffer.get();
}

}  // namespace vexlume
