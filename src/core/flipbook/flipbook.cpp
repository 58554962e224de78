/*
 * Works out a layer's frame names and the frame the engine shows at a time. FrameNames is the one
 * source of names for IsFlipbook, FirstFrame and FrameTilingWarning. FrameListProblem splits a
 * written list the same way FrameNames does. FrameTurn takes EngineFrame at a particle's birth and
 * turns the list so that FrameAt lands on the chosen first frame then.
 */
#include "core/flipbook/flipbook.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/engine/engine_waves.h"
#include "core/engine/game_names.h"

namespace vexlume {

std::vector<std::string> FrameListNames(std::string_view list) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < list.size()) {
        // Runs of blanks and tabs separate names, so " a  b " gives "a" and "b" and no empty
        // names.
        const std::size_t start = list.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        std::size_t end = list.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = list.size();
        names.emplace_back(list.substr(start, end - start));
        at = end;
    }
    return names;
}

std::optional<std::string> FrameListProblem(std::string_view list) {
    const std::vector<std::string> names = FrameListNames(list);
    // Blanks alone are no list, and not the empty field that says so.
    if (names.empty() && !list.empty())
        return "Please enter the frames' names separated by blanks, or nothing.";
    if (names.size() > static_cast<std::size_t>(kMostFrames))
        return "Please enter at most 8 frames: the game shows no more.";
    for (const std::string& name : names)
        if (auto problem = CheckField(EffectField::Texture, name))
            return "Frame " + name + ": " + *problem;
    return std::nullopt;
}

std::vector<std::string> FrameNames(const Emitter& emitter) {
    if (!emitter.frameList.empty()) {
        std::vector<std::string> names = FrameListNames(emitter.frameList);
        // A longer list is cut to its first kMostFrames names; a list of blanks alone falls
        // through to the texture.
        if (names.size() > static_cast<std::size_t>(kMostFrames)) names.resize(kMostFrames);
        if (!names.empty()) return names;
    }
    const std::string& texture = emitter.texture;
    const std::size_t at = texture.find("%d");
    // Only the first "%d" is replaced: "flame%d.tga" with 3 frames gives flame1.tga, flame2.tga,
    // flame3.tga.
    if (at == std::string::npos) return {texture};
    // A frame count of 0 or less still yields one name, so front() in FirstFrame always has an
    // element.
    const int count = std::clamp(emitter.frames, 1, kMostFrames);
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n)
        names.push_back(texture.substr(0, at) + std::to_string(n) + texture.substr(at + 2));
    return names;
}

bool IsFlipbook(const Emitter& emitter) { return FrameNames(emitter).size() >= 2; }

std::string FirstFrame(const Emitter& emitter) { return FrameNames(emitter).front(); }

std::optional<std::string> FrameTilingWarning(const Emitter& emitter) {
    if (!IsFlipbook(emitter)) return std::nullopt;
    const int k = TweenStretch;
    // The smallest drawn stretch is the value minus its spread, at the start or at the end.
    const bool shrunk = emitter.tweenStart[k] - emitter.tweenStartSpread[k] < 1.0f ||
                        emitter.tweenEnd[k] - emitter.tweenEndSpread[k] < 1.0f;
    if (!shrunk) return std::nullopt;
    const std::vector<std::string> frames = FrameNames(emitter);
    return "The game repeats the frames " + frames.front() + " to " + frames.back() +
           " at their edges: with a stretch below 1 each particle shows copies of its frame "
           "around it unless the frame's edges are black (added) or clear (blended). Keep the "
           "stretch at 1 or above.";
}

int EngineFrame(float rate, int count, double time) {
    if (count <= 1) return 0;
    // Example: rate 10 at time 0.25 gives 2560, which the shift by 10 turns into frame 2.
    std::int64_t index = engine::CutTowardsZero(time * double{rate} * 1024.0);
    index >>= 10;
    // Times before the game's time 0 stay on frame 0.
    if (index < 0) index = 0;
    return static_cast<int>(index % count);
}

int FrameTurn(const Particle& particle, float rate, int count, int startFrame) {
    if (count <= 1) return 0;
    const double birth =
        (1.0 - double{particle.value[EmitSpawnTime]}) * double{particle.value[EmitLife]};
    int first = std::clamp(startFrame, 1, count) - 1;
    if (startFrame == 0) {
        // A frame of the particle's own: its drawn values mixed into one
        // number, every bit of them reaching every bit of it (the
        // finishing mix of MurmurHash3).
        std::uint32_t mixed =
            std::bit_cast<std::uint32_t>(particle.value[EmitSpawnTime]) ^
            (std::bit_cast<std::uint32_t>(particle.value[EmitLife]) * 0x9e3779b9u);
        mixed ^= mixed >> 16;
        mixed *= 0x85ebca6bu;
        mixed ^= mixed >> 13;
        mixed *= 0xc2b2ae35u;
        mixed ^= mixed >> 16;
        first = static_cast<int>(mixed % static_cast<std::uint32_t>(count));
    }
    // The turn is the birth frame minus first, modulo count. With count 4, birth frame 3 and first
    // 0 the turn is 3, and FrameAt(3, 3, 4) is 0 at birth.
    return FrameAt(EngineFrame(rate, count, birth), first, count);
}

}  // namespace vexlume
