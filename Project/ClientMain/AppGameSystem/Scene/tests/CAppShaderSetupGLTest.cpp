// The demo shaders through the whole set-up on the OpenGL device: the text shaders of a copy of the demo's
// "Shader\" folder are parsed, loaded by the binary library and asked for by name through the shader registry,
// and a quad drawn with them shows what their programs compute from the global constants the client writes.
#include "CAppShaderSetup.h"

#include "NiBinaryShader.h"
#include "NiCamera.h"
#include "NiColorA.h"
#include "NiD3DXEffectShader.h"
#include "NiDX9GLRendererTest.h"
#include "NiEngineAlloc.h"
#include "NiMaterial.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiRangeFogProperty.h"
#include "NiShaderRegistry.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVector2.h"
#include "TestFolder.h"

#include <d3dx9effect.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace
{
namespace fs = std::filesystem;

// A 32x32 opaque texture of one colour.
NiSourceTexture* PlainTexture(std::uint8_t ucR, std::uint8_t ucG, std::uint8_t ucB, std::uint8_t ucA = 255)
{
    NiPixelData* pkPixels = new NiPixelData(32, 32, NiTexelFormat::RGBA32);
    for (std::uint32_t ui = 0; ui < 32 * 32; ++ui)
    {
        std::uint8_t* pucTexel = pkPixels->GetPixels() + ui * 4;
        pucTexel[0] = ucR;
        pucTexel[1] = ucG;
        pucTexel[2] = ucB;
        pucTexel[3] = ucA;
    }
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_TRUE_COLOR_32;
    kPrefs.m_eMipMapped = NiTexture::MM_NO;
    return NiSourceTexture::CreateFromPixelData(pkPixels, kPrefs);
}

// A 48x32 quad in the plane x = 0 facing a camera on the -x side, texture coordinates over the whole texture, with
// vertex colours when given.
NiTriShape* MakeQuad(const NiColorA* pkColor = nullptr)
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    pkVertices[0] = NiVector3(0.0f, 16.0f, -24.0f);
    pkVertices[1] = NiVector3(0.0f, -16.0f, -24.0f);
    pkVertices[2] = NiVector3(0.0f, 16.0f, 24.0f);
    pkVertices[3] = NiVector3(0.0f, -16.0f, 24.0f);
    auto* pkUVs = static_cast<NiVector2*>(NiEngineAlloc(4 * sizeof(NiVector2)));
    for (int i = 0; i < 4; ++i)
        pkUVs[i] = NiVector2(i < 2 ? 0.0f : 1.0f, (i & 1) ? 1.0f : 0.0f);
    auto* pusTriangles = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
    const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(pusTriangles, ausList, sizeof(ausList));
    NiColorA* pkColors = nullptr;
    if (pkColor)
    {
        pkColors = static_cast<NiColorA*>(NiEngineAlloc(4 * sizeof(NiColorA)));
        for (int i = 0; i < 4; ++i)
            pkColors[i] = *pkColor;
    }
    return new NiTriShape(new NiTriShapeData(4, pkVertices, nullptr, pkColors, pkUVs, 1, 0, 2, pusTriangles));
}

class CAppShaderSetupGLTest : public NiDX9GLRendererTest
{
protected:
    CAppShaderSetupGLTest() : NiDX9GLRendererTest(true) {}
    void SetUp() override
    {
        // As in the client: the renderer library's start-up makes the shader registry and the program factory.
        if (const char* pcFolder = NiMaterial::GetDefaultProgramDirectory())
            m_kPreviousProgramFolder = pcFolder;
        NiMaterial::SetDefaultProgramDirectory(m_kFolder.Path("Generated").c_str());
        m_bLibraryStartup = true;
        NiDX9GLRendererTest::SetUp();
        fs::copy(TALUVESTA_DEMO_SHADERS, m_kFolder.Path("Shader"), fs::copy_options::recursive);
        // As the build lays out the demo: the glossy metal effect installed compiled.
        CompileEffect(std::string(TALUVESTA_DEMO_SHADER_SOURCES) + "/FxMetalGloss.fx",
                      m_kFolder.Path("Shader/FxMetalGloss.fxo"));
        const std::string kPrograms = m_kFolder.ProgramPath("Shader/DX9") + "\\";
        const std::string kLibrary = m_kFolder.ProgramPath("Shader") + "\\";
        const char* apcPrograms[] = {kPrograms.c_str()};
        const char* apcLibraries[] = {kLibrary.c_str()};
        ASSERT_TRUE(m_kSetup.Initialize(apcPrograms, 1, apcLibraries, 1));
    }
    void TearDown() override
    {
        if (NiShaderRegistry* pkRegistry = NiShaderRegistry::GetInstance())
        {
            pkRegistry->RemoveAllShaders();
            pkRegistry->UnregisterAllLibraries();
        }
        NiDX9GLRendererTest::TearDown();
        NiMaterial::SetDefaultProgramDirectory(m_kPreviousProgramFolder.c_str());
    }

