// The fragment shader's configuration and per-draw texture binding on the recording device.
#include <gtest/gtest.h>

#include "NiActiveProperties.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DShaderCoreFixture.h"
#include "NiD3DTexStage.h"
#include "NiDX9FragmentShader.h"
#include "NiEffectState.h"
#include "NiMaterialDescriptor.h"
#include "NiSourceTexture.h"
#include "NiTextureEffect.h"
#include "NiTexturingProperty.h"

namespace
{
// Builds a new shader for each test and drops it before the base fixture is torn down, while the
// renderer it was given is still in place.
class NiDX9FragmentShaderTest : public NiD3DShaderCoreFixture
{
protected:
    void SetUp() override
    {
        NiD3DShaderCoreFixture::SetUp();
        NiMaterialDescriptor kDescriptor;
        // The descriptor is a local that ends with SetUp. The first test reads 0x1234 back later,
        // which works only if the shader keeps its own copy.
        kDescriptor.SetWord(0, 0x1234);
        m_spShader = new NiDX9FragmentShader(&kDescriptor);
        m_spShader->SetD3DRenderer(m_spRenderer);
    }
    void TearDown() override
    {
        m_spShader = nullptr;
        NiD3DShaderCoreFixture::TearDown();
    }
    NiRefPtr<NiDX9FragmentShader> m_spShader;
};

TEST_F(NiDX9FragmentShaderTest, PassesMapsAndStagesAreBuiltByIndex)
{
    // 99 is an index that no call here returns, so reading 0 afterwards proves that the call wrote
    // it.
    std::uint32_t uiPass = 99;
    ASSERT_TRUE(m_spShader->AppendRenderPass(uiPass));
    EXPECT_EQ(uiPass, 0u);
    ASSERT_TRUE(m_spShader->AppendRenderPass(uiPass));
    EXPECT_EQ(uiPass, 1u);

    NiShaderConstantMap* pkMap = m_spShader->GetPassConstantMap(1, 0);
    ASSERT_NE(pkMap, nullptr);
    // Asking again for the same pass and kind gives the same map, so constants added through one
    // pointer are seen through the other.
    EXPECT_EQ(m_spShader->GetPassConstantMap(1, 0), pkMap);
    EXPECT_NE(m_spShader->GetPassConstantMap(1, 1), pkMap);
    // Passes 0 and 1 exist and each has maps 0 and 1. An index past either limit gives null and
    // adds nothing.
    EXPECT_EQ(m_spShader->GetPassConstantMap(2, 0), nullptr);
    EXPECT_EQ(m_spShader->GetPassConstantMap(0, 2), nullptr);

    std::uint32_t uiStage = 99;
    EXPECT_FALSE(m_spShader->AssignPassSampler(2, uiStage, "Base", nullptr, 0));
    // Map names are matched without regard to case, and the stage number is the next free one in
    // the pass.
    ASSERT_TRUE(m_spShader->AssignPassSampler(0, uiStage, "dEtAiL", nullptr, 0));
    EXPECT_EQ(uiStage, 0u);
    EXPECT_EQ(m_spShader->GetPass(0)->GetStage(0)->GetTextureMap(), 0x400000u);
    // An unknown name still takes a stage, with map value 0, so the samplers after it keep their
    // numbering.
    ASSERT_TRUE(m_spShader->AssignPassSampler(0, uiStage, "Unknown", nullptr, 0));
    EXPECT_EQ(uiStage, 1u);
    EXPECT_EQ(m_spShader->GetPass(0)->GetStage(1)->GetTextureMap(), 0u);

    // The flag before each blend factor says whether to leave that factor alone. It is true for
    // the source, so SRCBLEND is not set, and false for the destination, so DESTBLEND becomes ONE.
    EXPECT_TRUE(m_spShader->SetPassAlphaBlend(1, true, true, NiAlphaProperty::ALPHA_ONE, false,
                                              NiAlphaProperty::ALPHA_ONE));
    std::uint32_t uiValue = 0;
    bool bSaved = true;
    ASSERT_TRUE(m_spShader->GetPass(1)->GetRenderStateSet()->GetRenderState(D3DRS_DESTBLEND, uiValue, bSaved));
    EXPECT_EQ(uiValue, std::uint32_t(D3DBLEND_ONE));
    EXPECT_FALSE(m_spShader->GetPass(1)->GetRenderStateSet()->GetRenderState(D3DRS_SRCBLEND, uiValue, bSaved));
    // Pass 5 was never appended, so the call is refused instead of creating it.
    EXPECT_FALSE(m_spShader->SetPassAlphaBlend(5, false, false, NiAlphaProperty::ALPHA_ONE, false,
                                               NiAlphaProperty::ALPHA_ONE));
    auto* pkDescriptor = static_cast<NiFragmentShaderInstanceDescriptor*>(m_spShader->GetInstanceDescriptor());
    EXPECT_EQ(pkDescriptor->m_kDescriptor.GetWord(0), 0x1234u);
}

TEST_F(NiDX9FragmentShaderTest, StagesTakeTheObjectsMapsAndEffectsAtEveryDraw)
{
    std::uint32_t uiPass = 0;
    std::uint32_t uiStage = 0;
    ASSERT_TRUE(m_spShader->AppendRenderPass(uiPass));
    // Stages are numbered in call order, 0 to 3. The last argument picks which map of that kind to
    // use, counted from 0, so 1 here means the second projected shadow.
    ASSERT_TRUE(m_spShader->AssignPassSampler(0, uiStage, "ProjectedShadow", nullptr, 1));
    ASSERT_TRUE(m_spShader->AssignPassSampler(0, uiStage, "Decal", nullptr, 3));
    ASSERT_TRUE(m_spShader->AssignPassSampler(0, uiStage, "Decal", nullptr, 1));
    ASSERT_TRUE(m_spShader->AssignPassSampler(0, uiStage, "Base", nullptr, 0));

    NiRefPtr<NiTexture> spShadowA = new NiSourceTexture;
    NiRefPtr<NiTexture> spShadowB = new NiSourceTexture;
    NiRefPtr<NiTexture> spDecal = new NiSourceTexture;
    NiRefPtr<NiEffectState> spEffects = new NiEffectState;
    NiRefPtr<NiTextureEffect> spFirst = new NiTextureEffect;
    spFirst->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    spFirst->SetEffectTexture(spShadowA);
    spEffects->AddEffect(spFirst);
    NiRefPtr<NiActiveProperties> spState = new NiActiveProperties;
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    // Both decals share one texture, so the checks show whether a decal was found but not which of
    // the two.
    spTexturing->SetDecalMap(0, new NiTexturingProperty::Map(spDecal, 0));
    spTexturing->SetDecalMap(1, new NiTexturingProperty::Map(spDecal, 0));
    spState->SetProperty(spTexturing);

    // One projected shadow: index 1 has none. Two decals: index 3 has none, index 1 is the decal.
    m_spShader->BindStageTextures(spState, spEffects);
    NiD3DRenderPass* pkPass = m_spShader->GetPass(0);
    EXPECT_EQ(pkPass->GetStage(0)->GetTexture(), nullptr);
    EXPECT_EQ(pkPass->GetStage(1)->GetTexture(), nullptr);
    EXPECT_EQ(pkPass->GetStage(2)->GetTexture(), spDecal);
    // The texturing property has no base map, so this stage stays empty as well.
    EXPECT_EQ(pkPass->GetStage(3)->GetTexture(), nullptr);

    NiRefPtr<NiTextureEffect> spSecond = new NiTextureEffect;
    spSecond->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    spSecond->SetEffectTexture(spShadowB);
    spEffects->AddEffect(spSecond);
    // The stages are not set up again: binding alone picks up the added effect, so it has to run
    // again whenever the object's properties or effects change.
    m_spShader->BindStageTextures(spState, spEffects);
    NiTexture* pkShadow = pkPass->GetStage(0)->GetTexture();
    // Either shadow is accepted, so the test does not depend on the order in which the effect
    // state lists its effects.
    EXPECT_TRUE(pkShadow == spShadowA || pkShadow == spShadowB);
    EXPECT_NE(pkShadow, nullptr);
}
} // namespace
