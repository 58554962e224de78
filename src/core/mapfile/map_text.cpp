/*
 * Reads a map's text into its entities, each with its keys and the byte range it covers, and
 * checks its brushes closely enough to refuse what the map compiler would. Words splits the text
 * into words carrying their line and byte offsets, past blanks and comments. MapReader walks those
 * words entity by entity, brush by brush and side by side, looking one word ahead where a side's
 * end depends on it. Any problem throws a Fault with "line N: ..." from deep inside; ReadMapText
 * catches it and returns false.
 */
#include "core/mapfile/map_text.h"

#include <charconv>

namespace vexlume {

// A linear search: when a key is given twice, the first one's value is returned.
const std::string* MapEntity::Value(std::string_view key) const {
    for (const auto& [k, v] : keys)
        if (k == key) return &v;
    return nullptr;
}

namespace {

// text leaves out the quotes of a quoted word, but begin and end cover them, so an entity's range
// runs from its "{" to just past its "}".
struct Token {
    std::string_view text;
    bool quoted = false;
    int line = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    // A quoted word never counts as syntax: "{" in quotes is a key or a value, not an entity's
    // opening.
    bool Is(std::string_view word) const { return !quoted && text == word; }
};

// Thrown inside the reader with the problem's text; caught at its top.
struct Fault {
    std::string problem;
};

[[noreturn]] void Fail(int line, const std::string& what) {
    throw Fault{"line " + std::to_string(line) + ": " + what};
}

// A word as a message quotes it: its first 40 bytes, those that are not
// printable ASCII (a binary file taken for a map, a stray NUL) as \xNN, so
// that the message stays one readable line of text.
std::string Shown(const Token& token) {
    // A tab inside the word comes out as \x09, and a 50-byte word is cut to its first 40 bytes; a
    // quoted word gets its quotes back.
    std::string text;
    for (const char c : token.text.substr(0, 40)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            text.push_back(c);
            continue;
        }
        constexpr char kHex[] = "0123456789ABCDEF";
        text += "\\x";
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0xf]);
    }
    return token.quoted ? "\"" + text + "\"" : text;
}

// The map's words: runs of anything but blanks, or texts in double quotes
// (within one line), past comments.
class Words {
public:
    // A UTF-8 byte order mark that a text editor put before the first
    // entity is passed over (the map compiler takes it for blanks); its
    // bytes stay in the map as they are.
    explicit Words(std::string_view text)
        : m_text(text), m_at(text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0) {}

    std::optional<Token> Next() {
        if (m_peeked) return std::exchange(m_peeked, std::nullopt);
        return Read();
    }
    // The reference is to m_peeked itself: after the next call of Next it holds nothing, so it is
    // read before moving on.
    const std::optional<Token>& Peek() {
        if (!m_peeked) m_peeked = Read();
        return m_peeked;
    }
    // The next word, which must be there.
    Token Need(const std::string& what) {
        std::optional<Token> token = Next();
        if (!token) Fail(m_line, "the map ends where " + what + " should be");
        return *token;
    }
    int Line() const { return m_line; }

private:
    // Blanks, line comments and block comments may follow one another, so they are skipped in a
    // loop, counting every newline passed so that each word carries its line.
    std::optional<Token> Read() {
        const std::size_t size = m_text.size();
        for (;;) {
            while (m_at < size && IsBlank(m_text[m_at])) {
                if (m_text[m_at] == '\n') ++m_line;
                ++m_at;
            }
            if (m_at >= size) return std::nullopt;
            // A line comment is skipped up to its newline but not past it; the blank loop then
            // counts that newline.
            if (m_text.substr(m_at, 2) == "//") {
                while (m_at < size && m_text[m_at] != '\n') ++m_at;
                continue;
            }
            if (m_text.substr(m_at, 2) == "/*") {
                // The error names the line where the comment opened, since the rest of the text
                // lies inside it.
                const int opened = m_line;
                const std::size_t close = m_text.find("*/", m_at + 2);
                if (close == std::string_view::npos)
                    Fail(opened, "a comment begun here is never closed");
                for (std::size_t k = m_at; k < close; ++k)
                    if (m_text[k] == '\n') ++m_line;
                m_at = close + 2;
                continue;
            }
            break;
        }
        Token token;
        token.line = m_line;
        token.begin = m_at;
        if (m_text[m_at] == '"') {
            // Stopping at a newline as well as at a quote catches an unclosed quote on its own
            // line, instead of pairing it with a quote many lines later.
            const std::size_t close = m_text.find_first_of("\"\n", m_at + 1);
            if (close == std::string_view::npos || m_text[close] != '"')
                Fail(m_line, "a text in double quotes is not closed on its line");
            token.quoted = true;
            token.text = m_text.substr(m_at + 1, close - m_at - 1);
            m_at = close + 1;
        } else {
            while (m_at < size && !IsBlank(m_text[m_at])) ++m_at;
            // An unquoted word runs to the next blank, so braces must stand apart: "{x" is one
            // word and opens nothing.
            token.text = m_text.substr(token.begin, m_at - token.begin);
        }
        token.end = m_at;
        return token;
    }
    static bool IsBlank(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
    std::optional<Token> m_peeked;
};

// from_chars takes no leading '+', so one is stepped over; the whole word must be used, so "12abc"
// and a lone "+" are refused while "+1.5" and "-2e3" pass.
bool IsNumber(const Token& token) {
    if (token.quoted || token.text.empty()) return false;
    const char* first = token.text.data();
    const char* last = first + token.text.size();
    if (*first == '+') ++first;
    double value = 0.0;
    const auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last;
}

class MapReader {
public:
    MapReader(std::string_view text, MapReading& map) : m_words(text), m_map(map) {}