    static void CompileEffect(const std::string& kSource, const std::string& kTarget)
    {
        const D3DXMACRO akMacros[] = {{"_DX9", "1\n"}, {"KORVINTH_USE_D3DX_FALLBACKS", "1\n"}, {nullptr, nullptr}};
        ID3DXEffectCompiler* pkCompiler = nullptr;
        ASSERT_EQ(D3DXCreateEffectCompilerFromFileA(kSource.c_str(), akMacros, nullptr, 0, &pkCompiler, nullptr),
                  D3D_OK);
        ID3DXBuffer* pkCompiled = nullptr;
        ASSERT_EQ(pkCompiler->CompileEffect(0, &pkCompiled, nullptr), D3D_OK);
        pkCompiler->Release();
        std::ofstream kOut(kTarget, std::ios::binary);
        kOut.write(static_cast<const char*>(pkCompiled->GetBufferPointer()), pkCompiled->GetBufferSize());
        pkCompiled->Release();
    }

    // The quad drawn with the shader through a camera at distance fDistance (orthographic, one unit per pixel).
    void DrawQuad(NiTriShape* pkQuad, float fDistance)
    {
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        spCamera->SetTranslate(NiVector3(-fDistance, 0.0f, 0.0f));
        spCamera->SetViewFrustum(NiViewFrustum(-32.0f, 32.0f, 24.0f, -24.0f, 1.0f, 200.0f, true));
        spCamera->Update(0.0f);
        ASSERT_TRUE(BeginFrame());
        m_spRenderer->SetCameraData(spCamera);
        pkQuad->DrawNow(m_spRenderer);
        ASSERT_NO_FATAL_FAILURE(EndFrame());
    }

    // The demo shader of that name on the quad, with a base map of one colour.
    NiShader* Dress(NiTriShape* pkQuad, const char* pcShader, std::uint8_t ucR, std::uint8_t ucG, std::uint8_t ucB,
                    std::uint8_t ucA)
    {
        NiShader* pkShader =
            NiShaderRegistry::GetInstance()->RetrieveShader(pcShader, NiShader::ANY_IMPLEMENTATION, true);
        if (!pkShader)
            return nullptr;
        NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
        spTexturing->SetBaseMap(new NiTexturingProperty::Map(PlainTexture(ucR, ucG, ucB, ucA), 0,
                                                             NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                             NiTexturingProperty::FILTER_NEAREST, nullptr));
        pkQuad->AddRenderProperty(spTexturing);
        pkQuad->Update(0.0f);
        pkQuad->RebuildPropertyState();
        return pkQuad->SetActiveShader(pkShader) ? pkShader : nullptr;
    }

    TestFolder m_kFolder;
    CAppShaderSetup m_kSetup;
    std::string m_kPreviousProgramFolder;
};

