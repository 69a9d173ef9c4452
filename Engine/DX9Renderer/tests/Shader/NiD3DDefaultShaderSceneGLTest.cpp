// A whole scene through the default fixed-function shader on the OpenGL device, with the device's caps reporting
// no shader model: a lit, textured, fogged quad with a detail map and a projected shadow, a line and a screen
// texture overlay. The expected image is computed from the fixed-function formulas (lights, MODULATE and
// MODULATE2X stages, the shadow's product, linear fog) and compared inside each flat region with a tolerance;
// on a mismatch both images are written as PNG files into the working folder.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ImageFixtureWriters.h"
#include "NiDX9GLRendererTest.h"

#include "NiAmbientLight.h"
#include "NiCamera.h"
#include "NiD3DDefaultShader.h"
#include "NiDX9LightCache.h"
#include "NiDX9ShaderFactory.h"
#include "NiDirectionalLight.h"
#include "NiEngineAlloc.h"
#include "NiFogProperty.h"
#include "NiLines.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiScreenTexture.h"
#include "NiStencilProperty.h"
#include "NiTextureEffect.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVector2.h"
#include "NiVertexColorProperty.h"

namespace
{
struct Rgb
{
    float r, g, b;
};

// A 32x32 opaque texture whose texel (x, y) is kTexel(x, y), kept as 32-bit true colour.
NiSourceTexture* MakeTexture(const std::function<Rgb(std::uint32_t, std::uint32_t)>& kTexel)
{
    NiPixelData* pkPixels = new NiPixelData(32, 32, NiTexelFormat::RGBA32);
    for (std::uint32_t uiY = 0; uiY < 32; ++uiY)
    {
        for (std::uint32_t uiX = 0; uiX < 32; ++uiX)
        {
            const Rgb kColor = kTexel(uiX, uiY);
            std::uint8_t* pucTexel = pkPixels->GetPixels() + (uiY * 32 + uiX) * 4;
            pucTexel[0] = static_cast<std::uint8_t>(std::lround(kColor.r * 255.0f));
            pucTexel[1] = static_cast<std::uint8_t>(std::lround(kColor.g * 255.0f));
            pucTexel[2] = static_cast<std::uint8_t>(std::lround(kColor.b * 255.0f));
            pucTexel[3] = 255;
        }
    }
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_TRUE_COLOR_32;
    kPrefs.m_eMipMapped = NiTexture::MM_NO;
    return NiSourceTexture::CreateFromPixelData(pkPixels, kPrefs);
}

// Texel values of the scene, as stored (8 bits).
float Q(int iValue)
{
    return static_cast<float>(iValue) / 255.0f;
}
const Rgb BASE_LEFT{Q(200), Q(100), Q(40)};
const Rgb BASE_RIGHT{Q(40), Q(160), Q(200)};
const Rgb DETAIL_TOP{Q(64), Q(64), Q(64)};
const Rgb DETAIL_BOTTOM{Q(160), Q(160), Q(160)};
const Rgb SHADOW_INSIDE{Q(128), Q(128), Q(128)};
const Rgb SHADOW_OUTSIDE{1.0f, 1.0f, 1.0f};
const Rgb FOG_COLOR{0.25f, 0.5f, 0.75f};
const Rgb LINE_COLOR{1.0f, 1.0f, 0.0f};
const Rgb BACKGROUND{0.0f, 0.0f, 0.25f};

// The scene's measures: a 64x48 view of an orthographic camera at x = -10 looking along +x (up +y, right +z), one
// world unit per pixel; the quad lies in the plane x = 0 over z -24..24, y -16..16 (pixels 8..55 x 8..39).
constexpr float CAMERA_X = -10.0f;
constexpr float NEAR_PLANE = 1.0f;
constexpr float FAR_PLANE = 21.0f;
constexpr float AMBIENT = 0.25f;
constexpr float DIFFUSE = 0.5f;
constexpr int LINE_ROW = 44;

class NiD3DDefaultShaderSceneGLTest : public NiDX9GLRendererTest
{
protected:
    NiD3DDefaultShaderSceneGLTest() : NiDX9GLRendererTest(true) {}
    void SetUp() override
    {
        // The shader factory answers the fixed-function material's request for its shader, as after the
        // library's start-up.
        ASSERT_TRUE(NiDX9ShaderFactory::CreateFactory());
        detail::SetD3D9FixedFunctionOnly(true);
        NiDX9GLRendererTest::SetUp();
    }
    void TearDown() override
    {
        NiDX9GLRendererTest::TearDown();
        detail::SetD3D9FixedFunctionOnly(false);
        NiDX9ShaderFactory::DestroyFactory();
    }

