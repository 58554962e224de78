/*
 * Turns a layer's colour into what the game's shaders draw. ColourFormOf sorts an emitter by its
 * two colours and its blend. TintedCopiesOf, ColourStagesOf, StageTextures and AddGameStages all
 * build on that form, so the copies they list and the stages that read them agree: the birth
 * colour's copies come first and the end colour's second. TintKey and ParseTintKey turn a copy
 * into one texture name for the Game View and back again. ParseColour, ColourText and TintPixels
 * are the text and pixel helpers the rest uses.
 */
#include "core/colour/layer_colour.h"

#include "core/flipbook/flipbook.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace vexlume {

namespace {

// Separates the texture's path from the tint in a TintKey; ParseTintKey finds it from the end of
// the key.
constexpr char kTintMark = '\x1f';  // no path the game reads holds it

bool ChangesOverLife(const Emitter& e) { return e.colourStart != e.colourEnd; }

// Whether a blend's stages add up: the colour drawn is source x factor +
// what was there x factor, with neither factor reading the colour drawn,
// so two stages with the same alpha draw what one would of their sum.
bool StagesAddUp(const GameBlend& blend) {
    // Only these factor pairs pass: One One (added, which becomes an AddGradient) and SrcAlpha
    // OneMinusSrcAlpha (which becomes a Gradient), plus the two mixed pairs, which are also
    // Gradients.
    return blend.blended &&
           (blend.source == BlendFactor::One || blend.source == BlendFactor::SrcAlpha) &&
           (blend.destination == BlendFactor::One ||
            blend.destination == BlendFactor::OneMinusSrcAlpha);
}

}  // namespace

bool UsesColour(const Emitter& emitter) {
    return emitter.colourStart != kWhite || emitter.colourEnd != kWhite;
}

// The order matters: white goes to None before anything else, and an unchanging colour is a Tint
// before the blend is looked at, so a filter blend still takes a single tint.
ColourForm ColourFormOf(const Emitter& emitter) {
    if (!UsesColour(emitter)) return ColourForm::None;
    if (!ChangesOverLife(emitter)) return ColourForm::Tint;
    const GameBlend blend = BlendAsTheGameReads(emitter.blend);
    // This judges the blend as the game reads it, not as the emitter spells it.
    if (!StagesAddUp(blend)) return ColourForm::Tint;
    if (blend.source == BlendFactor::One && blend.destination == BlendFactor::One)
        return ColourForm::AddGradient;
    return ColourForm::Gradient;
}

bool ColourChangeDropped(const Emitter& emitter) {
    return UsesColour(emitter) && ChangesOverLife(emitter) &&
           ColourFormOf(emitter) == ColourForm::Tint;
}

bool BrightnessFollowsColour(const Emitter& emitter) {
    if (ColourFormOf(emitter) != ColourForm::Gradient) return false;
    return emitter.tweenStart[TweenBrightness] != emitter.tweenEnd[TweenBrightness] ||
           emitter.tweenStartSpread[TweenBrightness] != 0.0f ||
           emitter.tweenEndSpread[TweenBrightness] != 0.0f;
}

// Only an AddGradient's copies are opaque, so only a None form or a white, alpha-keeping end of a
// Gradient yields a copy named after its frame. Example: stem "e_", two frames and a Gradient give
// e_c1_1.tga, e_c1_2.tga, e_c2_1.tga, e_c2_2.tga, in that order.
std::vector<TintedCopy> TintedCopiesOf(const Emitter& emitter, const std::string& stem) {
    std::vector<TintedCopy> copies;
    const ColourForm form = ColourFormOf(emitter);
    if (form == ColourForm::None) return copies;
    const bool opaque = form == ColourForm::AddGradient;
    const std::vector<std::string> frames = FrameNames(emitter);
    auto add = [&](const Rgb& tint, const char* name) {
        for (std::size_t f = 0; f < frames.size(); ++f) {
            TintedCopy copy;
            copy.source = frames[f];
            copy.tint = tint;
            copy.opaque = opaque;
            if (copy.IsTexture()) {
                copy.name = frames[f];
            } else {
                copy.name = stem;
                copy.name += name;
                if (frames.size() > 1) copy.name += "_" + std::to_string(f + 1);
                copy.name += ".tga";
            }
            copies.push_back(std::move(copy));
        }
    };
    add(emitter.colourStart, "c1");
    if (form != ColourForm::Tint) add(emitter.colourEnd, "c2");
    return copies;
}

