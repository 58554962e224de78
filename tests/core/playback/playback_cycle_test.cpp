/*
 * Tests the playback cycle helpers. CycleLength derives the length of one loop from the particles
 * of the visible layers. PlaceInCycle splits a clock time into the start of its cycle and the time
 * within it. LayerOf builds a layer that holds only particles with the given life and spawn time,
 * and sets the emitter's count to match.
 */
#include "core/playback/playback_cycle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

vexlume::Layer LayerOf(std::vector<std::pair<float, float>> lifeAndSpawn) {
    vexlume::Layer layer;
    layer.emitter.particleCount = static_cast<std::int32_t>(lifeAndSpawn.size());
    for (const auto& [life, spawn] : lifeAndSpawn) {
        Particle p;
        p.value[EmitLife] = life;
        p.value[EmitSpawnTime] = spawn;
        layer.particles.push_back(p);
    }
    return layer;
}

// The cycle is the longest life together with that particle's spawn time
// (as its phase takes it: wrapped into a life), over the visible layers.
TEST(PlaybackCycle, TheLongestLifeWithItsSpawnTime) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each expected value is the largest life × (1 + spawn wrapped into [0, 1)) among particles of
    // visible layers. For example, life 3 at spawn 0.5 gives 3 × 1.5 = 4.5, which beats life 4 at
    // spawn 0, giving 4. A NaN life is passed over. With no particle the result is 1, and a life
    // of 0.01 gives 0.1 rather than 0.01.
    const struct {
        const char* name;
        std::vector<std::vector<std::pair<float, float>>> layers;
        std::vector<bool> hidden;
        double cycle;
    } cases[] = {
        {"one particle", {{{2.0f, 0.25f}}}, {false}, 2.5},
        {"the longest of several", {{{2.0f, 0.0f}, {3.0f, 0.5f}, {4.0f, 0.0f}}}, {false}, 4.5},
        {"a spawn time wraps into the life", {{{2.0f, 1.25f}, {2.0f, -0.75f}}}, {false}, 2.5},
        {"over the layers", {{{1.0f, 0.0f}}, {{3.0f, 0.0f}}}, {false, false}, 3.0},
        {"a hidden layer does not count", {{{1.0f, 0.5f}}, {{9.0f, 0.0f}}}, {false, true}, 1.5},
        {"no particle", {{}}, {false}, 1.0},
        {"a life that is no number", {{{nan, 0.0f}, {2.0f, 0.0f}}}, {false}, 2.0},
        {"a very short life", {{{0.01f, 0.0f}}}, {false}, 0.1},
    };
    for (const auto& c : cases) {
        vexlume::Effect effect;
        effect.layers.clear();
        for (std::size_t i = 0; i < c.layers.size(); ++i) {
            effect.layers.push_back(LayerOf(c.layers[i]));
            effect.layers.back().hidden = c.hidden[i];
        }
        EXPECT_NEAR(vexlume::CycleLength(effect), c.cycle, 1e-6) << c.name;
    }
}

// Where a clock time falls: the cycle it is in and the time within it.
TEST(PlaybackCycle, PlacesTheClockInItsCycle) {
    const struct {
        double time, length, start, within;
    } cases[] = {{0.0, 2.5, 0.0, 0.0},   {1.0, 2.5, 0.0, 1.0},     {2.5, 2.5, 2.5, 0.0},
                 {7.25, 2.5, 5.0, 2.25}, {100.1, 1.0, 100.0, 0.1}, {-3.0, 2.0, 0.0, 0.0}};
    for (const auto& c : cases) {
        const vexlume::CyclePlace place = vexlume::PlaceInCycle(c.time, c.length);
        EXPECT_NEAR(place.start, c.start, 1e-9) << c.time;
        EXPECT_NEAR(place.within, c.within, 1e-9) << c.time;
        // Whatever the time, the time within the cycle stays in [0, length).
        EXPECT_GE(place.within, 0.0);
        EXPECT_LT(place.within, c.length);
    }
}

}  // namespace
