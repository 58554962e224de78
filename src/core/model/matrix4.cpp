#include "core/model/matrix4.h"

#include <bit>
#include <cmath>

float DegreesToRadians(float degrees) {
    return static_cast<float>(double{degrees} * double{0.0055555557f} * double{3.1415927f});
}

void Matrix4::Identity() {
    for (float& element : elements) element = 0.0f;
    elements[0] = elements[5] = elements[10] = elements[15] = 1.0f;
}

void Matrix4::RotateX(float angle) {
    const float s = static_cast<float>(std::sin(double{angle}));
    const float c = static_cast<float>(std::cos(double{angle}));
    Matrix4 r;
    r.elements[5] = c;
    r.elements[6] = -s;
    r.elements[9] = s;
    r.elements[10] = c;
    Multiply(r);
}

void Matrix4::RotateY(float angle) {
    const float s = static_cast<float>(std::sin(double{angle}));
    const float c = static_cast<float>(std::cos(double{angle}));
    Matrix4 r;
    r.elements[0] = c;
    r.elements[2] = -s;
    r.elements[8] = s;
    r.elements[10] = c;
    Multiply(r);
}

void Matrix4::RotateZ(float angle) {
    const float s = static_cast<float>(std::sin(double{angle}));
    const float c = static_cast<float>(std::cos(double{angle}));
    Matrix4 r;
    r.elements[0] = c;
    r.elements[1] = s;
    r.elements[4] = -s;
    r.elements[5] = c;
    Multiply(r);
}

void Matrix4::Multiply(const Matrix4& left) {
    const Matrix4 l = left;
    const Matrix4 m = *this;
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) {
            float sum = 0.0f;
            for (int j = 0; j < 4; ++j)
                sum = static_cast<float>(double{sum} +
                                         double{l.elements[4 * r + j]} * m.elements[4 * j + k]);
            elements[4 * r + k] = sum;
        }
    }
}

void Matrix4::Transform(Vector3& v) const {
    const double x = v.x;
    const double y = v.y;
    const double z = v.z;
    const float* m = elements;
    v.x = static_cast<float>(m[0] * x + m[1] * y + m[2] * z + m[3]);
    v.y = static_cast<float>(m[4] * x + m[5] * y + m[6] * z + m[7]);
    v.z = static_cast<float>(m[8] * x + m[9] * y + m[10] * z + m[11]);
}

namespace {

// One step of Multiply's sums: the running float sum plus a product taken
// in double precision, rounded to float.
float AddProduct(float sum, float left, float right) {
    return static_cast<float>(double{sum} + double{left} * right);
}

}  // namespace

namespace {
Vector3 UnitZTurnedBy(float sx, float cx, float sy, float cy, float sz, float cz);
}  // namespace

Vector3 RotatedUnitZ(float ax, float ay, float az) {
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(az)) {
        Matrix4 rotation;
        rotation.RotateX(ax);
        rotation.RotateY(ay);
        rotation.RotateZ(az);
        Vector3 v(0.0f, 0.0f, 1.0f);
        rotation.Transform(v);
        return v;
    }
    return UnitZTurnedBy(
        static_cast<float>(std::sin(double{ax})), static_cast<float>(std::cos(double{ax})),
        static_cast<float>(std::sin(double{ay})), static_cast<float>(std::cos(double{ay})),
        static_cast<float>(std::sin(double{az})), static_cast<float>(std::cos(double{az})));
}

namespace {

// The unit z vector turned by finite angles of these sines and cosines.
Vector3 UnitZTurnedBy(float sx, float cx, float sy, float cy, float sz, float cz) {
    // Column 2 of Rz * Ry * Rx * I, the only column Transform of (0, 0, 1)
    // multiplies by a number other than zero, summed as Multiply sums it
    // but without the products that are zero whatever the angles. Leaving
    // them out changes no bit: every sum starts at +0 and never becomes -0
    // (finite sines and cosines are never so small that a product rounds to
    // zero), and adding a zero of either sign to such a sum leaves it as it
    // is. Rows of the rotations, as RotateX/Y/Z build them:
    //   Rx: (1 0 0 0) (0 c -s 0) (0 s c 0)     Ry: (c 0 -s 0) (0 1 0 0) (s 0 c 0)
    //   Rz: (c s 0 0) (-s c 0 0) (0 0 1 0)     row 3 of each: (0 0 0 1)
    // Column 2 of Rx * I is (0, -s, c, 0).
    const float x1 = AddProduct(0.0f, -sx, 1.0f);
    const float x2 = AddProduct(0.0f, cx, 1.0f);
    // Ry times it: rows 0 and 2 meet only x2, row 1 only x1.
    const float y0 = AddProduct(0.0f, -sy, x2);
    const float y1 = AddProduct(0.0f, 1.0f, x1);
    const float y2 = AddProduct(0.0f, cy, x2);
    // Rz times that: rows 0 and 1 meet y0 then y1, row 2 only y2.
    const float z0 = AddProduct(AddProduct(0.0f, cz, y0), sz, y1);
    const float z1 = AddProduct(AddProduct(0.0f, -sz, y0), cz, y1);
    const float z2 = AddProduct(0.0f, 1.0f, y2);
    // Transform adds x and y times finite elements (zeros of either sign),
    // then z times column 2, then column 3, which is +0 for finite
    // rotations; so a zero of either sign comes out as +0, anything else
    // unchanged.
    auto element = [](float value) { return value == 0.0f ? 0.0f : value; };
    return Vector3(element(z0), element(z1), element(z2));
}

}  // namespace

Vector3 UnitZTurner::Turned(float ax, float ay, float az) {
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(az))
        return RotatedUnitZ(ax, ay, az);
    const float angles[3] = {ax, ay, az};
    for (int k = 0; k < 3; ++k) {
        Axis& axis = m_axes[k];
        const auto bits = std::bit_cast<std::uint32_t>(angles[k]);
        if (!axis.known || axis.angle != bits) {
            axis.known = true;
            axis.angle = bits;
            axis.sine = static_cast<float>(std::sin(double{angles[k]}));
            axis.cosine = static_cast<float>(std::cos(double{angles[k]}));
        }
    }
    return UnitZTurnedBy(m_axes[0].sine, m_axes[0].cosine, m_axes[1].sine, m_axes[1].cosine,
                         m_axes[2].sine, m_axes[2].cosine);
}
