// The target camera: mouse steps and pitch limits, the wheel's step by distance, zoom factors at once, the
// auto-revert's turn rate, height smoothing, and the shakes (idle records, kind 3's jitter, a zero duration, the
// weight by distance).
#include "CAppTargetCamera.h"
#include "CAppMouseState.h"
#include "CameraTestSupport.h"
#include "NiCamera.h"
#include "NiNode.h"

#include <windows.h>

#include <cmath>

namespace
{
constexpr float PI = 3.14159265358979f;
} // namespace

class CAppTargetCameraTest : public CameraFixture
{
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        Frame(0.0f);
        m_spTarget = new NiNode;
        m_spTarget->SetName("Player");
        m_spTarget->Update(0.0f);
        m_pkManager->AddTargetCamera(m_spTarget, true);
        m_pkCamera = m_pkManager->GetTargetCamera();
        ASSERT_NE(m_pkCamera, nullptr);
    }
    // A mouse movement of (dx, dy) as the window procedure records it, handed to the camera.
    bool Move(int iDx, int iDy)
    {
        CAppMouseState* pkMouse = CAppMouseState::GetInstance();
        pkMouse->SetPosition(1000, 1000);
        pkMouse->OnMouseMove(LPARAM(((1000 + iDx) & 0xFFFF) | (((1000 + iDy) & 0xFFFF) << 16)));
        return m_pkManager->WndProc(nullptr, WM_MOUSEMOVE, 0, 0);
    }
    bool Wheel(int iDelta)
    {
        return m_pkManager->OnMouseWheel(nullptr, WM_MOUSEWHEEL, WPARAM((iDelta & 0xFFFF) << 16), 0);
    }
    float CameraDistance() const
    {
        return (m_pkCamera->GetCameraNode()->GetWorldTranslate() - m_spTarget->GetWorldTranslate()).Length();
    }

    NiRefPtr<NiNode> m_spTarget;
    CAppTargetCamera* m_pkCamera = nullptr;
};

TEST_F(CAppTargetCameraTest, StartsBehindTheTargetsHeadingAndFollowsIt)
{
    // An unturned target heads along +y: yaw pi/2, the camera 1575 away at pitch 0.4.
    EXPECT_NEAR(m_pkCamera->m_fYaw, PI / 2.0f, 1e-5f);
    EXPECT_NEAR(CameraDistance(), 1575.0f, 0.05f);
    EXPECT_NEAR(m_pkCamera->GetMeasuredDistance(), 1575.0f, 0.05f);
    // The camera looks at the target.
    NiVector3 kToTarget = m_spTarget->GetWorldTranslate() - m_pkCamera->GetNiCamera()->GetWorldTranslate();
    kToTarget.Unitize();
    ExpectVectorNear(m_pkCamera->GetNiCamera()->GetWorldRotate().GetColumn(0), kToTarget);
    const NiMatrix3x3 kRotate = m_pkCamera->GetCameraNode()->GetRotate();
    // An idle update re-places it behind the moved target, rotation untouched.
    m_spTarget->SetTranslate(NiVector3(500.0f, -200.0f, 40.0f));
    m_spTarget->Update(0.0f);
    Frame(0.1f);
    m_pkCamera->SetObstacleCheck(false);
    m_pkManager->Update(1.0f, 0.1f);
    ExpectMatrixNear(m_pkCamera->GetCameraNode()->GetRotate(), kRotate);
    EXPECT_NEAR(CameraDistance(), 1575.0f, 0.05f);
}

