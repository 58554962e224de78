#pragma once

// Three single-precision components; a product is rounded to float as it is
// stored.
class Vector3 {
public:
    Vector3() = default;  // components left unset; users assign all three
    Vector3(float fx, float fy, float fz) : x(fx), y(fy), z(fz) {}

    Vector3 operator*(float s) const {
        return Vector3(static_cast<float>(double{x} * s), static_cast<float>(double{y} * s),
                       static_cast<float>(double{z} * s));
    }

    float x;
    float y;
    float z;
};
