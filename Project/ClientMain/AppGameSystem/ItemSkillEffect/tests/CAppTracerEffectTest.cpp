// Tracer effects: the B-spline, the sword tracer's sampling, tessellation, fading and lifetime, and the projectile
// tail's scrolling, widening and fade-out, seen through an orthographic camera where 0.01 of the screen is 10 units.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppTracerEffect.h"
#include "EffectFixtures.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeDynamicData.h"

TEST(TracerSplineTest, UniformBSplineWeights)
{
    const NiVector3 kP0(6.0f, 0.0f, 0.0f), kP1(0.0f, 6.0f, 0.0f), kP2(0.0f, 0.0f, 6.0f), kP3(600.0f, 0.0f, 0.0f);
    const auto At = [&](float t) { return EvalUniformBSpline(kP0, kP1, kP2, kP3, t, t * t, t * t * t); };
    const NiVector3 kStart = At(0.0f), kMid = At(0.5f), kEnd = At(1.0f);
    // t = 0: (P0 + 4 P1 + P2) / 6; t = 1: (P1 + 4 P2 + P3) / 6; t = 0.5: weights 1/48, 23/48, 23/48, 1/48.
    EXPECT_NEAR(kStart.x, 1.0f, 1e-5f);
    EXPECT_NEAR(kStart.y, 4.0f, 1e-5f);
    EXPECT_NEAR(kStart.z, 1.0f, 1e-5f);
    EXPECT_NEAR(kEnd.x, 100.0f, 1e-4f);
    EXPECT_NEAR(kEnd.y, 1.0f, 1e-5f);
    EXPECT_NEAR(kEnd.z, 4.0f, 1e-5f);
    EXPECT_NEAR(kMid.x, 6.0f / 48.0f + 600.0f / 48.0f, 1e-4f);
    EXPECT_NEAR(kMid.y, 6.0f * 23.0f / 48.0f, 1e-5f);
    EXPECT_NEAR(kMid.z, 6.0f * 23.0f / 48.0f, 1e-5f);
}

class TracerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 1000 units across: 0.01 of the screen is 10 units.
        m_spCamera = EffectFixtures::MakeTopDownCamera(1000.0f, 500.0f);
        CAppTracerEffect::SetCameraOverride(m_spCamera);
        m_spOwner = std::make_unique<CAppObjectBase>(5, 0);
        m_spOwner->SetNode(EffectFixtures::MakeBladeNode(m_spBase, m_spTip));
        CAppObjectRegistry::GetInstance()->Register(5, m_spOwner.get());
    }
    void TearDown() override
    {
        CAppTracerEffect::SetCameraOverride(nullptr);
        CAppObjectRegistry::DestroyInstance();
    }
    // The blade from (x, 0) to (x, 100).
    void MoveBlade(float fX)
    {
        m_spBase->SetTranslate(NiVector3(fX, 0.0f, 0.0f));
        m_spTip->SetTranslate(NiVector3(fX, 100.0f, 0.0f));
        m_spOwner->GetNode()->Update(0.0f);
    }
    CAppSwordTracer* MakeSword()
    {
        auto* pkTracer = new CAppSwordTracer(nullptr, &TracerIndexList::GetShared(), 300);
        pkTracer->SetOwnerActor(5);
        pkTracer->SetDuration(100.0f);
        pkTracer->Start();
        return pkTracer;
    }

    NiRefPtr<NiCamera> m_spCamera;
    std::unique_ptr<CAppObjectBase> m_spOwner;
    NiRefPtr<NiNode> m_spBase;
    NiRefPtr<NiNode> m_spTip;
};

