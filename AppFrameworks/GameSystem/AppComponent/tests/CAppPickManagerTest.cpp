#include "CAppPickManager.h"
#include "Ni2DBuffer.h"
#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiNode.h"
#include "NiRayPicker.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"
#include "NiTriShape.h"

#include <gtest/gtest.h>

namespace
{
// A wall across the x axis at x = fX (a triangle in the plane x = fX around the axis).
NiTriShape* MakeWall(float fX)
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 3));
    pkVertices[0] = NiVector3(fX, -10.0f, -10.0f);
    pkVertices[1] = NiVector3(fX, 10.0f, -10.0f);
    pkVertices[2] = NiVector3(fX, 0.0f, 10.0f);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 3));
    pusList[0] = 0;
    pusList[1] = 1;
    pusList[2] = 2;
    return new NiTriShape(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusList);
}
} // namespace

class CAppPickManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pkManager = CAppPickManager::GetInstance();
        m_spRoot = new NiNode;
        m_spRoot->AddChildNode(MakeWall(50.0f));
        m_spRoot->AddChildNode(MakeWall(20.0f));
        m_spRoot->Update(0.0f);
        m_pkManager->SetRoot(m_spRoot);
        m_pkManager->GetPicker().m_bFrontFacesOnly = false;
    }
    void TearDown() override { CAppPickManager::DestroyInstance(); }

    CAppPickManager* m_pkManager = nullptr;
    NiRefPtr<NiNode> m_spRoot;
};

TEST_F(CAppPickManagerTest, RayPicksAnswerTheNearestHitAndAppendedPicksSortTogether)
{
    NiRayPickHit* pkHit = m_pkManager->PickRay(NiVector3(0.0f, 0.0f, 0.0f), NiVector3(1.0f, 0.0f, 0.0f), false);
    ASSERT_NE(pkHit, nullptr);
    EXPECT_FLOAT_EQ(pkHit->m_kPoint.x, 20.0f);
    EXPECT_EQ(m_pkManager->GetResults().GetHitsInUse(), 2u);

    // From x = 35 towards -x the walls lie 15 and 55 away; appended to the first pick's 20 and 50.
    pkHit = m_pkManager->PickRay(NiVector3(35.0f, 0.0f, 0.0f), NiVector3(-1.0f, 0.0f, 0.0f), true);
    ASSERT_NE(pkHit, nullptr);
    NiRayPickHitList& kHits = m_pkManager->GetResults();
    ASSERT_EQ(kHits.GetHitsInUse(), 3u); // the second ray meets the wall at 20 only (50 lies behind it)
    EXPECT_FLOAT_EQ(kHits.GetAt(0)->m_fDistance, 15.0f);
    EXPECT_FLOAT_EQ(kHits.GetAt(1)->m_fDistance, 20.0f);
    EXPECT_FLOAT_EQ(kHits.GetAt(2)->m_fDistance, 50.0f);
    EXPECT_EQ(pkHit, kHits.GetAt(0));

    // Nothing along -y: no hit, and without append the list is empty.
    EXPECT_EQ(m_pkManager->PickRay(NiVector3(0.0f, 0.0f, 0.0f), NiVector3(0.0f, -1.0f, 0.0f), false), nullptr);
    EXPECT_EQ(kHits.GetHitsInUse(), 0u);
}

TEST_F(CAppPickManagerTest, SegmentPicksEndAtTheSegment)
{
    // The nearest wall lies 10 beyond the end: null and no hits kept.
    m_pkManager->PickRay(NiVector3(0.0f, 0.0f, 0.0f), NiVector3(1.0f, 0.0f, 0.0f), false);
    EXPECT_EQ(m_pkManager->PickSegment(NiVector3(0.0f, 0.0f, 0.0f), NiVector3(10.0f, 0.0f, 0.0f), false), nullptr);
    EXPECT_EQ(m_pkManager->GetResults().GetHitsInUse(), 0u);

    NiRayPickHitList* pkHits =
        m_pkManager->PickSegment(NiVector3(0.0f, 0.0f, 0.0f), NiVector3(30.0f, 0.0f, 0.0f), false);
    ASSERT_NE(pkHits, nullptr);
    EXPECT_FLOAT_EQ(pkHits->GetAt(0)->m_fDistance, 20.0f);

    // A miss: null without append, the unchanged list with it.
    EXPECT_EQ(m_pkManager->PickSegment(NiVector3(0.0f, 0.0f, 0.0f), NiVector3(0.0f, -30.0f, 0.0f), true),
              &m_pkManager->GetResults());
    EXPECT_EQ(m_pkManager->GetResults().GetHitsInUse(), 2u);
    EXPECT_EQ(m_pkManager->PickSegment(NiVector3(0.0f, 0.0f, 0.0f), NiVector3(0.0f, -30.0f, 0.0f), false), nullptr);
}

TEST_F(CAppPickManagerTest, WindowPicksGoThroughTheCamera)
{
    NiRefPtr<NiCamera> spCamera = new NiCamera; // looks along +x
    spCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 1000.0f, false));
    spCamera->Update(0.0f);
    EXPECT_EQ(m_pkManager->PickFromWindow(nullptr, 0, 0, false), nullptr);
    NiRefPtr<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    spRenderer->SetDefaultRenderTargetGroup(
        NiRenderTargetGroup::Create(Ni2DBuffer::Create(640, 480), spRenderer, nullptr));
    // The centre of the 640 x 480 target looks down the axis.
    NiRayPickHit* pkHit = m_pkManager->PickFromWindow(spCamera, 320, 240, false);
    ASSERT_NE(pkHit, nullptr);
    EXPECT_NEAR(pkHit->m_kPoint.x, 20.0f, 0.01f);
    spRenderer->SetDefaultRenderTargetGroup(nullptr);
}
