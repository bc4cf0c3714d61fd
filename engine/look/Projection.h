// The matrices between world, camera and clip space for a left-handed, y-up world: the camera
// looks along its +z, x to the right; clip depth runs -1 (near) to +1 (far), as GL expects.
#pragma once

#include "engine/math/Math.h"
#include "engine/math/Portable.h"

namespace engine {

// World to camera space for a camera at `position` with world rotation `rotation` (scale ignored).
inline Mat4 ViewMatrix(Vec3 position, Quat rotation) {
    return Mat4::TRS({}, rotation.Inverse(), Vec3::One()) * Mat4::TRS(-position, {}, Vec3::One());
}

// Camera to clip space; `fovY` in degrees, `aspect` = width / height.
inline Mat4 PerspectiveMatrix(float fovY, float aspect, float near, float far) {
    const float f = 1.0f / portable::Tan(fovY * kDegToRad * 0.5f);
    Mat4 p;
    for (float& v : p.m) v = 0;
    p.m[0] = f / aspect;
    p.m[5] = f;
    p.m[10] = (far + near) / (far - near);
    p.m[11] = 1;
    p.m[14] = -2 * far * near / (far - near);
    return p;
}

// A point through a full matrix with the perspective divide; w is returned for the caller to test
// (w <= 0: behind the camera).
inline Vec4 Project(const Mat4& m, Vec3 p) {
    return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12], m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
            m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14], m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15]};
}

}  // namespace engine
