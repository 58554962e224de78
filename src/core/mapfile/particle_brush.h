#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexlume {

// The two ways a map writes a brush: brush primitives (each side's texture
// as a 2 x 3 matrix inside "brushDef { ... }"), the prefab's form; and the
// axial form most game packs and maps use, each side's texture as
// offsets, rotation and scales. The map compiler refuses a map that mixes
// them.
enum class BrushFormat : std::uint8_t { Primitives, Axial };

// "primitives" and "axial", as the command line and the settings write it.
std::string_view BrushFormatWord(BrushFormat format);
std::optional<BrushFormat> BrushFormatOfWord(std::string_view word);
// "brush primitives" and "axial", for messages.
std::string_view BrushFormatName(BrushFormat format);

// Where the emitter sits among a particle's brush as the prefab writes it:
// the middle of the face the game draws (the box runs from 0 0 0 to 128 16
// 128; the drawn face is the one at y = 16, facing +y).
inline constexpr double kPrefabEmitter[3] = {64.0, 16.0, 64.0};

// How the brushes are written: their format, and how far every brush is
// moved from where the prefab puts it.
struct BrushPlacement {
    BrushFormat format = BrushFormat::Primitives;
    double shift[3] = {0.0, 0.0, 0.0};

    // The emitter at `at` (x, y, z in the map) rather than at kPrefabEmitter.
    static BrushPlacement EmitterAt(BrushFormat format, const double (&at)[3]) {
        BrushPlacement placement{format, {}};
        for (int k = 0; k < 3; ++k) placement.shift[k] = at[k] - kPrefabEmitter[k];
        return placement;
    }
    bool Moves() const { return shift[0] != 0.0 || shift[1] != 0.0 || shift[2] != 0.0; }
};

// A particle's brush: six sides, three points each, the textured one last.
// In brush primitives a side's texture matrix stands between its points
// and its texture name.
struct ParticleBrushSide {
    int points[3][3];
    std::string_view matrix;  // with its trailing blank
};
inline constexpr ParticleBrushSide kParticleBrushSides[6] = {
    {{{128, 16, 0}, {0, 16, 0}, {0, 0, 0}}, "( ( 0.031250 0 0 ) ( 0 0.031250 -0.000000 ) ) "},
    {{{0, 0, 128}, {0, 16, 128}, {128, 16, 128}}, "( ( 0.031250 0 0 ) ( 0 0.031250 -0.000000 ) ) "},
    {{{0, 0, 64}, {128, 0, 64}, {128, 0, 0}}, "( ( 0.031250 0 0 ) ( 0 0.031250 0 ) ) "},
    {{{128, 0, 64}, {128, 16, 64}, {128, 16, 0}}, "( ( 0.031250 0 0 ) ( 0 0.031250 0 ) ) "},
    {{{0, 16, 64}, {0, 0, 64}, {0, 0, 0}},
     "( ( 0.031250 -0.000000 -0.000000 ) ( 0 0.031250 0 ) ) "},
    {{{128, 16, 64}, {0, 16, 64}, {0, 16, 0}},
     "( ( 0.007813 0 -0.000000 ) ( 0 0.007813 -0.000000 ) ) "},
};

// The texture of the sides the game never draws.
inline constexpr std::string_view kHiddenSideTexture = "common/nodraw";

// The texts around a brush's sides, CR LF line ends: its opening, what
// follows a side's texture name, and its closing. In the axial form the
// texture is neither moved nor turned, at the scale map editors start
// with; the game's sprite takes its texture coordinates afresh anyway.
std::string_view BrushOpening(BrushFormat format);
std::string_view SideEnding(BrushFormat format);
std::string_view BrushClosing(BrushFormat format);

// A brush at the prefab's place up to the texture name of its drawn side:
// the points as whole numbers, as the prefab has always written them.
const std::string& ParticleBrushStart(BrushFormat format);

// The same for a brush moved by `offset`: every point written as a "%f"
// number. `Out` writes text: Raw(text), Char(c) and Fixed6(number).
template <typename Out>
void PutMovedParticleBrushStart(Out& out, BrushFormat format, const double (&offset)[3]) {
    out.Raw(BrushOpening(format));
    for (std::size_t side = 0; side < 6; ++side) {
        const ParticleBrushSide& s = kParticleBrushSides[side];
        for (const auto& point : s.points) {
            out.Raw("( ");
            for (int k = 0; k < 3; ++k) {
                out.Fixed6(point[k] + offset[k]);
                out.Char(' ');
            }
            out.Raw(") ");
        }
        if (format == BrushFormat::Primitives) out.Raw(s.matrix);
        if (side == 5) break;
        out.Raw(kHiddenSideTexture);
        out.Raw(SideEnding(format));
    }
}

}  // namespace vexlume