    void Read() {
        while (std::optional<Token> token = m_words.Next()) {
            if (!token->Is("{"))
                Fail(token->line, Shown(*token) + " where an entity should begin with {");
            ReadEntity(*token);
        }
        // A text of blanks and comments alone reaches here with no entity and is refused.
        if (m_map.entities.empty()) Fail(m_words.Line(), "the text holds no entity: not a map");
    }

private:
    void ReadEntity(const Token& open) {
        MapEntity entity;
        entity.begin = open.begin;
        for (;;) {
            std::optional<Token> token = m_words.Next();
            if (!token) Fail(open.line, "the entity begun here is never closed (a } is missing)");
            if (token->Is("}")) {
                entity.end = token->end;
                break;
            }
            if (token->Is("{")) {
                ReadBrush(*token);
            } else if (token->quoted) {
                // A key is a quoted word followed by a quoted value; keys keep their order, and a
                // key given twice is kept twice.
                const Token value = m_words.Need("a key's value");
                if (!value.quoted)
                    Fail(value.line, "the key \"" + std::string(token->text) +
                                         "\" has no value in double quotes");
                entity.keys.emplace_back(token->text, value.text);
            } else {
                Fail(token->line, Shown(*token) + " where a key or a brush should be");
            }
        }
        m_map.entities.push_back(std::move(entity));
    }

    // Called with the brush's "{" already taken; the next word decides the form: brushDef a brush
    // of primitives, a patch or terrain word a block skipped whole, "(" the first side of an axial
    // brush.
    void ReadBrush(const Token& open) {
        const Token first = m_words.Need("a brush");
        if (first.Is("brushDef")) {
            Saw(BrushFormat::Primitives, first.line);
            // A brushDef brush nests its sides in a second pair of braces: the inner "}" ends the
            // loop, and the outer one is expected after it.
            Expect("{", "brushDef");
            for (;;) {
                const Token token = m_words.Need("a brush's side or its }");
                if (token.Is("}")) break;
                if (token.quoted) {  // a key the map editor keeps on the brush
                    if (!m_words.Need("a key's value").quoted)
                        Fail(token.line, "a brush's key has no value in double quotes");
                    continue;
                }
                if (!token.Is("(")) Fail(token.line, Shown(token) + " where a side should begin");
                ReadSide(BrushFormat::Primitives);
            }
            Expect("}", "a brush");
            return;
        }
        if (first.Is("patchDef2") || first.Is("patchDef3") || first.Is("patchDefWS") ||
            first.Is("patchDef3WS") || first.Is("terrainDef")) {
            // Patches are not checked: only their braces are counted, so that the entity's "}" is
            // found after them.
            SkipBlock(open);
            return;
        }
        if (first.Is("brushDef3"))
            Fail(first.line,
                 "a brushDef3 brush is Doom 3's, which this game's compiler cannot read");
        if (!first.Is("(")) Fail(first.line, Shown(first) + " where a brush should begin");
        Saw(BrushFormat::Axial, first.line);
        ReadSide(BrushFormat::Axial);
        for (;;) {
            const Token token = m_words.Need("a brush's side or its }");
            if (token.Is("}")) return;
            if (!token.Is("(")) Fail(token.line, Shown(token) + " where a side should begin");
            ReadSide(BrushFormat::Axial);
        }
    }