    // The colour expected at a pixel's centre.
    static Rgb Expected(int iX, int iY)
    {
        if (iX < 6 && iY < 6)
            return BASE_LEFT; // the overlay: base texels, replaced
        const float fX = static_cast<float>(iX) + 0.5f, fY = static_cast<float>(iY) + 0.5f;
        if (fX > 8.0f && fX < 56.0f && fY > 8.0f && fY < 40.0f)
        {
            const float fU = (fX - 8.0f) / 48.0f, fV = (fY - 8.0f) / 32.0f;
            const Rgb& kBase = fU < 0.5f ? BASE_LEFT : BASE_RIGHT;
            const Rgb& kDetail = fV < 0.5f ? DETAIL_TOP : DETAIL_BOTTOM;
            const bool bShadow = fU >= 0.25f && fU < 0.75f && fV >= 0.25f && fV < 0.75f;
            const Rgb& kShadow = bShadow ? SHADOW_INSIDE : SHADOW_OUTSIDE;
            // Lit: ambient light times the material's ambient (1) plus the directional light's diffuse times
            // N.L (1) times the material's diffuse (1).
            const float fLit = AMBIENT + DIFFUSE;
            // Linear fog over the camera-space depth: start at the near plane, end at the far plane (depth 1).
            const float fDepth = -CAMERA_X;
            const float fFog = (FAR_PLANE - fDepth) / (FAR_PLANE - NEAR_PLANE);
            auto Channel = [&](float fBase, float fDetail, float fShadow, float fFogColor)
            {
                const float fLitTexel = std::min(1.0f, fBase * fLit);
                const float fDetailed = std::min(1.0f, fLitTexel * fDetail * 2.0f);
                const float fShadowed = fDetailed * fShadow;
                return fFog * fShadowed + (1.0f - fFog) * fFogColor;
            };
            return Rgb{Channel(kBase.r, kDetail.r, kShadow.r, FOG_COLOR.r),
                       Channel(kBase.g, kDetail.g, kShadow.g, FOG_COLOR.g),
                       Channel(kBase.b, kDetail.b, kShadow.b, FOG_COLOR.b)};
        }
        if (iY == LINE_ROW && iX >= 4 && iX < 60)
            return LINE_COLOR;
        return BACKGROUND;
    }

