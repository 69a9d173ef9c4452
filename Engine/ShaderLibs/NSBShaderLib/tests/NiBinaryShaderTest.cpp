// What NiBinaryShader adds at run time: the geometry set-up (alpha property from the blending and alpha-test
// states, the time controller), the per-draw choice of each stage's texture, and, on the OpenGL device, the
// programs loaded by file name and the skinned transformations of partitions above four bones.
#include "NiBinaryShader.h"

#include "NiActiveProperties.h"
#include "NiAlphaProperty.h"
#include "NiBoundSphere.h"
#include "NiD3DPassLimits.h"
#include "NiD3DRenderPass.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DShaderConstantMap.h"
#include "NiD3DShaderProgramFactory.h"
#include "NiD3DStageStateSet.h"
#include "NiD3DTexStage.h"
#include "NiD3DTimeSyncController.h"
#include "NiDX9GLRendererTest.h"
#include "NiEffectState.h"
#include "NiEngineAlloc.h"
#include "NiNode.h"
#include "NiSkinData.h"
#include "NiSkinInstance.h"
#include "NiSpatialTransform.h"
#include "NiTextureEffect.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"

#include <d3d9caps.h>
#include <d3d9types.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

NiTriShape* Triangle()
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(3 * sizeof(NiVector3)));
    pkVertices[0] = NiVector3(0.0f, 0.0f, 0.0f);
    pkVertices[1] = NiVector3(1.0f, 0.0f, 0.0f);
    pkVertices[2] = NiVector3(0.0f, 1.0f, 0.0f);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(3 * sizeof(std::uint16_t)));
    pusList[0] = 0;
    pusList[1] = 1;
    pusList[2] = 2;
    return new NiTriShape(new NiTriShapeData(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusList));
}

// A pass whose render states are the given (state, value) pairs.
NiD3DRenderPass* PassWithStates(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> kStates)
{
    NiD3DRenderPass* pkPass = NiD3DRenderPass::AcquirePass();
    NiD3DRenderStateSet* pkSet = NiD3DRenderStateSet::AcquireRenderStateSet();
    for (const auto& [uiState, uiValue] : kStates)
        pkSet->SetRenderState(uiState, uiValue, true);
    pkPass->SetRenderStateSet(pkSet);
    return pkPass;
}

NiAlphaProperty* AlphaOf(NiAVObject& kObject)
{
    return static_cast<NiAlphaProperty*>(kObject.FindProperty(NiProperty::ALPHA));
}

TEST(NiBinaryShaderTest, BlendingAndAlphaTestStatesGiveTheGeometryAnAlphaPropertyUnlessItsOwnDoesEither)
{
    NiRefPtr<NiBinaryShader> spBlend = new NiBinaryShader;
    spBlend->InsertPass(PassWithStates({{D3DRS_ALPHABLENDENABLE, 1}}));
    NiRefPtr<NiBinaryShader> spTest = new NiBinaryShader;
    spTest->InsertPass(PassWithStates({{D3DRS_ALPHATESTENABLE, 1}}));
    NiRefPtr<NiBinaryShader> spNeither = new NiBinaryShader;
    spNeither->InsertPass(PassWithStates({{D3DRS_ALPHABLENDENABLE, 0}, {D3DRS_ZENABLE, 1}}));

    EXPECT_FALSE(spBlend->SetupGeometry(nullptr));

    // No property: the shader's is attached, blending on.
    NiRefPtr<NiTriShape> spBare = Triangle();
    ASSERT_TRUE(spBlend->SetupGeometry(spBare));
    ASSERT_NE(AlphaOf(*spBare), nullptr);
    EXPECT_TRUE(AlphaOf(*spBare)->GetAlphaBlending());
    EXPECT_FALSE(AlphaOf(*spBare)->GetAlphaTesting());

    // The alpha-test state alone: bit 0x200, no blending.
    NiRefPtr<NiTriShape> spTested = Triangle();
    ASSERT_TRUE(spTest->SetupGeometry(spTested));
    ASSERT_NE(AlphaOf(*spTested), nullptr);
    EXPECT_EQ(AlphaOf(*spTested)->GetFlags() & 0x201, 0x200);

    // The geometry's own property already blends: it is kept.
    NiRefPtr<NiTriShape> spOwn = Triangle();
    NiRefPtr<NiAlphaProperty> spOwnAlpha = new NiAlphaProperty;
    spOwnAlpha->SetAlphaBlending(true);
    spOwnAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_ONE);
    spOwn->AddRenderProperty(spOwnAlpha);
    ASSERT_TRUE(spBlend->SetupGeometry(spOwn));
    EXPECT_EQ(AlphaOf(*spOwn), spOwnAlpha.Get());

    // The geometry's own property neither blends nor tests: the shader's replaces it.
    NiRefPtr<NiTriShape> spPlain = Triangle();
    NiRefPtr<NiAlphaProperty> spPlainAlpha = new NiAlphaProperty;
    spPlain->AddRenderProperty(spPlainAlpha);
    ASSERT_TRUE(spTest->SetupGeometry(spPlain));
    ASSERT_NE(AlphaOf(*spPlain), nullptr);
    EXPECT_NE(AlphaOf(*spPlain), spPlainAlpha.Get());
    EXPECT_TRUE(AlphaOf(*spPlain)->GetAlphaTesting());
    EXPECT_EQ(spPlain->GetPropertyList().GetCount(), 1u);

    // States that do not switch either on add nothing.
    NiRefPtr<NiTriShape> spUntouched = Triangle();
    ASSERT_TRUE(spNeither->SetupGeometry(spUntouched));
    EXPECT_EQ(AlphaOf(*spUntouched), nullptr);
}

