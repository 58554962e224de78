#pragma once

#include "core/mapfile/particle_brush.h"
#include "core/model/emitter.h"
#include "core/model/particle.h"

// A streak: a particle drawn as a long quad along its straight path,
// turned about that path to face the viewer. The game's
// "deformVertexes autosprite2" keeps a quad's long axis (from the middle
// of one short edge to the middle of the other) and its width (the short
// edges' length), and turns the short edges at right angles to both that
// axis and the view's direction; the texture coordinates stay those of
// the brush's face. So the direction and the length live in the brush:
// each particle's brush is a thin slab whose drawn face is a rectangle
// along its displacement, the texture's width across it and its height
// along it (its top leading), centred where the square particle's face
// stands.
namespace vexlume {

// The width of a streak's face: the square particle's side.
inline constexpr double kStreakWidth = 128.0;

// Whether the layer's particles are streaks.
inline bool IsStreak(const Emitter& emitter) { return emitter.streak > 0.0f; }

// A particle's streak face as the map compiler makes it: its corners in
// the order of the face's winding (the leading end first), each rounded
// to the compiler's eighth of a unit, as offsets from the emitter in the
// effect's axes; their texture coordinates from the written texture
// matrix; and the brush's sides.
struct StreakFace {
    float corners[4][3] = {};
    float s[4] = {};
    float t[4] = {};
    // The unit direction along the streak (the displacement's; straight up
    // for a particle that does not move) and the unit direction across it.
    double along[3] = {0.0, 0.0, 1.0};
    double across[3] = {1.0, 0.0, 0.0};
};

// The face of `particle`'s streak, `emitter.streak` widths long.
StreakFace StreakFaceOf(const Particle& particle, const Emitter& emitter);

// The quad "deformVertexes autosprite2" makes of the face's corners (moved
// by the same amount as a whole, which does not change them relative to
// one another) for a view looking along `forward` (a unit vector in the
// effect's axes): corners in the same order, the texture coordinates
// unchanged. The compiler strips a four-cornered face as the triangles
// (3, 0, 2) and (2, 0, 1); the engine turns each short edge's corners to
// the side this order names.
void Autosprite2(const float (&corners)[4][3], const double (&forward)[3], float (&out)[4][3]);

// The sides of a streak's brush: three points each (the outward normal is
// (p2 - p0) x (p1 - p0), as the map compiler reads them) and the drawn
// side's texture matrix rows.
struct StreakBrush {
    double points[6][3][3] = {};
    double matrix[2][3] = {};
};
StreakBrush StreakBrushOf(const Particle& particle, const Emitter& emitter,
                          const double (&centre)[3]);

// The brush of a streak particle up to its drawn side's texture name, as
// the prefab writes it: six sides of three "%f" points, the drawn side
// last, each side in brush primitives with its texture matrix (the hidden
// sides' as the square particle's). `offset` moves the brush as for a
// square particle's (its start and the placement's shift). `Out` writes
// text: Raw(text), Char(c), Fixed6(number).
template <typename Out>
void PutStreakBrushStart(Out& out, BrushFormat format, const Particle& particle,
                         const Emitter& emitter, const double (&offset)[3]) {
    double centre[3];
    for (int k = 0; k < 3; ++k) centre[k] = kPrefabEmitter[k] + offset[k];
    const StreakBrush brush = StreakBrushOf(particle, emitter, centre);
    out.Raw(BrushOpening(format));
    for (int side = 0; side < 6; ++side) {
        for (const auto& point : brush.points[side]) {
            out.Raw("( ");
            for (int k = 0; k < 3; ++k) {
                out.Fixed6(point[k]);
                out.Char(' ');
            }
            out.Raw(") ");
        }
        if (format == BrushFormat::Primitives) {
            if (side == 5) {
                out.Raw("( ( ");
                for (int k = 0; k < 3; ++k) {
                    out.Fixed6(brush.matrix[0][k]);
                    out.Char(' ');
                }
                out.Raw(") ( ");
                for (int k = 0; k < 3; ++k) {
                    out.Fixed6(brush.matrix[1][k]);
                    out.Char(' ');
                }
                out.Raw(") ) ");
            } else {
                out.Raw("( ( 0.031250 0 0 ) ( 0 0.031250 0 ) ) ");
            }
        }
        if (side == 5) break;
        out.Raw(kHiddenSideTexture);
        out.Raw(SideEnding(format));
    }
}

}  // namespace vexlume
