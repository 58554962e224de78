#include "core/preview/game_camera.h"

#include <charconv>
#include <cmath>

namespace vexlume {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A number to `decimals` places, without the locale, "-0" shown as "0",
// a fraction of only zeros left out.
std::string Fixed(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0.0) rounded = 0.0;
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, decimals);
    std::string out(text, result.ptr);
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    return out;
}

}  // namespace

GameCamera AsTheGameNamesIt(const OrbitCamera& camera, double aspect) {
    // The scene takes a point P of the effect to (R (Px, -Py, Pz)) about the
    // centre, its second axis running from the eye into the view: the eye
    // stands the distance back along the rotation's second row.
    const Matrix4 r = camera.Rotation();
    const float* m = r.elements;
    const double back[3] = {m[4], -double{m[5]}, m[6]};
    const double d = camera.distance;
    GameCamera game;
    game.x = camera.centre[0] + d * back[0];
    game.y = camera.centre[1] + d * back[1];
    game.z = camera.centre[2] + d * back[2];
    const double forward[3] = {-back[0], -back[1], -back[2]};
    const double along = std::hypot(forward[0], forward[1]);
    game.pitch = -std::atan2(forward[2], along) * 180.0 / kPi;
    // From the view's right, which stays level (the preview never rolls):
    // at the game's yaw a it is (sin a, -cos a, 0), also looking straight
    // up or down.
    const double right[2] = {m[0], -double{m[1]}};
    game.yaw = std::atan2(right[0], -right[1]) * 180.0 / kPi;
    const double halfHeight = std::tan(double{camera.fov} * kPi / 360.0);
    game.fovX = 2.0 * std::atan(halfHeight * aspect) * 180.0 / kPi;
    return game;
}

std::string GameCameraWords(const GameCamera& camera) {
    return Fixed(camera.x, 0) + " " + Fixed(camera.y, 0) + " " + Fixed(camera.z, 0) + ", pitch " +
           Fixed(camera.pitch, 1) + " yaw " + Fixed(camera.yaw, 1) + ", cg_fov " +
           Fixed(camera.fovX, 1);
}

}  // namespace vexlume