    static std::uint32_t Packed(const Rgb& kColor)
    {
        auto C = [](float f) { return static_cast<std::uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
        return 0xFF000000u | (C(kColor.r) << 16) | (C(kColor.g) << 8) | C(kColor.b);
    }

    static void WritePng(const std::string& kName, const std::vector<std::uint32_t>& kPixels)
    {
        ImageFixtures::PNGSpec kSpec;
        kSpec.uiWidth = 64;
        kSpec.uiHeight = 48;
        for (std::uint32_t uiValue : kPixels)
        {
            kSpec.kRows.push_back(static_cast<std::uint8_t>(uiValue >> 16));
            kSpec.kRows.push_back(static_cast<std::uint8_t>(uiValue >> 8));
            kSpec.kRows.push_back(static_cast<std::uint8_t>(uiValue));
            kSpec.kRows.push_back(255);
        }
        const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
        if (std::FILE* pkFile = std::fopen(kName.c_str(), "wb"))
        {
            std::fwrite(kFile.data(), 1, kFile.size(), pkFile);
            std::fclose(pkFile);
        }
    }
};

TEST_F(NiD3DDefaultShaderSceneGLTest, LitTexturedFoggedShadowedQuadWithLineAndOverlayMatchesTheComputedImage)
{
    ASSERT_TRUE(NiCastTo<NiD3DDefaultShader>(m_spRenderer->GetDefaultShader()));
    ASSERT_EQ(m_spRenderer->GetDeviceCaps().VertexShaderVersion & 0xFFFF, 0u);

    // The quad, facing the camera, with texture coordinates running with the pixels.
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
    NiRefPtr<NiTriShapeData> spData =
        new NiTriShapeData(4, pkVertices, pkNormals, nullptr, pkUVs, 1, 0, 2, pusTriangles);
    NiRefPtr<NiTriShape> spQuad = new NiTriShape(spData);

    NiRefPtr<NiSourceTexture> spBase =
        MakeTexture([](std::uint32_t uiX, std::uint32_t) { return uiX < 16 ? BASE_LEFT : BASE_RIGHT; });
    NiRefPtr<NiSourceTexture> spDetail =
        MakeTexture([](std::uint32_t, std::uint32_t uiY) { return uiY < 16 ? DETAIL_TOP : DETAIL_BOTTOM; });
    NiRefPtr<NiSourceTexture> spShadow =
        MakeTexture([](std::uint32_t uiX, std::uint32_t uiY)
                    { return uiX >= 8 && uiX < 24 && uiY >= 8 && uiY < 24 ? SHADOW_INSIDE : SHADOW_OUTSIDE; });
    ASSERT_TRUE(spBase && spDetail && spShadow);

    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    spTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(spBase, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                         NiTexturingProperty::FILTER_NEAREST, nullptr));
    spTexturing->SetDetailMap(new NiTexturingProperty::Map(spDetail, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                           NiTexturingProperty::FILTER_NEAREST, nullptr));
    spQuad->AddRenderProperty(spTexturing);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    spMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    spMaterial->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
    spQuad->AddRenderProperty(spMaterial);
    NiRefPtr<NiStencilProperty> spTwoSided = new NiStencilProperty;
    spTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    spQuad->AddRenderProperty(spTwoSided);

    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->AddChildNode(spQuad);
    NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
    spFog->SetFog(true);
    spFog->SetDepth(1.0f);
    spFog->SetFogColor(NiColor(FOG_COLOR.r, FOG_COLOR.g, FOG_COLOR.b));
    spRoot->AddRenderProperty(spFog);

