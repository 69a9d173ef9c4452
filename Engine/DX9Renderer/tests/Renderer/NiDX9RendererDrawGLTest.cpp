// The renderer's draw paths on the OpenGL device (offscreen): a screen texture drawn through RenderScreenTexture
// with a textured default shader (texels, the rectangle's colour and alpha blending from the fixed property state,
// a rectangle wrapped from the left edge), and a mesh drawn through RenderShape with a simple pass shader.
#include <cstring>

#include <gtest/gtest.h>

#include "NiDX9GLRendererTest.h"

#include "NiActiveProperties.h"
#include "NiD3DRenderPass.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DShader.h"
#include "NiD3DStageStateSet.h"
#include "NiD3DTexStage.h"
#include "NiEngineAlloc.h"
#include "NiScreenTexture.h"
#include "NiSingleShaderMaterial.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVector3.h"

namespace
{
// One pass: texture (the property state's base map, when any) modulated by the vertex colour, point sampled, no
// culling or lighting; the object's property state is applied.
class TexturedTestShader : public NiD3DShader
{
public:
    explicit TexturedTestShader(bool bTextured)
    {
        NiD3DRenderPass* pkPass = NiD3DRenderPass::AcquirePass();
        m_pkStage = NiD3DTexStage::AcquireTexStage();
        NiD3DStageStateSet* pkStates = m_pkStage->GetStageStateSet();
        pkStates->SetStageState(D3DTSS_COLOROP, bTextured ? D3DTOP_MODULATE : D3DTOP_SELECTARG2, false);
        pkStates->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE, false);
        pkStates->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
        pkStates->SetStageState(D3DTSS_ALPHAOP, bTextured ? D3DTOP_MODULATE : D3DTOP_SELECTARG2, false);
        pkStates->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE, false);
        pkStates->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
        pkStates->SetSamplerState(D3DSAMP_MINFILTER - 1, D3DTEXF_POINT, false, false);
        pkStates->SetSamplerState(D3DSAMP_MAGFILTER - 1, D3DTEXF_POINT, false, false);
        pkStates->SetSamplerState(D3DSAMP_MIPFILTER - 1, D3DTEXF_NONE, false, false);
        pkPass->SetStage(0, m_pkStage);
        NiD3DRenderStateSet* pkRenderStates = NiD3DRenderStateSet::AcquireRenderStateSet();
        pkRenderStates->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE, false);
        pkRenderStates->SetRenderState(D3DRS_LIGHTING, FALSE, false);
        pkPass->SetRenderStateSet(pkRenderStates);
        AppendPass(pkPass);
        SetPipelineSwitch(true);
        m_kName = "DrawGLTestShader";
    }
    std::uint32_t SetupPass(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                            NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                            const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                            const NiBoundSphere& kWorldBound) override
    {
        auto* pkTexturing =
            pkState ? static_cast<NiTexturingProperty*>(pkState->GetProperty(NiProperty::TEXTURING)) : nullptr;
        NiTexturingProperty::Map* pkBase = pkTexturing ? pkTexturing->GetBaseMap() : nullptr;
        m_pkStage->SetTexture(pkBase ? pkBase->GetTexture() : nullptr);
        ++m_uiPasses;
        return NiD3DShader::SetupPass(pkGeometry, pkSkin, pkRendererData, pkState, pkEffects, kWorld, kWorldBound);
    }

    NiD3DTexStage* m_pkStage = nullptr;
    std::uint32_t m_uiPasses = 0;
};

class NiDX9RendererDrawGLTest : public NiDX9GLRendererTest
{
protected:
    NiDX9RendererDrawGLTest() : NiDX9GLRendererTest(false) {}
};

