#include "NiFrustumCuller.h"
#include "CullingTestObjects.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "NiVisibleArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr std::uint32_t ALL_PLANES = NiFrustumPlaneSet::ALL_PLANES_ACTIVE;

// The default camera at the origin looking along +x (up +y, right +z) with a frustum whose side planes are the
// 45-degree planes |z| = x, |y| = x, near at x = 1 and far at x = 100.
NiRefPtr<NiCamera> CullCamera()
{
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f, false));
    spCamera->Update(0.0f);
    return spCamera;
}

// A culler that records what reaches AppendVisible.
class AppendRecordingCuller : public NiFrustumCuller
{
public:
    AppendRecordingCuller() : NiFrustumCuller(nullptr, true) {}
    void AppendVisible(NiGeometry& kVisible) override { m_kAppended.push_back(&kVisible); }
    std::vector<NiGeometry*> m_kAppended;
};

// A culler that remembers the camera and visible set it had while culling.
class SnoopingCuller : public NiFrustumCuller
{
public:
    using NiFrustumCuller::NiFrustumCuller;
    void ProcessObject(NiAVObject* pkObject) override
    {
        m_pkSeenCamera = GetCamera();
        m_pkSeenSet = GetVisibleSet();
        NiFrustumCuller::ProcessObject(pkObject);
    }
    NiCamera* m_pkSeenCamera = nullptr;
    NiVisibleArray* m_pkSeenSet = nullptr;
};
} // namespace

TEST(NiFrustumCullerTest, NewCullerHasAllPlanesActiveAndNoCamera)
{
    NiVisibleArray kSet;
    NiFrustumCuller kCuller(&kSet, true);
    EXPECT_EQ(kCuller.GetVisibleSet(), &kSet);
    EXPECT_TRUE(kCuller.GetUseAppendVisible());
    EXPECT_EQ(kCuller.GetCamera(), nullptr);
    EXPECT_EQ(kCuller.GetFrustumPlanes().GetActivePlanes(), ALL_PLANES);

    // Without a camera the frustum cannot be placed: nothing changes.
    kCuller.GetFrustumPlanes().SetActivePlanes(5);
    kCuller.SetCullFrustum(NiViewFrustum(-2.0f, 2.0f, 2.0f, -2.0f, 1.0f, 5.0f, false));
    EXPECT_EQ(kCuller.GetFrustumPlanes().GetActivePlanes(), 5u);
    EXPECT_EQ(kCuller.GetFrustum().m_fLeft, -0.5f);
}

