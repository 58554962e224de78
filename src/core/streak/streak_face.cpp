#include "core/streak/streak_face.h"

#include <charconv>
#include <cmath>

#include "core/engine/game_particle.h"
#include "core/text/number_format.h"

namespace vexlume {

namespace {

double Dot(const double (&a)[3], const double (&b)[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Cross(const double (&a)[3], const double (&b)[3], double (&out)[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

bool Normalise(double (&v)[3]) {
    const double length = std::sqrt(Dot(v, v));
    if (!(length > 1e-9) || !std::isfinite(length)) return false;
    for (double& x : v) x /= length;
    return true;
}

// The streak's axes: along the displacement (straight up without one),
// across it level where it can be (the map's x for an upright streak), and
// the face's normal, along x across.
struct Axes {
    double along[3] = {0.0, 0.0, 1.0};
    double across[3] = {1.0, 0.0, 0.0};
    double normal[3] = {0.0, 1.0, 0.0};
};

Axes AxesOf(const Particle& particle) {
    Axes axes;
    double along[3] = {particle.move.x, particle.move.y, particle.move.z};
    if (Normalise(along))
        for (int k = 0; k < 3; ++k) axes.along[k] = along[k];
    const double up[3] = {0.0, 0.0, 1.0};
    double across[3];
    Cross(axes.along, up, across);
    if (Normalise(across))
        for (int k = 0; k < 3; ++k) axes.across[k] = across[k];
    Cross(axes.along, axes.across, axes.normal);
    Normalise(axes.normal);
    return axes;
}

double LengthOf(const Emitter& emitter) { return kStreakWidth * double{emitter.streak}; }

// The map compiler's two directions across a face of this normal for
// brush primitives' texture matrix (its ComputeAxisBase): the first level,
// the second along minus the up axis as far as the face allows.
void TextureAxes(const double (&normal)[3], double (&texX)[3], double (&texY)[3]) {
    double n[3] = {normal[0], normal[1], normal[2]};
    for (double& x : n)
        if (std::fabs(x) < 1e-6) x = 0.0;
    const double rotY = -std::atan2(n[2], std::sqrt(n[1] * n[1] + n[0] * n[0]));
    const double rotZ = std::atan2(n[1], n[0]);
    texX[0] = -std::sin(rotZ);
    texX[1] = std::cos(rotZ);
    texX[2] = 0.0;
    texY[0] = -std::sin(rotY) * std::cos(rotZ);
    texY[1] = -std::sin(rotY) * std::sin(rotZ);
    texY[2] = -std::cos(rotY);
}

// A value written without a sign where it is nothing: a product that is
// zero must not print as "-0.000000", nor a rounding's dust as a number.
double Clean(double value) { return std::fabs(value) < 5e-7 ? 0.0 : value; }

// A number as the compiler reads our text of it: six decimals.
double AsWritten(double value) {
    char text[340];
    char* end = WriteFixed6(text, value);
    double read = 0.0;
    std::from_chars(text, end, read);
    return read;
}

// The texture matrix that puts the texture's width across the face and its
// height along it, its top at the leading end: s = 1/2 + (p - c).across / w,
// t = 1/2 - (p - c).along / l, written in the compiler's axes of the face.
void TextureMatrix(const Axes& axes, double length, const double (&centre)[3],
                   double (&matrix)[2][3]) {
    double texX[3];
    double texY[3];
    TextureAxes(axes.normal, texX, texY);
    matrix[0][0] = Dot(axes.across, texX) / kStreakWidth;
    matrix[0][1] = Dot(axes.across, texY) / kStreakWidth;
    matrix[0][2] = 0.5 - Dot(centre, axes.across) / kStreakWidth;
    matrix[1][0] = -Dot(axes.along, texX) / length;
    matrix[1][1] = -Dot(axes.along, texY) / length;
    matrix[1][2] = 0.5 + Dot(centre, axes.along) / length;
    for (auto& row : matrix)
        for (double& x : row) x = Clean(x);
}

}  // namespace

StreakBrush StreakBrushOf(const Particle& particle, const Emitter& emitter,
                          const double (&centre)[3]) {
    const Axes axes = AxesOf(particle);
    const double length = LengthOf(emitter);
    constexpr double kDepth = 16.0;  // as deep as the square particle's brush
    constexpr double kSpan = 64.0;   // between a side's points
    // Each side: its outward normal's sign and axis, how far out its plane
    // stands, and two directions across it (u, v with u x v the normal, so
    // that the points centre, centre + v, centre + u give it).
    struct SideOf {
        const double* u;
        const double* v;
        const double* outward;
        double sign;
        double distance;
    };
    const SideOf sides[6] = {
        {axes.across, axes.along, axes.normal, -1.0, kDepth},            // the back
        {axes.across, axes.normal, axes.along, 1.0, length / 2},         // the leading end
        {axes.normal, axes.across, axes.along, -1.0, length / 2},        // the trailing end
        {axes.normal, axes.along, axes.across, 1.0, kStreakWidth / 2},   // one side
        {axes.along, axes.normal, axes.across, -1.0, kStreakWidth / 2},  // the other
        {axes.along, axes.across, axes.normal, 1.0, 0.0},                // the drawn face
    };
    StreakBrush brush;
    for (int i = 0; i < 6; ++i) {
        const SideOf& side = sides[i];
        for (int k = 0; k < 3; ++k) {
            const double on = centre[k] + side.sign * side.distance * side.outward[k];
            brush.points[i][0][k] = Clean(on);
            brush.points[i][1][k] = Clean(on + kSpan * side.v[k]);
            brush.points[i][2][k] = Clean(on + kSpan * side.u[k]);
        }
    }
    TextureMatrix(axes, length, centre, brush.matrix);
    return brush;
}

StreakFace StreakFaceOf(const Particle& particle, const Emitter& emitter) {
    StreakFace face;
    const Axes axes = AxesOf(particle);
    for (int k = 0; k < 3; ++k) {
        face.along[k] = axes.along[k];
        face.across[k] = axes.across[k];
    }
    const double length = LengthOf(emitter);
    double centre[3];
    const double start[3] = {particle.start.x, particle.start.y, particle.start.z};
    for (int k = 0; k < 3; ++k) centre[k] = kPrefabEmitter[k] + start[k];
    double matrix[2][3];
    TextureMatrix(axes, length, centre, matrix);
    for (auto& row : matrix)
        for (double& x : row) x = AsWritten(x);
    double texX[3];
    double texY[3];
    TextureAxes(axes.normal, texX, texY);
    // From the leading end, round the face: leading left, leading right,
    // trailing right, trailing left (left: minus across).
    const double alongSign[4] = {1.0, 1.0, -1.0, -1.0};
    const double acrossSign[4] = {-1.0, 1.0, 1.0, -1.0};
    for (int c = 0; c < 4; ++c) {
        double corner[3];
        for (int k = 0; k < 3; ++k) {
            const double exact = centre[k] + alongSign[c] * length / 2 * axes.along[k] +
                                 acrossSign[c] * kStreakWidth / 2 * axes.across[k];
            // The compiler keeps its vertices at eighths of a unit.
            corner[k] = double{AsTheCompilerPlaces(exact)};
            face.corners[c][k] = static_cast<float>(corner[k] - kPrefabEmitter[k]);
        }
        const double x = Dot(corner, texX);
        const double y = Dot(corner, texY);
        face.s[c] = static_cast<float>(matrix[0][0] * x + matrix[0][1] * y + matrix[0][2]);
        face.t[c] = static_cast<float>(matrix[1][0] * x + matrix[1][1] * y + matrix[1][2]);
    }
    return face;
}

void Autosprite2(const float (&corners)[4][3], const double (&forward)[3], float (&out)[4][3]) {
    static constexpr int kEdges[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    static constexpr int kStrip[6] = {3, 0, 2, 2, 0, 1};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k) out[c][k] = corners[c][k];
    // The two shortest of the six lines between corners, the first found
    // winning a tie, as the engine picks them.
    float lengths[2] = {999999.0f, 999999.0f};
    int nums[2] = {0, 0};
    for (int j = 0; j < 6; ++j) {
        const float* a = corners[kEdges[j][0]];
        const float* b = corners[kEdges[j][1]];
        const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
        const float l = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        if (l < lengths[0]) {
            nums[1] = nums[0];
            lengths[1] = lengths[0];
            nums[0] = j;
            lengths[0] = l;
        } else if (l < lengths[1]) {
            nums[1] = j;
            lengths[1] = l;
        }
    }
    float mid[2][3];
    for (int j = 0; j < 2; ++j) {
        const float* a = corners[kEdges[nums[j]][0]];
        const float* b = corners[kEdges[nums[j]][1]];
        for (int k = 0; k < 3; ++k) mid[j][k] = 0.5f * (a[k] + b[k]);
    }
    const float major[3] = {mid[1][0] - mid[0][0], mid[1][1] - mid[0][1], mid[1][2] - mid[0][2]};
    const auto f0 = static_cast<float>(forward[0]);
    const auto f1 = static_cast<float>(forward[1]);
    const auto f2 = static_cast<float>(forward[2]);
    float minor[3] = {major[1] * f2 - major[2] * f1, major[2] * f0 - major[0] * f2,
                      major[0] * f1 - major[1] * f0};
    const auto size = static_cast<float>(
        std::sqrt(minor[0] * minor[0] + minor[1] * minor[1] + minor[2] * minor[2]));
    if (size != 0.0f) {
        const float inverse = 1.0f / size;
        for (float& x : minor) x *= inverse;
    }
    for (int j = 0; j < 2; ++j) {
        const int a = kEdges[nums[j]][0];
        const int b = kEdges[nums[j]][1];
        const auto l = static_cast<float>(0.5 * std::sqrt(lengths[j]));
        int k = 0;
        while (k < 5 && !(kStrip[k] == a && kStrip[k + 1] == b)) ++k;
        const float sign = k == 5 ? 1.0f : -1.0f;
        for (int i = 0; i < 3; ++i) {
            out[a][i] = mid[j][i] + sign * l * minor[i];
            out[b][i] = mid[j][i] - sign * l * minor[i];
        }
    }
}

}  // namespace vexlume
