#pragma once
// Tolerant comparisons shared by the math tests.
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

namespace engine::test {

/// Every component within tolerance.
inline ::testing::AssertionResult near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    const Vector3 d = actual - expected;
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

/// The same rotation (q and -q count as equal) within an angle in degrees.
inline ::testing::AssertionResult sameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float toleranceDegrees = 0.01f) {
    const float d = std::fabs(Quaternion::dot(actual.normalized(), expected.normalized()));
    const float degrees = 2.0f * std::acos(Mathf::min(d, 1.0f)) * Mathf::Rad2Deg;
    if (degrees <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << degrees << " degrees from " << expected;
}

/// Euler angles equal modulo 360, each within tolerance degrees.
inline ::testing::AssertionResult sameAngles(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(Mathf::deltaAngle(actual[i], expected[i])) > tolerance) {
            return ::testing::AssertionFailure() << actual << " differs from " << expected << " in component " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace engine::test
