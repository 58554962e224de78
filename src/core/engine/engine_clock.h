#pragma once

#include <cstdint>

// The time the engine draws a frame at, said in our words: the game hands
// the renderer each frame's time as a whole number of milliseconds (the
// client's clock), and the renderer's shader time, which every wave, turn
// and stretch of a shader reads, is that number times 0.001 in doubles.
// Our clock counts seconds in a float; a moment of it is the engine's
// frame at the nearest whole millisecond, so that 2.503 seconds draws as
// the engine draws its frame at 2503 ms (the float nearest 2.503 read as a
// time of its own would fall on another step of a fast turn now and then).
namespace vexlume::engine {

// The engine's milliseconds at a moment of our clock: the nearest whole
// one (0 for a time that is no number or beyond 2^62 milliseconds).
std::int64_t ClockMilliseconds(float seconds);

// The renderer's shader time at that moment: its milliseconds times 0.001.
double ShaderTime(float seconds);

}  // namespace vexlume::engine