TEST_F(CAppTargetCameraTest, MouseStepsTurnByPiOver64PerTenPixelsWithinThePitchLimits)
{
    m_pkCamera->SetMouseRotating(true);
    const struct
    {
        int iDx, iDy;
        float fYaw, fPitch;
    } akCases[] = {{10, 0, PI / 2.0f + PI / 64.0f, 0.4f},
                   {0, 10, PI / 2.0f, 0.4f + PI / 64.0f},
                   {0, 2000, PI / 2.0f, 1.5f},       // stops at the pitch maximum
                   {0, -2000, PI / 2.0f, -0.9f},     // and at the minimum
                   {-640, 0, PI / 2.0f - PI, 0.4f}}; // yaw stays in [0, 2 pi)
    for (const auto& kCase : akCases)
    {
        m_pkCamera->SetYaw(PI / 2.0f);
        m_pkCamera->SetPitch(0.4f);
        EXPECT_TRUE(Move(kCase.iDx, kCase.iDy));
        const float fYaw = kCase.fYaw < 0.0f ? kCase.fYaw + 2.0f * PI : kCase.fYaw;
        EXPECT_NEAR(m_pkCamera->m_fYaw, fYaw, 1e-4f) << kCase.iDx << " " << kCase.iDy;
        EXPECT_NEAR(m_pkCamera->m_fPitch, kCase.fPitch, 1e-4f) << kCase.iDx << " " << kCase.iDy;
    }
    // The invert flag turns vertical movement the other way.
    m_pkManager->SetInvertVertical(true);
    m_pkCamera->SetPitch(0.4f);
    Move(0, 10);
    EXPECT_NEAR(m_pkCamera->m_fPitch, 0.4f - PI / 64.0f, 1e-4f);
    // Without rotating or zooming the camera does not take the movement; input disabled takes nothing.
    m_pkCamera->SetMouseRotating(false);
    EXPECT_FALSE(Move(10, 10));
    m_pkManager->DisableInput();
    m_pkCamera->SetMouseRotating(true);
    EXPECT_FALSE(Move(10, 10));
    m_pkManager->EnableInput();
    // A right button release ends rotating.
    EXPECT_FALSE(m_pkManager->WndProc(nullptr, WM_RBUTTONUP, 0, 0));
    EXPECT_FALSE(m_pkCamera->IsMouseRotating());
}

TEST_F(CAppTargetCameraTest, WheelStepsByWhereTheDistanceLiesAndZoomFactorsActAtOnce)
{
    m_pkCamera->m_fMinDistance = 200.0f;
    m_pkCamera->m_fMaxDistance = 3000.0f;
    const struct
    {
        float fCurrent, fDesired;
        int iDelta;
        float fExpected;
    } akCases[] = {{200.0f, 200.0f, -120, 380.0f},    // at the minimum the fraction's floor 0.1: 180
                   {3000.0f, 3000.0f, 120, 1200.0f},  // at the maximum the whole 1800
                   {1600.0f, 1600.0f, -120, 2500.0f}, // half way: 900
                   {2900.0f, 2900.0f, -120, 3000.0f}, // clamped
                   {1000.0f, 9000.0f, 0, 3000.0f}};   // no delta: still clamped and copied
    for (const auto& kCase : akCases)
    {
        m_pkCamera->m_fCurrentDistance = kCase.fCurrent;
        m_pkCamera->m_fDesiredDistance = kCase.fDesired;
        EXPECT_TRUE(Wheel(kCase.iDelta));
        EXPECT_NEAR(m_pkCamera->m_fDesiredDistance, kCase.fExpected, 0.01f) << kCase.fCurrent;
        EXPECT_NEAR(m_pkCamera->GetMeasuredDistance(), kCase.fExpected, 0.01f) << kCase.fCurrent;
    }
    // Limits pinned to one value would divide 0 by 0: the floor's step is taken.
    m_pkCamera->m_fMinDistance = m_pkCamera->m_fMaxDistance = 800.0f;
    m_pkCamera->m_fCurrentDistance = 800.0f;
    m_pkCamera->ZoomOut();
    EXPECT_FLOAT_EQ(m_pkCamera->m_fDesiredDistance, 800.0f);

    // Vertical mouse zooming: 0.88 and 1.15 change the distance at once (no easing) and clamp it.
    m_pkCamera->m_fMinDistance = 200.0f;
    m_pkCamera->m_fMaxDistance = 3000.0f;
    m_pkCamera->SetDistance(1000.0f);
    m_pkCamera->SetMouseZooming(true);
    Frame(0.0f);
    EXPECT_TRUE(Move(0, 5));
    EXPECT_NEAR(m_pkCamera->m_fCurrentDistance, 880.0f, 0.01f);
    EXPECT_NEAR(CameraDistance(), 880.0f, 0.05f);
    EXPECT_TRUE(Move(0, -5));
    EXPECT_NEAR(m_pkCamera->m_fCurrentDistance, 1012.0f, 0.01f);
    m_pkCamera->SetDistance(2900.0f);
    Move(0, -5);
    EXPECT_FLOAT_EQ(m_pkCamera->m_fCurrentDistance, 3000.0f);
}

