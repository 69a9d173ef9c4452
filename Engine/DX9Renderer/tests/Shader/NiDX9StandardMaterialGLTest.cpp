// Objects without a shader of their own drawn through the renderer's standard material on the OpenGL device, as
// after the library's start-up: the material's generated programs (compiled by the D3DX stand-in, registers from
// their constant tables), the fragment shader, the program caches and the predefined and object constants. A
// lit, textured, fogged quad must show the standard material's lighting and fog formulas; after the caches are
// saved, a new renderer loading them draws the same pixels without compiling; after a device loss and reset the
// same quad, beside a rendered texture with its own depth buffer, shows the same pixels. A strip skinned to two
// bones covers the pixels of the positions the engine's CPU skinning computes. Every state of the standard
// material's descriptor table gives programs that compile, link and draw.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "D3D9Recording.h"
#include "NiAmbientLight.h"
#include "NiCamera.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9GPUProgramCache.h"
#include "NiDX9Renderer.h"
#include "NiDX9RendererLibrary.h"
#include "NiDepthStencilBuffer.h"
#include "NiDirectionalLight.h"
#include "NiEngineAlloc.h"
#include "NiExtendedImageTranscoder.h"
#include "NiFogProperty.h"
#include "NiGPUProgram.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiPixelData.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedTexture.h"
#include "NiScreenTexture.h"
#include "NiSingleShaderMaterial.h"
#include "NiSkinData.h"
#include "NiSkinInstance.h"
#include "NiSkinPartition.h"
#include "NiSourceTexture.h"
#include "NiStandardMaterial.h"
#include "NiStencilProperty.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVector2.h"
#include "StandardMaterialStates.h"
#include "TestFolder.h"