// Both ends of the brightness are read once here and shared by every stage built below.
std::vector<ColourStage> ColourStagesOf(const Particle& particle, const Emitter& emitter) {
    std::vector<ColourStage> stages;
    const ColourForm form = ColourFormOf(emitter);
    if (form == ColourForm::None) return stages;
    const float b0 = particle.GetTween(TweenBrightness, 0.0f);
    const float b1 = particle.GetTween(TweenBrightness, 1.0f);
    switch (form) {
        case ColourForm::None:
            break;
        case ColourForm::Tint:
            // A Tint's single stage carries the brightness in rgbGen over the tween's own shape;
            // alpha is left to the opacity.
            stages.push_back({0, emitter.blend,
                              WaveOfShape(emitter.tweenShape[TweenBrightness], b0, b1), false});
            break;
        // The first stage fades the birth copy from b0 to 0 and the second brings in the end copy
        // from 0 to b1 along the same colour shape, so their sum moves between the two colours.
        // The second stage adds onto the first, by alpha only when the layer's own blend reads the
        // source alpha.
        case ColourForm::Gradient: {
            const bool byAlpha = BlendAsTheGameReads(emitter.blend).source == BlendFactor::SrcAlpha;
            stages.push_back({0, emitter.blend, WaveOfShape(emitter.colourShape, b0, 0.0f), false});
            stages.push_back({1, byAlpha ? "GL_SRC_ALPHA GL_ONE" : "GL_ONE GL_ONE",
                              WaveOfShape(emitter.colourShape, 0.0f, b1), false});
            break;
        }
        // Both stages are fully weighed by colour (1 to 0, and 0 to 1); the brightness moves into
        // their alpha instead.
        case ColourForm::AddGradient:
            stages.push_back(
                {0, "GL_SRC_ALPHA GL_ONE", WaveOfShape(emitter.colourShape, 1.0f, 0.0f), true});
            stages.push_back(
                {1, "GL_SRC_ALPHA GL_ONE", WaveOfShape(emitter.colourShape, 0.0f, 1.0f), true});
            break;
    }
    return stages;
}

std::vector<std::string> StageTextures(const Emitter& emitter) {
    // Only the keys are needed here, so the stem stays empty and the names are left unused.
    std::vector<TintedCopy> copies = TintedCopiesOf(emitter, std::string());
    const bool flipbook = IsFlipbook(emitter);
    if (copies.empty() && flipbook) {
        for (const std::string& frame : FrameNames(emitter)) {
            TintedCopy copy;
            copy.source = copy.name = frame;
            copies.push_back(std::move(copy));
        }
    }
    std::vector<std::string> keys;
    for (TintedCopy& copy : copies) {
        // With repeat set, even an untinted flipbook frame gets a full key, because TintKey
        // returns the bare path only for a texture that is not repeated.
        copy.repeat = flipbook;
        keys.push_back(TintKey(copy));
    }
    return keys;
}

void AddGameStages(GameParticle& game, const Particle& particle, const Emitter& emitter) {
    std::vector<ColourStage> stages = ColourStagesOf(particle, emitter);
    const std::vector<std::string> frames = FrameNames(emitter);
    // A flipbook without colour still needs one stage of its own so that its frames can be
    // stepped.
    if (stages.empty() && frames.size() > 1)
        stages.push_back({0, emitter.blend,
                          WaveOfShape(emitter.tweenShape[TweenBrightness],
                                      particle.GetTween(TweenBrightness, 0.0f),
                                      particle.GetTween(TweenBrightness, 1.0f)),
                          false});
    game.stageCount = static_cast<int>(std::min<std::size_t>(stages.size(), 2));
    game.frameCount = static_cast<int>(frames.size());
    game.frameRate = AsTheGameReads(emitter.frameRate);
    game.frameTurn = FrameTurn(particle, game.frameRate, game.frameCount, emitter.startFrame);
    const double spawn = particle.value[EmitSpawnTime];
    // With this frequency a wave runs once over the particle's life, starting from its spawn time.
    const double frequency = 1.0 / double{particle.value[EmitLife]};
    for (std::size_t k = 0; k < stages.size() && k < 2; ++k) {
        const ColourStage& stage = stages[k];
        GameStage& to = game.stages[k];
        to.texture = static_cast<std::uint8_t>(stage.copy);
        to.blend = BlendAsTheGameReads(stage.blend);
        to.rgb = GameWaveOf(stage.rgb, spawn, frequency);
        // An AddGradient stage takes its alpha from the brightness; every other stage takes it
        // from the opacity.
        const int alpha = stage.alphaIsBrightness ? TweenBrightness : TweenOpacity;
        to.alpha = GameWaveOf(WaveOfShape(emitter.tweenShape[alpha], particle.GetTween(alpha, 0.0f),
                                          particle.GetTween(alpha, 1.0f)),
                              spawn, frequency);
    }
}

