/*
 * Checks a camera through its public calls: world points projected to viewport coordinates, window
 * positions and pixels turned back into rays, near-plane limits, saving, cloning and viewer text.
 * Projection reads a matrix that Update refreshes, so tests set transform, frustum and viewport,
 * update, then query. Pixel picking also needs a current renderer with a default render target,
 * which a fixture supplies. The expected numbers follow one rule: perspective divides the sideways
 * offset by the view distance, orthographic uses it as it is, and the result is scaled from the
 * frustum window into the viewport.
 */
#include "NiCamera.h"
#include "CullingTestObjects.h"
#include "Ni2DBuffer.h"
#include "NiCloningProcess.h"
#include "NiNode.h"
#include "NiObjectNETTestFiles.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"
#include "SceneGraphTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A rotation whose columns are the given view direction, up and right (right = direction x up).
NiMatrix3x3 CameraAxes(const NiVector3& kDir, const NiVector3& kUp)
{
    // The operand order fixes the handedness: for direction (0, 0, -1) and up (0, 1, 0) this gives
    // (1, 0, 0). Swapping the operands would mirror left and right in the tests that use this
    // helper.
    const NiVector3 kRight = NiVector3::Cross(kDir, kUp);
    // The constructor takes its nine values row by row, so listing the x parts first, then y, then
    // z puts each vector in a column.
    return NiMatrix3x3(kDir.x, kUp.x, kRight.x, kDir.y, kUp.y, kRight.y, kDir.z, kUp.z, kRight.z);
}

// A camera at kEye looking down -z with +y up (right is +x), updated.
NiRefPtr<NiCamera> LookDownZ(const NiVector3& kEye, const NiViewFrustum& kFrustum,
                             const NiViewportRect& kPort = NiViewportRect())
{
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetTranslate(kEye);
    spCamera->SetRotate(CameraAxes(NiVector3(0.0f, 0.0f, -1.0f), NiVector3(0.0f, 1.0f, 0.0f)));
    spCamera->SetViewFrustum(kFrustum);
    spCamera->SetViewPort(kPort);
    // Must come after the setters: the world transform and the projection matrix pick up the new
    // values here, and a query made before it would still see the old ones.
    spCamera->Update(0.0f);
    return spCamera;
}

// Compares component by component with an absolute tolerance of 1e-5, which absorbs rounding from
// the rotation and the normalisation.
void ExpectVector(const NiVector3& kActual, const NiVector3& kExpected)
{
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-5f);
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-5f);
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-5f);
}
} // namespace

