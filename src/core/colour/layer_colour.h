#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/game_blend.h"
#include "core/engine/game_particle.h"
#include "core/engine/shaped_waves.h"
#include "core/model/emitter.h"
#include "core/model/particle.h"

// A layer's colour over the particles' life, in the form the game draws
// the same on every client. `rgbGen const` is taken as bytes once and
// never scaled with the client's light, so an overbright (fullscreen)
// client shows it twice as bright; an `rgbGen wave` that stays at or below
// 1 is scaled with the light as the picture is, and looks the same
// everywhere. So the colour goes into the images: copies of the texture
// tinted by the colour at birth and by the colour at the end, each drawn in
// a stage of its own whose `rgbGen wave` weighs it (one going from full to
// nothing over the life, the other from nothing to full, along the
// colour's shape). The stages add up to the colour between the two. A
// colour that does not change needs one copy and the one stage; white
// stays the texture itself.
namespace vexlume {

// Whether the layer's particles have a colour other than the texture's own.
bool UsesColour(const Emitter& emitter);

enum class ColourForm {
    None,         // white to white: the texture and its one stage, as ever
    Tint,         // one colour all life long: one tinted copy, one stage
    Gradient,     // two copies, their stages weighed by the brightness at
                  // birth and at the end along the colour's shape
    AddGradient,  // an added blend: two opaque copies added by their alpha,
                  // which carries the brightness, the colour in rgbGen
};
// Which form the emitter takes. A colour that changes over the life under
// a blend whose stages do not add up (filter, opaque, factors that read the
// colour drawn) keeps its colour at birth: a Tint (ColourChangeDropped).
ColourForm ColourFormOf(const Emitter& emitter);
// Whether the emitter asks for a change of colour the blend cannot show.
bool ColourChangeDropped(const Emitter& emitter);
// Whether the stages weigh the brightness only at birth and at the end
// (a Gradient whose brightness changes over the life too): between them the
// colour and the brightness go together along the colour's shape.
bool BrightnessFollowsColour(const Emitter& emitter);

// An image a coloured layer's stages read: the texture tinted by a colour,
// its alpha kept or made opaque. A white copy that keeps the alpha is the
// texture itself, and needs no file.
struct TintedCopy {
    std::string name;    // the path the shader names; the texture's own for none
    std::string source;  // the texture it is made of
    Rgb tint;
    bool opaque = false;
    // Read repeated at its edges rather than clamped (an animMap frame's);
    // the Game View's concern alone.
    bool repeat = false;
    bool IsTexture() const { return tint == kWhite && !opaque; }
};
// The copies of a layer whose shaders are named from `stem`, the shader
// names before their numbers ("textures/MAP/EFFECT_", or with the layer's
// part): STEMc1.tga for the colour at birth, STEMc2.tga for the colour at
// the end; for a flipbook (core/flipbook) one of each frame's picture:
// STEMc1_1.tga, STEMc1_2.tga, ... None for None; one set for a Tint; two
// for a gradient, the birth's first.
std::vector<TintedCopy> TintedCopiesOf(const Emitter& emitter, const std::string& stem);

// One stage of a coloured particle's shader.
struct ColourStage {
    std::size_t copy = 0;            // index into TintedCopiesOf
    std::string blend;               // the blendfunc line's words
    ShapedWave rgb;                  // rgbGen wave
    bool alphaIsBrightness = false;  // alphaGen takes the brightness wave, not the opacity
};
// The stages of a particle of the emitter; empty for ColourForm::None.
std::vector<ColourStage> ColourStagesOf(const Particle& particle, const Emitter& emitter);

// The Game View's names of the textures the layer's stages read (TintKey
// of each copy, or of each frame of a flipbook without colour), a stage's
// set from GameStage::texture x frames on; none for a layer of one plain
// texture.
std::vector<std::string> StageTextures(const Emitter& emitter);
// Puts the particle's stages and frames, as the game reads them from the
// script, into its game shader; none for a layer of one plain texture.
void AddGameStages(GameParticle& game, const Particle& particle, const Emitter& emitter);

// What the Game Check says of a layer's colour: a change of colour its
// blend cannot show (ColourChangeDropped), as a warning; nothing otherwise.
std::optional<std::string> ColourChangeWarning(const Emitter& emitter);
// The images the game loads for the visible layers' shaders: each texture
// once, and each layer's own tinted copies.
std::size_t ImagesLoaded(const std::vector<const Emitter*>& visibleLayers);
// The most images the engine holds in the whole game, its own included.
inline constexpr std::size_t kEngineImages = 2048;

// "255 128 0" as the fields show a colour.
std::string ColourText(const Rgb& colour);
// Three whole numbers from 0 to 255 (red, green, blue), apart by blanks or
// commas, or #RRGGBB; nothing for any other text.
std::optional<Rgb> ParseColour(const std::string& text);

// Pixels (four bytes each) tinted by the colour, their alpha kept or made
// 255: each of red, green and blue the byte times the colour's byte over
// 255, rounded to the nearest byte.
void TintPixels(std::vector<std::uint8_t>& rgba, const Rgb& tint, bool opaque);

// The name the Game View gives a tinted copy's texture: the texture's path
// and the tint, in a text no path of the game holds; and back.
std::string TintKey(const TintedCopy& copy);
std::optional<TintedCopy> ParseTintKey(const std::string& key);

}  // namespace vexlume