namespace
{
constexpr float AMBIENT = 0.25f;
constexpr float DIFFUSE = 0.5f;
constexpr float CAMERA_X = -10.0f;
constexpr float NEAR_PLANE = 1.0f;
constexpr float FAR_PLANE = 21.0f;
const float FOG_COLOR[3] = {0.25f, 0.5f, 0.75f};
// Base texels: left half (200, 100, 40), right half (40, 160, 200).
const int LEFT_TEXEL[3] = {200, 100, 40};
const int RIGHT_TEXEL[3] = {40, 160, 200};

class NiDX9StandardMaterialGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* pcFolder = NiMaterial::GetDefaultProgramDirectory())
            std::strncpy(m_acPreviousFolder, pcFolder, sizeof(m_acPreviousFolder) - 1);
        NiMaterial::SetDefaultProgramDirectory(m_kFolder.Root().c_str());

        detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9AdapterCatalog::RemoveAllDisplayFormats();
        m_spPreviousTranscoder = NiImageTranscoder::GetImageTranscoder();
        NiImageTranscoder::SetImageTranscoder(new NiExtendedImageTranscoder);
        m_kPreviousFactories = NiDX9Renderer::GetFactories();
        NiDX9RendererLibrary::Init();
        ASSERT_NO_FATAL_FAILURE(CreateRenderer());
    }
    void TearDown() override
    {
        m_spScene = nullptr;
        m_spQuad = nullptr;
        m_spAmbient = m_spSun = nullptr;
        m_spRenderer = nullptr;
        NiDX9RendererLibrary::Shutdown();
        NiDX9Renderer::SetFactories(m_kPreviousFactories);
        NiDX9AdapterCatalog::ReleaseCatalog();
        detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
        NiImageTranscoder::SetImageTranscoder(m_spPreviousTranscoder);
        NiMaterial::SetDefaultProgramDirectory(m_acPreviousFolder);
    }

    void CreateRenderer()
    {
        NiDX9Renderer::CreationParams kParams;
        kParams.uiWidth = 64;
        kParams.uiHeight = 48;
        kParams.uiFramebufferMode = 1;
        m_spRenderer = NiDX9Renderer::Create(kParams);
        ASSERT_TRUE(m_spRenderer) << NiDX9Renderer::GetLastErrorString();
        m_pkMaterial = NiCastTo<NiStandardMaterial>(m_spRenderer->GetDefaultMaterial());
        ASSERT_TRUE(m_pkMaterial);
        ASSERT_TRUE(m_pkMaterial->GetProgramCache(NiGPUProgram::PROGRAM_VERTEX));
        ASSERT_TRUE(m_pkMaterial->GetProgramCache(NiGPUProgram::PROGRAM_PIXEL));
    }

    std::uint32_t Compilations() const
    {
        std::uint32_t uiCount = 0;
        for (std::uint32_t uiType : {NiGPUProgram::PROGRAM_VERTEX, NiGPUProgram::PROGRAM_PIXEL})
            if (auto* pkCache = static_cast<NiDX9GPUProgramCache*>(m_pkMaterial->GetProgramCache(uiType)))
                uiCount += pkCache->GetCompileCount();
        return uiCount;
    }

    // A 32x32 base texture, left half LEFT_TEXEL, right half RIGHT_TEXEL.
    static NiSourceTexture* BaseTexture()
    {
        NiPixelData* pkPixels = new NiPixelData(32, 32, NiTexelFormat::RGBA32);
        for (std::uint32_t ui = 0; ui < 32 * 32; ++ui)
        {
            const int* piTexel = (ui % 32) < 16 ? LEFT_TEXEL : RIGHT_TEXEL;
            std::uint8_t* pucTexel = pkPixels->GetPixels() + ui * 4;
            for (int c = 0; c < 3; ++c)
                pucTexel[c] = static_cast<std::uint8_t>(piTexel[c]);
            pucTexel[3] = 255;
        }
        NiTexture::FormatPrefs kPrefs;
        kPrefs.m_ePixelLayout = NiTexture::PL_TRUE_COLOR_32;
        kPrefs.m_eMipMapped = NiTexture::MM_NO;
        return NiSourceTexture::CreateFromPixelData(pkPixels, kPrefs);
    }

    // The quad in the plane x = 0 over z -24..24, y -16..16 (pixels 8..55 x 8..39 of an orthographic camera at
    // x = -10 looking along +x, one unit per pixel), facing the camera, under an ambient and a directional light
    // and linear fog over the whole depth range.
    void BuildScene()
    {
        auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
        pkVertices[0] = NiVector3(0.0f, 16.0f, -24.0f);
        pkVertices[1] = NiVector3(0.0f, -16.0f, -24.0f);
        pkVertices[2] = NiVector3(0.0f, 16.0f, 24.0f);
        pkVertices[3] = NiVector3(0.0f, -16.0f, 24.0f);
        auto* pkNormals = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
        auto* pkUVs = static_cast<NiVector2*>(NiEngineAlloc(4 * sizeof(NiVector2)));
        for (int i = 0; i < 4; ++i)
        {
            pkNormals[i] = NiVector3(-1.0f, 0.0f, 0.0f);
            pkUVs[i] = NiVector2(i < 2 ? 0.0f : 1.0f, (i & 1) ? 1.0f : 0.0f);
        }
        auto* pusTriangles = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
        const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
        std::memcpy(pusTriangles, ausList, sizeof(ausList));
        m_spQuad = new NiTriShape(new NiTriShapeData(4, pkVertices, pkNormals, nullptr, pkUVs, 1, 0, 2, pusTriangles));

        NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
        spTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
        spTexturing->SetBaseMap(new NiTexturingProperty::Map(BaseTexture(), 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                             NiTexturingProperty::FILTER_NEAREST, nullptr));
        m_spQuad->AddRenderProperty(spTexturing);
        NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
        spMaterial->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
        spMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
        spMaterial->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
        spMaterial->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
        m_spQuad->AddRenderProperty(spMaterial);
        NiRefPtr<NiStencilProperty> spTwoSided = new NiStencilProperty;
        spTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
        m_spQuad->AddRenderProperty(spTwoSided);

        m_spScene = new NiNode;
        m_spScene->AddChildNode(m_spQuad);
        NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
        spFog->SetFog(true);
        spFog->SetDepth(1.0f);
        spFog->SetFogColor(NiColor(FOG_COLOR[0], FOG_COLOR[1], FOG_COLOR[2]));
        m_spScene->AddRenderProperty(spFog);
        // The node lists its effects by plain pointer: the test keeps the lights.
        NiAmbientLight* spAmbient = new NiAmbientLight;
        m_spAmbient = spAmbient;
        spAmbient->SetAmbientColor(NiColor(AMBIENT, AMBIENT, AMBIENT));
        NiDirectionalLight* spSun = new NiDirectionalLight; // along +x, onto the quad's front
        m_spSun = spSun;
        spSun->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
        spSun->SetDiffuseColor(NiColor(DIFFUSE, DIFFUSE, DIFFUSE));
        spSun->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
        for (NiDynamicEffect* pkLight :
             {static_cast<NiDynamicEffect*>(spAmbient), static_cast<NiDynamicEffect*>(spSun)})
        {
            m_spScene->AddEffect(pkLight);
            pkLight->Update(0.0f);
        }
        m_spScene->Update(0.0f);
        m_spScene->RebuildPropertyState();
        m_spScene->RebuildEffectState();
    }

    // pkBeforeQuad runs between the frame's begin and the default target's clear (render-target work).
    void DrawFrame(const std::function<void()>& kBeforeQuad = {}, NiScreenTexture* pkOverlay = nullptr)
    {
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        spCamera->SetTranslate(NiVector3(CAMERA_X, 0.0f, 0.0f));
        spCamera->SetViewFrustum(NiViewFrustum(-32.0f, 32.0f, 24.0f, -24.0f, NEAR_PLANE, FAR_PLANE, true));
        spCamera->Update(0.0f);
        m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 0.25f));
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        if (kBeforeQuad)
            kBeforeQuad();
        m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 0.25f));
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        m_spRenderer->SetCameraData(spCamera);
        m_spQuad->DrawNow(m_spRenderer);
        if (pkOverlay)
            m_spRenderer->RenderScreenTexture(pkOverlay);
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(m_spRenderer->EndFrame());
        m_spCapture = m_spRenderer->TakeScreenShot(nullptr, nullptr);
        ASSERT_TRUE(m_spCapture);
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }

    std::uint32_t Pixel(std::uint32_t uiX, std::uint32_t uiY) const
    {
        std::uint32_t uiValue = 0;
        std::memcpy(&uiValue, m_spCapture->GetPixels() + (uiY * m_spCapture->LevelWidth() + uiX) * 4, 4);
        return uiValue & 0xFFFFFF;
    }

    // Diffuse = ambient light x material ambient + directional diffuse x N.L x material diffuse (saturated), times
    // the base texel; then linear fog over the view depth, start and end from the fog depth over the camera range.
    static void ExpectLitFogged(std::uint32_t uiPixel, const int (&aiTexel)[3], const char* pcWhere)
    {
        const float fLit = std::min(1.0f, AMBIENT + DIFFUSE);
        const float fFog = (FAR_PLANE - (-CAMERA_X)) / (FAR_PLANE - NEAR_PLANE);
        for (int c = 0; c < 3; ++c)
        {
            const float fColor = static_cast<float>(aiTexel[c]) / 255.0f * fLit;
            const float fFogged = fFog * fColor + (1.0f - fFog) * FOG_COLOR[c];
            const int iExpected = static_cast<int>(std::lround(fFogged * 255.0f));
            const int iGot = static_cast<int>((uiPixel >> (16 - 8 * c)) & 0xFF);
            EXPECT_NEAR(iGot, iExpected, 4) << pcWhere << " channel " << c;
        }
    }

    TestFolder m_kFolder;
    char m_acPreviousFolder[260] = {};
    NiRefPtr<NiImageTranscoder> m_spPreviousTranscoder;
    NiDX9RendererFactories m_kPreviousFactories;
    NiRefPtr<NiDX9Renderer> m_spRenderer;
    NiStandardMaterial* m_pkMaterial = nullptr;
    NiRefPtr<NiNode> m_spScene;
    NiRefPtr<NiLight> m_spAmbient;
    NiRefPtr<NiLight> m_spSun;
    NiRefPtr<NiTriShape> m_spQuad;
    NiRefPtr<NiPixelData> m_spCapture;
};

