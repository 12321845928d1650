/*
 * Gives the math tests readable printing and tolerant comparison of vectors, quaternions and
 * matrices. The stream operators sit in namespace engine so that argument-dependent lookup finds
 * them when GoogleTest or a failure message prints a value. The comparisons return an
 * AssertionResult for use inside EXPECT_TRUE, so a failure shows the values involved and not just
 * "false".
 */
#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace engine {

inline std::ostream& operator<<(std::ostream& os, Vec3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, Quat q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Mat4& m) {
    os << "[";
    for (int row = 0; row < 4; ++row)
        os << (row ? "; " : "") << m(row, 0) << " " << m(row, 1) << " " << m(row, 2) << " "
           << m(row, 3);
    return os << "]";
}

} // namespace engine

namespace mathtest {

inline ::testing::AssertionResult VecNear(engine::Vec3 a, engine::Vec3 b, float eps = 1e-5f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}

// q and -q are the same rotation, so compare up to sign.
inline ::testing::AssertionResult SameRotation(engine::Quat a, engine::Quat b, float eps = 1e-5f) {
    // Both arguments must be unit length for the dot product to reach 1 or -1. It is the cosine of
    // half the angle between them and is flat near 1, so the default eps of 1e-5 still accepts
    // about 0.5 degrees.
    if (std::fabs(std::fabs(engine::Quat::Dot(a, b)) - 1.0f) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}

inline ::testing::AssertionResult IsUnit(engine::Quat q, float eps = 1e-5f) {
    if (std::fabs(engine::Quat::Dot(q, q) - 1.0f) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << q << " has squared length " << engine::Quat::Dot(q, q);
}

inline ::testing::AssertionResult MatNear(const engine::Mat4& a, const engine::Mat4& b,
                                          float eps = 1e-5f) {
    // The negated test makes a NaN element fail, since a comparison with NaN is false.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m[i] - b.m[i]) <= eps))
            return ::testing::AssertionFailure() << a << " vs " << b << " at m[" << i << "]";
    return ::testing::AssertionSuccess();
}

} // namespace mathtest