TEST_F(TracerTest, SwordSamplesTessellatesAndFades)
{
    CAppSwordTracer* pkTracer = MakeSword();
    MoveBlade(0.0f);
    EXPECT_TRUE(pkTracer->Update(0.0f, 0.01f));
    EXPECT_EQ(pkTracer->GetSampleCount(), 1);
    EXPECT_EQ(pkTracer->GetStripData()->GetActiveVertexCount(), 0); // one sample: no geometry

    MoveBlade(5.0f); // the second sample is always taken
    EXPECT_TRUE(pkTracer->Update(0.1f, 0.01f));
    MoveBlade(9.0f); // 4 units = 0.004 of the screen: dropped
    EXPECT_TRUE(pkTracer->Update(0.2f, 0.01f));
    EXPECT_EQ(pkTracer->GetSampleCount(), 2);
    MoveBlade(20.0f);
    EXPECT_TRUE(pkTracer->Update(0.3f, 0.01f));
    EXPECT_EQ(pkTracer->GetVertexCount(), 0); // fewer than 4 vertices: nothing drawn yet
    EXPECT_EQ(pkTracer->GetStripData()->GetActiveVertexCount(), 0);

    // Bases 32 units apart from P0 to P3 (below 33.3): one smoothed pair (t = 0) and the raw P3 pair.
    MoveBlade(32.0f);
    EXPECT_TRUE(pkTracer->Update(0.4f, 0.01f));
    EXPECT_EQ(pkTracer->GetSampleCount(), 4);
    EXPECT_EQ(pkTracer->GetVertexCount(), 4);
    // Drawn: the temporary head pair, then the two pairs, newest first; the head pair is gone again after.
    ASSERT_EQ(pkTracer->GetStripData()->GetActiveVertexCount(), 6);
    EXPECT_EQ(pkTracer->GetStripData()->GetActiveTriangleCount(), 4);
    EXPECT_FLOAT_EQ(pkTracer->GetPositions()[1].y, 100.0f);
    EXPECT_FLOAT_EQ(pkTracer->GetPositions()[2].x, 32.0f);
    EXPECT_NEAR(pkTracer->GetPositions()[4].x, (0.0f + 4.0f * 5.0f + 20.0f) / 6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pkTracer->GetColors()[0].a, 1.0f);
    EXPECT_FLOAT_EQ(pkTracer->GetColors()[0].b, 0.5f);

    // A longer sweep; pairs older than (1 - 0.2) / 4.2 s end the drawn part of the strip.
    MoveBlade(70.0f);
    EXPECT_TRUE(pkTracer->Update(0.5f, 0.01f));
    const int32_t iAll = pkTracer->GetStripData()->GetActiveVertexCount();
    EXPECT_EQ(iAll, pkTracer->GetVertexCount() + 2);
    EXPECT_TRUE(pkTracer->Update(0.6f, 0.01f)); // the blade rests: the sample is dropped
    const uint16_t usFading = pkTracer->GetStripData()->GetActiveVertexCount();
    EXPECT_LT(usFading, iAll);
    EXPECT_GT(usFading, 2);
    for (uint16_t i = 0; i < usFading; i++)
        EXPECT_GE(pkTracer->GetColors()[i].a, 0.2f);
    EXPECT_TRUE(pkTracer->Update(0.8f, 0.01f));
    EXPECT_EQ(pkTracer->GetStripData()->GetActiveVertexCount(), 2); // only the head pair is young enough
    pkTracer->Destroy();
}

TEST_F(TracerTest, SwordLifetime)
{
    // Missing camera, owner or blade nodes end the tracer.
    CAppSwordTracer* pkTracer = MakeSword();
    MoveBlade(0.0f);
    CAppTracerEffect::SetCameraOverride(nullptr);
    EXPECT_FALSE(pkTracer->Update(0.0f, 0.01f));
    CAppTracerEffect::SetCameraOverride(m_spCamera);
    pkTracer->SetOwnerActor(6);
    EXPECT_FALSE(pkTracer->Update(0.0f, 0.01f));
    pkTracer->SetOwnerActor(-1);
    EXPECT_FALSE(pkTracer->Update(0.0f, 0.01f));
    pkTracer->Destroy();

    // The duration check comes before the frame's time is added: 0.02 s frames against 0.05 s end on the
    // fourth update.
    pkTracer = MakeSword();
    pkTracer->SetDuration(0.05f);
    pkTracer->StopRecording();
    EXPECT_TRUE(pkTracer->Update(0.00f, 0.02f));
    EXPECT_TRUE(pkTracer->Update(0.02f, 0.02f));
    EXPECT_TRUE(pkTracer->Update(0.04f, 0.02f));
    EXPECT_FALSE(pkTracer->Update(0.06f, 0.02f));
    EXPECT_TRUE(pkTracer->IsCullExempt());
    pkTracer->Destroy();
}

