/*
 * Checks Matrix4 and its helpers against exact expectations: a new or reset matrix is the
 * identity, single and chained rotations turn unit vectors as the effect expects, Transform
 * ignores the fourth row, Multiply puts its argument on the left and rounds each step to float,
 * and DegreesToRadians uses its float constants in a fixed order. The second half checks that
 * RotatedUnitZ and UnitZTurner give, bit for bit, what the full X, Y, Z product does to (0,0,1).
 * FullProduct is the reference for that check. Bits compares raw patterns so that signed zeros and
 * NaN payloads also count.
 */
#include "core/model/matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

namespace {

// Absolute tolerance for the rotation checks: a float turn of 90 degrees leaves its cosine near
// zero but not at it, so exact equality would fail there.
constexpr float kTolerance = 1e-6f;

void ExpectNear(const Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, kTolerance);
    EXPECT_NEAR(v.y, y, kTolerance);
    EXPECT_NEAR(v.z, z, kTolerance);
}

TEST(Matrix4, NewAndIdentityLeaveVectorsUnchanged) {
    Matrix4 m;
    Vector3 v(1.5f, -2.0f, 3.25f);
    m.Transform(v);
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.y, -2.0f);
    EXPECT_EQ(v.z, 3.25f);
    m.RotateZ(1.0f);
    m.Identity();
    // Identity must reset every element after RotateZ has changed them. With the row-major
    // indexing the tests use, indices 0, 5, 10 and 15 (i % 5 == 0) are the diagonal and must be 1;
    // all others must be 0.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.elements[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
}

struct RotationCase {
    const char* name;
    // The fields run x, z, y, so each case below gives the Z angle second and the Y angle third.
    float x_deg, z_deg, y_deg;  // applied X, then Y, then Z when non-zero
    Vector3 in;
    Vector3 out;
};

class RotationTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationTest, TurnsAsTheEffectExpects) {
    const RotationCase& c = GetParam();
    Matrix4 m;
    // However the fields are ordered, the turns are applied in the order X, Y, Z, and a zero angle
    // is not applied at all.
    if (c.x_deg != 0) m.RotateX(DegreesToRadians(c.x_deg));
    if (c.y_deg != 0) m.RotateY(DegreesToRadians(c.y_deg));
    if (c.z_deg != 0) m.RotateZ(DegreesToRadians(c.z_deg));
    Vector3 v = c.in;
    m.Transform(v);
    ExpectNear(v, c.out.x, c.out.y, c.out.z);
}