std::optional<std::string> ColourChangeWarning(const Emitter& emitter) {
    if (!ColourChangeDropped(emitter)) return std::nullopt;
    return "The blend \"" + emitter.blend +
           "\" cannot change a particle's colour over its life (its stages do not add up): "
           "the game keeps the colour at birth. Use the blend \"add\" or \"blend\" for a "
           "colour that changes.";
}

// Frame textures are counted once across all layers through the set. Tinted copies are counted per
// layer and never merged, because each layer names its own.
std::size_t ImagesLoaded(const std::vector<const Emitter*>& visibleLayers) {
    std::set<std::string> textures;
    std::size_t copies = 0;
    for (const Emitter* e : visibleLayers) {
        for (const std::string& frame : FrameNames(*e)) textures.insert(frame);
        for (const TintedCopy& copy : TintedCopiesOf(*e, std::string()))
            if (!copy.IsTexture()) ++copies;
    }
    return textures.size() + copies;
}

std::string ColourText(const Rgb& colour) {
    return std::to_string(colour.r) + " " + std::to_string(colour.g) + " " +
           std::to_string(colour.b);
}

// Example: "255, 128 0" and "#ff8000" both give 255 128 0. "1234" is refused by the check after
// the three-digit limit, and "256" is refused by the range test.
std::optional<Rgb> ParseColour(const std::string& text) {
    std::size_t at = 0;
    auto skipBlanks = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    };
    skipBlanks();
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (at < text.size() && text[at] == '#') {
        ++at;
        int bytes[3] = {};
        for (int& byte : bytes) {
            if (at + 2 > text.size() || hex(text[at]) < 0 || hex(text[at + 1]) < 0)
                return std::nullopt;
            byte = hex(text[at]) * 16 + hex(text[at + 1]);
            at += 2;
        }
        skipBlanks();
        if (at != text.size()) return std::nullopt;
        return Rgb{static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                   static_cast<std::uint8_t>(bytes[2])};
    }
    int values[3] = {};
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            skipBlanks();
            // The comma is optional, so "1 2 3" and "1,2,3" read the same.
            if (at < text.size() && text[at] == ',') ++at;
            skipBlanks();
        }
        const std::size_t first = at;
        int value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - first < 3) {
            value = value * 10 + (text[at] - '0');
            ++at;
        }
        if (at == first || value > 255) return std::nullopt;
        if (at < text.size() && text[at] >= '0' && text[at] <= '9') return std::nullopt;
        values[k] = value;
    }
    skipBlanks();
    if (at != text.size()) return std::nullopt;
    return Rgb{static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
               static_cast<std::uint8_t>(values[2])};
}

// Example: a byte of 200 under a tint of 128 gives (25600 + 127) / 255 = 100. Any trailing bytes
// short of a full pixel are left untouched.
void TintPixels(std::vector<std::uint8_t>& rgba, const Rgb& tint, bool opaque) {
    const unsigned factors[3] = {tint.r, tint.g, tint.b};
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c)
            rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * factors[c] + 127u) / 255u);
        if (opaque) rgba[i + 3] = 255;
    }
}

// The tint takes six hex digits, then 'o' or 'a' for opaque or alpha, then 'r' or 'c' for repeated
// or clamped. A copy tinted 255 128 0, opaque and repeated, ends in "ff8000or".
std::string TintKey(const TintedCopy& copy) {
    if (copy.IsTexture() && !copy.repeat) return copy.source;
    char tint[16];
    std::snprintf(tint, sizeof tint, "%02x%02x%02x%c%c", copy.tint.r, copy.tint.g, copy.tint.b,
                  copy.opaque ? 'o' : 'a', copy.repeat ? 'r' : 'c');
    return copy.source + kTintMark + tint;
}

std::optional<TintedCopy> ParseTintKey(const std::string& key) {
    const std::size_t mark = key.rfind(kTintMark);
    // The nine characters after the path are the mark, six hex digits and the two letters; any
    // other length is not a key.
    if (mark == std::string::npos || key.size() - mark != 9) return std::nullopt;
    const std::string tint = key.substr(mark + 1, 6);
    const std::optional<Rgb> rgb = ParseColour("#" + tint);
    const char alpha = key[mark + 7];
    const char edges = key.back();
    if (!rgb || (alpha != 'o' && alpha != 'a') || (edges != 'r' && edges != 'c'))
        return std::nullopt;
    TintedCopy copy;
    copy.source = key.substr(0, mark);
    // The name keeps the whole key, so the copy can be looked up again by the same text.
    copy.name = key;
    copy.tint = *rgb;
    copy.opaque = alpha == 'o';
    copy.repeat = edges == 'r';
    return copy;
}

}  // namespace vexlume