TEST_F(NiDX9StandardMaterialGLTest, LitTexturedFoggedQuadMatchesTheMaterialFormulas)
{
    BuildScene();
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    // The material generated and compiled its programs for the quad.
    EXPECT_GT(Compilations(), 0u);
    ExpectLitFogged(Pixel(20, 20), LEFT_TEXEL, "left");
    ExpectLitFogged(Pixel(44, 30), RIGHT_TEXEL, "right");
    EXPECT_NEAR(int(Pixel(4, 4)), 0x40, 1); // the background, dark blue
}

TEST_F(NiDX9StandardMaterialGLTest, SavedCachesDrawTheSamePixelsWithoutCompiling)
{
    BuildScene();
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    const std::uint32_t uiLeft = Pixel(20, 20), uiRight = Pixel(44, 30);
    ASSERT_GT(Compilations(), 0u);
    for (std::uint32_t uiType : {NiGPUProgram::PROGRAM_VERTEX, NiGPUProgram::PROGRAM_PIXEL})
        ASSERT_TRUE(m_pkMaterial->GetProgramCache(uiType)->Save());

    // A new renderer (and material) on the same program folder.
    m_spScene = nullptr;
    m_spQuad = nullptr;
    m_spRenderer = nullptr;
    NiDX9Renderer::ReleaseDirect3D9();
    ASSERT_NO_FATAL_FAILURE(CreateRenderer());
    BuildScene();
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    EXPECT_EQ(Compilations(), 0u);
    EXPECT_EQ(Pixel(20, 20), uiLeft);
    EXPECT_EQ(Pixel(44, 30), uiRight);
}