TEST(NiCameraTest, NewCameraMapsThePointOneUnitAheadToTheViewportCentre)
{
    // No Update is called in this test, so the world axes and the matrix have to be usable
    // straight from construction.
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    const NiViewFrustum& kF = spCamera->GetViewFrustum();
    EXPECT_EQ(kF.m_fLeft, -0.5f);
    EXPECT_EQ(kF.m_fRight, 0.5f);
    EXPECT_EQ(kF.m_fTop, 0.5f);
    EXPECT_EQ(kF.m_fBottom, -0.5f);
    EXPECT_EQ(kF.m_fNear, 1.0f);
    EXPECT_EQ(kF.m_fFar, 2.0f);
    EXPECT_FALSE(kF.m_bOrtho);
    EXPECT_EQ(spCamera->GetViewPort(), NiViewportRect(0.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(spCamera->GetMinNearPlaneDist(), 0.1f);
    EXPECT_FLOAT_EQ(spCamera->GetMaxFarNearRatio(), 10000.0f);
    EXPECT_FLOAT_EQ(spCamera->GetLODAdjust(), 1.0f);
    ExpectVector(spCamera->GetWorldDirection(), NiVector3::UNIT_X);
    ExpectVector(spCamera->GetWorldUpVector(), NiVector3::UNIT_Y);
    ExpectVector(spCamera->GetWorldRightVector(), NiVector3::UNIT_Z);

    // Start values outside the 0 to 1 viewport range, so a call that returned true without writing
    // its outputs would fail the checks below.
    float fX = -1.0f, fY = -1.0f;
    // With the default axes the camera looks along +x, so this point lies on the view axis at
    // distance 1, exactly on the near plane, which counts as visible.
    ASSERT_TRUE(spCamera->WorldPointToScreen(NiVector3(1.0f, 0.0f, 0.0f), fX, fY));
    EXPECT_FLOAT_EQ(fX, 0.5f);
    EXPECT_FLOAT_EQ(fY, 0.5f);
}

// The stored near distance is the largest of the requested one, the minimum near distance and far
// divided by the maximum far/near ratio. The other frustum fields pass through unchanged.
TEST(NiCameraTest, SetViewFrustumRaisesTheNearPlaneToItsLimits)
{
    struct Case
    {
        float fNear, fFar, fStoredNear;
    };
    // With the default limits 0.1 and 10000: far 1000 gives 1000 / 10000 = 0.1, equal to the
    // minimum; far 50000 gives 5, which beats the requested 1; near 2 with far 10 is above both
    // limits and stays; near 0 is lifted to 0.1 by the minimum alone.
    const Case akCases[] = {{0.01f, 1000.0f, 0.1f}, {1.0f, 50000.0f, 5.0f}, {2.0f, 10.0f, 2.0f}, {0.0f, 0.5f, 0.1f}};
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.fNear);
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        spCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 0.75f, -0.75f, kCase.fNear, kCase.fFar, true));
        const NiViewFrustum& kF = spCamera->GetViewFrustum();
        EXPECT_FLOAT_EQ(kF.m_fNear, kCase.fStoredNear);
        EXPECT_EQ(kF.m_fFar, kCase.fFar);
        EXPECT_EQ(kF.m_fLeft, -1.0f);
        EXPECT_EQ(kF.m_fTop, 0.75f);
        EXPECT_TRUE(kF.m_bOrtho);
    }

    // The limits themselves can be changed.
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    // Both limits are set before the frustum, since SetViewFrustum applies them. The ratio decides
    // here: 1000 / 100 = 10, well above the 0.5 minimum.
    spCamera->SetMinNearPlaneDist(0.5f);
    spCamera->SetMaxFarNearRatio(100.0f);
    spCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 0.01f, 1000.0f, false));
    EXPECT_FLOAT_EQ(spCamera->GetViewFrustum().m_fNear, 10.0f);
}

TEST(NiCameraTest, WorldPointToScreenProjectsIntoTheViewport)
{
    // An eye away from the origin, so a projection that ignored the camera's translation would
    // miss the expected values.
    const NiVector3 kEye(10.0f, 2.0f, 3.0f);
    struct Case
    {
        const char* pcName;
        NiViewFrustum kFrustum;
        NiViewportRect kPort;
        NiVector3 kOffset; // from the eye
        bool bVisible;
        float fX, fY;
    };
    const NiViewFrustum kPersp(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false);
    const NiViewFrustum kOffCentre(0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 100.0f, false);
    const NiViewFrustum kOrtho(-2.0f, 2.0f, 1.0f, -1.0f, 1.0f, 100.0f, true);
    const NiViewFrustum kOrthoOffCentre(0.0f, 4.0f, 2.0f, 0.0f, 1.0f, 100.0f, true);
    const NiViewportRect kFull;
    const NiViewportRect kQuarter(0.5f, 1.0f, 1.0f, 0.5f);
    // Worked example for "right-down": 0.5 / 2 = 0.25 and -0.25 / 2 = -0.125 on a window from -0.5
    // to 0.5 give the fractions 0.75 and 0.375. The quarter viewport then maps them to 0.5 + 0.75
    // * 0.5 = 0.875 and 0.5 + 0.375 * 0.5 = 0.6875. Window edges count as visible, while 1.1 / 2 =
    // 0.55 is outside. A point at the eye has view distance zero and is rejected.
    const Case akCases[] = {
        {"centre", kPersp, kFull, NiVector3(0.0f, 0.0f, -4.0f), true, 0.5f, 0.5f},
        // At distance 2, 0.5 right and 0.25 down: a quarter and an eighth of the window.
        {"right-down", kPersp, kFull, NiVector3(0.5f, -0.25f, -2.0f), true, 0.75f, 0.375f},
        {"quarter viewport", kPersp, kQuarter, NiVector3(0.5f, -0.25f, -2.0f), true, 0.875f, 0.6875f},
        {"window corner", kPersp, kFull, NiVector3(1.0f, 1.0f, -2.0f), true, 1.0f, 1.0f},
        {"off-centre window", kOffCentre, kFull, NiVector3(1.0f, 1.0f, -2.0f), true, 0.5f, 0.5f},
        {"outside right", kPersp, kFull, NiVector3(1.1f, 0.0f, -2.0f), false, 0.0f, 0.0f},
        {"outside top", kPersp, kFull, NiVector3(0.0f, 1.1f, -2.0f), false, 0.0f, 0.0f},
        {"behind", kPersp, kFull, NiVector3(0.0f, 0.0f, 2.0f), false, 0.0f, 0.0f},
        {"at the eye", kPersp, kFull, NiVector3::ZERO, false, 0.0f, 0.0f},
        {"ortho", kOrtho, kFull, NiVector3(1.0f, 0.5f, -5.0f), true, 0.75f, 0.75f},
        // The orthographic window's left edge L lies on the viewport's left edge.
        {"ortho off-centre left", kOrthoOffCentre, kFull, NiVector3(0.0f, 1.0f, -5.0f), true, 0.0f, 0.5f},
        {"ortho off-centre", kOrthoOffCentre, kFull, NiVector3(3.0f, 2.0f, -5.0f), true, 0.75f, 1.0f},
        {"ortho outside", kOrthoOffCentre, kFull, NiVector3(-0.5f, 1.0f, -5.0f), false, 0.0f, 0.0f},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        NiRefPtr<NiCamera> spCamera = LookDownZ(kEye, kCase.kFrustum, kCase.kPort);
        float fX = -7.0f, fY = -7.0f;
        ASSERT_EQ(spCamera->WorldPointToScreen(kEye + kCase.kOffset, fX, fY), kCase.bVisible);
        // Coordinates are compared just for visible points; for a rejected point the test relies
        // on the return value and leaves the outputs open.
        if (kCase.bVisible)
        {
            EXPECT_NEAR(fX, kCase.fX, 1e-5f);
            EXPECT_NEAR(fY, kCase.fY, 1e-5f);
        }
    }
}

