/*
 * Turns the text of a stage's blendfunc line into the blend the game uses, and answers two
 * questions about that blend. Is, a whole-word compare in any letter case, serves every lookup.
 * Two fixed tables list the names each side accepts, and Find searches them in order.
 * BlendAsTheGameReads takes up to two words and tries the three shorthand words before the factor
 * lists. WeighsByAlpha and DrawnOpaque read only the GameBlend it returns.
 */
#include "core/engine/game_blend.h"

#include <strings.h>

#include <string>

namespace vexlume {

namespace {

// The length test must come first. Without it, strncasecmp over word.size() would let a prefix
// such as "GL_ON" match "GL_ONE".
bool Is(std::string_view word, const char* name) {
    return word.size() == std::char_traits<char>::length(name) &&
           ::strncasecmp(word.data(), name, word.size()) == 0;
}

struct NamedFactor {
    const char* name;
    BlendFactor factor;
};

// The source list has the destination-colour factors and SrcAlphaSaturate but no source-colour
// ones, and the destination list is the reverse. So "GL_SRC_COLOR GL_ONE" gets One as its source.
constexpr NamedFactor kSourceFactors[] = {
    {"GL_ONE", BlendFactor::One},
    {"GL_ZERO", BlendFactor::Zero},
    {"GL_DST_COLOR", BlendFactor::DstColor},
    {"GL_ONE_MINUS_DST_COLOR", BlendFactor::OneMinusDstColor},
    {"GL_SRC_ALPHA", BlendFactor::SrcAlpha},
    {"GL_ONE_MINUS_SRC_ALPHA", BlendFactor::OneMinusSrcAlpha},
    {"GL_DST_ALPHA", BlendFactor::DstAlpha},
    {"GL_ONE_MINUS_DST_ALPHA", BlendFactor::OneMinusDstAlpha},
    {"GL_SRC_ALPHA_SATURATE", BlendFactor::SrcAlphaSaturate},
};

constexpr NamedFactor kDestinationFactors[] = {
    {"GL_ONE", BlendFactor::One},
    {"GL_ZERO", BlendFactor::Zero},
    {"GL_SRC_ALPHA", BlendFactor::SrcAlpha},
    {"GL_ONE_MINUS_SRC_ALPHA", BlendFactor::OneMinusSrcAlpha},
    {"GL_DST_ALPHA", BlendFactor::DstAlpha},
    {"GL_ONE_MINUS_DST_ALPHA", BlendFactor::OneMinusDstAlpha},
    {"GL_SRC_COLOR", BlendFactor::SrcColor},
    {"GL_ONE_MINUS_SRC_COLOR", BlendFactor::OneMinusSrcColor},
};

template <std::size_t N>
std::optional<BlendFactor> Find(const NamedFactor (&table)[N], std::string_view name) {
    for (const NamedFactor& entry : table)
        if (Is(name, entry.name)) return entry.factor;
    return std::nullopt;
}

}  // namespace

std::optional<BlendFactor> SourceFactorNamed(std::string_view name) {
    return Find(kSourceFactors, name);
}

std::optional<BlendFactor> DestinationFactorNamed(std::string_view name) {
    return Find(kDestinationFactors, name);
}

bool IsBlendWord(std::string_view word) {
    return Is(word, "add") || Is(word, "filter") || Is(word, "blend");
}

GameBlend BlendAsTheGameReads(std::string_view text) {
    // The parser's tokens: runs of characters between blanks.
    std::string_view words[2];
    std::size_t count = 0;
    std::size_t at = 0;
    // Only blanks and tabs separate words, and only the first two words are taken, so a third word
    // is never looked at.
    while (at < text.size() && count < 2) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        if (end > at) words[count++] = text.substr(at, end - at);
        at = end;
    }
    // Empty or all-blank text keeps the default, unblended GameBlend.
    if (count == 0) return {};
    // The shorthand words are tried before the factor lists, and any word after one is ignored:
    // "add GL_ZERO" still blends One One.
    if (Is(words[0], "add")) return {true, BlendFactor::One, BlendFactor::One};
    if (Is(words[0], "filter")) return {true, BlendFactor::DstColor, BlendFactor::Zero};
    if (Is(words[0], "blend")) return {true, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
    if (count < 2) return {};  // a missing destination: the stage stays unblended
    // Example: "GL_DST_COLOR GL_FOO" gives DstColor and One. "GL_ONE GL_ZERO" comes back blended
    // here, and DrawnOpaque is what treats it as opaque.
    return {true, SourceFactorNamed(words[0]).value_or(BlendFactor::One),
            DestinationFactorNamed(words[1]).value_or(BlendFactor::One)};
}

bool WeighsByAlpha(const GameBlend& blend) {
    // SrcAlphaSaturate counts as an alpha factor. The destination-alpha factors do not count,
    // because they read the framebuffer's alpha, not the texture's.
    auto alpha = [](BlendFactor f) {
        return f == BlendFactor::SrcAlpha || f == BlendFactor::OneMinusSrcAlpha ||
               f == BlendFactor::SrcAlphaSaturate;
    };
    return blend.blended && (alpha(blend.source) || alpha(blend.destination));
}

bool DrawnOpaque(const GameBlend& blend) {
    // GL_ONE GL_ZERO counts as opaque even though its blended flag is true.
    return !blend.blended ||
           (blend.source == BlendFactor::One && blend.destination == BlendFactor::Zero);
}

}  // namespace vexlume