TEST_F(NiDX9StandardMaterialGLTest, ALossAndResetKeepTheQuadAndTheRenderedTexture)
{
    BuildScene();
    // A rendered texture cleared green through its own depth buffer, shown in the top-left corner.
    NiRefPtr<NiRenderedTexture> spRendered = NiRenderedTexture::Create(16, 16, m_spRenderer);
    ASSERT_TRUE(spRendered);
    NiRefPtr<NiDepthStencilBuffer> spDepth =
        NiDepthStencilBuffer::CreateCompatible(spRendered->GetBuffer(), m_spRenderer);
    ASSERT_TRUE(spDepth);
    NiRefPtr<NiRenderTargetGroup> spTarget =
        NiRenderTargetGroup::Create(spRendered->GetBuffer(), m_spRenderer, spDepth);
    ASSERT_TRUE(spTarget);
    NiRefPtr<NiScreenTexture> spOverlay = new NiScreenTexture(spRendered);
    spOverlay->AddScreenRect(0, 0, 6, 6, 0, 0);
    spOverlay->SetChangeFlags(NiScreenTexture::RECTANGLE_COUNT_CHANGED);
    const auto kGreenTarget = [&]
    {
        m_spRenderer->SetBackgroundColor(NiColor(0.0f, 1.0f, 0.0f));
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(spTarget, NiRenderer::CLEAR_ALL));
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    };

    ASSERT_NO_FATAL_FAILURE(DrawFrame(kGreenTarget, spOverlay));
    ExpectLitFogged(Pixel(20, 20), LEFT_TEXEL, "left");
    EXPECT_EQ(Pixel(2, 2), 0x00FF00u);
    const std::size_t stBytes = std::size_t(m_spCapture->LevelWidth()) * m_spCapture->LevelHeight() * 4;
    const std::vector<std::uint8_t> kBefore(m_spCapture->GetPixels(), m_spCapture->GetPixels() + stBytes);

    // Lost for one frame (it begins without drawing), then reset at the next frame's begin.
    detail::GetD3D9Recording()->SetCooperativeLevels({D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET});
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_TRUE(m_spRenderer->IsDeviceLost());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());

    ASSERT_NO_FATAL_FAILURE(DrawFrame(kGreenTarget, spOverlay));
    EXPECT_EQ(m_spRenderer->GetResetCount(), 1u);
    EXPECT_FALSE(m_spRenderer->IsDeviceLost());
    const std::vector<std::uint8_t> kAfter(m_spCapture->GetPixels(), m_spCapture->GetPixels() + stBytes);
    EXPECT_TRUE(kBefore == kAfter);
    ExpectLitFogged(Pixel(44, 30), RIGHT_TEXEL, "right after the reset");
}