TEST(NiFrustumCullerTest, SpheresAgainstTheFrustumPlanes)
{
    struct Case
    {
        const char* pcName;
        NiVector3 kCenter;
        float fRadius;
        bool bVisible;
        std::uint32_t uiPlanesLeft; // active planes when the object's contents are culled
    };
    // Plane bits: 1 near, 2 far, 4 left, 8 right, 16 top, 32 bottom.
    const Case akCases[] = {
        {"wholly inside", NiVector3(10.0f, 0.0f, 0.0f), 1.0f, true, 0},
        {"across the near plane", NiVector3(1.0f, 0.0f, 0.0f), 0.5f, true, 1},
        {"across the far plane", NiVector3(100.0f, 0.0f, 0.0f), 2.0f, true, 2},
        // Touching the near plane from outside (d = -r) is outside.
        {"touching near from outside", NiVector3(0.5f, 0.0f, 0.0f), 0.5f, false, 0},
        // So close to the eye that the side planes cut it as well.
        {"just across near", NiVector3(0.5f, 0.0f, 0.0f), 0.5001f, true, ALL_PLANES & ~2u},
        // Touching from inside (d = r) drops the plane.
        {"touching near from inside", NiVector3(1.5f, 0.0f, 0.0f), 0.5f, true, 0},
        {"beyond far", NiVector3(200.0f, 0.0f, 0.0f), 5.0f, false, 0},
        {"behind the eye", NiVector3(-10.0f, 0.0f, 0.0f), 1.0f, false, 0},
        {"right of the frustum", NiVector3(10.0f, 0.0f, 30.0f), 1.0f, false, 0},
        {"across the right plane", NiVector3(10.0f, 0.0f, 10.0f), 1.0f, true, 8},
        {"across the top plane", NiVector3(10.0f, 10.0f, 0.0f), 1.0f, true, 16},
        {"across a corner", NiVector3(10.0f, -10.0f, -10.0f), 1.0f, true, 4 | 32},
        {"around the eye", NiVector3::ZERO, 1000.0f, true, ALL_PLANES},
        {"point inside", NiVector3(10.0f, 0.0f, 0.0f), 0.0f, true, 0},
    };
    NiRefPtr<NiCamera> spCamera = CullCamera();
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        NiRefPtr<CullTestLeaf> spLeaf = new CullTestLeaf(kCase.kCenter, kCase.fRadius);
        NiVisibleArray kSet;
        NiFrustumCuller kCuller(&kSet);
        kCuller.CullScene(spCamera, spLeaf, nullptr);
        ASSERT_EQ(spLeaf->m_kSeenPlanes.size(), kCase.bVisible ? 1u : 0u);
        if (kCase.bVisible)
        {
            EXPECT_EQ(spLeaf->m_kSeenPlanes[0], kCase.uiPlanesLeft);
        }
        // Planes dropped for the object are active again afterwards.
        EXPECT_EQ(kCuller.GetFrustumPlanes().GetActivePlanes(), ALL_PLANES);
    }
}

TEST(NiFrustumCullerTest, DroppedPlanesApplyToTheSubtreeAndComeBackForSiblings)
{
    NiRefPtr<NiCamera> spCamera = CullCamera();

    // A root wholly inside every plane: its descendants are not tested at all, even one whose bound lies outside.
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetWorldBound(NiBoundSphere(NiVector3(20.0f, 0.0f, 0.0f), 5.0f));
    NiRefPtr<CullTestLeaf> spFarAway = new CullTestLeaf(NiVector3(-500.0f, 0.0f, 0.0f), 1.0f);
    spRoot->AddChildNode(spFarAway);
    NiVisibleArray kSet;
    NiFrustumCuller kCuller(&kSet);
    kCuller.CullScene(spCamera, spRoot, nullptr);
    ASSERT_EQ(spFarAway->m_kSeenPlanes.size(), 1u);
    EXPECT_EQ(spFarAway->m_kSeenPlanes[0], 0u);

    // A root across the right plane keeps only that plane for its children. The first child crosses it too;
    // the second lies inside it. A third, right of the frustum, is rejected by the kept plane. The first
    // child's own drops do not reach its sibling.
    NiRefPtr<NiNode> spWide = new NiNode;
    spWide->SetWorldBound(NiBoundSphere(NiVector3(20.0f, 0.0f, 20.0f), 5.0f));
    NiRefPtr<CullTestLeaf> spAcross = new CullTestLeaf(NiVector3(20.0f, 0.0f, 20.0f), 1.0f);
    NiRefPtr<CullTestLeaf> spInside = new CullTestLeaf(NiVector3(20.0f, 0.0f, 15.0f), 1.0f);
    NiRefPtr<CullTestLeaf> spOutside = new CullTestLeaf(NiVector3(20.0f, 0.0f, 24.0f), 1.0f);
    spWide->AddChildNode(spAcross);
    spWide->AddChildNode(spInside);
    spWide->AddChildNode(spOutside);
    kCuller.CullScene(spCamera, spWide, nullptr);
    ASSERT_EQ(spAcross->m_kSeenPlanes.size(), 1u);
    EXPECT_EQ(spAcross->m_kSeenPlanes[0], 8u);
    ASSERT_EQ(spInside->m_kSeenPlanes.size(), 1u);
    EXPECT_EQ(spInside->m_kSeenPlanes[0], 0u);
    EXPECT_TRUE(spOutside->m_kSeenPlanes.empty());
    EXPECT_EQ(kCuller.GetFrustumPlanes().GetActivePlanes(), ALL_PLANES);
}

