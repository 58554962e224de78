/*
 * Copies text for display, replacing each C0 control byte, DEL and C1 control with a
 * four-character "\xHH" escape. A C1 control is caught both as a raw byte and as its two-byte
 * UTF-8 form C2 80 to C2 9F. The loop keeps a count of continuation bytes that a UTF-8 lead byte
 * has promised, so those bytes (0x80 to 0xBF) pass through unchanged instead of being taken for
 * raw C1 controls.
 */
#include "core/text/printable_text.h"

namespace vexlume {

namespace {

void Escaped(std::string& out, unsigned char c) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    int continuing = 0;  // continuation bytes still due for a UTF-8 character
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A continuation byte is passed only while a lead byte's count is open; a stray byte in
        // 0x80 to 0x9F falls through to the escape below.
        if (continuing > 0 && (c & 0xC0) == 0x80) {
            --continuing;
            out += static_cast<char>(c);
            continue;
        }
        // Any other byte cancels an unfinished sequence, so a cut-off character cannot shield the
        // bytes after it from the checks.
        continuing = 0;
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) {
            Escaped(out, c);
            continue;
        }
        // U+0080 to U+009F in UTF-8: C2 80 to C2 9F.
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                Escaped(out, c);
                Escaped(out, next);
                ++i;
                continue;
            }
        }
        // Lead bytes C2 to DF promise one continuation byte, E0 to EF two, and F0 to F4 three; C0,
        // C1 and F5 to FF promise none, so the bytes after them are judged on their own.
        if (c >= 0xC2 && c <= 0xDF) continuing = 1;
        if (c >= 0xE0 && c <= 0xEF) continuing = 2;
        if (c >= 0xF0 && c <= 0xF4) continuing = 3;
        out += static_cast<char>(c);
    }
    return out;
}

}  // namespace vexlume