    NiRefPtr<NiAmbientLight> spAmbient = new NiAmbientLight;
    spAmbient->SetAmbientColor(NiColor(AMBIENT, AMBIENT, AMBIENT));
    NiRefPtr<NiDirectionalLight> spSun = new NiDirectionalLight; // shines along +x, onto the quad's front
    spSun->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    spSun->SetDiffuseColor(NiColor(DIFFUSE, DIFFUSE, DIFFUSE));
    spSun->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
    // The shadow's texture coordinates from world positions: u = 0.5 + z / 48, v = 0.5 - y / 32.
    NiRefPtr<NiTextureEffect> spShadowEffect = new NiTextureEffect;
    spShadowEffect->SetEffectTexture(spShadow);
    spShadowEffect->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    spShadowEffect->SetTextureCoordGen(NiTextureEffect::WORLD_PARALLEL);
    spShadowEffect->SetTextureFilter(NiTexturingProperty::FILTER_NEAREST);
    spShadowEffect->SetTextureClamp(NiTexturingProperty::CLAMP_S_CLAMP_T);
    spShadowEffect->SetModelProjectionMatrix(
        NiMatrix3x3(0.0f, 0.0f, 1.0f / 48.0f, 0.0f, -1.0f / 32.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    spShadowEffect->SetModelProjectionTranslation(NiVector3(0.5f, 0.5f, 0.0f));
    for (NiDynamicEffect* pkEffect : {static_cast<NiDynamicEffect*>(spAmbient), static_cast<NiDynamicEffect*>(spSun),
                                      static_cast<NiDynamicEffect*>(spShadowEffect)})
    {
        spRoot->AddEffect(pkEffect);
        pkEffect->Update(0.0f);
    }
    spRoot->Update(0.0f);
    spRoot->RebuildPropertyState();
    spRoot->RebuildEffectState();
    ASSERT_TRUE(spQuad->GetEffectState());

    // The line, in a scene of its own without fog or lighting: its vertex colour as it stands.
    auto* pkLineVertices = static_cast<NiVector3*>(NiEngineAlloc(2 * sizeof(NiVector3)));
    const float fLineY = 24.0f - (static_cast<float>(LINE_ROW) + 0.5f);
    pkLineVertices[0] = NiVector3(0.0f, fLineY, -28.0f);
    pkLineVertices[1] = NiVector3(0.0f, fLineY, 28.0f);
    auto* pkLineColors = static_cast<NiColorA*>(NiEngineAlloc(2 * sizeof(NiColorA)));
    pkLineColors[0] = pkLineColors[1] = NiColorA(LINE_COLOR.r, LINE_COLOR.g, LINE_COLOR.b, 1.0f);
    NiRefPtr<NiLines> spLine = new NiLines(2, pkLineVertices, pkLineColors, nullptr, 0, 0, nullptr);
    NiRefPtr<NiVertexColorProperty> spVertexColors = new NiVertexColorProperty;
    spVertexColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spVertexColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    spLine->AddRenderProperty(spVertexColors);
    spLine->Update(0.0f);
    spLine->RebuildPropertyState();

    NiRefPtr<NiScreenTexture> spOverlay = new NiScreenTexture(spBase);
    spOverlay->AddScreenRect(0, 0, 6, 6, 0, 0);
    spOverlay->SetChangeFlags(NiScreenTexture::RECTANGLE_COUNT_CHANGED);

    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetTranslate(NiVector3(CAMERA_X, 0.0f, 0.0f));
    spCamera->SetViewFrustum(NiViewFrustum(-32.0f, 32.0f, 24.0f, -24.0f, NEAR_PLANE, FAR_PLANE, true));
    spCamera->Update(0.0f);

    ASSERT_TRUE(BeginFrame());
    m_spRenderer->SetCameraData(spCamera);
    spQuad->DrawNow(m_spRenderer);
    // Every light the quad needs was enabled for it.
    EXPECT_EQ(m_spRenderer->GetLightManager()->GetActiveCount(), 1u);
    spLine->DrawNow(m_spRenderer);
    m_spRenderer->RenderScreenTexture(spOverlay);
    ASSERT_NO_FATAL_FAILURE(EndFrame());

    std::vector<std::uint32_t> kActual(64 * 48), kExpected(64 * 48);
    std::memcpy(kActual.data(), m_spCapture->GetPixels(), kActual.size() * 4);
    for (int iY = 0; iY < 48; ++iY)
        for (int iX = 0; iX < 64; ++iX)
            kExpected[static_cast<std::size_t>(iY * 64 + iX)] = Packed(Expected(iX, iY));

    // Pixels whose four neighbours expect the same colour (region edges depend on rasterisation rules), and each
    // pixel of the line.
    std::uint32_t uiBad = 0;
    for (int iY = 0; iY < 48; ++iY)
    {
        for (int iX = 0; iX < 64; ++iX)
        {
            const std::uint32_t uiWant = kExpected[static_cast<std::size_t>(iY * 64 + iX)];
            bool bFlat = true;
            for (auto [iDx, iDy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
            {
                const int iNx = iX + iDx, iNy = iY + iDy;
                if (iNx >= 0 && iNx < 64 && iNy >= 0 && iNy < 48 &&
                    kExpected[static_cast<std::size_t>(iNy * 64 + iNx)] != uiWant)
                    bFlat = false;
            }
            const bool bLine = iY == LINE_ROW && iX >= 6 && iX < 58;
            if (!bFlat && !bLine)
                continue;
            const std::uint32_t uiGot = kActual[static_cast<std::size_t>(iY * 64 + iX)];
            for (int iShift : {16, 8, 0})
            {
                const int iDiff = int((uiGot >> iShift) & 0xFF) - int((uiWant >> iShift) & 0xFF);
                if (iDiff > 4 || iDiff < -4)
                {
                    if (uiBad++ < 12)
                        ADD_FAILURE() << "pixel " << iX << ", " << iY << ": got " << std::hex << (uiGot & 0xFFFFFF)
                                      << ", expected " << (uiWant & 0xFFFFFF);
                    break;
                }
            }
        }
    }
    if (uiBad)
    {
        WritePng("default_shader_scene_actual.png", kActual);
        WritePng("default_shader_scene_expected.png", kExpected);
    }
    EXPECT_EQ(uiBad, 0u);

    spOverlay = nullptr;
    spLine = nullptr;
    spRoot = nullptr;
    spQuad = nullptr;
    spData = nullptr;
}
} // namespace
