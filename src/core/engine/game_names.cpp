// What the game's shader parser makes of the text we write. It reads a
// script as tokens separated by blanks and line ends; "//" and "/*" start
// comments, a quotation mark starts a quoted token, and a brace stands for
// the start or end of a shader or stage. So a blank, a control character, a
// quote, a brace or a comment start inside a name splits or swallows it:
// the parser then finds no opening brace where it expects one and drops the
// rest of the file, or reads our text as a definition of another shader.
// It looks a shader up by its name without extension, cutting the name at
// a dot that follows the last slash, and keeps names and image paths in
// 64-byte buffers (63 characters and the end mark), cutting anything
// longer, so that nothing matches. Its file system refuses paths with a
// ".." part. "blendfunc" takes add, blend or filter (any letter case) or a
// source and a destination factor from two fixed lists; anything else draws
// the stage unblended after a warning.
#include "core/engine/game_names.h"

#include "core/engine/game_blend.h"

namespace vexlume {

namespace {

constexpr std::size_t kMaxGamePath = 63;

const char* FieldName(EffectField field) {
    switch (field) {
        case EffectField::MapFolder:
            return "map folder";
        case EffectField::EffectName:
            return "effect name";
        case EffectField::Texture:
            return "texture";
        case EffectField::EditorImage:
            return "editor image";
        case EffectField::Blend:
            return "blend mode";
    }
    return "";
}

std::string Capitalised(EffectField field) {
    std::string name = FieldName(field);
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

std::string Refuse(EffectField field, const std::string& what, const char* because) {
    return "The " + std::string(FieldName(field)) + " cannot contain " + what + ": " + because;
}

// The characters and words that break the script for every field.
// `asciiOnly`: a byte of 0x80 and above is refused too. The game's parser
// reads text as signed characters and takes every such byte (an accented
// letter in any encoding) for a blank, splitting the name in two.
std::optional<std::string> CheckTokens(EffectField field, std::string_view text, bool blankOk,
                                       bool asciiOnly = false) {
    const char* const unreadable = "the game would not read the shader file.";
    for (unsigned char c : text) {
        if (c >= 0x80 && asciiOnly)
            return Refuse(field, "a character outside plain ASCII (an accented letter, say)",
                          "the game reads it as a blank and would not read the shader file.");
        if (c == ' ' && !blankOk) return Refuse(field, "a blank", unreadable);
        if (c < 0x20 || c == 0x7F) {
            const char* what = c == '\t'                ? "a tab"
                               : c == '\n' || c == '\r' ? "a line break"
                                                        : "a control character";
            return Refuse(field, what, unreadable);
        }
        if (c == '"') return Refuse(field, "a quotation mark", unreadable);
        if (c == '{' || c == '}')
            return Refuse(field, std::string("a brace (") + static_cast<char>(c) + ")", unreadable);
    }
    if (text.find("//") != std::string_view::npos)
        return Refuse(field, "\"//\"", "the game would read the rest of the line as a comment.");
    if (text.find("/*") != std::string_view::npos)
        return Refuse(field, "\"/*\"", "the game would read the rest of the file as a comment.");
    return std::nullopt;
}

std::optional<std::string> CheckPathParts(EffectField field, std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t slash = text.find('/', start);
        if (slash == std::string_view::npos) slash = text.size();
        if (text.substr(start, slash - start) == "..")
            return Refuse(field, "a \"..\" part",
                          "the game does not read paths that leave its folder.");
        start = slash + 1;
    }
    return std::nullopt;
}

std::optional<std::string> CheckBlend(std::string_view text) {
    if (auto problem = CheckTokens(EffectField::Blend, text, true)) return problem;
    std::string_view words[3];
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        const std::size_t end =
            text.find(' ', at) == std::string_view::npos ? text.size() : text.find(' ', at);
        if (end > at) {
            if (count == 3) break;
            words[count++] = text.substr(at, end - at);
        }
        at = end;
    }
    const bool ok = (count == 1 && IsBlendWord(words[0])) ||
                    (count == 2 && SourceFactorNamed(words[0]) && DestinationFactorNamed(words[1]));
    if (ok) return std::nullopt;
    return "The blend mode must be add, blend, filter or a source and a destination factor "
           "such as GL_ONE GL_ONE: the game would not blend with \"" +
           std::string(text) + "\".";
}

}  // namespace

std::optional<std::string> CheckField(EffectField field, std::string_view text) {
    switch (field) {
        case EffectField::Blend:
            return CheckBlend(text);
        case EffectField::EffectName:
            if (auto problem = CheckTokens(field, text, false, true)) return problem;
            if (text.find('/') != std::string_view::npos)
                return Refuse(field, "a slash", "the game would look for the shader elsewhere.");
            if (text.find('.') != std::string_view::npos)
                return Refuse(field, "a dot", "the game would cut the shader names at it.");
            return std::nullopt;
        case EffectField::MapFolder:
            // A dot here is harmless: the game only cuts at a dot after the
            // last slash.
            if (auto problem = CheckTokens(field, text, false, true)) return problem;
            return CheckPathParts(field, text);
        case EffectField::Texture:
        case EffectField::EditorImage:
            if (auto problem = CheckTokens(field, text, false)) return problem;
            if (auto problem = CheckPathParts(field, text)) return problem;
            if (text.size() > kMaxGamePath)
                return Capitalised(field) + " is " + std::to_string(text.size()) +
                       " characters long: the game reads at most 63.";
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> CheckShaderNames(std::string_view mapFolder, std::string_view effectName,
                                            std::int64_t count) {
    const std::size_t length = std::string_view("textures/").size() + mapFolder.size() + 1 +
                               effectName.size() + 1 + std::to_string(count > 0 ? count : 1).size();
    if (length <= kMaxGamePath) return std::nullopt;
    return "The map folder and the effect name are too long together: the shader names would "
           "be " +
           std::to_string(length) + " characters long, and the game reads at most 63.";
}

std::string InShaderName(std::string_view text) {
    std::string token;
    token.reserve(text.size());
    bool inCharacter = false;  // within a character of several bytes
    for (unsigned char c : text) {
        // One "_" for a character outside ASCII, however many bytes it
        // takes (UTF-8) or one (Latin-1).
        if (c >= 0x80) {
            const bool continues = inCharacter && (c & 0xC0) == 0x80;
            inCharacter = true;
            if (!continues) token.push_back('_');
            continue;
        }
        inCharacter = false;
        const bool bad = c <= 0x20 || c == 0x7F || c == '"' || c == '{' || c == '}' || c == '/' ||
                         c == '.' || c == '\\' || c == '*';
        token.push_back(bad ? '_' : static_cast<char>(c));
    }
    return token;
}

}  // namespace vexlume
