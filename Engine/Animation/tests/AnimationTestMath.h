// Vector comparisons shared by the animation tests.
#pragma once

#include "NiVector3.h"

#include <gtest/gtest.h>

inline void ExpectVectorNear(const NiVector3& kA, const NiVector3& kB, float fTolerance = 1e-5f)
{
    EXPECT_NEAR(kA.x, kB.x, fTolerance);
    EXPECT_NEAR(kA.y, kB.y, fTolerance);
    EXPECT_NEAR(kA.z, kB.z, fTolerance);
}