TEST_F(TracerTest, AfterImageShaderFallsBackAndShaderMapUnderTracerIsIgnored)
{
    auto* pkTracer = new CAppAfterImageTracer(nullptr, &TracerIndexList::GetShared(), 300);
    pkTracer->SetShaderName("FxAfterImageTracer");
    EXPECT_EQ(pkTracer->GetShaderName(), "FxTracer");
    pkTracer->SetShaderName("");
    EXPECT_EQ(pkTracer->GetShaderName(), "FxTracer");
    pkTracer->SetTexture("blade.dds");
    auto* pkProperty = static_cast<NiTexturingProperty*>(pkTracer->GetShape()->FindProperty(NiProperty::TEXTURING));
    ASSERT_NE(pkProperty, nullptr);
    pkTracer->SetShaderMap("map.dds");
    EXPECT_EQ(pkProperty->GetShaderMap(0), nullptr);
    pkTracer->SetShaderName("FxProjTracer");
    EXPECT_EQ(pkTracer->GetShaderName(), "FxProjTracer");
    EXPECT_EQ(pkTracer->GetShape(1)->GetName(), "ProjTail");
    pkTracer->Destroy();
}

TEST_F(TracerTest, ProjectileTailScrollsWidensAndFadesOut)
{
    NiRefPtr<NiNode> spShot = new NiNode;
    auto* pkTail = new CAppProjectileTail(spShot, &TracerIndexList::GetShared(), nullptr, 8, 16.0f);
    pkTail->SetDirection(1.0f, 0.0f, 0.0f);
    pkTail->SetEndTime(100.0f);
    pkTail->SetFadeRate(0.5f);
    pkTail->Start();
    float fTime = 0.0f;
    int32_t iLongest = 0;
    for (int i = 0; i < 40; i++, fTime += 0.05f)
    {
        spShot->SetTranslate(NiVector3(float(i) * 20.0f, 0.0f, 0.0f));
        spShot->Update(0.0f);
        ASSERT_TRUE(pkTail->Update(fTime, 0.05f)) << i;
        ASSERT_LE(pkTail->GetVertexCount(), 16) << i;
        if (i > 20)
        {
            EXPECT_EQ(pkTail->GetVertexCount(), iLongest) << "a full tail keeps its length";
        }
        iLongest = std::max(iLongest, pkTail->GetVertexCount());
    }
    EXPECT_EQ(iLongest, 16);
    // The oldest pair is a point, the head pair as wide as the tail, across the flight (y) and up (z).
    const NiVector3* pkFlat = pkTail->GetPositions(0);
    const NiVector3* pkUp = pkTail->GetPositions(1);
    EXPECT_NEAR(NiVector3::Distance(pkFlat[0], pkFlat[1]), 0.0f, 1e-3f);
    const float fHead = NiVector3::Distance(pkFlat[14], pkFlat[15]);
    EXPECT_NEAR(fHead, 16.0f * 7.0f / 8.0f, 1e-3f);
    EXPECT_NEAR(pkFlat[14].y - pkFlat[15].y, fHead, 1e-3f); // the first vertex moves against flight x up
    EXPECT_NEAR(pkUp[15].z - pkUp[14].z, fHead, 1e-3f);

    // Stopped: no more samples; it ends once every alpha is below 0.08.
    pkTail->SetStopped(true);
    pkTail->SetFadeRate(0.9f);
    const int32_t iCount = pkTail->GetVertexCount();
    EXPECT_TRUE(pkTail->Update(fTime + 0.5f, 0.05f));
    EXPECT_EQ(pkTail->GetVertexCount(), iCount);
    EXPECT_FALSE(pkTail->Update(fTime + 1.1f, 0.05f));
    pkTail->Destroy();

    // At the end time it ends whatever its fade.
    auto* pkShort = new CAppProjectileTail(spShot, &TracerIndexList::GetShared(), nullptr, 8, 16.0f);
    pkShort->SetEndTime(1.0f);
    EXPECT_TRUE(pkShort->Update(1.9f, 0.05f));
    EXPECT_TRUE(pkShort->Update(1.95f, 0.05f));
    EXPECT_FALSE(pkShort->Update(2.1f, 0.05f));
    pkShort->Destroy();
}

TEST_F(TracerTest, CapacityIsCutToTheIndexListAndNoListBuildsNoStrip)
{
    const TracerIndexList kList(10);
    NiRefPtr<NiNode> spShot = new NiNode;
    auto* pkTail = new CAppProjectileTail(spShot, &kList, "tail.dds", 400, 8.0f);
    ASSERT_NE(pkTail->GetStripData(), nullptr);
    EXPECT_EQ(pkTail->GetStripData()->GetVertexCount(), 20);
    pkTail->Destroy();
    auto* pkSword = new CAppSwordTracer(nullptr, nullptr, 300);
    EXPECT_EQ(pkSword->GetShape(), nullptr);
    pkSword->SetOwnerActor(5);
    EXPECT_FALSE(pkSword->Update(0.0f, 0.01f));
    pkSword->Destroy();
}
