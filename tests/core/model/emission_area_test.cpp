// Where particles start in an emitter's emission area.
#include <gtest/gtest.h>

#include <cmath>

#include "core/model/emitter.h"
#include "core/model/generation.h"
#include "core/model/random_generator.h"

namespace {

using vexlume::AreaPoint;
using vexlume::AreaShape;
using vexlume::Emitter;

double Length(const Vector3& v) {
    return std::sqrt(double{v.x} * v.x + double{v.y} * v.y + double{v.z} * v.z);
}

// Worked start points for given draws: the box's corners at the lowest and
// highest draws, the ring at its radius, the sphere's surface at its
// radius, the disc and the sphere at their centres for the lowest radius
// draw.
TEST(EmissionArea, WorkedPointsOfEachShape) {
    const float box[3] = {200.0f, 100.0f, 50.0f};
    const int lowest[3] = {0, 0, 0};
    const int highest[3] = {32767, 32767, 32767};
    const Vector3 low = AreaPoint(AreaShape::Box, box, lowest);
    EXPECT_EQ(low.x, -100.0f);
    EXPECT_EQ(low.y, -50.0f);
    EXPECT_EQ(low.z, -25.0f);
    const Vector3 high = AreaPoint(AreaShape::Box, box, highest);
    EXPECT_NEAR(high.x, 100.0f, 1e-4);
    EXPECT_NEAR(high.y, 50.0f, 1e-4);
    EXPECT_NEAR(high.z, 25.0f, 1e-4);

    const float radius[3] = {64.0f, 0.0f, 0.0f};
    // A quarter turn of the ring: the draw 8192 of 32768.
    const int quarter[3] = {8192, 0, 0};
    const Vector3 ring = AreaPoint(AreaShape::Ring, radius, quarter);
    EXPECT_NEAR(ring.x, 0.0f, 1e-5);
    EXPECT_NEAR(ring.y, 64.0f, 1e-5);
    EXPECT_EQ(ring.z, 0.0f);
    // The disc's radius draw of 0 is its centre; of 32767 its rim.
    const int centre[3] = {5000, 0, 0};
    EXPECT_EQ(Length(AreaPoint(AreaShape::Disc, radius, centre)), 0.0);
    const int rim[3] = {5000, 32767, 0};
    EXPECT_NEAR(Length(AreaPoint(AreaShape::Disc, radius, rim)), 64.0, 1e-4);
    // The sphere's poles: the height draw 0 is the bottom, 32767 the top.
    const int bottom[3] = {0, 123, 32767};
    const Vector3 south = AreaPoint(AreaShape::SphereSurface, radius, bottom);
    EXPECT_NEAR(south.z, -64.0f, 1e-4);
    EXPECT_NEAR(Length(south), 64.0, 1e-4);
    const int innermost[3] = {20000, 123, 0};
    EXPECT_EQ(Length(AreaPoint(AreaShape::Sphere, radius, innermost)), 0.0);
}

// Whatever the draws, each shape keeps its points where it should: on the
// ring and the sphere's surface at the radius, inside the disc, the sphere
// and the box, the flat shapes in the emitter's plane.
TEST(EmissionArea, EveryDrawStaysInItsShape) {
    const float radius[3] = {37.5f, 0.0f, 0.0f};
    const float box[3] = {10.0f, 20.0f, 30.0f};
    RandomSequence random{4242};
    for (int n = 0; n < 2000; ++n) {
        const int r[3] = {random.Next(), random.Next(), random.Next()};
        const Vector3 ring = AreaPoint(AreaShape::Ring, radius, r);
        EXPECT_NEAR(Length(ring), 37.5, 1e-4);
        EXPECT_EQ(ring.z, 0.0f);
        const Vector3 disc = AreaPoint(AreaShape::Disc, radius, r);
        EXPECT_LE(Length(disc), 37.5 + 1e-4);
        EXPECT_EQ(disc.z, 0.0f);
        EXPECT_NEAR(Length(AreaPoint(AreaShape::SphereSurface, radius, r)), 37.5, 1e-4);
        EXPECT_LE(Length(AreaPoint(AreaShape::Sphere, radius, r)), 37.5 + 1e-4);
        const Vector3 b = AreaPoint(AreaShape::Box, box, r);
        EXPECT_LE(std::fabs(b.x), 5.0f);
        EXPECT_LE(std::fabs(b.y), 10.0f);
        EXPECT_LE(std::fabs(b.z), 15.0f);
    }
}

// A point emitter's particles are those it always drew: thirteen draws a
// particle, every start at the emitter, whatever size an unused area has.
// An area takes its draws after each particle's thirteen, so the first
// particle's values stay and the next ones move on.
TEST(EmissionArea, APointKeepsItsParticlesAndAnAreaDrawsAfterThem) {
    Emitter point;
    point.particleCount = 5;
    point.areaSize[0] = 99.0f;
    const ParticleArray plain = vexlume::DrawParticles(point, 1);
    Emitter unsized;
    unsized.particleCount = 5;
    const ParticleArray same = vexlume::DrawParticles(unsized, 1);
    ASSERT_EQ(plain.size(), 5u);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_TRUE(plain[i].SameAs(same[i])) << i;
        EXPECT_EQ(Length(plain[i].start), 0.0);
    }
    EXPECT_EQ(vexlume::StateAfterDrawing(point, 1), RandomSequence::Jump(1, 5 * 13));

    Emitter ring = point;
    ring.area = AreaShape::Ring;
    ring.areaSize[0] = 50.0f;
    const ParticleArray around = vexlume::DrawParticles(ring, 1);
    EXPECT_EQ(vexlume::DrawsPerParticle(ring), 14u);
    EXPECT_EQ(vexlume::StateAfterDrawing(ring, 1), RandomSequence::Jump(1, 5 * 14));
    // The first particle's own values are the point's; its start is the
    // fourteenth draw's place on the ring.
    EXPECT_EQ(around[0].move.x, plain[0].move.x);
    EXPECT_EQ(around[0].value[EmitSpawnTime], plain[0].value[EmitSpawnTime]);
    EXPECT_NEAR(Length(around[0].start), 50.0, 1e-4);
    RandomSequence fourteenth{RandomSequence::Jump(1, 13)};
    const int r[3] = {fourteenth.Next(), 0, 0};
    const Vector3 expected = AreaPoint(AreaShape::Ring, ring.areaSize, r);
    EXPECT_EQ(around[0].start.x, expected.x);
    EXPECT_EQ(around[0].start.y, expected.y);
}

// The area turns with the emitter: the disc of an emitter turned 90
// degrees about X stands upright, in the plane of x and z.
TEST(EmissionArea, TurnsWithTheEmitter) {
    Emitter upright;
    upright.particleCount = 200;
    upright.rotationBase = Vector3(90.0f, 0.0f, 0.0f);
    upright.area = AreaShape::Disc;
    upright.areaSize[0] = 40.0f;
    const ParticleArray particles = vexlume::DrawParticles(upright, 7);
    float largestZ = 0.0f;
    for (const Particle& p : particles) {
        EXPECT_LE(Length(p.start), 40.0 + 1e-3);
        largestZ = std::max(largestZ, std::fabs(p.start.z));
        // The turned disc is the plane of x and z: no depth along y.
        EXPECT_NEAR(p.start.y, 0.0f, 1e-3);
    }
    EXPECT_GT(largestZ, 20.0f);
}

}  // namespace
