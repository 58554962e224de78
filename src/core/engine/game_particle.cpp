/*
 * Turns a particle and its emitter into the numbers the game holds after reading the exported
 * text, and gives the particle's offset from those numbers. Each value is written as text and
 * parsed back into a float. Start positions are also rounded to eighths, so the preview uses the
 * rounded values rather than the model's own. GameParticleOf builds the move, rise and three tween
 * waves, all sharing the spawn time as phase and 1 / life as frequency. GameOffset then evaluates
 * the move and rise waves at a shader time.
 */
#include "core/engine/game_particle.h"

#include <charconv>
#include <cmath>

#include "core/engine/shaped_waves.h"
#include "core/model/emitter.h"
#include "core/model/particle.h"
#include "core/text/number_format.h"

namespace vexlume {

// Reads back exactly the digits WriteFixed6 produced, parsed as a double and then narrowed to a
// float, the way the game reads a number.
float AsTheGameReads(double value) {
    char text[340];
    char* end = WriteFixed6(text, value);
    // The game reads a double and keeps a float.
    double read = 0.0;
    std::from_chars(text, end, read);
    return static_cast<float>(read);
}

float AsTheCompilerPlaces(double value) {
    char text[340];
    char* end = WriteFixed6(text, value);
    double read = 0.0;
    std::from_chars(text, end, read);
    // Rounds to the nearest eighth, halves upwards: 3.3 gives floor(26.9) / 8 = 3.25, and 0.0625
    // gives 0.125.
    return static_cast<float>(std::floor(read * 8.0 + 0.5) / 8.0);
}

engine::Wave GameWaveOf(const ShapedWave& shaped, double spawn, double frequency) {
    engine::Wave wave;
    wave.func = shaped.func;
    wave.base = AsTheGameReads(shaped.base);
    wave.amplitude = AsTheGameReads(shaped.amplitude);
    // The spawn time and the shape's phase shift are summed in doubles, so the value is rounded
    // only once.
    wave.phase = AsTheGameReads(spawn + shaped.phaseShift);
    wave.frequency = AsTheGameReads(frequency);
    return wave;
}

namespace {

engine::Wave WaveOf(const ShapedWave& shaped, double spawn, double frequency) {
    return GameWaveOf(shaped, spawn, frequency);
}

}  // namespace

GameParticle GameParticleOf(const Particle& particle, const Emitter& emitter) {
    // Line's phase is the spawn time as a float; the late shapes add to it
    // in doubles, as the writer does.
    const double spawn = particle.value[EmitSpawnTime];
    // A life of 2 seconds gives a frequency of 0.5, so each wave reads through its whole table
    // once over the particle's life.
    const double frequency = 1.0 / double{particle.value[EmitLife]};
    GameParticle game;
    // Only a start away from the origin is rounded onto eighths; otherwise game.start stays as
    // GameParticle initialises it.
    if (particle.start.x != 0.0f || particle.start.y != 0.0f || particle.start.z != 0.0f) {
        game.start[0] = AsTheCompilerPlaces(particle.start.x);
        game.start[1] = AsTheCompilerPlaces(particle.start.y);
        game.start[2] = AsTheCompilerPlaces(particle.start.z);
    }
    game.move[0] = AsTheGameReads(particle.move.x);
    game.move[1] = AsTheGameReads(particle.move.y);
    game.move[2] = AsTheGameReads(particle.move.z);
    // The move is the line shape from 0 to 1, so the move vector is scaled up from nothing over
    // the life.
    game.moveWave = WaveOf(WaveOfShape(TweenShape::Line, 0.0f, 1.0f), spawn, frequency);
    // With a rise of 0, rise and riseWave stay unset, and GameOffset skips them by the same test.
    if (emitter.rise != 0.0f) {
        game.rise = AsTheGameReads(emitter.rise);
        game.riseWave = WaveOf(RiseWave(emitter.riseShape), spawn, frequency);
    }
    game.rotation = AsTheGameReads(particle.value[EmitRotation]);
    for (int k = 0; k < 3; ++k) {
        const TweenShape shape = emitter.tweenShape[k];
        // Each tween slot takes the emitter's shape for that slot, running between the particle's
        // values at the start (0) and the end (1) of its life.
        game.tween[k] =
            WaveOf(WaveOfShape(shape, particle.GetTween(k, 0.0f), particle.GetTween(k, 1.0f)),
                   spawn, frequency);
    }
    return game;
}

Vector3 GameOffset(const GameParticle& particle, double time) {
    // Each move scales its vector by its wave's value and adds it.
    const float scale = engine::Eval(particle.moveWave, time);
    Vector3 offset(particle.start[0] + particle.move[0] * scale,
                   particle.start[1] + particle.move[1] * scale,
                   particle.start[2] + particle.move[2] * scale);
    // The rise is added to the height (z) only.
    if (particle.rise != 0.0f) offset.z += particle.rise * engine::Eval(particle.riseWave, time);
    return offset;
}

}  // namespace vexlume