TEST(NiFrustumCullerTest, CullSceneNeedsCameraRootAndVisibleSet)
{
    NiRefPtr<NiCamera> spCamera = CullCamera();
    NiRefPtr<CullTestLeaf> spLeaf = new CullTestLeaf(NiVector3(10.0f, 0.0f, 0.0f), 1.0f);

    NiVisibleArray kOwn;
    NiVisibleArray kGiven;
    SnoopingCuller kCuller(&kOwn);
    kCuller.CullScene(nullptr, spLeaf, &kGiven);
    kCuller.CullScene(spCamera, nullptr, &kGiven);
    EXPECT_TRUE(spLeaf->m_kSeenPlanes.empty());
    EXPECT_EQ(kCuller.m_pkSeenCamera, nullptr);

    // A given set replaces the culler's own for this cull only; the camera is held only while culling.
    kCuller.CullScene(spCamera, spLeaf, &kGiven);
    EXPECT_EQ(spLeaf->m_kSeenPlanes.size(), 1u);
    EXPECT_EQ(kCuller.m_pkSeenCamera, spCamera.Get());
    EXPECT_EQ(kCuller.m_pkSeenSet, &kGiven);
    EXPECT_EQ(kCuller.GetVisibleSet(), &kOwn);
    EXPECT_EQ(kCuller.GetCamera(), nullptr);
    EXPECT_EQ(kCuller.GetFrustum().m_fFar, 100.0f);

    // Without any visible set nothing is culled; an app-culled root is not culled either.
    SnoopingCuller kNoSet;
    kNoSet.CullScene(spCamera, spLeaf, nullptr);
    EXPECT_EQ(spLeaf->m_kSeenPlanes.size(), 1u);
    spLeaf->SetAppCulled(true);
    kCuller.CullScene(spCamera, spLeaf, nullptr);
    EXPECT_EQ(spLeaf->m_kSeenPlanes.size(), 1u);
}

TEST(NiFrustumCullerTest, VisibleGeometryLandsInTheSetOrGoesThroughTheHook)
{
    NiRefPtr<NiCamera> spCamera = CullCamera();
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetWorldBound(NiBoundSphere(NiVector3(50.0f, 0.0f, 0.0f), 200.0f));
    NiRefPtr<CullTestGeometry> spNear = new CullTestGeometry(nullptr, NiVector3(5.0f, 0.0f, 0.0f));
    NiRefPtr<CullTestGeometry> spBehind = new CullTestGeometry(nullptr, NiVector3(-5.0f, 0.0f, 0.0f));
    NiRefPtr<CullTestGeometry> spFar = new CullTestGeometry(nullptr, NiVector3(90.0f, 0.0f, 0.0f));
    NiRefPtr<CullTestGeometry> spHidden = new CullTestGeometry(nullptr, NiVector3(10.0f, 0.0f, 0.0f));
    spHidden->SetAppCulled(true);
    spRoot->AddChildNode(spNear);
    spRoot->AddChildNode(spBehind);
    spRoot->AddChildNode(spFar);
    spRoot->AddChildNode(spHidden);

    NiVisibleArray kSet(1, 1);
    NiFrustumCuller kCuller(&kSet);
    kCuller.CullScene(spCamera, spRoot, nullptr);
    ASSERT_EQ(kSet.GetCount(), 2u);
    EXPECT_EQ(kSet.GetAt(0), spNear.Get());
    EXPECT_EQ(kSet.GetAt(1), spFar.Get());

    // Through the hook the set stays untouched.
    NiVisibleArray kUntouched;
    AppendRecordingCuller kHooked;
    kHooked.CullScene(spCamera, spRoot, &kUntouched);
    EXPECT_EQ(kUntouched.GetCount(), 0u);
    EXPECT_EQ(kHooked.m_kAppended, (std::vector<NiGeometry*>{spNear.Get(), spFar.Get()}));
}