    // A side after its first "(".
    void ReadSide(BrushFormat format) {
        // Three points of three numbers each; the caller has taken the first point's "(", which is
        // how it knew a side begins.
        for (int point = 0; point < 3; ++point) {
            if (point > 0) Expect("(", "a side's point");
            for (int k = 0; k < 3; ++k) Number("a point's coordinate");
            Expect(")", "a side's point");
        }
        if (format == BrushFormat::Primitives) {
            Expect("(", "a side's texture matrix");
            // The primitives form puts a 2×3 texture matrix, (( a b c ) ( d e f )), between the
            // points and the texture.
            for (int row = 0; row < 2; ++row) {
                Expect("(", "a texture matrix's row");
                for (int k = 0; k < 3; ++k) Number("a texture matrix's number");
                Expect(")", "a texture matrix's row");
            }
            Expect(")", "a side's texture matrix");
        }
        const Token name = m_words.Need("a side's texture");
        // A texture is any unquoted word but "{", "}" and "(", so the next side or the brush's end
        // is never taken for one.
        if (name.quoted || name.Is("{") || name.Is("}") || name.Is("("))
            Fail(name.line, Shown(name) + " where a side's texture should be");
        if (format == BrushFormat::Axial) {
            const std::optional<Token>& next = m_words.Peek();
            if (next && !next->quoted && next->text.substr(0, 1) == "[")
                Fail(next->line,
                     "a side with texture axes in brackets is in the Valve 220 form, "
                     "which this game's compiler cannot read");
            for (int k = 0; k < 5; ++k) Number("a side's texture offsets, rotation and scales");
        }
        // Contents, surface flags and value: on the side's own line, if at all.
        for (int k = 0; k < 3; ++k) {
            const std::optional<Token>& next = m_words.Peek();
            // These three numbers are optional, and only the texture's line is searched: in "( 0 0
            // 0 ) ( 1 0 0 ) ( 0 1 0 ) base 0 0 0 0.5 0.5 0 0 0" all three are read, while a next
            // side on the following line stops the loop at once.
            if (!next || next->line != name.line) break;
            Number("a side's flags");
        }
    }

    void SkipBlock(const Token& open) {
        // Depth starts at 1 for the "{" the caller took; each inner brace moves it, and the loop
        // ends at the "}" that closes the brush.
        int depth = 1;
        while (depth > 0) {
            const std::optional<Token> token = m_words.Next();
            if (!token) Fail(open.line, "the patch begun here is never closed (a } is missing)");
            if (token->Is("{")) ++depth;
            if (token->Is("}")) --depth;
        }
    }

    void Expect(const char* word, const char* what) {
        const Token token = m_words.Need(std::string(word) + " of " + what);
        if (!token.Is(word))
            Fail(token.line, Shown(token) + " where " + word + " of " + what + " should be");
    }
    void Number(const char* what) {
        const Token token = m_words.Need(what);
        if (!IsNumber(token))
            Fail(token.line, Shown(token) + " where " + std::string(what) + " should be");
    }
    // The first brush read fixes map.format; every later brush must be of the same format.
    void Saw(BrushFormat format, int line) {
        if (m_map.format && *m_map.format != format)
            Fail(line, "a brush in " + std::string(BrushFormatName(format)) + " after brushes in " +
                           std::string(BrushFormatName(*m_map.format)) +
                           ": the map compiler refuses a map of both formats");
        m_map.format = format;
    }

    Words m_words;
    MapReading& m_map;
};

}  // namespace

bool ReadMapText(std::string_view text, MapReading& map, std::string& problem) {
    map = MapReading{};
    // The line end is judged by the first newline alone: CR LF if a CR stands right before it,
    // else LF. A text with no newline keeps MapReading's own default.
    const std::size_t newline = text.find('\n');
    if (newline != std::string_view::npos)
        map.lineEnd = newline > 0 && text[newline - 1] == '\r' ? "\r\n" : "\n";
    try {
        MapReader(text, map).Read();
    } catch (const Fault& fault) {
        problem = fault.problem;
        // Only the entities are cleared on failure; format and lineEnd may still hold what was
        // read before the fault.
        map.entities.clear();
        return false;
    }
    return true;
}

}  // namespace vexlume
