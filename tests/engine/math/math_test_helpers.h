/*
 * Compares vectors, matrices, rotations and angles within an absolute tolerance and returns the
 * outcome as a GoogleTest AssertionResult. Put inside EXPECT_TRUE, such a result prints its own
 * message on failure instead of a bare "false". Vectors and matrices are compared number by
 * number; rotations are reduced to vector comparisons, and angles are first brought to their
 * shortest difference.
 */
#pragma once

// Tolerance checks for the maths tests. They deliberately avoid the types' own operator==
// (which is itself under test) and print both values on failure.

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine::test {

// A difference equal to the tolerance still passes. The function is inline so that several test
// files can include the header without clashing at link time.
inline testing::AssertionResult near(const Vector3& actual, const Vector3& expected,
                                     float tolerance = 1e-5f) {
    const bool ok = std::fabs(actual.x - expected.x) <= tolerance &&
                    std::fabs(actual.y - expected.y) <= tolerance &&
                    std::fabs(actual.z - expected.z) <= tolerance;
    if (ok) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << actual << " is not within " << tolerance << " of " << expected;
}

inline testing::AssertionResult near(const glm::vec4& actual, const glm::vec4& expected,
                                     float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i) {
        // Stops at the first component out of tolerance and gives its index, so later ones may
        // differ as well.
        if (std::fabs(actual[i] - expected[i]) > tolerance) {
            return testing::AssertionFailure()
                   << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w
                   << ") differs from (" << expected.x << ", " << expected.y << ", " << expected.z
                   << ", " << expected.w << ") at " << i;
        }
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult near(const Matrix4x4& actual, const Matrix4x4& expected,
                                     float tolerance = 1e-5f) {
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Elements are read as (row, column) through the call operator, so the check does not
            // depend on how the matrix is stored.
            if (std::fabs(actual(row, col) - expected(row, col)) > tolerance) {
                return testing::AssertionFailure()
                       << "element (" << row << ", " << col << ") is " << actual(row, col)
                       << ", expected " << expected(row, col);
            }
        }
    }
    return testing::AssertionSuccess();
}

// Same rotation, judged by where the basis vectors go, so q and -q agree.
inline testing::AssertionResult same_rotation(const Quaternion& actual, const Quaternion& expected,
                                              float tolerance = 1e-5f) {
    // Where the three axes end up fixes a rotation completely. The tolerance therefore applies to
    // the turned unit vectors and not to the quaternion's components.
    for (const Vector3& axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        const testing::AssertionResult r = near(actual * axis, expected * axis, tolerance);
        // Passes on the vector message, which shows where the axis went, behind the two
        // quaternions.
        if (!r)
            return testing::AssertionFailure()
                   << actual << " vs " << expected << ": " << r.message();
    }
    return testing::AssertionSuccess();
}

// Angles in degrees compared modulo 360, so 359.9999 matches 0.
inline testing::AssertionResult same_angle(float actual, float expected, float tolerance) {
    // Brings the difference into 0 to 360, whichever angle is larger and however many full turns
    // lie between them.
    float difference = std::fmod(std::fabs(actual - expected), 360.0f);
    // Takes the shorter way round: 350 against 10 differs by 340 one way and by 20 the other, so
    // 20 counts.
    difference = std::fmin(difference, 360.0f - difference);
    if (difference <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not " << expected << " (mod 360)";
}

}  // namespace engine::test
