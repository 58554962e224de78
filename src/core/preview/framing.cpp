#include "core/preview/framing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/engine/engine_waves.h"
#include "core/engine/shaped_waves.h"
#include "core/preview/camera.h"

namespace vexlume {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A rising path is followed at this many steps of its life: its bump lies
// between them by a small share of the sprite's size, well within the
// margin.
constexpr int kRiseSteps = 16;
// The near plane of the preview's projection: a sprite must stand beyond it.
constexpr double kNear = 1.0;

struct Point {
    double x, y, z;
};

// Every point the particles of the visible layers pass through that the
// framing needs: the two ends of a straight path, or its steps along a rise.
std::vector<Point> PathPoints(const Effect& effect) {
    std::vector<Point> points;
    for (const Layer& layer : effect.layers) {
        if (layer.hidden || layer.emitter.particleCount <= 0) continue;
        const std::size_t count =
            std::min(layer.particles.size(), static_cast<std::size_t>(layer.emitter.particleCount));
        const Emitter& e = layer.emitter;
        const TweenShape riseShape = RiseShapeOf(e.riseShape);
        const int steps = e.rise != 0.0f ? kRiseSteps : 1;
        for (std::size_t n = 0; n < count; ++n) {
            const Particle& p = layer.particles[n];
            for (int i = 0; i <= steps; ++i) {
                const double phase = static_cast<double>(i) / steps;
                double z = double{p.start.z} + double{p.move.z} * phase;
                if (e.rise != 0.0f)
                    z += double{e.rise} * ShapeValue(riseShape, 0.0f, 1.0f,
                                                     static_cast<float>(std::min(phase, 0.99999)));
                const Point point{double{p.start.x} + double{p.move.x} * phase,
                                  double{p.start.y} + double{p.move.y} * phase, z};
                if (std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z))
                    points.push_back(point);
            }
        }
    }
    return points;
}

// The camera's turn as the scene applies it: a point of the effect, taken
// from the centre, with its y turned round, then rotated; x is then to the
// right on the screen, z up and y towards the eye.
struct View {
    double m[9];
    Point Of(const Point& p, const double (&centre)[3]) const {
        const double x = p.x - centre[0];
        const double y = -(p.y - centre[1]);
        const double z = p.z - centre[2];
        return {m[0] * x + m[1] * y + m[2] * z, m[3] * x + m[4] * y + m[5] * z,
                m[6] * x + m[7] * y + m[8] * z};
    }
};

// The least distance that shows every sprite around the points within the
// share of the view, seen from `centre`.
double DistanceFor(const std::vector<Point>& points, const View& view, const double (&centre)[3],
                   double radius, double tanX, double tanY) {
    double distance = 0.0;
    for (const Point& p : points) {
        const Point v = view.Of(p, centre);
        // The sprite's depth in front of the eye is distance - v.y; its
        // corners stand radius beside its centre across and up.
        distance =
            std::max({distance, v.y + (std::fabs(v.x) + radius) / (kFrameFill * tanX),
                      v.y + (std::fabs(v.z) + radius) / (kFrameFill * tanY), v.y + radius + kNear});
    }
    return distance;
}

}  // namespace

FramedView FrameEffect(const OrbitCamera& camera, int cx, int cy, const Effect& effect) {
    FramedView framed;
    framed.distance = OrbitCamera::kStartDistance;
    const std::vector<Point> points = PathPoints(effect);
    if (points.empty()) return framed;

    const Matrix4 rotation = camera.Rotation();
    const float* r = rotation.elements;
    const View view{{r[0], r[1], r[2], r[4], r[5], r[6], r[8], r[9], r[10]}};
    const double aspect = cx > 0 && cy > 0 ? static_cast<double>(cx) / cy : 4.0 / 3.0;
    const double tanY = std::tan(double{camera.fov} * kPi / 360.0);
    const double tanX = tanY * aspect;
    const double radius = engine::AutospriteRadius();

    // First the middle of the paths' box, then twice the middle of what the
    // sprites cover on the screen from there: an effect that stands higher
    // than it is wide, or leans away from the eye, is centred on the screen
    // rather than in space.
    Point low = points.front();
    Point high = points.front();
    for (const Point& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    double centre[3] = {(low.x + high.x) / 2.0, (low.y + high.y) / 2.0, (low.z + high.z) / 2.0};
    double distance = DistanceFor(points, view, centre, radius, tanX, tanY);
    for (int pass = 0; pass < 2; ++pass) {
        double left = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        double top = 0.0;
        bool first = true;
        for (const Point& p : points) {
            const Point v = view.Of(p, centre);
            const double depth = distance - v.y;
            // As a share of the view's half width and half height.
            const double x0 = (v.x - radius) / (depth * tanX);
            const double x1 = (v.x + radius) / (depth * tanX);
            const double y0 = (v.z - radius) / (depth * tanY);
            const double y1 = (v.z + radius) / (depth * tanY);
            left = first ? x0 : std::min(left, x0);
            right = first ? x1 : std::max(right, x1);
            bottom = first ? y0 : std::min(bottom, y0);
            top = first ? y1 : std::max(top, y1);
            first = false;
        }
        // Moving the centre across by what that share spans at the centre's
        // own depth brings the middle of the sprites to the middle.
        const double across = (left + right) / 2.0 * distance * tanX;
        const double up = (bottom + top) / 2.0 * distance * tanY;
        // The view's right and up in the effect's axes: the rotation's rows,
        // the y axis turned round as the scene turns it.
        const double rightAxis[3] = {r[0], -double{r[1]}, r[2]};
        const double upAxis[3] = {r[8], -double{r[9]}, r[10]};
        for (int k = 0; k < 3; ++k) centre[k] += across * rightAxis[k] + up * upAxis[k];
        distance = DistanceFor(points, view, centre, radius, tanX, tanY);
    }
    if (!std::isfinite(distance) || !std::isfinite(centre[0]) || !std::isfinite(centre[1]) ||
        !std::isfinite(centre[2]))
        return framed;
    for (int k = 0; k < 3; ++k) framed.centre[k] = static_cast<float>(centre[k]);
    framed.distance = static_cast<float>(
        std::clamp(distance, double{OrbitCamera::kMinDistance}, double{OrbitCamera::kMaxDistance}));
    framed.framed = true;
    return framed;
}

void FrameCamera(OrbitCamera& camera, int cx, int cy, const Effect& effect) {
    const FramedView framed = FrameEffect(camera, cx, cy, effect);
    for (int k = 0; k < 3; ++k) camera.centre[k] = framed.centre[k];
    camera.distance = framed.distance;
}

}  // namespace vexlume
