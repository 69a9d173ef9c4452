/*
 * Checks culling a scene and submitting the result to the renderer in one call, with the root,
 * camera, array, renderer or sorter present or missing. The fixture opens a frame on a recording
 * renderer and builds a root with three geometries that append themselves to m_kDrawn when drawn,
 * so that vector holds the draw order. Tests compare the returned count, the array's contents and
 * this log. The log grows from call to call, so a test clears it before checking a further
 * submission that draws.
 */
#include "NiCullAndDraw.h"
#include "CullingTestObjects.h"
#include "Ni2DBuffer.h"
#include "NiAlphaAccumulator.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"
#include "NiVisibleArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class NiCullAndDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spRenderer = new NiRecordingRenderer;
        m_spGroup = NiRenderTargetGroup::Create(Ni2DBuffer::Create(640, 480), m_spRenderer, nullptr);
        m_spRenderer->SetDefaultRenderTargetGroup(m_spGroup);
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        // Opening the frame and the target group may log calls of its own; clearing here lets
        // CountCalls count from the test body on.
        m_spRenderer->ClearLog();

        // The camera looks along +x; two of the three geometries lie in front of it.
        m_spCamera = new NiCamera;
        // Side planes at 45 degrees, near at 1 and far at 100: at x = 5 the frustum reaches from
        // -5 to 5 sideways, so a sphere of radius 1 on the axis fits wholly inside.
        m_spCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f, false));
        m_spCamera->Update(0.0f);
        m_spRoot = new NiNode;
        // The bound surrounds the eye and reaches past the far plane, so the root crosses all six
        // planes and drops none. A smaller bound wholly inside the frustum would let the geometry
        // behind the camera through untested.
        m_spRoot->SetWorldBound(NiBoundSphere(NiVector3::ZERO, 500.0f));
        m_spNear = new CullTestGeometry(&m_kDrawn, NiVector3(5.0f, 0.0f, 0.0f));
        m_spBehind = new CullTestGeometry(&m_kDrawn, NiVector3(-5.0f, 0.0f, 0.0f));
        m_spFar = new CullTestGeometry(&m_kDrawn, NiVector3(50.0f, 0.0f, 0.0f));
        m_spRoot->AddChildNode(m_spNear);
        m_spRoot->AddChildNode(m_spBehind);
        m_spRoot->AddChildNode(m_spFar);
    }

    void TearDown() override
    {
        // DropRenderer runs this early and the framework runs it again after the test, so the
        // second pass must find a null renderer and skip the frame calls.
        if (m_spRenderer)
        {
            m_spRenderer->EndUsingRenderTargetGroup();
            m_spRenderer->EndFrame();
            m_spRenderer->DisplayFrame();
        }
        m_spGroup = nullptr;
        m_spRenderer = nullptr;
    }

    void DropRenderer()
    {
        // Releasing the fixture's group and renderer must leave no renderer registered. A failing
        // ASSERT here returns from this helper alone, not from the calling test.
        TearDown();
        ASSERT_EQ(NiRenderer::GetRenderer(), nullptr);
    }

    // The geometries keep a pointer to this vector. Declared first, it is destroyed after the
    // fixture's references to them.
    std::vector<const NiGeometry*> m_kDrawn;
    NiRefPtr<NiRecordingRenderer> m_spRenderer;
    NiRefPtr<NiRenderTargetGroup> m_spGroup;
    NiRefPtr<NiCamera> m_spCamera;
    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<CullTestGeometry> m_spNear;
    NiRefPtr<CullTestGeometry> m_spBehind;
    NiRefPtr<CullTestGeometry> m_spFar;
};

TEST_F(NiCullAndDrawTest, CullAndSubmitCullsIntoTheArrayAndDrawsEachOnce)
{
    // A stale entry from an earlier frame is dropped before culling.
    NiVisibleArray kSet;
    kSet.Add(m_spBehind);
    NiFrustumCuller kCuller;
    // The stale geometry lies at x = -5, so had it stayed in the array the count would be 3
    // instead of 2.
    EXPECT_EQ(NiCullAndSubmitScene(m_spCamera, m_spRoot, &kCuller, &kSet), 2u);
    ASSERT_EQ(kSet.GetCount(), 2u);
    EXPECT_EQ(kSet.GetAt(0), m_spNear.Get());
    EXPECT_EQ(kSet.GetAt(1), m_spFar.Get());
    EXPECT_EQ(m_kDrawn, (std::vector<const NiGeometry*>{m_spNear.Get(), m_spFar.Get()}));
    // The renderer got the camera before the draws.
    EXPECT_EQ(m_spRenderer->CountCalls("Do_SetCameraData"), 1u);

    // The culler's own array serves when none is given.
    NiVisibleArray kOwn;
    NiFrustumCuller kOwning(&kOwn);
    m_kDrawn.clear();
    EXPECT_EQ(NiCullAndSubmitScene(m_spCamera, m_spRoot, &kOwning, nullptr), 2u);
    EXPECT_EQ(kOwn.GetCount(), 2u);
    EXPECT_EQ(m_kDrawn.size(), 2u);
}