TEST(NiCameraTest, MatrixMapsNearAndFarDepthsToZeroAndOne)
{
    for (bool bOrtho : {false, true})
    {
        SCOPED_TRACE(bOrtho);
        NiRefPtr<NiCamera> spCamera =
            LookDownZ(NiVector3(1.0f, 2.0f, 3.0f), NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 2.0f, 10.0f, bOrtho));
        // The matrix holds view and projection together. It is applied to a column vector, so each
        // row is dotted with the point, and element 3 of a row is its translation term.
        const float(&aafM)[4][4] = spCamera->GetWorldToCameraMatrix();
        // Takes a point on the view axis at the given distance from the eye (z = 3 - distance),
        // applies the depth and w rows, and divides. The division by w lets one formula serve both
        // projections.
        auto Depth = [&](float fDistance)
        {
            const NiVector3 kP(1.0f, 2.0f, 3.0f - fDistance);
            const float fZ = aafM[2][0] * kP.x + aafM[2][1] * kP.y + aafM[2][2] * kP.z + aafM[2][3];
            const float fW = aafM[3][0] * kP.x + aafM[3][1] * kP.y + aafM[3][2] * kP.z + aafM[3][3];
            return fZ / fW;
        };
        EXPECT_NEAR(Depth(2.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(Depth(10.0f), 1.0f, 1e-5f);
    }
}

TEST(NiCameraTest, MatrixFollowsTheWorldTransformOnUpdate)
{
    NiRefPtr<NiNode> spParent = new NiNode;
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    // The camera keeps its identity local transform, so whatever moves it in this test comes from
    // the parent through the parent's Update.
    spParent->AddChildNode(spCamera);
    spParent->SetTranslate(NiVector3(0.0f, 0.0f, 5.0f));
    spCamera->SetWorldBound(NiBoundSphere(NiVector3::ZERO, 2.5f));
    spParent->Update(0.0f);

    float fX = 0.0f, fY = 0.0f;
    EXPECT_TRUE(spCamera->WorldPointToScreen(NiVector3(1.0f, 0.0f, 5.0f), fX, fY));
    // From the eye at z = 5 this point is 1 ahead and 5 to the left, far beyond the window edge at
    // -0.5. It would be visible if the camera had stayed at the origin.
    EXPECT_FALSE(spCamera->WorldPointToScreen(NiVector3(1.0f, 0.0f, 0.0f), fX, fY));
    // The bound's centre follows the eye; its radius stays what the application set.
    ExpectVector(spCamera->GetWorldBound().m_kCenter, NiVector3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(spCamera->GetWorldBound().m_fRadius, 2.5f);

    // A new frustum reaches the matrix with the next update.
    spCamera->SetViewFrustum(NiViewFrustum(0.0f, 1.0f, 0.5f, -0.5f, 1.0f, 2.0f, false));
    spParent->Update(0.0f);
    // The point is 1 ahead and 0.5 to the right. The new window from 0 to 1 places it at 0.5,
    // whereas the old one from -0.5 to 0.5 would give 1.0, so the result shows which frustum the
    // matrix holds.
    ASSERT_TRUE(spCamera->WorldPointToScreen(NiVector3(1.0f, 0.0f, 5.5f), fX, fY));
    EXPECT_NEAR(fX, 0.5f, 1e-5f);
}

// The inputs are positions on the frustum window, in the same units as its edges, not pixels or
// viewport fractions. Perspective rays share the eye as origin and differ in direction.
TEST(NiCameraTest, ViewPointToRayForBothProjections)
{
    const NiVector3 kEye(4.0f, 5.0f, 6.0f);
    NiRefPtr<NiCamera> spCamera = LookDownZ(kEye, NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f, false));
    NiVector3 kOrigin, kDir;
    spCamera->ViewPointToRay(0.0f, 0.0f, kOrigin, kDir);
    ExpectVector(kOrigin, kEye);
    ExpectVector(kDir, NiVector3(0.0f, 0.0f, -1.0f));
    // Right edge and bottom edge: direction + 1 * right - 1 * up = (1, -1, -1), whose length is
    // the square root of 3, hence the normalised components below.
    spCamera->ViewPointToRay(1.0f, -1.0f, kOrigin, kDir);
    ExpectVector(kOrigin, kEye);
    const float fInvRoot3 = 1.0f / std::sqrt(3.0f);
    ExpectVector(kDir, NiVector3(fInvRoot3, -fInvRoot3, -fInvRoot3));

    // Orthographic rays are parallel and start on the window rectangle around the eye.
    NiRefPtr<NiCamera> spOrtho = LookDownZ(kEye, NiViewFrustum(-2.0f, 2.0f, 1.0f, -1.0f, 1.0f, 100.0f, true));
    for (float fU : {-2.0f, 0.0f, 1.5f})
    {
        spOrtho->ViewPointToRay(fU, 0.5f, kOrigin, kDir);
        ExpectVector(kOrigin, kEye + NiVector3(fU, 0.5f, 0.0f));
        ExpectVector(kDir, NiVector3(0.0f, 0.0f, -1.0f));
    }
}

// Supplies what WindowPointToRay needs when no group is passed: a current renderer whose default
// render target is 640 x 480. The pixel numbers in the tests are chosen for that size.
class NiCameraPickingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spRenderer = new NiRecordingRenderer;
        m_spGroup = NiRenderTargetGroup::Create(Ni2DBuffer::Create(640, 480), m_spRenderer, nullptr);
        m_spRenderer->SetDefaultRenderTargetGroup(m_spGroup);
    }

    // Releases the group before the renderer it was created with. Resetting pointers a test has
    // already cleared does no harm.
    void TearDown() override
    {
        m_spGroup = nullptr;
        m_spRenderer = nullptr;
    }

    NiRefPtr<NiRecordingRenderer> m_spRenderer;
    NiRefPtr<NiRenderTargetGroup> m_spGroup;
};