// Worked cases: X90 takes +Z to -Y, Y90 takes +Z to -X, and Z90 takes +X to -Y. In X90ThenZ90 the
// X turn acts first, taking +Z to -Y, and then Z90 takes -Y to -X.
INSTANTIATE_TEST_SUITE_P(Cases, RotationTest,
                         ::testing::Values(RotationCase{"X90", 90, 0, 0, {0, 0, 1}, {0, -1, 0}},
                                           RotationCase{"Y90", 0, 0, 90, {0, 0, 1}, {-1, 0, 0}},
                                           RotationCase{"Z90", 0, 90, 0, {1, 0, 0}, {0, -1, 0}},
                                           RotationCase{
                                               "X90ThenZ90", 90, 90, 0, {0, 0, 1}, {-1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a, b and g for X, Y and Z, the expected vector is the third column of the combined matrix
// written out in full, so a change of sign convention or of order fails here.
TEST(Matrix4, ThreeAnglesGiveTheClosedForm) {
    const float a = 0.3f, b = -0.7f, g = 2.1f;
    Matrix4 m;
    m.RotateX(a);
    m.RotateY(b);
    m.RotateZ(g);
    Vector3 v(0, 0, 1);
    m.Transform(v);
    ExpectNear(v, -std::cos(g) * std::sin(b) * std::cos(a) - std::sin(g) * std::sin(a),
               std::sin(g) * std::sin(b) * std::cos(a) - std::cos(g) * std::sin(a),
               std::cos(b) * std::cos(a));
}

// Elements 12 to 14 and a zero in 15 make up row three. Because they leave (1,2,3) unchanged,
// Transform reads neither a translation nor a divisor from that row.
TEST(Matrix4, RowThreeIsNeverRead) {
    Matrix4 m;
    m.elements[12] = 5;
    m.elements[13] = 6;
    m.elements[14] = 7;
    m.elements[15] = 0;
    Vector3 v(1, 2, 3);
    m.Transform(v);
    ExpectNear(v, 1, 2, 3);
}

TEST(Matrix4, MultiplyPutsTheFactorOnTheLeft) {
    Matrix4 left, right;
    for (int i = 0; i < 16; ++i) {
        left.elements[i] = static_cast<float>(i + 1);
        right.elements[i] = static_cast<float>(i % 3 - 1);
    }
    Matrix4 product = right;
    product.Multiply(left);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) {
            float expected = 0;
            for (int j = 0; j < 4; ++j)
                expected += left.elements[4 * r + j] * right.elements[4 * j + k];
            EXPECT_EQ(product.elements[4 * r + k], expected);
        }
    // Multiplying by itself reads both copies before writing.
    Matrix4 square = left;
    square.Multiply(square);
    // Row 0 of left is (1,2,3,4) and column 0 is (1,5,9,13), so element 0 is 1 + 10 + 27 + 52 =
    // 90. Reading an element that was already overwritten would give a different sum.
    EXPECT_EQ(square.elements[0], 1 * 1 + 2 * 5 + 3 * 9 + 4 * 13);
}

TEST(Matrix4, EachAdditionIsRoundedToFloat) {
    // 1 + 2^-30 is lost in float before -1 is added; in double it would survive.
    Matrix4 left, right;
    left.Identity();
    right.Identity();
    left.elements[0] = 1.0f;
    left.elements[1] = 1.0f;
    left.elements[2] = 1.0f;
    right.elements[0] = 1.0f;
    right.elements[4] = std::ldexp(1.0f, -30);
    right.elements[8] = -1.0f;
    right.Multiply(left);
    // Row 0 of left is (1,1,1,0) and column 0 of right is (1, 2^-30, -1, 0), so the sum runs 1 +
    // 2^-30 - 1. Each step rounds to float, which gives exactly 0.
    EXPECT_EQ(right.elements[0], 0.0f);
}

TEST(DegreesToRadians, UsesTheFloatConstantsInOrder) {
    EXPECT_EQ(DegreesToRadians(90.0f),
              static_cast<float>(90.0 * double{0.0055555557f} * double{3.1415927f}));
    EXPECT_EQ(DegreesToRadians(0.0f), 0.0f);
}

// Multiplying by 0 gives zeros and multiplying by 1 gives the same components. operator* returns a
// new vector and leaves v as it was.
TEST(Vector3, Scaling) {
    Vector3 v(1.5f, -2.0f, 4.0f);
    Vector3 zero = v * 0.0f;
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    Vector3 same = v * 1.0f;
    EXPECT_EQ(same.x, 1.5f);
    EXPECT_EQ(same.y, -2.0f);
    EXPECT_EQ(same.z, 4.0f);
    EXPECT_EQ(v.x, 1.5f);
}

}  // namespace

namespace {

// Reference path for the unit-Z tests: RotateX, RotateY and RotateZ on a new matrix, then
// Transform of (0,0,1).
Vector3 FullProduct(float ax, float ay, float az) {
    Matrix4 rotation;
    rotation.RotateX(ax);
    rotation.RotateY(ay);
    rotation.RotateZ(az);
    Vector3 v(0.0f, 0.0f, 1.0f);
    rotation.Transform(v);
    return v;
}

// Returns the raw bit pattern of a float. With this, -0 differs from +0 and two NaNs compare by
// their bits, where == would fail.
std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// Inverse of Bits. It turns arbitrary 32-bit patterns into floats, which may be NaNs, infinities
// or subnormals.
float FromBits(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

}  // namespace

// The one-column shortcut of particle generation gives every bit of the
// full products: signs of zero, NaN and infinity included.
TEST(RotatedUnitZ, MatchesTheFullProductsBitForBit) {
    // The fixed angles cover both signed zeros, tiny and huge values, both infinities, NaN of each
    // sign, the largest float and the smallest subnormal.
    std::vector<float> angles = {0.0f,     -0.0f,     1.0f, -1.0f, 1e-30f,  -1e-30f,  1e30f, -1e30f,
                                 INFINITY, -INFINITY, NAN,  -NAN,  3.4e38f, 1.4e-45f, 1e-7f};
    // Whole and half turns in the effect's own conversion, where sines and
    // cosines come out exactly zero or one.
    for (int degrees = -720; degrees <= 720; degrees += 15)
        angles.push_back(DegreesToRadians(static_cast<float>(degrees)));
    // The fixed seed draws the same angles on every run, so any mismatch can be reproduced.
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> anyDegrees(-1000.0f, 1000.0f);
    for (int i = 0; i < 64; ++i) angles.push_back(DegreesToRadians(anyDegrees(random)));
    // Random bit patterns add arbitrary floats, including NaNs with payloads.
    for (int i = 0; i < 64; ++i) angles.push_back(FromBits(static_cast<std::uint32_t>(random())));

    std::size_t compared = 0;
    // An ASSERT_EQ inside the lambda returns only from this call, though the test is still marked
    // failed. The streamed angles name the failing triple.
    auto compare = [&](float ax, float ay, float az) {
        const Vector3 fast = RotatedUnitZ(ax, ay, az);
        const Vector3 full = FullProduct(ax, ay, az);
        ASSERT_EQ(Bits(fast.x), Bits(full.x)) << ax << " " << ay << " " << az;
        ASSERT_EQ(Bits(fast.y), Bits(full.y)) << ax << " " << ay << " " << az;
        ASSERT_EQ(Bits(fast.z), Bits(full.z)) << ax << " " << ay << " " << az;
        ++compared;
    };
    // Each pair of X and Y angles is tried with five Z angles taken by index: 0, -1, NaN, and -645
    // and -345 degrees from the whole-degree steps.
    for (float ax : angles)
        for (float ay : angles)
            for (float az : {angles[0], angles[3], angles[10], angles[20], angles[40]})
                compare(ax, ay, az);
    for (int i = 0; i < 200000; ++i)
        compare(DegreesToRadians(anyDegrees(random)), DegreesToRadians(anyDegrees(random)),
                DegreesToRadians(anyDegrees(random)));
    // There are 240 angles, giving 240 × 240 × 5 = 288000 pair comparisons plus 200000 random
    // ones. The bound only confirms that the loops ran.
    EXPECT_GT(compared, 200000u);
}

// Turns in a row, an axis kept or changed from one to the next (a signed
// zero for the other zero, a non-finite angle between): the same bits as
// RotatedUnitZ each time.
TEST(UnitZTurner, TurnsInARowMatchRotatedUnitZ) {
    // The kept angles repeat values and put the two zeros side by side. The turner therefore sees
    // an axis unchanged, an axis changed from +0 to -0, and non-finite values between finite ones.
    const float kept[] = {0.0f,
                          -0.0f,
                          0.0f,
                          DegreesToRadians(10.0f),
                          DegreesToRadians(10.0f),
                          NAN,
                          INFINITY,
                          DegreesToRadians(-90.0f),
                          1e-30f,
                          -1e-30f};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> anyDegrees(-720.0f, 720.0f);
    // One turner serves all 20000 calls, so any state it carries from one call to the next is
    // exercised. Each result must still match a fresh RotatedUnitZ.
    UnitZTurner turner;
    std::size_t compared = 0;
    for (int i = 0; i < 20000; ++i) {
        // Each axis in turn keeps one angle for a while or draws a new one.
        const float fixed = kept[(i / 7) % std::size(kept)];
        const float drawn = DegreesToRadians(anyDegrees(random));
        // X keeps the angle on every third iteration and Y on the iteration after it, otherwise
        // using a second kept angle that changes every 13 iterations. Z draws a new angle on every
        // fifth iteration. Each axis therefore both holds and changes across calls.
        const float ax = (i % 3 == 0) ? fixed : drawn;
        const float ay = (i % 3 == 1) ? fixed : kept[(i / 13) % std::size(kept)];
        const float az = (i % 5 == 0) ? drawn : fixed;
        const Vector3 turned = turner.Turned(ax, ay, az);
        const Vector3 direct = RotatedUnitZ(ax, ay, az);
        ASSERT_EQ(Bits(turned.x), Bits(direct.x)) << ax << " " << ay << " " << az;
        ASSERT_EQ(Bits(turned.y), Bits(direct.y)) << ax << " " << ay << " " << az;
        ASSERT_EQ(Bits(turned.z), Bits(direct.z)) << ax << " " << ay << " " << az;
        ++compared;
    }
    EXPECT_EQ(compared, 20000u);
}
