#include "core/model/matrix4.h"

#include <cmath>

float DegreesToRadians(float degrees) {
    return static_cast<float>(double{degrees} * double{0.0055555557f} * double{3.1415927f});
}

void CMatrix4::Identity() {
    for (float& element : m_fMatrix) element = 0.0f;
    m_fMatrix[0] = m_fMatrix[5] = m_fMatrix[10] = m_fMatrix[15] = 1.0f;
}

void CMatrix4::RotateX(float angle) {
    const float s = static_cast<float>(std::sin(double{angle}));
    const float c = static_cast<float>(std::cos(double{angle}));
    CMatrix4 r;
    r.m_fMatrix[5] = c;
    r.m_fMatrix[6] = -s;
    r.m_fMatrix[9] = s;
    r.m_fMatrix[10] = c;
    Multiply(r);
}

void CMatrix4::RotateY(float angle) {
    const float s = static_cast<float>(std::sin(double{angle}));
    const float c = static_cast<float>(std::cos(double{angle}));
    CMatrix4 r;
    r.m_fMatrix[0] = c;
    r.m_fMatrix[2] = -s;
    r.m_fMatrix[8] = s;
    r.m_fMatrix[10] = c;
    Multiply(r);
}

void CMatrix4::RotateZ(float angle) {
    const float s = static_cast<float>(std::sin(double{angle}));
    const float c = static_cast<float>(std::cos(double{angle}));
    CMatrix4 r;
    r.m_fMatrix[0] = c;
    r.m_fMatrix[1] = s;
    r.m_fMatrix[4] = -s;
    r.m_fMatrix[5] = c;
    Multiply(r);
}

void CMatrix4::Multiply(const CMatrix4& left) {
    const CMatrix4 l = left;
    const CMatrix4 m = *this;
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) {
            float sum = 0.0f;
            for (int j = 0; j < 4; ++j)
                sum = static_cast<float>(double{sum} +
                                         double{l.m_fMatrix[4 * r + j]} * m.m_fMatrix[4 * j + k]);
            m_fMatrix[4 * r + k] = sum;
        }
    }
}

void CMatrix4::Transform(CVector3& v) const {
    const double x = v.x;
    const double y = v.y;
    const double z = v.z;
    const float* m = m_fMatrix;
    v.x = static_cast<float>(m[0] * x + m[1] * y + m[2] * z + m[3]);
    v.y = static_cast<float>(m[4] * x + m[5] * y + m[6] * z + m[7]);
    v.z = static_cast<float>(m[8] * x + m[9] * y + m[10] * z + m[11]);
}

namespace {

// Column c of left * m, given column c of m: the sums of Multiply, in its
// order and with its roundings.
void ColumnOfProduct(const float left[16], const float column[4], float out[4]) {
    for (int r = 0; r < 4; ++r) {
        float sum = 0.0f;
        for (int j = 0; j < 4; ++j)
            sum = static_cast<float>(double{sum} + double{left[4 * r + j]} * column[j]);
        out[r] = sum;
    }
}

}  // namespace

CVector3 RotatedUnitZ(float ax, float ay, float az) {
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(az)) {
        CMatrix4 rotation;
        rotation.RotateX(ax);
        rotation.RotateY(ay);
        rotation.RotateZ(az);
        CVector3 v(0.0f, 0.0f, 1.0f);
        rotation.Transform(v);
        return v;
    }
    // The three rotations as RotateX/Y/Z build them.
    CMatrix4 rx;
    CMatrix4 ry;
    CMatrix4 rz;
    {
        const float s = static_cast<float>(std::sin(double{ax}));
        const float c = static_cast<float>(std::cos(double{ax}));
        rx.m_fMatrix[5] = c;
        rx.m_fMatrix[6] = -s;
        rx.m_fMatrix[9] = s;
        rx.m_fMatrix[10] = c;
    }
    {
        const float s = static_cast<float>(std::sin(double{ay}));
        const float c = static_cast<float>(std::cos(double{ay}));
        ry.m_fMatrix[0] = c;
        ry.m_fMatrix[2] = -s;
        ry.m_fMatrix[8] = s;
        ry.m_fMatrix[10] = c;
    }
    {
        const float s = static_cast<float>(std::sin(double{az}));
        const float c = static_cast<float>(std::cos(double{az}));
        rz.m_fMatrix[0] = c;
        rz.m_fMatrix[1] = s;
        rz.m_fMatrix[4] = -s;
        rz.m_fMatrix[5] = c;
    }
    // Column 2 of Rz * Ry * Rx * I: the only column Transform of (0, 0, 1)
    // multiplies by a number other than zero.
    const float unitZ[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    float afterX[4];
    float afterY[4];
    float afterZ[4];
    ColumnOfProduct(rx.m_fMatrix, unitZ, afterX);
    ColumnOfProduct(ry.m_fMatrix, afterX, afterY);
    ColumnOfProduct(rz.m_fMatrix, afterY, afterZ);
    // Transform adds x and y times finite elements (zeros of either sign),
    // then z times column 2, then column 3, which is +0 for finite
    // rotations; so a zero of either sign comes out as +0, anything else
    // unchanged.
    auto element = [](float value) { return value == 0.0f ? 0.0f : value; };
    return CVector3(element(afterZ[0]), element(afterZ[1]), element(afterZ[2]));
}
