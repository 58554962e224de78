#pragma once

#include <cstdint>

#include "core/engine/engine_waves.h"
#include "core/engine/game_blend.h"
#include "core/engine/shaped_waves.h"
#include "core/model/vector3.h"

class Particle;
namespace vexlume {
struct Emitter;
}

// A particle's shader as the game holds it once it has read our script:
// every number is the text we write, read back into a float as the game's
// parser reads it, and every wave is the one the script names.
namespace vexlume {

// A stage of a coloured particle's shader (core/colour/layer_colour.h):
// which of its layer's stage textures it reads, its blend and its waves.
struct GameStage {
    std::uint8_t texture = 0;
    GameBlend blend;
    engine::Wave rgb;
    engine::Wave alpha;
};

struct GameParticle {
    // Where its brush's face stands, from the emitter's: its start point as
    // the map compiler places the face the prefab describes
    // (AsTheCompilerPlaces).
    float start[3] = {0.0f, 0.0f, 0.0f};
    // deformVertexes move: the displacement over one life and its wave.
    float move[3] = {0.0f, 0.0f, 0.0f};
    engine::Wave moveWave;
    // The second move of a rising effect, along the game's up axis (0: none).
    float rise = 0.0f;
    engine::Wave riseWave;
    // tcMod rotate's speed in degrees a second.
    float rotation = 0.0f;
    // alphaGen, rgbGen and tcMod stretch, by tween index.
    engine::Wave tween[3];
    // The stages of a coloured particle, each with the rotation and the
    // stretch above; none: the one stage of the layer's texture, drawn by
    // the waves of tween.
    int stageCount = 0;
    GameStage stages[2];
    // A flipbook's frames (1: none), their rate as the game reads it, and
    // the particle's turn of their list (core/flipbook/flipbook.h): a
    // stage's texture is its set's frame at that turn.
    int frameCount = 1;
    float frameRate = 0.0f;
    int frameTurn = 0;
};

// A wave of the script as the game reads it: its numbers from our text,
// its phase the spawn time plus the wave's shift.
engine::Wave GameWaveOf(const ShapedWave& shaped, double spawn, double frequency);

// A number as the game reads our text of it: six decimals, then a float.
float AsTheGameReads(double value);

// A coordinate of a brush that the prefab moves by `value`, as the map
// compiler places the vertices of the face it makes of the brush: the
// prefab's six decimals read back, rounded to the nearest eighth of a unit,
// to which the compiler rounds every vertex of a brush's face. The
// engine's autosprite centres the sprite on the mean of the face's
// corners, which so moves by the rounded value.
float AsTheCompilerPlaces(double value);

// The shader of a particle of the emitter (shapes and rise included).
GameParticle GameParticleOf(const Particle& particle, const Emitter& emitter);

// The particle's displacement from the emitter at shader time t, in the
// effect's axes, added up in floats as the renderer moves the vertices.
Vector3 GameOffset(const GameParticle& particle, double time);

}  // namespace vexlume