TEST(NiBinaryShaderTest, ATimeConstantGivesOneTimeControllerAndSelectiveUpdateUpTheAncestors)
{
    NiRefPtr<NiBinaryShader> spShader = new NiBinaryShader;
    NiD3DRenderPass* pkPass = NiD3DRenderPass::AcquirePass();
    NiRefPtr<NiD3DShaderConstantMap> spMap = new NiD3DShaderConstantMap(0, nullptr);
    const float afZero[4] = {};
    ASSERT_EQ(spMap->AddEntry("time", NiD3DConstantMapEntry::MakeFlags(NiD3DConstantMapEntry::KIND_CONSTANT, 0), 0, 0,
                              1, nullptr, 16, 4, afZero, true),
              0u);
    pkPass->SetVertexConstantMap(spMap);
    spShader->InsertPass(pkPass);

    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spGroup = new NiNode;
    NiRefPtr<NiTriShape> spShape = Triangle();
    spRoot->AddChildNode(spGroup);
    spGroup->AddChildNode(spShape);
    ASSERT_TRUE(spShader->SetupGeometry(spShape));
    // A second set-up of the same geometry does not add another controller.
    ASSERT_TRUE(spShader->SetupGeometry(spShape));
    std::uint32_t uiControllers = 0;
    for (NiTimeController* pkController = spShape->GetControllers(); pkController;
         pkController = pkController->GetNext())
        uiControllers += NiIsKindOf(NiD3DTimeSyncController::ms_kTypeRecord, pkController) ? 1 : 0;
    EXPECT_EQ(uiControllers, 1u);
    EXPECT_TRUE(spShape->GetSelectiveUpdate());
    EXPECT_TRUE(spGroup->GetSelectiveUpdate());
    EXPECT_TRUE(spRoot->GetSelectiveUpdate());

    // Without a time constant nothing is added.
    NiRefPtr<NiBinaryShader> spTimeless = new NiBinaryShader;
    spTimeless->InsertPass(NiD3DRenderPass::AcquirePass());
    NiRefPtr<NiTriShape> spOther = Triangle();
    ASSERT_TRUE(spTimeless->SetupGeometry(spOther));
    EXPECT_EQ(spOther->GetControllers(), nullptr);
    EXPECT_FALSE(spOther->GetSelectiveUpdate());
}

// A texture object for identity checks (no pixels are needed).
NiSourceTexture* Texture()
{
    return NiSourceTexture::CreateFromPixelData(new NiPixelData(4, 4, NiTexelFormat::RGBA32));
}

