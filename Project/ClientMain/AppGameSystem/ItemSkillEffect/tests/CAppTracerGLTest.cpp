// What a projectile tail draws on the offscreen GL device: a ribbon that is a point at its oldest pair and as
// wide as the tail at its head.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "CAppObjectRegistry.h"
#include "CAppTracerEffect.h"
#include "EffectGLTestFixture.h"
#include "NiAlphaProperty.h"
#include "NiCamera.h"
#include "NiDX9GLRendererTest.h"
#include "NiFrustumCuller.h"
#include "NiGeometry.h"
#include "NiMaterial.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiVertexColorProperty.h"
#include "NiVisibleArray.h"

namespace
{
constexpr uint32_t TRACER_WIDTH = 128;
constexpr uint32_t TRACER_HEIGHT = 64;
} // namespace

class TracerGLTest : public EffectGLFixture
{
protected:
    TracerGLTest() : EffectGLFixture(TRACER_WIDTH, TRACER_HEIGHT) {}
    void SetUp() override
    {
        EffectGLFixture::SetUp();
        // At the origin looking along +x: 1.0 wide and 0.5 high at distance 1.
        m_spCamera = new NiCamera;
        m_spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.25f, -0.25f, 1.0f, 1000.0f, false));
        m_spCamera->Update(0.0f);
        CAppTracerEffect::SetCameraOverride(m_spCamera);
    }
    void TearDown() override
    {
        CAppTracerEffect::SetCameraOverride(nullptr);
        EffectGLFixture::TearDown();
    }

    // The number of lit columns in a row.
    static int LitColumns(const NiTestPicture& kPicture, uint32_t uiY)
    {
        int iColumns = 0;
        for (uint32_t uiX = 0; uiX < TRACER_WIDTH; uiX++)
        {
            const uint32_t uiPixel = kPicture.At(uiX, uiY);
            iColumns += (uiPixel >> 16 & 0xFF) > 128 && (uiPixel >> 8 & 0xFF) > 128;
        }
        return iColumns;
    }
};

TEST_F(TracerGLTest, ProjectileTailIsAPointAtItsOldestPairAndFullWidthAtItsHead)
{
    // A shot crossing the view at distance 100 (100 units wide, 50 high): the tail's upright strip widens along z.
    NiRefPtr<NiNode> spShot = new NiNode;
    auto* pkTail = new CAppProjectileTail(spShot, &TracerIndexList::GetShared(), nullptr, 16, 16.0f);
    pkTail->SetDirection(0.0f, 1.0f, 0.0f);
    pkTail->SetEndTime(100.0f);
    pkTail->SetFadeRate(0.5f);
    pkTail->Start();
    for (int i = 0; i <= 24; i++)
    {
        spShot->SetTranslate(NiVector3(100.0f, -30.0f + 2.5f * float(i), 0.0f));
        spShot->Update(0.0f);
        ASSERT_TRUE(pkTail->Update(0.01f * float(i), 0.01f)) << i;
    }
    m_spScene = new NiNode;
    NiRefPtr<NiMaterialProperty> spWhite = new NiMaterialProperty;
    spWhite->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    m_spScene->AddRenderProperty(spWhite);
    m_spScene->AddChildNode(pkTail->GetRoot());
    m_spScene->Update(0.0f);
    m_spScene->RebuildPropertyState();
    m_spScene->RebuildEffectState();
    const NiTestPicture kPicture = Draw();

    // The shot flies along the picture's rows (y) and the upright strip widens across its columns (z). The
    // lit rows run from the tail's oldest pair to its head.
    std::vector<int> kColumns;
    for (uint32_t uiY = 0; uiY < TRACER_HEIGHT; uiY++)
        kColumns.push_back(LitColumns(kPicture, uiY));
    int iFirst = -1, iLast = -1;
    for (int y = 0; y < int(TRACER_HEIGHT); y++)
    {
        if (kColumns[std::size_t(y)] > 0)
        {
            iLast = y;
            if (iFirst < 0)
                iFirst = y;
        }
    }
    EXPECT_GE(iFirst, 0) << "the tail draws nothing";
    if (iFirst >= 0)
    {
        // 16 pairs of 2.5 units at distance 100: about 40 units, 51 rows (the head may leave the picture).
        EXPECT_GT(iLast - iFirst, 30);
        // Full width at the head: 16 units x 15 / 16 at distance 100 cover about 19 columns; a point at the
        // oldest pair; the width grows steadily between them.
        const int iEndA = kColumns[std::size_t(iFirst)], iEndB = kColumns[std::size_t(iLast)];
        EXPECT_GE(std::max(iEndA, iEndB), 15);
        EXPECT_LE(std::max(iEndA, iEndB), 21);
        EXPECT_LE(std::min(iEndA, iEndB), 3);
        const int iMiddle = kColumns[std::size_t((iFirst + iLast) / 2)];
        EXPECT_GT(iMiddle, std::min(iEndA, iEndB) + 3);
        EXPECT_LT(iMiddle, std::max(iEndA, iEndB) - 3);
    }
    m_spScene->RemoveChildNode(pkTail->GetRoot());
    pkTail->Destroy();
}