TEST_F(CAppShaderSetupGLTest, UnlitBaseMapBlendsTowardTheFogColourByTheRangeFogFactor)
{
    EXPECT_TRUE(m_kFolder.Exists("Shader/FxBaseMap_NoLighting.NSB"));
    NiShaderPtr spShader =
        NiShaderRegistry::GetInstance()->RetrieveShader("FxBaseMap_NoLighting", NiShader::ANY_IMPLEMENTATION, true);
    ASSERT_TRUE(spShader);
    auto* pkBinary = NiCastTo<NiBinaryShader>(spShader.Get());
    ASSERT_NE(pkBinary, nullptr);
    // Both programs were made from the program folder.
    ASSERT_NE(pkBinary->GetPass(0), nullptr);
    EXPECT_NE(pkBinary->GetPass(0)->GetVertexShader(), nullptr);
    EXPECT_NE(pkBinary->GetPass(0)->GetPixelShader(), nullptr);

    NiRefPtr<NiTriShape> spQuad = MakeQuad();
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(PlainTexture(200, 100, 40), 0,
                                                         NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                         NiTexturingProperty::FILTER_NEAREST, nullptr));
    spQuad->AddRenderProperty(spTexturing);
    // The scene's fog: on, blue.
    NiRefPtr<NiRangeFogProperty> spFog = new NiRangeFogProperty;
    spFog->SetFog(true);
    spFog->SetFogColor(NiColor(0.0f, 0.0f, 1.0f));
    spQuad->AddRenderProperty(spFog);
    spQuad->Update(0.0f);
    spQuad->RebuildPropertyState();
    ASSERT_TRUE(spQuad->SetActiveShader(spShader));

    // The fog factor x - d * y of the eye distance d, clamped, per vertex: all four corners are sqrt(D^2 + 16^2 +
    // 24^2) from the eye of a camera at distance D, so the whole quad has their factor.
    const float afFog[4] = {1.6f, 0.03f, 0.0f, 0.0f};
    ASSERT_TRUE(NiShaderRegistry::SetGlobalShaderConstant("g_vRangeFog", sizeof(afFog), afFog));
    for (float fDistance : {14.0f, 24.0f})
    {
        DrawQuad(spQuad, fDistance);
        const float fFactor = std::clamp(1.6f - 0.03f * std::sqrt(fDistance * fDistance + 832.0f), 0.0f, 1.0f);
        ExpectPixel(32, 24, int(std::lround(200 * fFactor)), int(std::lround(100 * fFactor)),
                    int(std::lround(40 * fFactor + 255 * (1.0f - fFactor))), 3);
        // Outside the quad the background stays.
        ExpectPixel(2, 2, 0, 0, 64, 2);
    }
    // With the scene's fog off the fog manager's constant is (1, 0): the texel stands as it is.
    const float afOff[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    ASSERT_TRUE(NiShaderRegistry::SetGlobalShaderConstant("g_vRangeFog", sizeof(afOff), afOff));
    DrawQuad(spQuad, 24.0f);
    ExpectPixel(32, 24, 200, 100, 40, 3);
}
TEST_F(CAppShaderSetupGLTest, EveryDemoShaderLoadsWithBothPrograms)
{
    const char* const apcShaders[] = {"FxBaseMap_NoLighting",
                                      "FxBaseMap_NoLighting_HeightFog",
                                      "FxDecalMap_NoLighting",
                                      "FxDecalMap_NoLighting_HeightFog",
                                      "FxDetailMap_NoLighting",
                                      "FxDetailMap_NoLighting_HeightFog",
                                      "FxGrass",
                                      "FxColorDistortedGrass",
                                      "FxFlower",
                                      "FxCoastFoam",
                                      "FxOcean",
                                      "FxOcean_NoReflect",
                                      "FxOcean_NoPurterb",
                                      "FxOcean_NoRefract",
                                      "FxSkinningBaseMap",
                                      "FxSkinningBaseMap_PL",
                                      "FxSkinningHairBaseMap",
                                      "FxTracer",
                                      "FxAfterImageTracer",
                                      "FxProjTracer"};
    for (const char* pcName : apcShaders)
    {
        NiShaderPtr spShader =
            NiShaderRegistry::GetInstance()->RetrieveShader(pcName, NiShader::ANY_IMPLEMENTATION, true);
        auto* pkBinary = NiCastTo<NiBinaryShader>(spShader.Get());
        ASSERT_NE(pkBinary, nullptr) << pcName;
        ASSERT_GT(pkBinary->GetPassCount(), 0u) << pcName;
        for (std::uint32_t ui = 0; ui < pkBinary->GetPassCount(); ++ui)
        {
            EXPECT_NE(pkBinary->GetPass(ui)->GetVertexShader(), nullptr) << pcName;
            EXPECT_NE(pkBinary->GetPass(ui)->GetPixelShader(), nullptr) << pcName;
        }
    }
}