NiTextureEffect* ShadowEffect(NiTexture* pkTexture)
{
    NiTextureEffect* pkEffect = new NiTextureEffect;
    pkEffect->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    pkEffect->SetEffectTexture(pkTexture);
    pkEffect->SetTextureClamp(NiTexturingProperty::CLAMP_S_CLAMP_T);
    pkEffect->SetTextureFilter(NiTexturingProperty::FILTER_NEAREST);
    return pkEffect;
}

TEST(NiBinaryShaderTest, EachStageTakesTheTextureItsFlagsNameForTheObject)
{
    struct Stage
    {
        std::uint32_t uiFlags;
        std::uint16_t usObject;
    };
    const Stage akStages[] = {
        {0x01000002u, 0}, // the third decal map
        {0, 0x0601},      // the second projected shadow
        {0x10200000u, 0}, // the base map, with its texture-coordinate set
        {0x02000001u, 0}, // the second shader map (there is one)
        {0x00700000u, 0}, // the bump map (there is none)
        {0x00A00000u, 0}, // no fixed map has the number 10
    };
    // A device with eight samplers.
    D3DCAPS9 kDeviceCaps{};
    kDeviceCaps.MaxTextureBlendStages = 8;
    kDeviceCaps.MaxSimultaneousTextures = 8;
    NiD3DPassLimits::SetFromCaps(kDeviceCaps);
    NiRefPtr<NiBinaryShader> spShader = new NiBinaryShader;
    NiD3DRenderPass* pkPass = NiD3DRenderPass::AcquirePass();
    for (std::uint32_t ui = 0; ui < std::size(akStages); ++ui)
    {
        NiD3DTexStage* pkStage = NiD3DTexStage::AcquireTexStage();
        pkStage->SetStage(ui);
        pkStage->SetTextureMap(akStages[ui].uiFlags);
        pkStage->SetObjectTextureMap(akStages[ui].usObject);
        pkStage->SetTexture(Texture()); // a stale texture that the choice replaces
        pkPass->SetStage(ui, pkStage);
    }
    // The base stage keeps its coordinate generation bits, and its address mode comes from the map.
    pkPass->GetStage(2)->GetStageStateSet()->SetStageState(D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION, true);
    pkPass->GetStage(2)->GetStageStateSet()->SetSamplerState(D3DSAMP_ADDRESSU - 1, 0, true, true);
    spShader->InsertPass(pkPass);
    NiD3DPassLimits::Reset();
    ASSERT_GE(pkPass->GetStageArraySize(), std::size(akStages));

    NiRefPtr<NiTexture> aspDecals[3] = {Texture(), Texture(), Texture()};
    NiRefPtr<NiTexture> spBase = Texture();
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(spBase, 3, NiTexturingProperty::CLAMP_S_WRAP_T,
                                                         NiTexturingProperty::FILTER_NEAREST, nullptr));
    for (std::uint32_t ui = 0; ui < 2; ++ui)
        spTexturing->SetDecalMap(ui, new NiTexturingProperty::Map(aspDecals[ui], 0));
    NiRefPtr<NiTexture> spShaderMap = Texture();
    spTexturing->SetShaderMap(0, new NiTexturingProperty::ShaderMap(spShaderMap, 0));
    NiRefPtr<NiActiveProperties> spState = new NiActiveProperties;
    spState->SetProperty(spTexturing);

    NiRefPtr<NiTexture> aspShadows[2] = {Texture(), Texture()};
    NiRefPtr<NiTextureEffect> aspEffects[2] = {ShadowEffect(aspShadows[0]), ShadowEffect(aspShadows[1])};
    NiRefPtr<NiEffectState> spEffects = new NiEffectState;
    spEffects->AddEffect(aspEffects[0]);
    spEffects->AddEffect(aspEffects[1]);
    NiEffectState::ListIter kIter = spEffects->GetProjShadowHeadPos();
    NiDynamicEffect* pkFirst = spEffects->GetNextProjShadow(kIter);
    NiTexture* pkSecondShadow = (pkFirst == aspEffects[0].Get() ? aspShadows[1] : aspShadows[0]);

    const NiSpatialTransform kWorld;
    const NiBoundSphere kBound;
    // Two decal maps: the third is none.
    spShader->RefreshPipeline(nullptr, nullptr, nullptr, spState, spEffects, kWorld, kBound);
    EXPECT_EQ(pkPass->GetStage(0)->GetTexture(), nullptr);
    EXPECT_EQ(pkPass->GetStage(1)->GetTexture(), pkSecondShadow);
    EXPECT_EQ(pkPass->GetStage(2)->GetTexture(), spBase.Get());
    std::uint32_t uiIndex = 0;
    bool bSaved = false;
    ASSERT_TRUE(pkPass->GetStage(2)->GetStageStateSet()->GetStageState(D3DTSS_TEXCOORDINDEX, uiIndex, bSaved));
    EXPECT_EQ(uiIndex, std::uint32_t(D3DTSS_TCI_CAMERASPACEPOSITION) | 3u);
    std::uint32_t uiAddress = 0;
    ASSERT_TRUE(pkPass->GetStage(2)->GetStageStateSet()->GetSamplerState(D3DSAMP_ADDRESSU - 1, uiAddress, bSaved));
    EXPECT_EQ(uiAddress, NiDX9Renderer::GetTextureAddress(NiTexturingProperty::CLAMP_S_WRAP_T, 0));
    EXPECT_EQ(pkPass->GetStage(3)->GetTexture(), nullptr);
    EXPECT_EQ(pkPass->GetStage(4)->GetTexture(), nullptr);
    EXPECT_EQ(pkPass->GetStage(5)->GetTexture(), nullptr);

    // A third decal and a second shader map: now they are found.
    spTexturing->SetDecalMap(2, new NiTexturingProperty::Map(aspDecals[2], 0));
    NiRefPtr<NiTexture> spSecondShaderMap = Texture();
    spTexturing->SetShaderMap(1, new NiTexturingProperty::ShaderMap(spSecondShaderMap, 0));
    spShader->RefreshPipeline(nullptr, nullptr, nullptr, spState, spEffects, kWorld, kBound);
    EXPECT_EQ(pkPass->GetStage(0)->GetTexture(), aspDecals[2].Get());
    EXPECT_EQ(pkPass->GetStage(3)->GetTexture(), spSecondShaderMap.Get());

    // Without the effects, the shadow stage samples nothing.
    spShader->RefreshPipeline(nullptr, nullptr, nullptr, spState, nullptr, kWorld, kBound);
    EXPECT_EQ(pkPass->GetStage(1)->GetTexture(), nullptr);
}