TEST_F(TracerGLTest, SwordRibbonFadesFromTheNewestPairToTheOldestDrawn)
{
    // The blade stands upright 80 units tall at distance 400 (a view 400 units wide) and sweeps across it, 36 units
    // a frame (three smoothed steps per window).
    CAppObjectBase kOwner(5, 0);
    NiRefPtr<NiNode> spBase, spTip;
    NiRefPtr<NiNode> spNode = EffectFixtures::MakeBladeNode(spBase, spTip);
    kOwner.SetNode(spNode);
    CAppObjectRegistry::GetInstance()->Register(5, &kOwner);
    auto* pkTracer = new CAppSwordTracer(nullptr, &TracerIndexList::GetShared(), 300);
    pkTracer->SetOwnerActor(5);
    pkTracer->SetDuration(100.0f);
    pkTracer->Start();
    for (int i = 0; i < 10; i++)
    {
        const float fZ = -180.0f + 36.0f * float(i);
        spBase->SetTranslate(NiVector3(400.0f, -40.0f, fZ));
        spTip->SetTranslate(NiVector3(400.0f, 40.0f, fZ));
        spNode->Update(0.0f);
        EXPECT_TRUE(pkTracer->Update(0.02f * float(i), 0.02f)) << i;
    }
    m_spScene = new NiNode;
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    NiRefPtr<NiVertexColorProperty> spColors = new NiVertexColorProperty;
    spColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    m_spScene->AddRenderProperty(spAlpha);
    m_spScene->AddRenderProperty(spColors);
    m_spScene->AddChildNode(pkTracer->GetRoot());
    m_spScene->Update(0.0f);
    m_spScene->RebuildPropertyState();
    m_spScene->RebuildEffectState();
    const NiTestPicture kPicture = Draw();

    // The blue of the middle row per column: brightest at the blade, fading along the sweep to the oldest drawn
    // pair, dark beyond it and on the far side of the blade.
    std::vector<int> kBlue;
    for (uint32_t uiX = 0; uiX < TRACER_WIDTH; uiX++)
        kBlue.push_back(int(kPicture.At(uiX, TRACER_HEIGHT / 2) & 0xFF));
    int iFirst = -1, iLast = -1;
    for (int x = 0; x < int(TRACER_WIDTH); x++)
    {
        if (kBlue[std::size_t(x)] > 8)
        {
            iLast = x;
            if (iFirst < 0)
                iFirst = x;
        }
    }
    ASSERT_GE(iFirst, 0) << "the sword draws nothing";
    // The newest end is the bright one; from there the blue only falls towards the oldest drawn pair.
    const bool bNewestLast = kBlue[std::size_t(iLast)] > kBlue[std::size_t(iFirst)];
    const int iNewest = bNewestLast ? iLast : iFirst, iOldest = bNewestLast ? iFirst : iLast;
    const int iStep = bNewestLast ? -1 : 1;
    EXPECT_GE(kBlue[std::size_t(iNewest)], 100);
    for (int x = iNewest + iStep; x != iOldest + iStep; x += iStep)
        EXPECT_LE(kBlue[std::size_t(x)], kBlue[std::size_t(x - iStep)] + 3) << x;
    // About 0.19 s of pairs at 36 units per 0.02 s: a long ribbon whose oldest drawn end is dim.
    EXPECT_GT(std::abs(iNewest - iOldest), 60);
    EXPECT_LT(kBlue[std::size_t(iOldest)], kBlue[std::size_t(iNewest)] / 2);
    // Nothing beyond the blade.
    const int iAhead = iNewest - 3 * iStep;
    if (iAhead >= 0 && iAhead < int(TRACER_WIDTH))
    {
        EXPECT_LE(kBlue[std::size_t(iAhead)], 8);
    }
    m_spScene->RemoveChildNode(pkTracer->GetRoot());
    pkTracer->Destroy();
    CAppObjectRegistry::GetInstance()->Unregister(5);
}
