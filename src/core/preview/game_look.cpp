#include "core/preview/game_look.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/model/particle.h"
#include "core/model/particle_doc.h"

namespace vexlume {

namespace {

bool Is(std::string_view word, const char* name) {
    return word.size() == std::char_traits<char>::length(name) &&
           ::strncasecmp(word.data(), name, word.size()) == 0;
}

BlendFactor SourceFactor(std::string_view word) {
    if (Is(word, "GL_ONE")) return BlendFactor::One;
    if (Is(word, "GL_ZERO")) return BlendFactor::Zero;
    if (Is(word, "GL_DST_COLOR")) return BlendFactor::DstColor;
    if (Is(word, "GL_ONE_MINUS_DST_COLOR")) return BlendFactor::OneMinusDstColor;
    if (Is(word, "GL_SRC_ALPHA")) return BlendFactor::SrcAlpha;
    if (Is(word, "GL_ONE_MINUS_SRC_ALPHA")) return BlendFactor::OneMinusSrcAlpha;
    if (Is(word, "GL_DST_ALPHA")) return BlendFactor::DstAlpha;
    if (Is(word, "GL_ONE_MINUS_DST_ALPHA")) return BlendFactor::OneMinusDstAlpha;
    if (Is(word, "GL_SRC_ALPHA_SATURATE")) return BlendFactor::SrcAlphaSaturate;
    return BlendFactor::One;  // the game warns and takes GL_ONE
}

BlendFactor DestinationFactor(std::string_view word) {
    if (Is(word, "GL_ONE")) return BlendFactor::One;
    if (Is(word, "GL_ZERO")) return BlendFactor::Zero;
    if (Is(word, "GL_SRC_ALPHA")) return BlendFactor::SrcAlpha;
    if (Is(word, "GL_ONE_MINUS_SRC_ALPHA")) return BlendFactor::OneMinusSrcAlpha;
    if (Is(word, "GL_DST_ALPHA")) return BlendFactor::DstAlpha;
    if (Is(word, "GL_ONE_MINUS_DST_ALPHA")) return BlendFactor::OneMinusDstAlpha;
    if (Is(word, "GL_SRC_COLOR")) return BlendFactor::SrcColor;
    if (Is(word, "GL_ONE_MINUS_SRC_COLOR")) return BlendFactor::OneMinusSrcColor;
    return BlendFactor::One;  // the game warns and takes GL_ONE
}

float Clamped(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

GameBlend BlendAsTheGameReads(std::string_view text) {
    // The parser's tokens: runs of characters between blanks.
    std::string_view words[2];
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < text.size() && count < 2) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        if (end > at) words[count++] = text.substr(at, end - at);
        at = end;
    }
    if (count == 0) return {};
    if (Is(words[0], "add")) return {true, BlendFactor::One, BlendFactor::One};
    if (Is(words[0], "filter")) return {true, BlendFactor::DstColor, BlendFactor::Zero};
    if (Is(words[0], "blend")) return {true, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
    if (count < 2) return {};  // a missing destination: the stage stays unblended
    return {true, SourceFactor(words[0]), DestinationFactor(words[1])};
}

Sprite SpriteOf(const CParticle& particle, const CVector3& centre, float time) {
    Sprite sprite;
    constexpr float kHalf = 64.0f;
    const float xs[4] = {-kHalf, kHalf, kHalf, -kHalf};
    const float zs[4] = {kHalf, kHalf, -kHalf, -kHalf};
    const float s0[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float t0[4] = {0.0f, 0.0f, 1.0f, 1.0f};

    const double degrees = -double{particle.m_fValue[EMIT_ROTATION]} * time;
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians);
    const double sn = std::sin(radians);
    const float phase = particle.GetPhase(time);
    const double stretch = particle.GetTween(TWEEN_STRETCH, phase);
    // A stretch of zero would divide by zero in the game too; the preview
    // then shows the texture's centre over the whole square.
    const double p = stretch != 0.0 ? 1.0 / stretch : 0.0;
    for (int k = 0; k < 4; ++k) {
        sprite.corners[k] = CVector3(centre.x + xs[k], centre.y, centre.z + zs[k]);
        // tcMod rotate, about (0.5, 0.5).
        const double rs = s0[k] * c - t0[k] * sn + (0.5 - 0.5 * c + 0.5 * sn);
        const double rt = s0[k] * sn + t0[k] * c + (0.5 - 0.5 * sn - 0.5 * c);
        // tcMod stretch, about (0.5, 0.5).
        sprite.s[k] = static_cast<float>(rs * p + (0.5 - 0.5 * p));
        sprite.t[k] = static_cast<float>(rt * p + (0.5 - 0.5 * p));
    }
    sprite.grey = Clamped(particle.GetTween(TWEEN_BRIGHTNESS, phase));
    sprite.alpha = Clamped(particle.GetTween(TWEEN_OPACITY, phase));
    return sprite;
}

}  // namespace vexlume