TEST_F(NiCameraPickingTest, CentrePixelOfAFullViewportLooksAlongTheCamera)
{
    const NiVector3 kEye(1.0f, 2.0f, 3.0f);
    NiRefPtr<NiCamera> spCamera = LookDownZ(kEye, NiViewFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 100.0f, false));
    NiVector3 kOrigin, kDir;
    // 320 / 640 and 240 / 480 are both one half, which is 0 on a symmetric window, so the ray runs
    // straight ahead.
    ASSERT_TRUE(spCamera->WindowPointToRay(320, 240, kOrigin, kDir));
    ExpectVector(kOrigin, kEye);
    ExpectVector(kDir, spCamera->GetWorldDirection());

    // The top-left pixel maps to the window corner (L, T); a ray through it projects back onto that corner.
    ASSERT_TRUE(spCamera->WindowPointToRay(0, 0, kOrigin, kDir));
    NiVector3 kExpected(-0.5f, 0.375f, -1.0f);
    kExpected.Unitize();
    ExpectVector(kDir, kExpected);
}

TEST_F(NiCameraPickingTest, PixelsMapThroughThePartialViewportAndAnExplicitGroup)
{
    // Viewport: the right half of the target. Orthographic, so the ray origin shows the window position.
    const NiVector3 kEye(0.0f, 0.0f, 10.0f);
    NiRefPtr<NiCamera> spCamera = LookDownZ(kEye, NiViewFrustum(-4.0f, 4.0f, 3.0f, -3.0f, 1.0f, 100.0f, true),
                                            NiViewportRect(0.5f, 1.0f, 1.0f, 0.0f));
    NiVector3 kOrigin, kDir;
    // Pixel 480 is 0.75 of the target width, halfway through a viewport that spans 0.5 to 1, so it
    // lands on window position 0. Pixel 320 below is the viewport's left edge and lands on L = -4;
    // pixel row 0 is the top, T = 3.
    ASSERT_TRUE(spCamera->WindowPointToRay(480, 240, kOrigin, kDir));
    ExpectVector(kOrigin, kEye);
    ASSERT_TRUE(spCamera->WindowPointToRay(320, 0, kOrigin, kDir));
    ExpectVector(kOrigin, kEye + NiVector3(-4.0f, 3.0f, 0.0f));
    ExpectVector(kDir, NiVector3(0.0f, 0.0f, -1.0f));
    EXPECT_FALSE(spCamera->WindowPointToRay(100, 240, kOrigin, kDir)); // left half: outside the viewport
    EXPECT_FALSE(spCamera->WindowPointToRay(-1, 240, kOrigin, kDir));

    // An explicit group of 100 x 50: pixel (75, 25) is the viewport centre.
    NiRefPtr<NiRenderTargetGroup> spSmall =
        NiRenderTargetGroup::Create(Ni2DBuffer::Create(100, 50), m_spRenderer, nullptr);
    ASSERT_TRUE(spCamera->WindowPointToRay(75, 25, kOrigin, kDir, spSmall));
    ExpectVector(kOrigin, kEye);

    NiRefPtr<NiRenderTargetGroup> spEmpty =
        NiRenderTargetGroup::Create(Ni2DBuffer::Create(0, 50), m_spRenderer, nullptr);
    // A target of zero width offers no pixel range to map from, so the call has to report failure.
    EXPECT_FALSE(spCamera->WindowPointToRay(0, 0, kOrigin, kDir, spEmpty));
}

