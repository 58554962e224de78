#pragma once

#include <cstdint>

#include "core/model/vector3.h"

// Converts degrees to radians as the effect expects: by the float nearest to
// 1/180, then by the float nearest to pi, rounded to float once.
float DegreesToRadians(float degrees);

// A row-major 4x4 float matrix (element of row r, column c at 4r + c). Every
// rotation multiplies from the left, so calls apply in the order made. The Y
// and Z rotations turn the opposite way from the textbook right-handed ones;
// the emission cone and the preview camera rely on exactly these signs.
class Matrix4 {
public:
    Matrix4() { Identity(); }
    virtual ~Matrix4() = default;
    Matrix4(const Matrix4&) = default;
    Matrix4& operator=(const Matrix4&) = default;

    void Identity();
    void RotateX(float angle);
    void RotateY(float angle);
    void RotateZ(float angle);
    // M becomes left * M.
    void Multiply(const Matrix4& left);
    // The vector becomes M applied to (x, y, z, 1); row 3 is never read.
    void Transform(Vector3& v) const;

    float elements[16];
};

// The unit vector (0, 0, 1) turned by RotateX(ax), RotateY(ay), RotateZ(az)
// of the identity and Transform, bit for bit, but at a fraction of the cost:
// only the one column of each product that the result reads is computed,
// without the products that are always zero, with the same roundings. Angles that are not finite
// take the full products, so that NaN and infinity come out exactly as there.
Vector3 RotatedUnitZ(float ax, float ay, float az);

// RotatedUnitZ for many turns in a row: an angle equal to the bit to the
// last one on its axis has its sine and cosine taken again rather than
// computed (an axis whose angle does not spread turns every particle by the
// same angle). The same bits as RotatedUnitZ.
class UnitZTurner {
public:
    Vector3 Turned(float ax, float ay, float az);

private:
    struct Axis {
        bool known = false;
        std::uint32_t angle = 0;  // the bits of the last angle
        float sine = 0.0f;
        float cosine = 0.0f;
    };
    Axis m_axes[3];
};
