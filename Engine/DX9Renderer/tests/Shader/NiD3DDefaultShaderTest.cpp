// The default shader's pass tables on the recording device: which passes and stages an object's maps, alpha,
// fog and texture effects give, and when the sorted effects are kept or dropped; the textures a drawn mesh binds.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <d3d9.h>

#include "NiActiveProperties.h"
#include "NiAlphaProperty.h"
#include "NiColorA.h"
#include "NiD3DDefaultShader.h"
#include "NiD3DPassLimits.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DStageStateSet.h"
#include "NiD3DTexStage.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9RendererFixture.h"
#include "NiDX9ShadingFactories.h"
#include "NiDX9TextureFactories.h"
#include "NiEffectState.h"
#include "NiEngineAlloc.h"
#include "NiFogProperty.h"
#include "NiPixelData.h"
#include "NiSingleShaderMaterial.h"
#include "NiSourceTexture.h"
#include "NiTexTransform.h"
#include "NiTextureEffect.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVector2.h"
#include "NiVector3.h"

namespace
{
template <class T> T* EngineArray(std::size_t stCount)
{
    auto* pkArray = static_cast<T*>(NiEngineAlloc(sizeof(T) * stCount));
    for (std::size_t st = 0; st < stCount; ++st)
        new (&pkArray[st]) T();
    return pkArray;
}

class NiD3DDefaultShaderTest : public NiDX9RendererTest
{
protected:
    void SetUp() override
    {
        NiDX9RendererTest::SetUp();
        ConfigureCaps(HalCaps());
        NiDX9RendererFactories kFactories;
        NiDX9InstallDrawFactories(kFactories);
        NiDX9InstallShadingFactories(kFactories);
        NiDX9InstallTextureFactories(kFactories);
        NiDX9Renderer::SetFactories(kFactories);
        ASSERT_NE(Create(Windowed()), nullptr);
        m_pkShader = NiCastTo<NiD3DDefaultShader>(m_spRenderer->GetDefaultShader());
        ASSERT_NE(m_pkShader, nullptr);
        m_spState = new NiActiveProperties;
        m_spTexturing = new NiTexturingProperty;
        m_spState->SetProperty(m_spTexturing);
        m_spEffects = new NiEffectState;
        SetTextureSets(2);
    }
    void TearDown() override
    {
        m_spShape = nullptr;
        m_spEffects = nullptr;
        m_kEffects.clear();
        m_spState = nullptr;
        m_spTexturing = nullptr;
        NiDX9RendererTest::TearDown();
    }
    virtual void ConfigureCaps(D3DCAPS9& kCaps)
    {
        kCaps.TextureOpCaps |= D3DTEXOPCAPS_BLENDTEXTUREALPHA | D3DTEXOPCAPS_BUMPENVMAPLUMINANCE;
    }

    void SetTextureSets(std::uint8_t ucSets)
    {
        NiRefPtr<NiTriShapeData> spData = new NiTriShapeData(
            3, EngineArray<NiVector3>(3), EngineArray<NiVector3>(3), nullptr,
            ucSets ? EngineArray<NiVector2>(3 * ucSets) : nullptr, ucSets, 0, 1, EngineArray<std::uint16_t>(3));
        m_spShape = new NiTriShape(spData);
    }
    static NiTexture* Texture()
    {
        return NiSourceTexture::CreateFromPixelData(new NiPixelData(4, 4, NiTexelFormat::RGBA32));
    }
    NiTexturingProperty::Map* SetMap(std::uint32_t uiSlot)
    {
        auto* pkMap = uiSlot == NiTexturingProperty::BUMP_INDEX ? new NiTexturingProperty::BumpMap(Texture(), 0)
                                                                : new NiTexturingProperty::Map(Texture(), 0);
        m_spTexturing->SetMap(uiSlot, pkMap);
        return pkMap;
    }
    NiTextureEffect* AddEffect(std::uint32_t uiType, std::uint32_t uiCoords = NiTextureEffect::WORLD_PARALLEL,
                               bool bPlane = false)
    {
        NiRefPtr<NiTextureEffect> spEffect = new NiTextureEffect;
        spEffect->SetEffectTexture(Texture());
        spEffect->SetTextureType(uiType);
        spEffect->SetTextureCoordGen(uiCoords);
        spEffect->SetClippingPlaneEnable(bPlane);
        m_spEffects->AddEffect(spEffect);
        m_kEffects.push_back(spEffect);
        return spEffect;
    }