TEST_F(NiCameraPickingTest, NoRayWithoutARendererOrAViewportArea)
{
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    NiVector3 kOrigin, kDir;
    // Left and right edges coincide, giving a viewport of zero width. The renderer is still
    // present, so the viewport is the reason for the refusal.
    spCamera->SetViewPort(NiViewportRect(0.5f, 0.5f, 1.0f, 0.0f));
    EXPECT_FALSE(spCamera->WindowPointToRay(320, 240, kOrigin, kDir));

    m_spGroup = nullptr;
    m_spRenderer = nullptr;
    // Confirms that dropping both references really removed the current renderer; otherwise the
    // last check would not exercise that case. The full viewport is restored next so that it
    // cannot cause the refusal.
    ASSERT_EQ(NiRenderer::GetRenderer(), nullptr);
    spCamera->SetViewPort(NiViewportRect());
    EXPECT_FALSE(spCamera->WindowPointToRay(320, 240, kOrigin, kDir));
}

TEST(NiCameraTest, RoundTripKeepsFrustumViewportAndTheFileNearPlane)
{
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetName("Eye");
    spCamera->SetTranslate(NiVector3(1.0f, 2.0f, 3.0f));
    // The four window edges differ in value, as do the viewport's, so fields exchanged between
    // writing and reading would show. Near 0.5 is above both limits (0.1 and 900 / 10000 = 0.09)
    // and is stored unchanged.
    spCamera->SetViewFrustum(NiViewFrustum(-0.4f, 0.6f, 0.3f, -0.2f, 0.5f, 900.0f, true));
    spCamera->SetViewPort(NiViewportRect(0.1f, 0.9f, 0.8f, 0.2f));
    spCamera->SetLODAdjust(1.5f);

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spCamera);
    auto* pkLoaded = NiCastTo<NiCamera>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(spCamera));
    // Checked separately because EqualsObject would not notice a lost flag.
    EXPECT_TRUE(pkLoaded->GetViewFrustum().m_bOrtho);
    EXPECT_FLOAT_EQ(pkLoaded->GetLODAdjust(), 1.5f);
    EXPECT_EQ(pkLoaded->GetViewPort(), NiViewportRect(0.1f, 0.9f, 0.8f, 0.2f));

    // Equality covers frustum, viewport and LOD scale but not the orthographic flag.
    NiViewFrustum kFrustum = pkLoaded->GetViewFrustum();
    // The near distance of 0.5 passes the limits again on the second SetViewFrustum, so the flag
    // is the sole difference put to the comparison.
    kFrustum.m_bOrtho = false;
    pkLoaded->SetViewFrustum(kFrustum);
    EXPECT_TRUE(pkLoaded->EqualsObject(spCamera));
    pkLoaded->SetLODAdjust(2.0f);
    EXPECT_FALSE(pkLoaded->EqualsObject(spCamera));
}