TEST_F(NiDX9StandardMaterialGLTest, TwoBoneSkinnedStripCoversTheCpuSkinnedPositions)
{
    ASSERT_TRUE(m_spRenderer->GetFlags() & NiRenderer::CAPS_HARDWARESKINNING);
    // Three columns of two vertices in the plane x = 0 (z -24, 0, 24; y -8 and 8): the left column on bone 0, the
    // middle half and half, the right on bone 1, which is moved 12 up. The skinned strip is a parallelogram.
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(6 * sizeof(NiVector3)));
    auto* pkNormals = static_cast<NiVector3*>(NiEngineAlloc(6 * sizeof(NiVector3)));
    for (std::uint32_t ui = 0; ui < 6; ++ui)
    {
        pkVertices[ui] = NiVector3(0.0f, (ui & 1) ? 8.0f : -8.0f, -24.0f + 24.0f * float(ui / 2));
        pkNormals[ui] = NiVector3(-1.0f, 0.0f, 0.0f);
    }
    auto* pusTriangles = static_cast<std::uint16_t*>(NiEngineAlloc(12 * sizeof(std::uint16_t)));
    const std::uint16_t ausList[12] = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
    std::memcpy(pusTriangles, ausList, sizeof(ausList));
    auto* pkData = new NiTriShapeData(6, pkVertices, pkNormals, nullptr, nullptr, 0, 0, 4, pusTriangles);
    m_spQuad = new NiTriShape(pkData);

    NiRefPtr<NiSkinData> spSkin = new NiSkinData;
    spSkin->SetBoneCount(2);
    const NiSkinData::BoneVertData akBone0[4] = {{0, 1.0f}, {1, 1.0f}, {2, 0.5f}, {3, 0.5f}};
    const NiSkinData::BoneVertData akBone1[4] = {{2, 0.5f}, {3, 0.5f}, {4, 1.0f}, {5, 1.0f}};
    spSkin->SetBoneVertData(0, akBone0, 4);
    spSkin->SetBoneVertData(1, akBone1, 4);
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    ASSERT_TRUE(spPartition->MakePartitions(pkData, spSkin, 4, 2, true));

    m_spScene = new NiNode;
    NiNode* apkBones[2] = {new NiNode, new NiNode};
    apkBones[1]->SetTranslate(NiVector3(0.0f, 12.0f, 0.0f));
    m_spScene->AddChildNode(apkBones[0]);
    m_spScene->AddChildNode(apkBones[1]);
    NiAVObject* apkBoneObjects[2] = {apkBones[0], apkBones[1]};
    auto* pkSkinInstance = new NiSkinInstance(spSkin, m_spScene, apkBoneObjects, 2);
    pkSkinInstance->SetSkinPartition(spPartition);
    m_spQuad->SetSkinInstance(pkSkinInstance);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    m_spQuad->AddRenderProperty(spMaterial);
    NiRefPtr<NiStencilProperty> spTwoSided = new NiStencilProperty;
    spTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    m_spQuad->AddRenderProperty(spTwoSided);
    m_spScene->AddChildNode(m_spQuad);
    m_spScene->Update(0.0f);
    m_spScene->RebuildPropertyState();
    m_spScene->RebuildEffectState();

    // The engine's CPU skinning of the same mesh.
    NiVector3 akSkinned[6];
    pkSkinInstance->DeformVertices(pkVertices, nullptr, 6, akSkinned, nullptr, nullptr, nullptr, sizeof(NiVector3));
    EXPECT_FLOAT_EQ(akSkinned[5].y, 20.0f);
    EXPECT_FLOAT_EQ(akSkinned[2].y, -2.0f);

    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    EXPECT_GT(Compilations(), 0u);
    // Pixel (px, py) is world (z, y) = (px + 0.5 - 32, 24 - (py + 0.5)). Inside the parallelogram between the
    // bottom edge (vertices 0, 2, 4) and the top edge (1, 3, 5); pixels within one pixel of an edge are not judged.
    const auto Edge = [&](std::uint32_t uiFirst, float fZ)
    {
        const float fT = (fZ - akSkinned[uiFirst].z) / (akSkinned[uiFirst + 4].z - akSkinned[uiFirst].z);
        return akSkinned[uiFirst].y + fT * (akSkinned[uiFirst + 4].y - akSkinned[uiFirst].y);
    };
    std::uint32_t uiInside = 0, uiJudged = 0;
    for (std::uint32_t uiY = 0; uiY < 48; ++uiY)
    {
        for (std::uint32_t uiX = 0; uiX < 64; ++uiX)
        {
            const float fZ = float(uiX) + 0.5f - 32.0f, fWorldY = 24.0f - (float(uiY) + 0.5f);
            const float fBottom = Edge(0, fZ), fTop = Edge(1, fZ);
            const float fMargin =
                std::min({std::fabs(fWorldY - fBottom), std::fabs(fWorldY - fTop), std::fabs(std::fabs(fZ) - 24.0f)});
            if (fMargin < 1.0f)
                continue;
            const bool bInside = fWorldY > fBottom && fWorldY < fTop && std::fabs(fZ) < 24.0f;
            ++uiJudged;
            uiInside += bInside;
            if (bInside)
                EXPECT_EQ(Pixel(uiX, uiY) & 0xF0F0F0u, 0xF0F0F0u) << uiX << ", " << uiY; // emissive white
            else
                EXPECT_NEAR(int(Pixel(uiX, uiY)), 0x40, 1) << uiX << ", " << uiY; // the background
        }
    }
    if (::testing::Test::HasFailure())
    {
        for (std::uint32_t uiY = 0; uiY < 48; ++uiY)
        {
            std::string kRow;
            for (std::uint32_t uiX = 0; uiX < 64; ++uiX)
                kRow += Pixel(uiX, uiY) > 0x80 ? '#' : '.';
            std::printf("%s\n", kRow.c_str());
        }
    }
    EXPECT_GT(uiInside, 500u);
    EXPECT_GT(uiJudged, 2000u);
}