TEST_F(NiDX9RendererDrawGLTest, ScreenTextureDrawsTexelsColourAndBlendingAtItsPixels)
{
    NiRefPtr<TexturedTestShader> spShader = new TexturedTestShader(true);
    ASSERT_TRUE(spShader->Initialize());
    m_spRenderer->SetDefaultShader(spShader);
    NiRefPtr<NiScreenTexture> spScreen = new NiScreenTexture(RedBlueTexture());
    // On dark blue: red texels at 8..15 x 4..11, black texels at 16..23 x 4..11, red texels at half strength (white at
    // half alpha) at 8..15 x 20..27, and red texels wrapped in from the left edge at 58..61 x 30..33.
    spScreen->AddScreenRect(4, 8, 8, 8, 0, 0);
    spScreen->AddScreenRect(4, 16, 8, 8, 0, 16);
    spScreen->AddScreenRect(20, 8, 8, 8, 0, 0, NiColorA(1.0f, 1.0f, 1.0f, 0.5f));
    spScreen->AddScreenRect(30, -6, 4, 4, 0, 0);
    spScreen->SetChangeFlags(NiScreenTexture::RECTANGLE_COUNT_CHANGED);

    ASSERT_TRUE(BeginFrame());
    m_spRenderer->RenderScreenTexture(spScreen);
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    EXPECT_EQ(spShader->m_uiPasses, 1u);
    EXPECT_EQ(spScreen->GetChangeFlags(), 0u);

    // Every pixel of each rectangle, and none beyond its edges.
    for (std::uint32_t uiY = 4; uiY < 12; ++uiY)
    {
        for (std::uint32_t uiX = 8; uiX < 16; ++uiX)
            ExpectPixel(uiX, uiY, 255, 0, 0);
        for (std::uint32_t uiX = 16; uiX < 24; ++uiX)
            ExpectPixel(uiX, uiY, 0, 0, 0);
    }
    ExpectPixel(7, 4, 0, 0, 64);
    ExpectPixel(24, 11, 0, 0, 64);
    ExpectPixel(8, 3, 0, 0, 64);
    ExpectPixel(15, 12, 0, 0, 64);
    ExpectPixel(8, 20, 128, 0, 32);
    ExpectPixel(15, 27, 128, 0, 32);
    ExpectPixel(58, 30, 255, 0, 0);
    ExpectPixel(61, 33, 255, 0, 0);
    ExpectPixel(62, 30, 0, 0, 64);
    ExpectPixel(57, 30, 0, 0, 64);

    // A colour change alone repacks the vertices: the red rectangle at half alpha shows half red on dark blue.
    spScreen->GetScreenRect(0).m_kColor = NiColorA(1.0f, 1.0f, 1.0f, 0.5f);
    spScreen->SetChangeFlags(4);
    ASSERT_TRUE(BeginFrame());
    m_spRenderer->RenderScreenTexture(spScreen);
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    ExpectPixel(10, 6, 128, 0, 32);
    ExpectPixel(20, 6, 0, 0, 0);

    // The property state the screen texture drew with is the renderer's fixed one, without the texture now.
    NiActiveProperties* pkScreenState = m_spRenderer->GetScreenTexturePropertyState();
    ASSERT_TRUE(pkScreenState);
    EXPECT_EQ(pkScreenState->GetProperty(NiProperty::TEXTURING), NiTexturingProperty::GetDefault());
    spScreen = nullptr;
    spShader = nullptr;
}

TEST_F(NiDX9RendererDrawGLTest, MeshDrawnThroughRenderShapeCoversItsPixels)
{
    NiRefPtr<TexturedTestShader> spShader = new TexturedTestShader(false);
    ASSERT_TRUE(spShader->Initialize());
    // A quad with vertex colours over the left half of the screen in clip space (identity camera).
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    pkVertices[0] = NiVector3(-1.0f, -1.0f, 0.5f);
    pkVertices[1] = NiVector3(-1.0f, 1.0f, 0.5f);
    pkVertices[2] = NiVector3(0.0f, -1.0f, 0.5f);
    pkVertices[3] = NiVector3(0.0f, 1.0f, 0.5f);
    auto* pkColors = static_cast<NiColorA*>(NiEngineAlloc(4 * sizeof(NiColorA)));
    for (int i = 0; i < 4; ++i)
        pkColors[i] = NiColorA(0.0f, 1.0f, 0.0f, 1.0f);
    auto* pusTriangles = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
    const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(pusTriangles, ausList, sizeof(ausList));
    NiRefPtr<NiTriShapeData> spData =
        new NiTriShapeData(4, pkVertices, nullptr, pkColors, nullptr, 0, 0, 2, pusTriangles);
    NiRefPtr<NiTriShape> spShape = new NiTriShape(spData);
    spShape->SetActiveMaterial(NiSingleShaderMaterial::Create(spShader, true), 0);
    spShape->Update(0.0f);
    ASSERT_EQ(spShape->GetActiveShader(), spShader.Get());

    ASSERT_TRUE(BeginFrame());
    IDirect3DDevice9* pkDevice = m_spRenderer->GetD3DDevice();
    D3DMATRIX kIdentity{};
    kIdentity._11 = kIdentity._22 = kIdentity._33 = kIdentity._44 = 1.0f;
    pkDevice->SetTransform(D3DTS_VIEW, &kIdentity);
    pkDevice->SetTransform(D3DTS_PROJECTION, &kIdentity);
    m_spRenderer->RenderShape(spShape);
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    EXPECT_EQ(spShader->m_uiPasses, 1u);
    EXPECT_TRUE(spData->GetRendererData());
    ExpectPixel(4, 4, 0, 255, 0);
    ExpectPixel(30, 44, 0, 255, 0);
    ExpectPixel(34, 4, 0, 0, 64);
    ExpectPixel(60, 44, 0, 0, 64);
    spShape = nullptr;
    spData = nullptr;
    spShader = nullptr;
}
} // namespace