    std::uint32_t Refresh()
    {
        const std::uint32_t uiResult = m_pkShader->RefreshPipeline(m_spShape, nullptr, &m_kStreams, m_spState,
                                                                   m_spEffects, NiSpatialTransform(), NiBoundSphere());
        return uiResult;
    }
    std::uint32_t Passes() const { return m_pkShader->GetPassCount(); }
    std::uint32_t Stages(std::uint32_t uiPass) const { return m_pkShader->GetPass(uiPass)->GetCurrentStage(); }
    NiD3DTexStage* Stage(std::uint32_t uiPass, std::uint32_t uiStage) const
    {
        return m_pkShader->GetPass(uiPass)->GetStage(uiStage);
    }
    std::uint32_t StageState(std::uint32_t uiPass, std::uint32_t uiStage, std::uint32_t uiState) const
    {
        std::uint32_t uiValue = 0xDEADu;
        bool bSaved = false;
        NiD3DTexStage* pkStage = Stage(uiPass, uiStage);
        if (pkStage && pkStage->GetStageStateSet())
            pkStage->GetStageStateSet()->GetStageState(uiState, uiValue, bSaved);
        return uiValue;
    }
    // A pass's render state (0xDEAD when the pass does not set it) and whether it is restored after the pass.
    std::uint32_t PassState(std::uint32_t uiPass, std::uint32_t uiState, bool* pbSaved = nullptr) const
    {
        std::uint32_t uiValue = 0xDEADu;
        bool bSaved = false;
        if (const NiD3DRenderStateSet* pkSet = m_pkShader->GetPass(uiPass)->GetRenderStateSet())
            pkSet->GetRenderState(uiState, uiValue, bSaved);
        if (pbSaved)
            *pbSaved = bSaved;
        return uiValue;
    }

