/*
 * Gives each brush format its words and the fixed texts that frame a brush's sides, and builds,
 * once per format, the text of a particle's brush at the prefab's place from the six sides in
 * kParticleBrushSides, up to the drawn side's texture name.
 */
#include "core/mapfile/particle_brush.h"

namespace vexlume {

std::string_view BrushFormatWord(BrushFormat format) {
    return format == BrushFormat::Axial ? "axial" : "primitives";
}

// Only an exact, case-sensitive match gives a format; any other word gives none.
std::optional<BrushFormat> BrushFormatOfWord(std::string_view word) {
    if (word == "axial") return BrushFormat::Axial;
    if (word == "primitives") return BrushFormat::Primitives;
    return std::nullopt;
}

std::string_view BrushFormatName(BrushFormat format) {
    return format == BrushFormat::Axial ? "axial" : "brush primitives";
}

std::string_view BrushOpening(BrushFormat format) {
    return format == BrushFormat::Axial ? "{\r\n" : "{\r\nbrushDef\r\n{\r\n";
}

std::string_view SideEnding(BrushFormat format) {
    // Offsets, rotation and scales, then the contents, surface flags and
    // value that both forms end a side with.
    return format == BrushFormat::Axial ? " 0 0 0 0.500000 0.500000 0 0 0\r\n" : " 0 0 0\r\n";
}

std::string_view BrushClosing(BrushFormat format) {
    return format == BrushFormat::Axial ? "}\r\n" : "}\r\n}\r\n";
}

namespace {

std::string MakeBrushStart(BrushFormat format) {
    std::string text(BrushOpening(format));
    for (std::size_t side = 0; side < 6; ++side) {
        const ParticleBrushSide& s = kParticleBrushSides[side];
        for (const auto& point : s.points)
            text += "( " + std::to_string(point[0]) + " " + std::to_string(point[1]) + " " +
                    std::to_string(point[2]) + " ) ";
        if (format == BrushFormat::Primitives) text += s.matrix;
        // The drawn side breaks off after its points and matrix, so the caller writes its texture
        // name and the side ending after the returned text.
        if (side == 5) break;
        text += kHiddenSideTexture;
        text += SideEnding(format);
    }
    return text;
}

}  // namespace

// Both texts are built on the first call, whatever the format asked for, and kept for the
// program's life, so the reference stays valid.
const std::string& ParticleBrushStart(BrushFormat format) {
    static const std::string primitives = MakeBrushStart(BrushFormat::Primitives);
    static const std::string axial = MakeBrushStart(BrushFormat::Axial);
    return format == BrushFormat::Axial ? axial : primitives;
}

}  // namespace vexlume
