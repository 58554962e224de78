#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/emitter.h"
#include "core/model/particle.h"

// A layer's texture as a sequence of frames (a flipbook): its texture names
// them by a number, "textures/sfx/flame%d.tga" for flame1.tga, flame2.tga,
// ..., and the game shows them in turn at the layer's frames a second with
// `animMap`, which holds at most 8. Each particle has a shader of its own,
// so each starts the sequence where the engine's frame grid stands at its
// birth: its list of frames turned so that the first frame is the one
// shown then. The grid steps every 1 / rate seconds from the game's time
// 0, so a particle's first frame starts up to one frame before its birth
// (births snap to the grid); a life of a whole number of rounds of the
// frames starts every life on the first frame.
namespace vexlume {

inline constexpr int kMostFrames = 8;  // the engine's MAX_IMAGE_ANIMATIONS

// The frames' names: the emitter's written list of frames when it has one
// (at most kMostFrames of it); else "%d" in the texture replaced by 1, 2,
// ... up to the emitter's frame count (at most kMostFrames); a texture
// without "%d" is its one frame.
std::vector<std::string> FrameNames(const Emitter& emitter);

// The names of a written list of frames, separated by blanks.
std::vector<std::string> FrameListNames(std::string_view list);
// What is wrong with a written list of frames for the game, in the
// panel's words; nothing when it is empty (no list) or each of its 1 to
// kMostFrames names is one the game reads as a texture (blanks alone are
// refused).
std::optional<std::string> FrameListProblem(std::string_view list);
// Whether the layer shows more than one frame.
bool IsFlipbook(const Emitter& emitter);
// The texture the game checks and shows when it cannot animate: the first
// frame's.
std::string FirstFrame(const Emitter& emitter);

// What the Game Check says of a flipbook drawn smaller than its square (a
// stretch below 1): the engine repeats animMap's frames at their edges, so
// the square shows copies of each frame around it unless its edges are
// clear. Names the frames; nothing when no frame is drawn shrunk.
std::optional<std::string> FrameTilingWarning(const Emitter& emitter);

// The frame of an `animMap` of `count` frames at `rate` (the float the game
// reads) at shader time t: (t x rate x 1024, in doubles, cut to a whole
// number) / 1024, 0 below 0, modulo the count.
int EngineFrame(float rate, int count, double time);
// The particle's turn of the frame list: so that at its first birth at or
// after the game's time 0, (1 - spawn time) x life, the engine shows the
// frame `startFrame` (from 1; 0: one of the particle's own, drawn from its
// spawn time and life, the same in every export and drawing).
int FrameTurn(const Particle& particle, float rate, int count, int startFrame = 1);
// The frame name shown at list position `position` of a particle turned by
// `turn`.
inline int FrameAt(int position, int turn, int count) {
    return ((position - turn) % count + count) % count;
}

}  // namespace vexlume