class NiBinaryShaderGLTest : public NiDX9GLRendererTest
{
protected:
    NiBinaryShaderGLTest() : NiDX9GLRendererTest(true) {}
    void SetUp() override
    {
        m_bLibraryStartup = true;
        NiDX9GLRendererTest::SetUp();
        char acTemplate[] = "/tmp/nibinaryXXXXXX";
        ASSERT_NE(mkdtemp(acTemplate), nullptr);
        m_kRoot = acTemplate;
        NiD3DShaderProgramFactory::AddProgramDirectory((m_kRoot.string() + "/").c_str());
    }
    void TearDown() override
    {
        NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
        std::error_code kError;
        fs::remove_all(m_kRoot, kError);
        NiDX9GLRendererTest::TearDown();
    }
    void Write(const char* pcName, const char* pcText) { std::ofstream(m_kRoot / pcName) << pcText; }

    fs::path m_kRoot;
};

TEST_F(NiBinaryShaderGLTest, ProgramsAreLoadedByFileNameAndAFailingOneLeavesThePassWithout)
{
    Write("Skin.vsh", "vs_1_1\ndcl_position v0\nmov oPos, v0\n");
    Write("Water.hlsl", "float4 main() : COLOR { return float4(1.0, 0.0, 0.0, 1.0); }\n");
    NiRefPtr<NiBinaryShader> spShader = new NiBinaryShader;
    NiD3DRenderPass* pkFirst = NiD3DRenderPass::AcquirePass();
    pkFirst->SetVertexProgramFile("folder\\Skin");
    pkFirst->SetVertexEntryPoint("main");
    pkFirst->SetPixelProgramFile("Water.hlsl");
    pkFirst->SetPixelTarget("ps_2_0");
    spShader->InsertPass(pkFirst);
    NiD3DRenderPass* pkSecond = NiD3DRenderPass::AcquirePass();
    pkSecond->SetVertexProgramFile("Missing");
    spShader->InsertPass(pkSecond);
    NiD3DRenderPass* pkThird = NiD3DRenderPass::AcquirePass();
    spShader->InsertPass(pkThird);

    ASSERT_TRUE(spShader->Initialize());
    // "Skin" with entry "main": the file Skin.vsh of the program folders, named "folder\Skin##main".
    NiD3DVertexShader* pkSkin = NiD3DShaderProgramFactory::FindVertexShader("folder\\Skin##main");
    ASSERT_NE(pkSkin, nullptr);
    EXPECT_EQ(pkFirst->GetVertexShader(), pkSkin);
    // "Water.hlsl" without entry: file and name as stored.
    NiD3DPixelShader* pkWater = NiD3DShaderProgramFactory::FindPixelShader("Water.hlsl");
    ASSERT_NE(pkWater, nullptr);
    EXPECT_EQ(pkFirst->GetPixelShader(), pkWater);
    // A program that cannot be made leaves its pass without it; a pass that names none loads nothing.
    EXPECT_EQ(pkSecond->GetVertexShader(), nullptr);
    EXPECT_EQ(pkThird->GetVertexShader(), nullptr);
    EXPECT_TRUE(spShader->LoadPixelShaderProgram(*pkThird));
    EXPECT_FALSE(spShader->LoadVertexShaderProgram(*pkSecond));
    // Initialised once: a second call loads nothing again.
    pkFirst->SetVertexShader(nullptr);
    EXPECT_TRUE(spShader->Initialize());
    EXPECT_EQ(pkFirst->GetVertexShader(), nullptr);
}