// Builds camera records byte by byte for several file versions and checks that the fields after
// each optional part still arrive intact. A reader that wrongly expected or skipped a part would
// shift the values behind it.
TEST(NiCameraTest, OlderFilesLackFlagsAndOrthoAndCarryOtherLinkLists)
{
    struct Case
    {
        std::uint32_t uiVersion;
        bool bFlags, bOrtho, bSecondList, bThirdList;
    };
    // The rows sit around the format changes: flags are absent in the first row, the orthographic
    // byte is absent in the first two, and the third list appears in 0x0A000107 and 0x0A00010E but
    // not in the rows before or after them.
    const Case akCases[] = {
        {0x0A000100, false, false, true, false}, {0x0A000102, true, false, true, false},
        {0x0A000105, true, true, true, false},   {0x0A000107, true, true, true, true},
        {0x0A00010E, true, true, true, true},    {0x0A00010F, true, true, true, false},
        {0x14020007, true, true, true, false},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.uiVersion);
        const std::uint32_t uiVersion = kCase.uiVersion;
        // Object 0: the camera; object 1: a node the camera's old links point at (also a top-level object).
        SceneBytes kCamera = SceneBody(uiVersion);
        WriteSceneObjectPart(kCamera, uiVersion, "Cam", 0x0010);
        if (kCase.bFlags)
            kCamera.U16(0x0003);
        // File order is left, right, top, bottom, near, far. The viewport below follows the same
        // left, right, top, bottom order.
        for (float fValue : {-0.25f, 0.25f, 0.2f, -0.2f, 0.01f, 500.0f})
            kCamera.F32(fValue);
        if (kCase.bOrtho)
            kCamera.U8(1);
        for (float fValue : {0.0f, 0.5f, 1.0f, 0.0f})
            kCamera.F32(fValue);
        kCamera.F32(0.75f);
        kCamera.U32(1); // a link
        kCamera.U32(2); // first list: two links
        kCamera.U32(1);
        kCamera.U32(NiObjectStream::NULL_LINK_ID);
        // Each list is a count followed by that many object indices: here one entry, naming object
        // 1.
        if (kCase.bSecondList)
        {
            kCamera.U32(1);
            kCamera.U32(1);
        }
        if (kCase.bThirdList)
        {
            kCamera.U32(1);
            kCamera.U32(1);
        }
        SceneBytes kNode = SceneBody(uiVersion);
        WriteSceneObjectPart(kNode, uiVersion, "Other", 0x0010);
        WriteNodeLists(kNode, {});

        NiObjectStream kStream;
        // Both objects are listed as top-level, so the node remains reachable through the stream
        // even though the camera keeps no link to it.
        NiRefPtr<NiObject> spLoaded = LoadSceneBytes(
            kStream,
            BuildSceneFile(uiVersion, {{"NiCamera", kCamera.m_kBytes}, {"NiNode", kNode.m_kBytes}}, {}, {0, 1}));
        auto* pkCamera = NiCastTo<NiCamera>(spLoaded.Get());
        ASSERT_NE(pkCamera, nullptr) << kStream.GetMessage();
        const NiViewFrustum& kF = pkCamera->GetViewFrustum();
        EXPECT_FLOAT_EQ(kF.m_fLeft, -0.25f);
        EXPECT_FLOAT_EQ(kF.m_fTop, 0.2f);
        EXPECT_FLOAT_EQ(kF.m_fNear, 0.01f); // stored as the file has it
        EXPECT_FLOAT_EQ(kF.m_fFar, 500.0f);
        // Versions without the byte must load as perspective, the same value a new camera has.
        EXPECT_EQ(kF.m_bOrtho, kCase.bOrtho);
        EXPECT_EQ(pkCamera->GetViewPort(), NiViewportRect(0.0f, 0.5f, 1.0f, 0.0f));
        EXPECT_FLOAT_EQ(pkCamera->GetLODAdjust(), 0.75f);
        // The node the dropped links name loads on its own and is attached to nothing.
        auto* pkNode = NiCastTo<NiNode>(kStream.GetObjectAt(1));
        ASSERT_NE(pkNode, nullptr);
        EXPECT_EQ(pkNode->GetParent(), nullptr);
    }
}