TEST_F(NiCullAndDrawTest, NullRootDrawsWhatTheArrayHolds)
{
    NiVisibleArray kSet;
    kSet.Add(m_spBehind);
    kSet.Add(m_spFar);
    NiFrustumCuller kCuller;
    // With no root the array is not refilled, so even the geometry behind the camera is drawn:
    // submission does no frustum test of its own.
    EXPECT_EQ(NiCullAndSubmitScene(m_spCamera, nullptr, &kCuller, &kSet), 2u);
    EXPECT_EQ(m_kDrawn, (std::vector<const NiGeometry*>{m_spBehind.Get(), m_spFar.Get()}));
    EXPECT_EQ(m_spRenderer->CountCalls("Do_SetCameraData"), 0u);

    // Without a camera nothing is culled or drawn; the answer is the array's size.
    m_kDrawn.clear();
    // The 2 is what kSet still holds from above, so a nonzero answer does not prove that anything
    // was drawn.
    EXPECT_EQ(NiCullAndSubmitScene(nullptr, m_spRoot, &kCuller, &kSet), 2u);
    EXPECT_TRUE(m_kDrawn.empty());
    EXPECT_EQ(NiSubmitVisibleArrayForCamera(nullptr, &kSet), 0u);
    EXPECT_TRUE(m_kDrawn.empty());

    // No array anywhere: 0, and nothing happens.
    NiFrustumCuller kNoSet;
    EXPECT_EQ(NiCullAndSubmitScene(m_spCamera, m_spRoot, &kNoSet, nullptr), 0u);
    EXPECT_EQ(NiCullAndSubmitScene(m_spCamera, m_spRoot, nullptr, nullptr), 0u);
    EXPECT_TRUE(m_kDrawn.empty());
}

TEST_F(NiCullAndDrawTest, WithoutARendererNothingIsCulledOrDrawn)
{
    DropRenderer();
    NiVisibleArray kSet;
    kSet.Add(m_spBehind);
    NiFrustumCuller kCuller;
    // The array keeps its stale entry because the renderer is checked before the array is emptied;
    // the 1 is that entry.
    EXPECT_EQ(NiCullAndSubmitScene(m_spCamera, m_spRoot, &kCuller, &kSet), 1u);
    ASSERT_EQ(kSet.GetCount(), 1u);
    EXPECT_EQ(kSet.GetAt(0), m_spBehind.Get());
    EXPECT_EQ(NiSubmitVisibleArrayForCamera(m_spCamera, &kSet), 0u);
    EXPECT_EQ(NiSubmitVisibleArray(&kSet), 0u);
    EXPECT_TRUE(m_kDrawn.empty());
}

TEST_F(NiCullAndDrawTest, SubmitDrawsInArrayOrderWithoutAProcessor)
{
    NiVisibleArray kSet;
    kSet.Add(m_spFar);
    kSet.Add(m_spNear);
    // The far geometry is added twice on purpose: duplicates are kept and drawn again, giving
    // three draws from two objects.
    kSet.Add(m_spFar);
    EXPECT_EQ(NiSubmitVisibleArray(&kSet), 3u);
    EXPECT_EQ(m_kDrawn, (std::vector<const NiGeometry*>{m_spFar.Get(), m_spNear.Get(), m_spFar.Get()}));
    m_kDrawn.clear();
    EXPECT_EQ(NiSubmitVisibleArrayForCamera(m_spCamera, &kSet), 3u);
    EXPECT_EQ(m_kDrawn.size(), 3u);
    EXPECT_EQ(NiSubmitVisibleArray(nullptr), 0u);
}

TEST_F(NiCullAndDrawTest, ARenderListProcessorSortsTheBlendedGeometry)
{
    NiRefPtr<NiAlphaAccumulator> spProcessor = new NiAlphaAccumulator;
    m_spRenderer->SetSorter(spProcessor);
    EXPECT_EQ(m_spRenderer->GetSorter(), spProcessor.Get());

    // The near geometry is blended, the far one not: the far one is drawn while the array is added, the
    // near one at the end of the accumulation.
    m_spNear->PushPropertiesDown(AlphaState(true));
    m_spFar->PushPropertiesDown(AlphaState(false));
    NiVisibleArray kSet;
    NiFrustumCuller kCuller;
    // The count covers sorted geometry too: one drawn at once plus one held back until the end
    // makes 2.
    EXPECT_EQ(NiCullAndSubmitScene(m_spCamera, m_spRoot, &kCuller, &kSet), 2u);
    EXPECT_EQ(m_kDrawn, (std::vector<const NiGeometry*>{m_spFar.Get(), m_spNear.Get()}));
    EXPECT_EQ(spProcessor->GetCamera(), nullptr);
    EXPECT_EQ(spProcessor->GetListedCount(), 0u);

    // Without the processor each geometry is drawn at once again, in array order.
    m_spRenderer->SetSorter(nullptr);
    m_kDrawn.clear();
    // kSet still holds near and far from the cull above, so the same array now gives the opposite
    // draw order.
    EXPECT_EQ(NiSubmitVisibleArray(&kSet), 2u);
    EXPECT_EQ(m_kDrawn, (std::vector<const NiGeometry*>{m_spNear.Get(), m_spFar.Get()}));
}
