#include "core/engine/engine_clock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/engine/engine_waves.h"

namespace {

using vexlume::engine::ClockMilliseconds;
using vexlume::engine::ShaderTime;

// A moment of our float clock is the engine's frame at the nearest whole
// millisecond, even where the float falls a little below it.
TEST(EngineClock, AMomentIsTheNearestWholeMillisecond) {
    const struct {
        float seconds;
        std::int64_t milliseconds;
    } cases[] = {
        {0.0f, 0},      {2.503f, 2503},         {0.225f, 225}, {0.0004f, 0}, {0.0006f, 1},
        {1.401f, 1401}, {86400.001f, 86400000}, {-0.002f, -2}, {1e30f, 0},   {std::nanf(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClockMilliseconds(c.seconds), c.milliseconds) << c.seconds;
}

// The renderer's shader time is the milliseconds times 0.001, which is
// not always the double nearest the decimal: at 9 ms it is one step above.
TEST(EngineClock, TheShaderTimeIsTheMillisecondsTimesAThousandth) {
    EXPECT_EQ(ShaderTime(2.503f), 2.503);
    EXPECT_NE(double{2.503f}, 2.503);
    EXPECT_EQ(ShaderTime(0.009f), std::nextafter(0.009, 1.0));
    EXPECT_EQ(ShaderTime(0.0f), 0.0);
}

// The float nearest 0.225 s read as a time of its own falls short of the
// step that the engine's frame at 225 ms shows: a turn of 200 degrees a
// second is then at -45 degrees, step -128, not -127.
TEST(EngineClock, AFastTurnAtAMomentIsTheEnginesStep) {
    EXPECT_EQ(vexlume::engine::RotationIndex(200.0f, ShaderTime(0.225f)), -128);
    EXPECT_EQ(vexlume::engine::RotationIndex(200.0f, double{0.225f}), -127);
}

}  // namespace