TEST_F(NiBinaryShaderGLTest, PartitionsAboveFourBonesAreSkinnedWithTheRequirementsRows)
{
    NiRefPtr<NiNode> spBone = new NiNode;
    spBone->SetTranslate(NiVector3(1.0f, 2.0f, 3.0f));
    spBone->Update(0.0f);
    NiAVObject* apkBones[1] = {spBone};
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData;
    ASSERT_TRUE(spSkinData->SetBoneCount(1));
    NiRefPtr<NiSkinInstance> spSkin = new NiSkinInstance(spSkinData, nullptr, apkBones, 1);
    NiSkinPartition::Partition kPartition{};
    kPartition.m_usBones = 5;
    const NiSpatialTransform kWorld;
    const NiBoundSphere kBound;
    std::uint32_t uiBones = 0, uiRows = 0;

    // Five bones per partition, three rows per bone: the shader's own path, without a vertex program.
    NiRefPtr<NiBinaryShader> spWide = new NiBinaryShader;
    spWide->InsertPass(NiD3DRenderPass::AcquirePass());
    spWide->SetBonesPerPartition(5);
    spWide->SetBoneMatrixRegisters(3);
    ASSERT_TRUE(spWide->Initialize());
    ASSERT_EQ(spWide->FirstPass(), 1u);
    EXPECT_EQ(spWide->SetupTransforms(nullptr, spSkin, &kPartition, nullptr, nullptr, nullptr, kWorld, kBound), 0u);
    ASSERT_NE(NiDX9Renderer::GetBonePalette(spSkin, uiBones, uiRows), nullptr);
    EXPECT_EQ(uiRows, 3u);

    // Four bones per partition and no vertex program: the base path, which computes four rows.
    NiRefPtr<NiBinaryShader> spNarrow = new NiBinaryShader;
    spNarrow->InsertPass(NiD3DRenderPass::AcquirePass());
    spNarrow->SetBonesPerPartition(4);
    spNarrow->SetBoneMatrixRegisters(3);
    ASSERT_TRUE(spNarrow->Initialize());
    ASSERT_EQ(spNarrow->FirstPass(), 1u);
    kPartition.m_usBones = 4;
    spNarrow->SetupTransforms(nullptr, spSkin, &kPartition, nullptr, nullptr, nullptr, kWorld, kBound);
    ASSERT_NE(NiDX9Renderer::GetBonePalette(spSkin, uiBones, uiRows), nullptr);
    EXPECT_EQ(uiRows, 4u);
}
} // namespace