TEST_F(CAppTargetCameraTest, AutoRevertTurnsTowardTheHeadingAtItsRate)
{
    m_pkCamera->SetObstacleCheck(false);
    m_pkManager->SetAutoRevert(true);
    EXPECT_FLOAT_EQ(m_pkManager->GetRotateSpeed(), 200.0f);
    m_pkCamera->SetYaw(PI / 2.0f + 2.0f);
    Frame(0.1f);
    m_pkManager->Update(2.0f, 0.1f);
    // 200 x 1.5 degrees a second: 5.236 radians, 0.5236 in this frame.
    EXPECT_NEAR(m_pkCamera->m_fYaw, PI / 2.0f + 2.0f - 0.52360f, 1e-4f);
    // The heading offset moves the goal; a near goal is reached without overshoot.
    m_pkManager->SetHeadingOffset(0.1f);
    m_pkCamera->SetYaw(PI / 2.0f);
    m_pkManager->Update(2.1f, 0.1f);
    EXPECT_NEAR(m_pkCamera->m_fYaw, PI / 2.0f + 0.1f, 1e-4f);
    // While the mouse turns the camera, auto-revert waits.
    m_pkCamera->SetMouseRotating(true);
    m_pkCamera->SetYaw(1.0f);
    m_pkManager->Update(2.2f, 0.1f);
    EXPECT_FLOAT_EQ(m_pkCamera->m_fYaw, 1.0f);
}

TEST_F(CAppTargetCameraTest, HeightEasesAtMost120UnitsASecondBeyond200Units)
{
    m_pkCamera->SetPitch(0.0f);
    m_pkCamera->SetDistance(1000.0f);
    Frame(0.5f);
    m_pkCamera->UpdateOrbit(0.0f, 0.0f, 1.0f, true, true, true);
    const float fStartZ = m_pkCamera->GetCameraNode()->GetTranslate().z;
    m_spTarget->SetTranslate(NiVector3(0.0f, 0.0f, 1000.0f));
    m_spTarget->Update(0.0f);
    Frame(0.5f);
    m_pkCamera->UpdateOrbit(0.0f, 0.0f, 1.0f, false, true, true);
    EXPECT_NEAR(m_pkCamera->GetCameraNode()->GetTranslate().z, fStartZ + 60.0f, 0.01f);
    // Nearer than 200 units the height follows at once.
    m_pkCamera->m_fMinDistance = 50.0f;
    m_pkCamera->SetDistance(150.0f);
    m_spTarget->SetTranslate(NiVector3(0.0f, 0.0f, 3000.0f));
    m_spTarget->Update(0.0f);
    Frame(0.5f);
    m_pkCamera->UpdateOrbit(0.0f, 0.0f, 1.0f, false, true, true);
    EXPECT_NEAR(m_pkCamera->GetCameraNode()->GetTranslate().z, 3000.0f, 0.01f);
}