TEST_F(CAppShaderSetupGLTest, AfterImageBlendsOverTheBackgroundByItsAlpha)
{
    const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
    NiRefPtr<NiTriShape> spQuad = MakeQuad(&kWhite);
    ASSERT_NE(Dress(spQuad, "FxAfterImageTracer", 200, 100, 40, 128), nullptr);
    DrawQuad(spQuad, 10.0f);
    // Half the texel over half the dark blue background.
    const float fAlpha = 128.0f / 255.0f;
    ExpectPixel(32, 24, int(std::lround(200 * fAlpha)), int(std::lround(100 * fAlpha)),
                int(std::lround(40 * fAlpha + 64 * (1.0f - fAlpha))), 3);
    ExpectPixel(2, 2, 0, 0, 64, 2);
}

TEST_F(CAppShaderSetupGLTest, GrassIsTintedByTheGrassLightScaleAndBias)
{
    const NiColorA kGrey(0.5f, 0.5f, 0.5f, 1.0f);
    NiRefPtr<NiTriShape> spQuad = MakeQuad(&kGrey);
    ASSERT_NE(Dress(spQuad, "FxGrass", 200, 160, 80, 255), nullptr);
    for (const auto& [fScale, fBias] : {std::pair{1.0f, 0.0f}, std::pair{0.5f, 0.25f}, std::pair{1.2f, 0.3f}})
    {
        const float afScaleBias[4] = {fScale, fBias, 0.0f, 0.0f};
        ASSERT_TRUE(
            NiShaderRegistry::SetGlobalShaderConstant("g_GrassLightScaleBias", sizeof(afScaleBias), afScaleBias));
        DrawQuad(spQuad, 10.0f);
        const float fLight = std::clamp(0.5f * fScale + fBias, 0.0f, 1.0f);
        ExpectPixel(32, 24, int(std::lround(200 * fLight)), int(std::lround(160 * fLight)),
                    int(std::lround(80 * fLight)), 3);
    }
}

TEST_F(CAppShaderSetupGLTest, MetalEffectDrawsTexelTimesDiffuseWithASheenThatMovesWithTime)
{
    // Every metal shader is served by the effect library, the glossy ones from the compiled file.
    for (const char* pcName : {"FxMetalBaseMap", "FxMetalBaseMap_PL", "FxMetalGlossMap", "FxMetalGlossMap_PL"})
    {
        NiShaderPtr spShader =
            NiShaderRegistry::GetInstance()->RetrieveShader(pcName, NiShader::ANY_IMPLEMENTATION, true);
        EXPECT_NE(NiCastTo<NiD3DXEffectShader>(spShader.Get()), nullptr) << pcName;
    }

    NiRefPtr<NiTriShape> spQuad = MakeQuad();
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetDiffuseColor(NiColor(0.5f, 1.0f, 0.25f));
    spQuad->AddRenderProperty(spMaterial);
    ASSERT_NE(Dress(spQuad, "FxMetalBaseMap", 200, 100, 40, 255), nullptr);
    // The sheen adds 0.15 x sin(2t) (clamped at 0) at x = 0; t is the geometry's update time.
    for (float fTime : {0.0f, 0.75f})
    {
        spQuad->Update(fTime);
        DrawQuad(spQuad, 10.0f);
        const float fSheen = 0.15f * std::clamp(std::sin(fTime * 2.0f), 0.0f, 1.0f);
        ExpectPixel(32, 24, int(std::lround(std::min(1.0f, 200 / 255.0f * 0.5f + fSheen) * 255)),
                    int(std::lround(std::min(1.0f, 100 / 255.0f + fSheen) * 255)),
                    int(std::lround(std::min(1.0f, 40 / 255.0f * 0.25f + fSheen) * 255)), 3);
        ExpectPixel(2, 2, 0, 0, 64, 2);
    }
}
} // namespace