TEST(NiCameraTest, CloneCopiesLimitsAndTheMatrix)
{
    NiRefPtr<NiCamera> spCamera =
        LookDownZ(NiVector3(0.0f, 3.0f, 0.0f), NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 50.0f, false));
    spCamera->SetMinNearPlaneDist(0.25f);
    spCamera->SetMaxFarNearRatio(500.0f);
    spCamera->SetLODAdjust(3.0f);

    // The source was updated inside LookDownZ, so its world transform and matrix are current when
    // they are copied.
    NiRefPtr<NiObject> spObject = spCamera->Clone();
    auto* pkClone = NiCastTo<NiCamera>(spObject.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_TRUE(pkClone->EqualsObject(spCamera));
    EXPECT_FLOAT_EQ(pkClone->GetMinNearPlaneDist(), 0.25f);
    EXPECT_FLOAT_EQ(pkClone->GetMaxFarNearRatio(), 500.0f);
    ExpectVector(pkClone->GetWorldTranslate(), NiVector3(0.0f, 3.0f, 0.0f));
    // The copied matrix projects without an update of the clone.
    float fX = 0.0f, fY = 0.0f;
    // 0.5 to the right at distance 2 is 0.25; on a window from -1 to 1 that is (0.25 + 1) / 2 =
    // 0.625.
    ASSERT_TRUE(pkClone->WorldPointToScreen(NiVector3(0.5f, 3.0f, -2.0f), fX, fY));
    EXPECT_NEAR(fX, 0.625f, 1e-5f);
    EXPECT_NEAR(fY, 0.5f, 1e-5f);
}

TEST(NiCameraTest, ViewerStringsListFrustumPortAndAxes)
{
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.25f, -0.25f, 1.0f, 2.0f, true));
    spCamera->SetViewPort(NiViewportRect(0.0f, 0.5f, 1.0f, 0.5f));
    EXPECT_TRUE(HasViewerLine(spCamera, "--- NiCamera ---"));
    // The whole line is compared, so field order and number format count too: whole values carry
    // no decimals and the flag prints as 1.
    EXPECT_TRUE(HasViewerLine(spCamera, "m_kViewFrustum = (N=1,F=2,L=-0.5,R=0.5,T=0.25,B=-0.25,O=1)"));
    EXPECT_TRUE(HasViewerLine(spCamera, "m_kPort = (L=0,R=0.5,T=1,B=0.5)"));
    EXPECT_TRUE(HasViewerLine(spCamera, "m_fMinNearPlaneDist = 0.1"));
    EXPECT_TRUE(HasViewerLine(spCamera, "m_fMaxFarNearRatio = 10000"));
    bool bDir = false;
    // Searching from position 0 and requiring a match at 0 is a starts-with test. It leaves the
    // printed vector itself unchecked.
    for (const std::string& kLine : ViewerLines(spCamera))
        bDir = bDir || kLine.rfind("m_kWorldDir", 0) == 0;
    EXPECT_TRUE(bDir);
}