TEST_F(CAppTargetCameraTest, ShakesMoveTheViewByTheirWeightAndKind)
{
    m_pkCamera->SetObstacleCheck(false);
    m_pkCamera->SetPitch(0.0f);
    m_pkCamera->SetDistance(3000.0f);
    m_pkCamera->m_fMaxDistance = 10000.0f;
    // The clock runs past the shakes' start times, so the orbit updates' own shake step finds them over.
    Frame(100.0f);
    Frame(0.0f);
    m_pkCamera->UpdateOrbit(0.0f, 0.0f, 1.0f, true, true, false);
    const NiVector3 kPlaced = m_pkCamera->GetCameraNode()->GetWorldTranslate();
    // Four idle records: untouched.
    m_pkCamera->ApplyShake(5.0f);
    ExpectVectorNear(m_pkCamera->GetNiCamera()->GetWorldTranslate(), kPlaced);

    // An up shake of amplitude 30 with zero duration moves only at its start time, weighted by 3000 / 3000.
    CAppCameraShakeInfo kUp;
    kUp.m_fAmplitude = 30.0f;
    kUp.m_fStartTime = 5.0f;
    kUp.m_fFrequency = 2.0f;
    m_pkCamera->StartShake(1, kUp);
    m_pkCamera->ApplyShake(5.0f);
    const NiVector3 kMoved = m_pkCamera->GetNiCamera()->GetWorldTranslate() - kPlaced;
    EXPECT_NEAR(kMoved.Length(), 30.0f, 0.01f);
    ExpectVectorNear(kMoved * (1.0f / 30.0f) * m_pkCamera->m_kUpShake.m_fSign,
                     m_pkCamera->GetNiCamera()->GetWorldRotate().GetColumn(1));
    m_pkCamera->UpdateOrbit(0.0f, 0.0f, 1.0f, true, true, false); // a node update ends the offset
    m_pkCamera->ApplyShake(5.1f);
    ExpectVectorNear(m_pkCamera->GetNiCamera()->GetWorldTranslate(), kPlaced);
    // At half the distance, half the offset.
    m_pkCamera->SetDistance(1500.0f);
    m_pkCamera->UpdateOrbit(0.0f, 0.0f, 1.0f, true, true, false);
    const NiVector3 kNear = m_pkCamera->GetNiCamera()->GetWorldTranslate();
    m_pkCamera->ApplyShake(5.0f);
    EXPECT_NEAR((m_pkCamera->GetNiCamera()->GetWorldTranslate() - kNear).Length(), 15.0f, 0.01f);

    // Kind 3 keeps the template and draws up and right between 0.5 and 1.9 times it every frame.
    CAppCameraShakeInfo kJitter;
    kJitter.m_fAmplitude = 10.0f;
    kJitter.m_fFrequency = 4.0f;
    kJitter.m_fStartTime = 6.0f;
    kJitter.m_fDuration = 100.0f;
    m_pkCamera->StartShake(3, kJitter);
    bool bChanged = false;
    float fLastUp = -1.0f;
    for (int i = 0; i < 20; i++)
    {
        m_pkCamera->ApplyShake(6.0f + 0.01f * float(i));
        for (const CAppCameraShakeInfo* pkShake : {&m_pkCamera->m_kUpShake, &m_pkCamera->m_kRightShake})
        {
            EXPECT_GE(pkShake->m_fAmplitude, 5.0f - 1e-4f);
            EXPECT_LE(pkShake->m_fAmplitude, 19.0f + 1e-4f);
            EXPECT_GE(pkShake->m_fFrequency, 2.0f - 1e-4f);
            EXPECT_LE(pkShake->m_fFrequency, 7.6f + 1e-4f);
        }
        bChanged |= fLastUp >= 0.0f && fLastUp != m_pkCamera->m_kUpShake.m_fAmplitude;
        fLastUp = m_pkCamera->m_kUpShake.m_fAmplitude;
    }
    EXPECT_TRUE(bChanged);
    EXPECT_FLOAT_EQ(m_pkCamera->m_kJitterSource.m_fAmplitude, 10.0f);
}

TEST_F(CAppTargetCameraTest, AnObstacleStepTakesTheFrameWhileTheCheckIsOn)
{
    static int s_iCalls = 0;
    CAppTargetCamera::SetObstacleStep([](float, float) { s_iCalls++; });
    m_spTarget->SetTranslate(NiVector3(100.0f, 0.0f, 0.0f));
    m_spTarget->Update(0.0f);
    const NiVector3 kBefore = m_pkCamera->GetCameraNode()->GetTranslate();
    m_pkManager->Update(1.0f, 0.1f);
    EXPECT_EQ(s_iCalls, 1);
    ExpectVectorNear(m_pkCamera->GetCameraNode()->GetTranslate(), kBefore);
    m_pkCamera->SetObstacleCheck(false);
    m_pkManager->Update(1.1f, 0.1f);
    EXPECT_EQ(s_iCalls, 1);
    CAppTargetCamera::SetObstacleStep(nullptr);
}
