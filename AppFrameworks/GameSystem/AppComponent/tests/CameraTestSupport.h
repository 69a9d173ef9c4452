// Shared pieces of the camera tests: fresh data registries and a camera manager per test, frame times set on the
// global frame timer, and matrix checks.
#pragma once

#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppFrameTimer.h"
#include "NiMatrix3x3.h"
#include "NiVector3.h"

#include <gtest/gtest.h>

class CameraFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        m_pkManager = CAppCameraManager::GetInstance();
    }
    void TearDown() override
    {
        CAppCameraManager::DestroyInstance();
        // The frame timer reports the frame rate to the panel, which it makes on first use.
        CAppDevDataControlManager::DestroyInstance();
        DestroyDataRegistries();
    }
    // The next frame of the global clock lasts fSeconds.
    static void Frame(float fSeconds) { CAppFrameTimer::GetGlobal().Advance(fSeconds); }

    CAppCameraManager* m_pkManager = nullptr;
};

inline void ExpectMatrixNear(const NiMatrix3x3& kA, const NiMatrix3x3& kB, float fTolerance = 1e-5f)
{
    for (uint32_t r = 0; r < 3; r++)
        for (uint32_t c = 0; c < 3; c++)
            EXPECT_NEAR(kA.GetEntry(r, c), kB.GetEntry(r, c), fTolerance) << r << "," << c;
}

inline void ExpectVectorNear(const NiVector3& kA, const NiVector3& kB, float fTolerance = 1e-3f)
{
    EXPECT_NEAR(kA.x, kB.x, fTolerance);
    EXPECT_NEAR(kA.y, kB.y, fTolerance);
    EXPECT_NEAR(kA.z, kB.z, fTolerance);
}