TEST_F(NiDX9StandardMaterialGLTest, EveryProgramOfTheDescriptorTableDraws)
{
    // A quad with everything a descriptor may read: normals with binormals and tangents, colours, two texture
    // sets; a skinned twin (all four vertices on bone 0) for the skinned states.
    auto MakeQuad = [](bool bSkinned, bool bPalette, NiRefPtr<NiNode>& spRoot) -> NiRefPtr<NiTriShape>
    {
        auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
        auto* pkNormals = static_cast<NiVector3*>(NiEngineAlloc(12 * sizeof(NiVector3)));
        auto* pkColors = static_cast<NiColorA*>(NiEngineAlloc(4 * sizeof(NiColorA)));
        auto* pkUVs = static_cast<NiVector2*>(NiEngineAlloc(8 * sizeof(NiVector2)));
        for (std::uint32_t ui = 0; ui < 4; ++ui)
        {
            pkVertices[ui] = NiVector3(0.0f, (ui & 1) ? -16.0f : 16.0f, ui < 2 ? -24.0f : 24.0f);
            pkNormals[ui] = NiVector3(-1.0f, 0.0f, 0.0f);
            pkNormals[4 + ui] = NiVector3(0.0f, 1.0f, 0.0f);
            pkNormals[8 + ui] = NiVector3(0.0f, 0.0f, 1.0f);
            pkColors[ui] = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
            pkUVs[ui] = pkUVs[4 + ui] = NiVector2(ui < 2 ? 0.0f : 1.0f, (ui & 1) ? 1.0f : 0.0f);
        }
        auto* pusTriangles = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
        const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
        std::memcpy(pusTriangles, ausList, sizeof(ausList));
        auto* pkData = new NiTriShapeData(4, pkVertices, pkNormals, pkColors, pkUVs, 2, 0x1000, 2, pusTriangles);
        NiRefPtr<NiTriShape> spQuad = new NiTriShape(pkData);
        NiRefPtr<NiStencilProperty> spTwoSided = new NiStencilProperty;
        spTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
        spQuad->AddRenderProperty(spTwoSided);
        spRoot = new NiNode;
        if (bSkinned)
        {
            NiRefPtr<NiSkinData> spSkin = new NiSkinData;
            spSkin->SetBoneCount(1);
            const NiSkinData::BoneVertData akWeights[4] = {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}};
            spSkin->SetBoneVertData(0, akWeights, 4);
            NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
            EXPECT_TRUE(spPartition->MakePartitions(pkData, spSkin, 4, 4, bPalette));
            NiNode* pkBone = new NiNode;
            spRoot->AddChildNode(pkBone);
            NiAVObject* apkBones[1] = {pkBone};
            auto* pkSkin = new NiSkinInstance(spSkin, spRoot, apkBones, 1);
            pkSkin->SetSkinPartition(spPartition);
            spQuad->SetSkinInstance(pkSkin);
        }
        spRoot->AddChildNode(spQuad);
        spRoot->Update(0.0f);
        spRoot->RebuildPropertyState();
        spRoot->RebuildEffectState();
        return spQuad;
    };

    for (const StdProgramState& kState : StdProgramStates())
    {
        SCOPED_TRACE(kState.pcName);
        NiShader* pkShader = m_pkMaterial->GenerateShader(StdMaterialDescriptor(kState));
        ASSERT_TRUE(pkShader) << "the programs do not compile";
        m_spQuad = MakeQuad(kState.uiSkinning != 0, kState.uiSkinning == 1, m_spScene);
        m_spQuad->SetActiveMaterial(NiSingleShaderMaterial::Create(pkShader, true), 0);
        ASSERT_NO_FATAL_FAILURE(DrawFrame());
        // A program pair that does not link, or a draw the device refuses, leaves the background.
        EXPECT_NE(int(Pixel(32, 24)), 0x3F) << "not drawn";
        EXPECT_NEAR(int(Pixel(4, 4)), 0x40, 1);
    }
}
} // namespace