    NiD3DDefaultShader* m_pkShader = nullptr;
    NiRefPtr<NiActiveProperties> m_spState;
    NiRefPtr<NiTexturingProperty> m_spTexturing;
    NiRefPtr<NiEffectState> m_spEffects;
    std::vector<NiRefPtr<NiTextureEffect>> m_kEffects;
    NiRefPtr<NiTriShape> m_spShape;
    NiDX9MeshStreamData m_kStreams;
};

TEST_F(NiD3DDefaultShaderTest, IsNamedAndReadsItsOperationsFromTheCaps)
{
    EXPECT_STREQ(m_pkShader->GetName(), "Default Shader From Korvinth 2.1");
    EXPECT_TRUE(m_pkShader->IsDefaultImplementation());
    EXPECT_TRUE(m_pkShader->GetBlendTextureAlphaSupport());
    EXPECT_EQ(m_pkShader->GetBumpOperation(), std::uint32_t(D3DTOP_BUMPENVMAPLUMINANCE));
    // Unusable arguments: no pass.
    EXPECT_EQ(m_pkShader->RefreshPipeline(m_spShape, nullptr, nullptr, m_spState, m_spEffects, NiSpatialTransform(),
                                          NiBoundSphere()),
              0xFFFFFFFFu);
    EXPECT_EQ(Passes(), 0u);
    EXPECT_EQ(m_pkShader->RefreshPipeline(m_spShape, nullptr, &m_kStreams, nullptr, m_spEffects, NiSpatialTransform(),
                                          NiBoundSphere()),
              0xFFFFFFFFu);
}

TEST_F(NiD3DDefaultShaderTest, BaseDetailAndLightingStages)
{
    // Replace: one stage selecting the texture.
    SetMap(NiTexturingProperty::BASE_INDEX);
    m_spTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    ASSERT_EQ(Refresh(), 0u);
    ASSERT_EQ(Passes(), 1u);
    ASSERT_EQ(Stages(0), 1u);
    EXPECT_EQ(StageState(0, 0, D3DTSS_COLOROP), std::uint32_t(D3DTOP_SELECTARG1));
    EXPECT_EQ(StageState(0, 0, D3DTSS_COLORARG1), std::uint32_t(D3DTA_TEXTURE));
    EXPECT_EQ(StageState(0, 0, D3DTSS_ALPHAOP), std::uint32_t(D3DTOP_SELECTARG1));
    EXPECT_EQ(StageState(0, 0, D3DTSS_RESULTARG), std::uint32_t(D3DTA_CURRENT));
    EXPECT_NE(Stage(0, 0)->GetTexture(), nullptr);

    // Modulate: the texture times the lit colour.
    m_spTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    Refresh();
    ASSERT_EQ(Stages(0), 1u);
    EXPECT_EQ(StageState(0, 0, D3DTSS_COLOROP), std::uint32_t(D3DTOP_MODULATE));
    EXPECT_EQ(StageState(0, 0, D3DTSS_COLORARG2), std::uint32_t(D3DTA_DIFFUSE));
    EXPECT_EQ(StageState(0, 0, D3DTSS_ALPHAOP), std::uint32_t(D3DTOP_MODULATE));
    EXPECT_EQ(StageState(0, 0, D3DTSS_ALPHAARG2), std::uint32_t(D3DTA_DIFFUSE));

    // A detail map doubles the result; its set is capped at the highest usable set.
    SetMap(NiTexturingProperty::DETAIL_INDEX)->SetTextureIndex(5);
    Refresh();
    ASSERT_EQ(Stages(0), 2u);
    EXPECT_EQ(StageState(0, 1, D3DTSS_COLOROP), std::uint32_t(D3DTOP_MODULATE2X));
    EXPECT_EQ(StageState(0, 1, D3DTSS_TEXCOORDINDEX), 1u);

    // Without texture coordinates no map is used: the lit colour alone.
    SetTextureSets(0);
    Refresh();
    ASSERT_EQ(Passes(), 1u);
    ASSERT_EQ(Stages(0), 1u);
    EXPECT_EQ(Stage(0, 0)->GetTexture(), nullptr);
    EXPECT_EQ(StageState(0, 0, D3DTSS_COLORARG1), std::uint32_t(D3DTA_DIFFUSE));
}

// The passes of one object serve the next while everything their build read is unchanged; any change of a
// property, a map, the texture sets, or a build that read texture effects or a texture transform builds anew.
TEST_F(NiD3DDefaultShaderTest, ReusesThePassesOfTheLastObjectOnlyWhileNothingTheyReadChanged)
{
    NiTexturingProperty::Map* pkBase = SetMap(NiTexturingProperty::BASE_INDEX);
    ASSERT_EQ(Refresh(), 0u);
    std::uint32_t uiBuilds = m_pkShader->GetBuildCount();
    SetTextureSets(2); // another object with the same sets and properties
    ASSERT_EQ(Refresh(), 0u);
    EXPECT_EQ(m_pkShader->GetBuildCount(), uiBuilds);
    ASSERT_EQ(Passes(), 1u);
    EXPECT_EQ(StageState(0, 0, D3DTSS_COLOROP), std::uint32_t(D3DTOP_MODULATE));

    // Each change below must show in the passes of the next object.
    m_spTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    Refresh();
    EXPECT_EQ(m_pkShader->GetBuildCount(), ++uiBuilds);
    EXPECT_EQ(StageState(0, 0, D3DTSS_COLOROP), std::uint32_t(D3DTOP_SELECTARG1));

    NiRefPtr<NiTexture> spOther = Texture();
    pkBase->SetTexture(spOther);
    Refresh();
    EXPECT_EQ(m_pkShader->GetBuildCount(), ++uiBuilds);
    EXPECT_EQ(Stage(0, 0)->GetTexture(), spOther);

    pkBase->SetTextureIndex(1);
    Refresh();
    EXPECT_EQ(m_pkShader->GetBuildCount(), ++uiBuilds);
    EXPECT_EQ(StageState(0, 0, D3DTSS_TEXCOORDINDEX), 1u);

    SetTextureSets(0); // replace mode without coordinates: nothing to draw
    Refresh();
    EXPECT_EQ(m_pkShader->GetBuildCount(), ++uiBuilds);
    EXPECT_EQ(Passes(), 0u);
    SetTextureSets(2);
    Refresh();
    EXPECT_EQ(m_pkShader->GetBuildCount(), ++uiBuilds);

    // Passes cleared by someone else are built again.
    m_pkShader->ClearPasses();
    Refresh();
    EXPECT_EQ(m_pkShader->GetBuildCount(), ++uiBuilds);
    ASSERT_EQ(Passes(), 1u);

    // A texture transform counts no changes of its own: every object builds.
    pkBase->SetTextureTransform(new NiTexTransform);
    Refresh();
    Refresh();
    EXPECT_EQ(m_pkShader->GetBuildCount(), uiBuilds += 2);
    pkBase->SetTextureTransform(nullptr);
    Refresh();
    Refresh();
    EXPECT_EQ(m_pkShader->GetBuildCount(), ++uiBuilds);

    // Nor do texture effects.
    AddEffect(NiTextureEffect::ENVIRONMENT_MAP, NiTextureEffect::SPHERE_MAP);
    m_pkShader->ResetEffectCache(); // as the next frame begins
    Refresh();
    Refresh();
    EXPECT_EQ(m_pkShader->GetBuildCount(), uiBuilds += 2);
    EXPECT_EQ(Stages(0), 2u);
}

TEST_F(NiD3DDefaultShaderTest, DecalsSetOnThePropertyAreDrawn)
{
    // Replace mode with a decal given through SetDecalMap: one pass, the decal blended in by its alpha.
    SetMap(NiTexturingProperty::BASE_INDEX);
    m_spTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    m_spTexturing->SetDecalMap(0, new NiTexturingProperty::Map(Texture(), 0));
    ASSERT_EQ(Refresh(), 0u);
    ASSERT_EQ(Passes(), 1u);
    ASSERT_EQ(Stages(0), 2u);
    EXPECT_EQ(StageState(0, 1, D3DTSS_COLOROP), std::uint32_t(D3DTOP_BLENDTEXTUREALPHA));
    EXPECT_EQ(Stage(0, 1)->GetTexture(), m_spTexturing->GetDecalMap(0)->GetTexture());

    // Modulate mode: each decal takes a blended pass of its own; a removed decal takes none.
    m_spTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    m_spTexturing->SetDecalMap(1, new NiTexturingProperty::Map(Texture(), 0));
    Refresh();
    ASSERT_EQ(Passes(), 3u);
    EXPECT_EQ(PassState(1, D3DRS_SRCBLEND), std::uint32_t(D3DBLEND_SRCALPHA));
    EXPECT_EQ(PassState(2, D3DRS_DESTBLEND), std::uint32_t(D3DBLEND_INVSRCALPHA));
    m_spTexturing->SetDecalMap(1, nullptr);
    Refresh();
    EXPECT_EQ(Passes(), 2u);
}

TEST_F(NiD3DDefaultShaderTest, BumpOnlyWithASphereMappedEnvironment)
{
    SetMap(NiTexturingProperty::BASE_INDEX);
    SetMap(NiTexturingProperty::BUMP_INDEX);
    NiTextureEffect* pkEnvironment = AddEffect(NiTextureEffect::ENVIRONMENT_MAP, NiTextureEffect::SPHERE_MAP);
    Refresh();
    ASSERT_EQ(Passes(), 1u);
    ASSERT_EQ(Stages(0), 3u);
    EXPECT_EQ(StageState(0, 1, D3DTSS_COLOROP), std::uint32_t(D3DTOP_BUMPENVMAPLUMINANCE));
    EXPECT_EQ(StageState(0, 2, D3DTSS_COLOROP), std::uint32_t(D3DTOP_ADD));
    EXPECT_EQ(StageState(0, 2, D3DTSS_TEXCOORDINDEX), std::uint32_t(D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR));
    EXPECT_EQ(Stage(0, 2)->GetTextureTransformFlags(),
              NiD3DTexStage::TRANSFORM_CONSTANT | NiD3DTexStage::TT_WORLD_SPHERE_MAP);

    // A parallel-projected environment: no bump stage.
    pkEnvironment->SetTextureCoordGen(NiTextureEffect::WORLD_PARALLEL);
    m_pkShader->ResetEffectCache();
    Refresh();
    ASSERT_EQ(Stages(0), 2u);
    EXPECT_EQ(StageState(0, 1, D3DTSS_COLOROP), std::uint32_t(D3DTOP_ADD));
    EXPECT_EQ(StageState(0, 1, D3DTSS_TEXCOORDINDEX), std::uint32_t(D3DTSS_TCI_CAMERASPACEPOSITION));
}

class NiD3DDefaultShaderNoBumpTest : public NiD3DDefaultShaderTest
{
protected:
    void ConfigureCaps(D3DCAPS9& kCaps) override
    {
        kCaps.TextureOpCaps &= ~(D3DTEXOPCAPS_BUMPENVMAP | D3DTEXOPCAPS_BUMPENVMAPLUMINANCE);
    }
};

TEST_F(NiD3DDefaultShaderNoBumpTest, DeviceWithoutBumpOperationsSkipsTheBumpMap)
{
    EXPECT_EQ(m_pkShader->GetBumpOperation(), std::uint32_t(D3DTOP_DISABLE));
    SetMap(NiTexturingProperty::BASE_INDEX);
    SetMap(NiTexturingProperty::BUMP_INDEX);
    AddEffect(NiTextureEffect::ENVIRONMENT_MAP, NiTextureEffect::SPHERE_MAP);
    Refresh();
    ASSERT_EQ(Stages(0), 2u);
    EXPECT_EQ(StageState(0, 1, D3DTSS_COLOROP), std::uint32_t(D3DTOP_ADD));
}

// A device with one texture per pass (the renderer itself needs two: the pass limits are lowered after creation).
class NiD3DDefaultShaderOneTextureTest : public NiD3DDefaultShaderTest
{
protected:
    void SetUp() override
    {
        NiD3DDefaultShaderTest::SetUp();
        D3DCAPS9 kCaps = m_spRenderer->GetDeviceCaps();
        kCaps.MaxSimultaneousTextures = 1;
        NiD3DPassLimits::SetFromCaps(kCaps);
    }
};

TEST_F(NiD3DDefaultShaderOneTextureTest, ShadowsTakeAMultiplyingPassEachAndFogClosesMultiPassObjects)
{
    SetMap(NiTexturingProperty::BASE_INDEX);
    AddEffect(NiTextureEffect::PROJECTED_SHADOW);
    AddEffect(NiTextureEffect::PROJECTED_SHADOW);
    Refresh();
    ASSERT_EQ(Passes(), 3u);
    EXPECT_EQ(PassState(0, D3DRS_SRCBLEND), 0xDEADu); // the first pass keeps the object's blending
    for (std::uint32_t uiPass = 1; uiPass < 3; ++uiPass)
    {
        bool bSaved = true;
        EXPECT_EQ(PassState(uiPass, D3DRS_SRCBLEND, &bSaved), std::uint32_t(D3DBLEND_ZERO));
        EXPECT_FALSE(bSaved);
        EXPECT_EQ(PassState(uiPass, D3DRS_DESTBLEND), std::uint32_t(D3DBLEND_SRCCOLOR));
        EXPECT_EQ(PassState(uiPass, D3DRS_ALPHABLENDENABLE, &bSaved), std::uint32_t(TRUE));
        EXPECT_TRUE(bSaved);
        ASSERT_EQ(Stages(uiPass), 1u);
        EXPECT_EQ(StageState(uiPass, 0, D3DTSS_COLOROP), std::uint32_t(D3DTOP_SELECTARG1));
        EXPECT_EQ(StageState(uiPass, 0, D3DTSS_TEXCOORDINDEX), std::uint32_t(D3DTSS_TCI_CAMERASPACEPOSITION));
    }
    EXPECT_EQ(PassState(0, D3DRS_FOGENABLE), 0xDEADu);

    // With fog, a closing pass adds the fog colour; the multiplying passes are not fogged.
    NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
    spFog->SetFog(true);
    m_spState->SetProperty(spFog);
    Refresh();
    ASSERT_EQ(Passes(), 4u);
    EXPECT_EQ(PassState(0, D3DRS_FOGENABLE), std::uint32_t(TRUE));
    EXPECT_EQ(PassState(0, D3DRS_FOGCOLOR), 0xFF000000u);
    EXPECT_EQ(PassState(1, D3DRS_FOGENABLE), std::uint32_t(FALSE));
    EXPECT_EQ(PassState(3, D3DRS_SRCBLEND), std::uint32_t(D3DBLEND_ONE));
    EXPECT_EQ(PassState(3, D3DRS_DESTBLEND), std::uint32_t(D3DBLEND_ONE));
    EXPECT_EQ(PassState(3, D3DRS_TEXTUREFACTOR), 0xFF000000u);
    EXPECT_EQ(PassState(3, D3DRS_FOGENABLE), std::uint32_t(TRUE));
    EXPECT_EQ(StageState(3, 0, D3DTSS_COLORARG1), std::uint32_t(D3DTA_TFACTOR));
}

TEST_F(NiD3DDefaultShaderTest, SinglePassObjectsGetNoFogPassAndLightMapsSplitIntoBlendedPasses)
{
    NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
    spFog->SetFog(true);
    m_spState->SetProperty(spFog);
    SetMap(NiTexturingProperty::BASE_INDEX);
    AddEffect(NiTextureEffect::PROJECTED_SHADOW);
    Refresh();
    ASSERT_EQ(Passes(), 1u);
    EXPECT_EQ(Stages(0), 2u);
    EXPECT_EQ(StageState(0, 1, D3DTSS_COLOROP), std::uint32_t(D3DTOP_MODULATE));

    // A glow map adds into the open first pass.
    SetMap(NiTexturingProperty::GLOW_INDEX);
    Refresh();
    ASSERT_EQ(Passes(), 1u);
    ASSERT_EQ(Stages(0), 3u);
    EXPECT_EQ(StageState(0, 2, D3DTSS_COLOROP), std::uint32_t(D3DTOP_ADD));

    // An alpha-blended object keeps a stage back for the base map's alpha at the end of a pass it does not finish.
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    m_spState->SetProperty(spAlpha);
    for (int i = 0; i < 8; ++i) // more light maps than one pass holds
        AddEffect(NiTextureEffect::PROJECTED_LIGHT);
    m_pkShader->ResetEffectCache();
    Refresh();
    ASSERT_GE(Passes(), 3u);
    ASSERT_EQ(Stages(0), 8u);
    EXPECT_EQ(StageState(0, 1, D3DTSS_COLOROP), std::uint32_t(D3DTOP_ADD));
    EXPECT_EQ(StageState(0, 7, D3DTSS_COLOROP), std::uint32_t(D3DTOP_SELECTARG2));
    EXPECT_EQ(StageState(0, 7, D3DTSS_ALPHAOP), std::uint32_t(D3DTOP_MODULATE));
    EXPECT_EQ(PassState(1, D3DRS_SRCBLEND), std::uint32_t(D3DBLEND_SRCALPHA));
    EXPECT_EQ(PassState(1, D3DRS_DESTBLEND), std::uint32_t(D3DBLEND_ONE));
    EXPECT_EQ(PassState(2, D3DRS_SRCBLEND), std::uint32_t(D3DBLEND_ZERO));
    EXPECT_EQ(PassState(2, D3DRS_DESTBLEND), std::uint32_t(D3DBLEND_SRCCOLOR));
}

TEST_F(NiD3DDefaultShaderTest, SortsEffectsOncePerEffectStateAndFrame)
{
    SetMap(NiTexturingProperty::BASE_INDEX);
    AddEffect(NiTextureEffect::PROJECTED_LIGHT);
    Refresh();
    const std::uint32_t uiSorts = m_pkShader->GetSortCount();
    Refresh(); // a second object with the same effect state in the same frame
    EXPECT_EQ(m_pkShader->GetSortCount(), uiSorts);

    m_spRenderer->Do_BeginFrame();
    Refresh();
    EXPECT_EQ(m_pkShader->GetSortCount(), uiSorts + 1);
    m_spRenderer->Do_EndFrame();

    // A texture effect going away drops the sorted pointers.
    m_spEffects->RemoveEffect(m_kEffects.back());
    m_kEffects.clear();
    EXPECT_EQ(m_pkShader->GetSortedEffectState(), nullptr);
    Refresh();
    EXPECT_EQ(m_pkShader->GetSortCount(), uiSorts + 2);
    EXPECT_EQ(Stages(0), 1u);
}

TEST_F(NiD3DDefaultShaderTest, StaticMeshDrawnOnItsFirstFrameBindsTheMapsOfItsUpperTextureSet)
{
    // A static mesh that was never precached is packed only after its passes are built on its first draw: the
    // texture-set count the passes read must already be the mesh's, or a map on set 1 would be dropped.
    NiTexturingProperty::Map* pkBase = SetMap(NiTexturingProperty::BASE_INDEX);
    pkBase->SetTextureIndex(1);
    m_spTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    m_spShape->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    m_spShape->AddRenderProperty(m_spTexturing);
    m_spShape->SetActiveMaterial(NiSingleShaderMaterial::Create(m_pkShader, true), 0);
    m_spShape->Update(0.0f);
    m_spShape->RebuildPropertyState();
    ASSERT_EQ(m_spShape->GetModelData()->GetRendererData(), nullptr);

    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    m_spRecording->ClearCalls();
    m_spShape->DrawNow(m_spRenderer);
    std::vector<std::uint64_t> kStage0Textures;
    std::uint64_t uiCoordinates = 0xDEAD;
    for (const detail::D3D9RecordedCall& kCall : m_spRecording->GetCalls())
    {
        const std::string kMethod = kCall.pcMethod;
        if (kMethod == "SetTexture" && kCall.kArgs[0] == 0)
            kStage0Textures.push_back(kCall.kArgs[1]);
        else if (kMethod == "SetTextureStageState" && kCall.kArgs[0] == 0 &&
                 kCall.kArgs[1] == std::uint64_t(D3DTSS_TEXCOORDINDEX))
            uiCoordinates = kCall.kArgs[2];
    }
    m_spRenderer->EndUsingRenderTargetGroup();
    m_spRenderer->EndFrame();

    ASSERT_EQ(Passes(), 1u);
    EXPECT_EQ(Stage(0, 0)->GetTexture(), pkBase->GetTexture());
    ASSERT_FALSE(kStage0Textures.empty());
    EXPECT_NE(kStage0Textures.back(), 0u);
    EXPECT_EQ(uiCoordinates & 0xFFFFu, 1u);
    auto* pkStreams = static_cast<NiDX9MeshStreamData*>(m_spShape->GetModelData()->GetRendererData());
    ASSERT_NE(pkStreams, nullptr);
    EXPECT_EQ(pkStreams->GetTextureSetCount(), 2u);
}
} // namespace
