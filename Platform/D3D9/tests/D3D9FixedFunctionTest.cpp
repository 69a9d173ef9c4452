// Fixed-function pictures on the offscreen GL device whose expected pixels follow Direct3D 9's documented
// pipeline: each test's comment holds the arithmetic its expectations come from.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9DeviceTest.h"
#include "d3d9.h"

// Named, as the test files are compiled together.
namespace fixed_function_pictures
{
using Rgb = D3D9TestRgb;

struct ScreenVertex
{
    float x, y, z, rhw;
    D3DCOLOR uiColor;
    float u, v;
};
constexpr DWORD kScreenFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

[[maybe_unused]] DWORD Bits(float fValue)
{
    DWORD uiBits;
    std::memcpy(&uiBits, &fValue, 4);
    return uiBits;
}

[[maybe_unused]] D3DMATRIX Identity()
{
    D3DMATRIX k{};
    k._11 = k._22 = k._33 = k._44 = 1.0f;
    return k;
}

// Left-handed perspective: 90 degrees, square, near 1, far 10 (z/w = 10/9 - 10/(9 z)).
[[maybe_unused]] D3DMATRIX Perspective()
{
    D3DMATRIX k{};
    k._11 = k._22 = 1.0f;
    k._33 = 10.0f / 9.0f;
    k._34 = 1.0f;
    k._43 = -10.0f / 9.0f;
    return k;
}

class D3D9FixedFunctionTest : public D3D9DeviceTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartDevice());
        if (IsSkipped())
            return;
        m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
        m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        m_pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

    IDirect3DTexture9* Texture(UINT uiWidth, UINT uiHeight, const std::vector<uint32_t>& kTexels)
    {
        IDirect3DTexture9* pkTexture = nullptr;
        EXPECT_EQ(
            m_pkDevice->CreateTexture(uiWidth, uiHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkTexture, nullptr),
            D3D_OK);
        if (!pkTexture)
            return nullptr;
        D3DLOCKED_RECT kLocked{};
        pkTexture->LockRect(0, &kLocked, nullptr, 0);
        for (UINT y = 0; y < uiHeight; ++y)
            std::memcpy(static_cast<uint8_t*>(kLocked.pBits) + y * kLocked.Pitch, &kTexels[y * uiWidth], 4 * uiWidth);
        pkTexture->UnlockRect(0);
        m_pkDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        m_pkDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        return Keep(pkTexture);
    }

    void DrawScreenQuad(float fX0, float fY0, float fX1, float fY1, D3DCOLOR uiColor, float fZ = 0.5f)
    {
        ScreenVertex akQuad[] = {{fX0, fY0, fZ, 1.0f, uiColor, 0, 0},
                                 {fX1, fY0, fZ, 1.0f, uiColor, 1, 0},
                                 {fX0, fY1, fZ, 1.0f, uiColor, 0, 1},
                                 {fX1, fY1, fZ, 1.0f, uiColor, 1, 1}};
        m_pkDevice->SetFVF(kScreenFVF);
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(ScreenVertex)), D3D_OK);
    }

    // Identity world and view, the perspective of Perspective(): a point (x, y, z) lands at x / z, y / z.
    void WorldSpace()
    {
        const D3DMATRIX kIdentity = Identity(), kProjection = Perspective();
        m_pkDevice->SetTransform(D3DTS_WORLD, &kIdentity);
        m_pkDevice->SetTransform(D3DTS_VIEW, &kIdentity);
        m_pkDevice->SetTransform(D3DTS_PROJECTION, &kProjection);
    }

    // A camera-facing quad at depth fZ with corners (+-fZ / 2, +-fZ / 2): pixels 16..48 both ways. The vertex
    // type is the caller's; kCorner makes each corner from its x, y, z.
    template <class V, class F> void DrawWorldQuad(DWORD uiFVF, float fZ, F&& kCorner)
    {
        const float h = fZ * 0.5f;
        const V akQuad[] = {kCorner(-h, h, fZ), kCorner(h, h, fZ), kCorner(-h, -h, fZ), kCorner(h, -h, fZ)};
        m_pkDevice->SetFVF(uiFVF);
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(V)), D3D_OK);
    }

    void Clear(D3DCOLOR uiColor)
    {
        ASSERT_EQ(m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, uiColor, 1.0f, 0), D3D_OK);
    }
};

// A stage whose operation reads the texture while none is bound passes the current value on: on the default
// stage states (colour MODULATE texture x diffuse, alpha SELECTARG1 texture) an untextured draw shows its diffuse
// colour and alpha, not an opaque white texel, nor the diffuse colour squared.
TEST_F(D3D9FixedFunctionTest, TextureArgumentWithoutATexturePassesTheCurrentValue)
{
    Clear(D3DCOLOR_XRGB(0, 0, 255));
    // Translucent: 64/255 of red over blue: (255 * 64 / 255, 0, 255 * 191 / 255) = (64, 0, 191).
    m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_pkDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pkDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    DrawScreenQuad(0, 0, 16, 16, D3DCOLOR_ARGB(64, 255, 0, 0));
    m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // Alpha-tested: alpha 64 fails GREATER 128 and leaves the clear colour.
    m_pkDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    m_pkDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    m_pkDevice->SetRenderState(D3DRS_ALPHAREF, 128);
    DrawScreenQuad(16, 0, 32, 16, D3DCOLOR_ARGB(64, 255, 0, 0));
    DrawScreenQuad(32, 0, 48, 16, D3DCOLOR_ARGB(200, 0, 255, 0));
    m_pkDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    // A second stage selecting its missing texture keeps what the first stage made: the green texel.
    m_pkDevice->SetTexture(0, Texture(1, 1, {0xFF00FF00u}));
    m_pkDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    DrawScreenQuad(0, 16, 16, 32, D3DCOLOR_XRGB(255, 255, 255));
    // The default MODULATE of an untextured stage keeps a half grey: (128, 128, 128), not 128 * 128 / 255 = 64.
    m_pkDevice->SetTexture(0, nullptr);
    m_pkDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    DrawScreenQuad(16, 16, 32, 32, D3DCOLOR_XRGB(128, 128, 128));
    Capture();
    ExpectPixel(8, 8, {64, 0, 191});
    ExpectPixel(24, 8, {0, 0, 255}, 0);
    ExpectPixel(40, 8, {0, 255, 0}, 0);
    ExpectPixel(8, 24, {0, 255, 0}, 0);
    ExpectPixel(24, 24, {128, 128, 128}, 1);
    WriteOnFailure("TextureArgumentWithoutATexturePassesTheCurrentValue");
}

// The draw right after a second stage is turned on, with TEXCOORDINDEX naming the vertex's second coordinate
// set, samples the second stage's texture there: set 1 is (0.75, 0.5), the right texel (green) of a 2x1 texture;
// set 0 and an unset array both give the left (black) one.
TEST_F(D3D9FixedFunctionTest, FirstDrawAfterATexCoordIndexChangeReadsTheNamedSet)
{
    struct Vertex
    {
        float x, y, z, rhw;
        D3DCOLOR uiColor;
        float u0, v0, u1, v1;
    };
    Clear(D3DCOLOR_XRGB(0, 0, 255));
    IDirect3DTexture9* pkTexture = Texture(2, 1, {0xFF000000u, 0xFF00FF00u});
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    m_pkDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2);
    auto Draw = [&](float fX0)
    {
        const D3DCOLOR uiRed = D3DCOLOR_XRGB(255, 0, 0);
        Vertex akQuad[] = {{fX0, 0, 0.5f, 1, uiRed, 0, 0, 0.75f, 0.5f},
                           {fX0 + 16, 0, 0.5f, 1, uiRed, 0, 0, 0.75f, 0.5f},
                           {fX0, 16, 0.5f, 1, uiRed, 0, 0, 0.75f, 0.5f},
                           {fX0 + 16, 16, 0.5f, 1, uiRed, 0, 0, 0.75f, 0.5f}};
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(Vertex)), D3D_OK);
    };
    Draw(0); // one stage
    m_pkDevice->SetTexture(1, pkTexture);
    m_pkDevice->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    m_pkDevice->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    m_pkDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pkDevice->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    Draw(16);
    // Back to one stage, then two stages reading set 0: the left texel.
    m_pkDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    Draw(32);
    m_pkDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    Draw(48);
    Capture();
    ExpectPixel(8, 8, {255, 0, 0}, 0);
    ExpectPixel(24, 8, {0, 255, 0}, 0);
    ExpectPixel(40, 8, {255, 0, 0}, 0);
    ExpectPixel(56, 8, {0, 0, 0}, 0);
    WriteOnFailure("FirstDrawAfterATexCoordIndexChangeReadsTheNamedSet");
}

// Clear covers the intersection of the viewport, the rectangles passed and, while the scissor test is on, the
// scissor rectangle.
TEST_F(D3D9FixedFunctionTest, ClearHonoursTheScissorRectangle)
{
    Clear(D3DCOLOR_XRGB(0, 0, 255));
    const RECT kScissor = {8, 8, 24, 24};
    m_pkDevice->SetScissorRect(&kScissor);
    m_pkDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    ASSERT_EQ(m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 0), 1.0f, 0), D3D_OK);
    // A rectangle straddling the scissor's right edge clears only its part inside: x 20..23, y 30..33 is outside.
    const D3DRECT kRect = {20, 4, 40, 34};
    ASSERT_EQ(m_pkDevice->Clear(1, &kRect, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 255, 0), 1.0f, 0), D3D_OK);
    // With the test off the same rectangle clears all of itself.
    m_pkDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    const D3DRECT kLower = {40, 40, 48, 48};
    ASSERT_EQ(m_pkDevice->Clear(1, &kLower, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 255, 0), 1.0f, 0), D3D_OK);
    Capture();
    ExpectPixel(8, 8, {255, 0, 0}, 0);
    ExpectPixel(19, 23, {255, 0, 0}, 0);
    ExpectPixel(7, 8, {0, 0, 255}, 0);
    ExpectPixel(8, 24, {0, 0, 255}, 0);
    ExpectPixel(20, 8, {0, 255, 0}, 0);
    ExpectPixel(23, 23, {0, 255, 0}, 0);
    ExpectPixel(24, 10, {0, 0, 255}, 0);
    ExpectPixel(21, 6, {0, 0, 255}, 0);
    ExpectPixel(40, 40, {255, 255, 0}, 0);
    ExpectPixel(47, 47, {255, 255, 0}, 0);
    WriteOnFailure("ClearHonoursTheScissorRectangle");
}

// A rectangle count of 0 with a rectangle list clears nothing (the list is empty), where a null list clears the
// whole viewport whatever the count: Direct3D 9 ignores the count without rectangles, so Clear(1, nullptr, ...)
// succeeds.
TEST_F(D3D9FixedFunctionTest, ClearWithAnEmptyRectangleListClearsNothing)
{
    Clear(D3DCOLOR_XRGB(0, 0, 255));
    const D3DRECT kRect = {8, 8, 40, 40};
    ASSERT_EQ(m_pkDevice->Clear(0, &kRect, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 0), 1.0f, 0), D3D_OK);
    Capture();
    for (const POINT& kAt : {POINT{0, 0}, POINT{16, 16}, POINT{39, 39}, POINT{63, 63}})
        ExpectPixel(kAt.x, kAt.y, {0, 0, 255}, 0);
    WriteOnFailure("ClearWithAnEmptyRectangleListClearsNothing");

    for (DWORD uiCount : {1u, 7u})
    {
        SCOPED_TRACE(uiCount);
        Clear(D3DCOLOR_XRGB(0, 0, 255));
        ASSERT_EQ(m_pkDevice->Clear(uiCount, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 255, 0), 1.0f, 0), D3D_OK);
        Capture();
        for (const POINT& kAt : {POINT{0, 0}, POINT{16, 16}, POINT{39, 39}, POINT{63, 63}})
            ExpectPixel(kAt.x, kAt.y, {0, 255, 0}, 0);
    }
    WriteOnFailure("ClearWithANullListAndACountClearsEverything");
}

// Pre-transformed vertices: texture matrices do not apply to them, and their z is clamped to 0..1 rather than
// clipped. A quad at z = 1.5 lands at depth 1, passing LESSEQUAL against a depth cleared to 1; one at z = -0.5
// lands at depth 0, so that a later quad at z = 0.2 behind it fails the depth test.
TEST_F(D3D9FixedFunctionTest, PretransformedVerticesIgnoreTextureMatricesAndClampZ)
{
    Clear(D3DCOLOR_XRGB(0, 0, 255));
    // A 2x1 texture, black left and green right; the matrix would move u = 0.25 to 0.75.
    m_pkDevice->SetTexture(0, Texture(2, 1, {0xFF000000u, 0xFF00FF00u}));
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    D3DMATRIX kShift = Identity();
    kShift._31 = 0.5f; // (u, v, 1, 0) row vector: u + 0.5
    m_pkDevice->SetTransform(D3DTS_TEXTURE0, &kShift);
    m_pkDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    ScreenVertex akQuad[4];
    for (int i = 0; i < 4; ++i)
        akQuad[i] = {i & 1 ? 16.0f : 0.0f, i & 2 ? 16.0f : 0.0f, 0.5f, 1.0f, 0xFFFFFFFFu, 0.25f, 0.5f};
    m_pkDevice->SetFVF(kScreenFVF);
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(ScreenVertex)), D3D_OK);
    m_pkDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    m_pkDevice->SetTexture(0, nullptr);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);

    m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    m_pkDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    DrawScreenQuad(16, 0, 32, 16, D3DCOLOR_XRGB(255, 0, 0), 1.5f);
    DrawScreenQuad(32, 0, 48, 16, D3DCOLOR_XRGB(255, 0, 0), -0.5f);
    DrawScreenQuad(32, 0, 48, 16, D3DCOLOR_XRGB(0, 255, 0), 0.2f);
    m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    DrawScreenQuad(48, 0, 64, 16, D3DCOLOR_XRGB(255, 255, 0), 3.0f);
    Capture();
    ExpectPixel(8, 8, {0, 0, 0}, 0);
    ExpectPixel(24, 8, {255, 0, 0}, 0);
    ExpectPixel(40, 8, {255, 0, 0}, 0);
    ExpectPixel(56, 8, {255, 255, 0}, 0);
    WriteOnFailure("PretransformedVerticesIgnoreTextureMatricesAndClampZ");
}

// DEPTHBIAS is added in the depth buffer's own 0..1 units. A red quad at z = 0.5 is drawn first; a green quad at
// z0 with bias b then passes LESS exactly when z0 + b < 0.5.
TEST_F(D3D9FixedFunctionTest, DepthBiasIsAddedInDepthBufferUnits)
{
    struct Case
    {
        float fZ, fBias;
        bool bDrawn;
    };
    const Case akCases[] = {
        {0.5f, 0.0f, false},           // equal depth fails LESS
        {0.5f, -4e-5f, true},          // 0.49996
        {0.5f - 6e-5f, 4e-5f, true},   // 0.49998 (a doubled bias would give 0.50002)
        {0.5f - 2e-5f, 4e-5f, false},  // 0.50002
        {0.5f + 2e-5f, -4e-5f, true},  // 0.49998
        {0.5f + 6e-5f, -4e-5f, false}, // 0.50002 (a doubled bias would give 0.49998)
    };
    Clear(D3DCOLOR_XRGB(0, 0, 255));
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    m_pkDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    float fX = 0.0f;
    for (const Case& kCase : akCases)
    {
        m_pkDevice->SetRenderState(D3DRS_DEPTHBIAS, 0);
        DrawScreenQuad(fX, 0, fX + 8, 8, D3DCOLOR_XRGB(255, 0, 0), 0.5f);
        m_pkDevice->SetRenderState(D3DRS_DEPTHBIAS, Bits(kCase.fBias));
        DrawScreenQuad(fX, 0, fX + 8, 8, D3DCOLOR_XRGB(0, 255, 0), kCase.fZ);
        fX += 8.0f;
    }
    // A wireframe triangle edge is biased too: the green diagonal of a quad at the red quad's depth, pulled forward.
    m_pkDevice->SetRenderState(D3DRS_DEPTHBIAS, 0);
    DrawScreenQuad(0, 16, 16, 32, D3DCOLOR_XRGB(255, 0, 0), 0.5f);
    m_pkDevice->SetRenderState(D3DRS_DEPTHBIAS, Bits(-4e-5f));
    m_pkDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
    DrawScreenQuad(0, 16, 16, 32, D3DCOLOR_XRGB(0, 255, 0), 0.5f);
    m_pkDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    Capture();
    for (size_t i = 0; i < std::size(akCases); ++i)
        ExpectPixel(static_cast<UINT>(i * 8 + 4), 4, akCases[i].bDrawn ? Rgb{0, 255, 0} : Rgb{255, 0, 0}, 0);
    int iGreen = 0;
    for (UINT y = 17; y < 31; ++y)
        for (UINT x = 1; x < 15; ++x)
            iGreen += At(x, y).g == 255 ? 1 : 0;
    EXPECT_GE(iGreen, 10) << "the wireframe diagonal was not drawn in front";
    WriteOnFailure("DepthBiasIsAddedInDepthBufferUnits");
}

// Point sprites give every enabled stage coordinates running 0..1 across the sprite, also when the vertices
// carry no coordinates: an 8-pixel sprite of a 2x2 texture shows its four texels in its four corners, on stage 0
// and through stage 1 (which modulates by the same texture).
TEST_F(D3D9FixedFunctionTest, PointSpriteCornersSampleTheTextureCorners)
{
    struct PointVertex
    {
        float x, y, z, rhw;
        D3DCOLOR uiColor;
    };
    IDirect3DTexture9* pkTexture = Texture(2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
    m_pkDevice->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    m_pkDevice->SetRenderState(D3DRS_POINTSIZE, Bits(8.0f));
    for (UINT uiStage = 0; uiStage < 2; ++uiStage)
    {
        m_pkDevice->SetTexture(uiStage, pkTexture);
        m_pkDevice->SetSamplerState(uiStage, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        m_pkDevice->SetSamplerState(uiStage, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        m_pkDevice->SetTextureStageState(uiStage, D3DTSS_COLOROP, uiStage ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
        m_pkDevice->SetTextureStageState(uiStage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        m_pkDevice->SetTextureStageState(uiStage, D3DTSS_COLORARG2, D3DTA_CURRENT);
    }
    Clear(D3DCOLOR_XRGB(0, 0, 0));
    const PointVertex kPoint = {32, 32, 0.5f, 1.0f, 0xFFFFFFFFu};
    m_pkDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &kPoint, sizeof(kPoint)), D3D_OK);
    Capture();
    ExpectPixel(28, 28, {255, 0, 0}, 0);
    ExpectPixel(35, 28, {0, 255, 0}, 0);
    ExpectPixel(28, 35, {0, 0, 255}, 0);
    ExpectPixel(35, 35, {255, 255, 255}, 0);
    WriteOnFailure("PointSpriteCornersSampleTheTextureCorners");
}

// Vertex blending with packed weights: UBYTE4N and D3DCOLOR weights (the colour's red is the first weight), UBYTE4
// indices. Identity view and projection. The left vertices sit at x = -0.25 with weight 255/255 on matrix 0
// (identity); the right ones at x = 0.25 with 128/255 on matrix 0 and the rest, 127/255, on matrix 5 (x + 0.5):
// x = 0.25 + 0.5 * 127 / 255 = 0.499, pixel (0.499 + 1) * 32 = 47.97. Unblended, the right edge would be pixel 40.
TEST_F(D3D9FixedFunctionTest, PackedBlendWeightsBlendTheWorldMatrices)
{
    struct Vertex
    {
        float x, y, z;
        uint8_t aucWeights[4];
        uint8_t aucIndices[4];
        D3DCOLOR uiColor;
    };
    D3DMATRIX kRight = Identity();
    kRight._41 = 0.5f;
    m_pkDevice->SetTransform(D3DTS_WORLDMATRIX(5), &kRight);
    m_pkDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_1WEIGHTS);
    m_pkDevice->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, TRUE);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    for (BYTE uiType : {BYTE(D3DDECLTYPE_UBYTE4N), BYTE(D3DDECLTYPE_D3DCOLOR)})
    {
        const D3DVERTEXELEMENT9 akElements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 12, uiType, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDWEIGHT, 0},
            {0, 16, D3DDECLTYPE_UBYTE4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDINDICES, 0},
            {0, 20, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
            D3DDECL_END()};
        IDirect3DVertexDeclaration9* pkDecl = nullptr;
        ASSERT_EQ(m_pkDevice->CreateVertexDeclaration(akElements, &pkDecl), D3D_OK);
        Keep(pkDecl);
        // As a D3DCOLOR the first weight is the red byte, the third of the four in memory.
        const int iFirst = uiType == D3DDECLTYPE_D3DCOLOR ? 2 : 0;
        auto At = [&](float x, float y, uint8_t uiWeight)
        {
            Vertex k = {x, y, 0.5f, {}, {0, 5, 0, 0}, D3DCOLOR_XRGB(255, 0, 0)};
            k.aucWeights[iFirst] = uiWeight;
            return k;
        };
        const Vertex akQuad[] = {At(-0.25f, 0.25f, 255), At(0.25f, 0.25f, 128), At(-0.25f, -0.25f, 255),
                                 At(0.25f, -0.25f, 128)};
        Clear(D3DCOLOR_XRGB(0, 0, 255));
        m_pkDevice->SetVertexDeclaration(pkDecl);
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(Vertex)), D3D_OK);
        Capture();
        ExpectPixel(25, 32, {255, 0, 0}, 0);
        ExpectPixel(46, 32, {255, 0, 0}, 0);
        ExpectPixel(49, 32, {0, 0, 255}, 0);
        ExpectPixel(23, 32, {0, 0, 255}, 0);
        WriteOnFailure(uiType == D3DDECLTYPE_D3DCOLOR ? "PackedBlendWeightsColor" : "PackedBlendWeightsUByte4N");
    }
}

// The fog factor f (1: no fog) at three depths per mode, white quads fogged to black: the pixel is 255 f.
// Vertex fog from camera-space z: LINEAR (end - d) / (end - start) with start 2, end 6: 3 -> 0.75, 4 -> 0.5,
// 5 -> 0.25; EXP e^(-0.25 d): 2 -> 0.607, 4 -> 0.368, 6 -> 0.223; EXP2 e^(-(0.25 d)^2): 2 -> 0.779, 4 -> 0.368,
// 6 -> 0.105; LINEAR with start = end = 3 fogs fully. Table fog from the projected z = 10/9 - 10/(9 d)
// (2 -> 0.556, 4 -> 0.833, 5 -> 0.889): LINEAR 0.5..1 gives 0.889, 0.333, 0.222; start = end = 0.7 steps from
// 1 to 0 there. Both modes NONE: the specular alpha (64/255, 128/255, 192/255).
TEST_F(D3D9FixedFunctionTest, FogFactorsFollowTheirSourceAndFormula)
{
    struct Vertex
    {
        float x, y, z;
        D3DCOLOR uiDiffuse, uiSpecular;
    };
    struct Case
    {
        const char* pcName;
        D3DFOGMODE eVertex, eTable;
        float fStart, fEnd, fDensity;
        float afDepth[3];
        int aiExpected[3];
    };
    const Case akCases[] = {
        {"vertex linear", D3DFOG_LINEAR, D3DFOG_NONE, 2.0f, 6.0f, 0.0f, {3, 4, 5}, {191, 128, 64}},
        {"vertex exp", D3DFOG_EXP, D3DFOG_NONE, 0.0f, 1.0f, 0.25f, {2, 4, 6}, {155, 94, 57}},
        {"vertex exp2", D3DFOG_EXP2, D3DFOG_NONE, 0.0f, 1.0f, 0.25f, {2, 4, 6}, {199, 94, 27}},
        {"vertex start = end", D3DFOG_LINEAR, D3DFOG_NONE, 3.0f, 3.0f, 0.0f, {2, 3, 4}, {0, 0, 0}},
        {"table linear", D3DFOG_NONE, D3DFOG_LINEAR, 0.5f, 1.0f, 0.0f, {2, 4, 5}, {227, 85, 57}},
        {"table start = end", D3DFOG_NONE, D3DFOG_LINEAR, 0.7f, 0.7f, 0.0f, {2, 4, 5}, {255, 0, 0}},
        {"table over vertex", D3DFOG_LINEAR, D3DFOG_LINEAR, 0.5f, 1.0f, 0.0f, {2, 4, 5}, {227, 85, 57}},
        {"specular alpha", D3DFOG_NONE, D3DFOG_NONE, 0.0f, 1.0f, 0.0f, {2, 4, 5}, {64, 128, 192}},
    };
    WorldSpace();
    m_pkDevice->SetRenderState(D3DRS_FOGENABLE, TRUE);
    m_pkDevice->SetRenderState(D3DRS_FOGCOLOR, D3DCOLOR_XRGB(0, 0, 0));
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        m_pkDevice->SetRenderState(D3DRS_FOGVERTEXMODE, kCase.eVertex);
        m_pkDevice->SetRenderState(D3DRS_FOGTABLEMODE, kCase.eTable);
        m_pkDevice->SetRenderState(D3DRS_FOGSTART, Bits(kCase.fStart));
        m_pkDevice->SetRenderState(D3DRS_FOGEND, Bits(kCase.fEnd));
        m_pkDevice->SetRenderState(D3DRS_FOGDENSITY, Bits(kCase.fDensity));
        for (int i = 0; i < 3; ++i)
        {
            Clear(D3DCOLOR_XRGB(0, 0, 255));
            const D3DCOLOR uiSpecular = D3DCOLOR_ARGB(64 * (i + 1), 0, 0, 0);
            DrawWorldQuad<Vertex>(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR, kCase.afDepth[i],
                                  [&](float x, float y, float z) {
                                      return Vertex{x, y, z, 0xFFFFFFFFu, uiSpecular};
                                  });
            Capture();
            const int v = kCase.aiExpected[i];
            ExpectPixel(32, 32, {v, v, v}, 3);
        }
    }
    // Range fog measures the distance to the eye: the corners (+-2, +-2, 4) lie 4.899 away, LINEAR 0..10 gives
    // f = 0.510 (130) where the depth 4 would give 0.6 (153).
    m_pkDevice->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    m_pkDevice->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    m_pkDevice->SetRenderState(D3DRS_FOGSTART, Bits(0.0f));
    m_pkDevice->SetRenderState(D3DRS_FOGEND, Bits(10.0f));
    for (BOOL bRange : {FALSE, TRUE})
    {
        m_pkDevice->SetRenderState(D3DRS_RANGEFOGENABLE, bRange);
        Clear(D3DCOLOR_XRGB(0, 0, 255));
        DrawWorldQuad<Vertex>(D3DFVF_XYZ | D3DFVF_DIFFUSE, 4.0f,
                              [](float x, float y, float z) {
                                  return Vertex{x, y, z, 0xFFFFFFFFu, 0};
                              });
        Capture();
        const int v = bRange ? 130 : 153;
        ExpectPixel(32, 32, {v, v, v}, 3);
    }
    m_pkDevice->SetRenderState(D3DRS_RANGEFOGENABLE, FALSE);

    // Pre-transformed vertices take the specular alpha even with a vertex fog mode set.
    m_pkDevice->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    m_pkDevice->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    m_pkDevice->SetRenderState(D3DRS_FOGSTART, Bits(0.0f));
    m_pkDevice->SetRenderState(D3DRS_FOGEND, Bits(0.25f));
    struct Screen
    {
        float x, y, z, rhw;
        D3DCOLOR uiDiffuse, uiSpecular;
    };
    Screen akQuad[4];
    for (int i = 0; i < 4; ++i)
        akQuad[i] = {i & 1 ? 16.0f : 0.0f, i & 2 ? 16.0f : 0.0f, 0.5f, 1.0f, 0xFFFFFFFFu, 0x80000000u};
    Clear(D3DCOLOR_XRGB(0, 0, 255));
    m_pkDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR);
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(Screen)), D3D_OK);
    Capture();
    ExpectPixel(8, 8, {128, 128, 128}, 3);
    WriteOnFailure("FogFactorsFollowTheirSourceAndFormula");
}

// Vertex fog takes the camera-space depth's magnitude. A white quad filling the view at camera-space z = -0.5
// (a projection whose depth is -z keeps it in front), fogged to black, so the pixel is 255 f with d = |z| = 0.5:
// LINEAR 0..1 gives (1 - 0.5) / 1 = 0.5; LINEAR -1..0 gives (0 - 0.5) / 1, clamped to 0; EXP with density 1
// gives e^-0.5 = 0.607; EXP2 with density 1 gives e^-0.25 = 0.779.
TEST_F(D3D9FixedFunctionTest, VertexFogUsesTheDepthsMagnitude)
{
    struct Vertex
    {
        float x, y, z;
        D3DCOLOR uiDiffuse;
    };
    struct Case
    {
        const char* pcName;
        D3DFOGMODE eMode;
        float fStart, fEnd, fDensity;
        int iExpected;
    };
    const Case akCases[] = {
        {"linear 0..1", D3DFOG_LINEAR, 0.0f, 1.0f, 1.0f, 128},
        {"linear -1..0", D3DFOG_LINEAR, -1.0f, 0.0f, 1.0f, 0},
        {"exp", D3DFOG_EXP, 0.0f, 1.0f, 1.0f, 155},
        {"exp2", D3DFOG_EXP2, 0.0f, 1.0f, 1.0f, 199},
    };
    const D3DMATRIX kIdentity = Identity();
    D3DMATRIX kProjection = Identity();
    kProjection._33 = -1.0f;
    m_pkDevice->SetTransform(D3DTS_WORLD, &kIdentity);
    m_pkDevice->SetTransform(D3DTS_VIEW, &kIdentity);
    m_pkDevice->SetTransform(D3DTS_PROJECTION, &kProjection);
    m_pkDevice->SetRenderState(D3DRS_FOGENABLE, TRUE);
    m_pkDevice->SetRenderState(D3DRS_FOGCOLOR, D3DCOLOR_XRGB(0, 0, 0));
    m_pkDevice->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    const Vertex akQuad[] = {{-1, 1, -0.5f, 0xFFFFFFFFu},
                             {1, 1, -0.5f, 0xFFFFFFFFu},
                             {-1, -1, -0.5f, 0xFFFFFFFFu},
                             {1, -1, -0.5f, 0xFFFFFFFFu}};
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        m_pkDevice->SetRenderState(D3DRS_FOGVERTEXMODE, kCase.eMode);
        m_pkDevice->SetRenderState(D3DRS_FOGSTART, Bits(kCase.fStart));
        m_pkDevice->SetRenderState(D3DRS_FOGEND, Bits(kCase.fEnd));
        m_pkDevice->SetRenderState(D3DRS_FOGDENSITY, Bits(kCase.fDensity));
        Clear(D3DCOLOR_XRGB(0, 0, 255));
        m_pkDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(Vertex)), D3D_OK);
        Capture();
        const int v = kCase.iExpected;
        ExpectPixel(32, 32, {v, v, v}, 3);
    }
    WriteOnFailure("VertexFogUsesTheDepthsMagnitude");
}

// Lighting in Direct3D's left-handed camera space (the camera looks along +z), white material, the quad at depth
// 4 facing the camera (normal (0, 0, -1)) with corners (+-2, +-2, 4): each corner is sqrt(24) = 4.899 from the
// eye, N.L = 4 / 4.899 = 0.8165 toward a light at the eye, and the corners light alike, so the centre pixel is
// their value.
TEST_F(D3D9FixedFunctionTest, LightsFollowDirect3DsFormulas)
{
    struct Vertex
    {
        float x, y, z, nx, ny, nz;
    };
    struct Case
    {
        const char* pcName;
        D3DLIGHTTYPE eType;
        D3DVECTOR kDirection;
        float fRange, fAtt0, fAtt1, fTheta, fPhi, fFalloff;
        int iExpected;
    };
    constexpr float kDeg = 3.14159265f / 180.0f;
    const Case akCases[] = {
        // Directional along (0, 0.6, 0.8), given unnormalised: N.L = 0.8.
        {"directional", D3DLIGHT_DIRECTIONAL, {0.0f, 3.0f, 4.0f}, 0, 1, 0, 0, 0, 0, 204},
        // Point at the eye: attenuation 1 / (1 + 0.25 * 4.899) = 0.4495, times 0.8165: 94.
        {"point inside range", D3DLIGHT_POINT, {0, 0, 1}, 5.0f, 1, 0.25f, 0, 0, 0, 94},
        {"point beyond range", D3DLIGHT_POINT, {0, 0, 1}, 4.8f, 1, 0.25f, 0, 0, 0, 0},
        // Spot along +z: rho = 0.8165 (35.3 degrees off the axis).
        // Theta 80, Phi 100: inside the inner cone (cos 40 = 0.766): 0.8165.
        {"spot inside theta", D3DLIGHT_SPOT, {0, 0, 1}, 10.0f, 1, 0, 80 * kDeg, 100 * kDeg, 1, 208},
        // Theta 60, Phi 90: ((0.8165 - cos 45) / (cos 30 - cos 45))^falloff = 0.6883 (falloff 1), 0.4738 (2).
        {"spot between, falloff 1", D3DLIGHT_SPOT, {0, 0, 1}, 10.0f, 1, 0, 60 * kDeg, 90 * kDeg, 1, 143},
        {"spot between, falloff 2", D3DLIGHT_SPOT, {0, 0, 1}, 10.0f, 1, 0, 60 * kDeg, 90 * kDeg, 2, 99},
        // Theta 40, Phi 60: outside the outer cone (cos 30 = 0.866).
        {"spot outside phi", D3DLIGHT_SPOT, {0, 0, 1}, 10.0f, 1, 0, 40 * kDeg, 60 * kDeg, 1, 0},
    };
    WorldSpace();
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
    D3DMATERIAL9 kMaterial{};
    kMaterial.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    m_pkDevice->SetMaterial(&kMaterial);
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        D3DLIGHT9 kLight{};
        kLight.Type = kCase.eType;
        kLight.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        kLight.Direction = kCase.kDirection;
        kLight.Range = kCase.fRange;
        kLight.Attenuation0 = kCase.fAtt0;
        kLight.Attenuation1 = kCase.fAtt1;
        kLight.Theta = kCase.fTheta;
        kLight.Phi = kCase.fPhi;
        kLight.Falloff = kCase.fFalloff;
        ASSERT_EQ(m_pkDevice->SetLight(0, &kLight), D3D_OK);
        m_pkDevice->LightEnable(0, TRUE);
        Clear(D3DCOLOR_XRGB(0, 0, 255));
        DrawWorldQuad<Vertex>(D3DFVF_XYZ | D3DFVF_NORMAL, 4.0f,
                              [](float x, float y, float z) { return Vertex{x, y, z, 0, 0, -1}; });
        Capture();
        const int v = kCase.iExpected;
        ExpectPixel(32, 32, {v, v, v}, 2);
    }
    WriteOnFailure("LightsFollowDirect3DsFormulas");
}

// Specular with the half vector H = norm(L + V), power 10, a directional light straight into the scene
// (L = (0, 0, -1)), black diffuse. Non-local viewer: V = (0, 0, -1) (toward the viewer along the view axis), so
// H = N and the corners are fully lit: 255. Local viewer: V = -P / |P| at corner (2, 2, 4) gives
// H = norm(-0.408, -0.408, -1.816), N.H = 0.9530, 0.9530^10 = 0.618: 158.
TEST_F(D3D9FixedFunctionTest, SpecularFollowsTheLocalOrNonLocalViewer)
{
    struct Vertex
    {
        float x, y, z, nx, ny, nz;
    };
    WorldSpace();
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
    m_pkDevice->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    D3DMATERIAL9 kMaterial{};
    kMaterial.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    kMaterial.Power = 10.0f;
    m_pkDevice->SetMaterial(&kMaterial);
    D3DLIGHT9 kLight{};
    kLight.Type = D3DLIGHT_DIRECTIONAL;
    kLight.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    kLight.Direction = {0.0f, 0.0f, 1.0f};
    m_pkDevice->SetLight(0, &kLight);
    m_pkDevice->LightEnable(0, TRUE);
    for (BOOL bLocal : {FALSE, TRUE})
    {
        m_pkDevice->SetRenderState(D3DRS_LOCALVIEWER, bLocal);
        Clear(D3DCOLOR_XRGB(0, 0, 255));
        DrawWorldQuad<Vertex>(D3DFVF_XYZ | D3DFVF_NORMAL, 4.0f,
                              [](float x, float y, float z) { return Vertex{x, y, z, 0, 0, -1}; });
        Capture();
        const int v = bLocal ? 158 : 255;
        ExpectPixel(32, 32, {v, v, v}, 2);
    }
    WriteOnFailure("SpecularFollowsTheLocalOrNonLocalViewer");
}

// Material colour sources apply per colour: diffuse from COLOR2 (the vertex specular, green), ambient from COLOR1
// (the vertex diffuse, blue) under a white global ambient, emissive from the material (0.5, 0, 0). A directional
// light along +z (N.L = 1): colour = emissive + ambient + diffuse = (128, 255, 255).
TEST_F(D3D9FixedFunctionTest, MaterialSourcesApplyPerVertexColour)
{
    struct Vertex
    {
        float x, y, z, nx, ny, nz;
        D3DCOLOR uiDiffuse, uiSpecular;
    };
    WorldSpace();
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
    m_pkDevice->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_XRGB(255, 255, 255));
    m_pkDevice->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR2);
    m_pkDevice->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    m_pkDevice->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
    D3DMATERIAL9 kMaterial{};
    kMaterial.Emissive = {128.0f / 255.0f, 0.0f, 0.0f, 1.0f};
    m_pkDevice->SetMaterial(&kMaterial);
    D3DLIGHT9 kLight{};
    kLight.Type = D3DLIGHT_DIRECTIONAL;
    kLight.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    kLight.Direction = {0.0f, 0.0f, 1.0f};
    m_pkDevice->SetLight(0, &kLight);
    m_pkDevice->LightEnable(0, TRUE);
    Clear(D3DCOLOR_XRGB(0, 0, 0));
    DrawWorldQuad<Vertex>(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR, 4.0f,
                          [](float x, float y, float z)
                          { return Vertex{x, y, z, 0, 0, -1, D3DCOLOR_XRGB(0, 0, 255), D3DCOLOR_XRGB(0, 255, 0)}; });
    Capture();
    ExpectPixel(32, 32, {128, 255, 255}, 2);
    WriteOnFailure("MaterialSourcesApplyPerVertexColour");
}

// Texture coordinates through the texture matrix, as row vectors with Direct3D's padding, and projected by the
// last component the COUNT produces. A 2x2 texture: red (0, 0), green (1, 0), blue (0, 1), white (1, 1) texels.
TEST_F(D3D9FixedFunctionTest, TextureTransformsPadProjectAndGenerateAsDirect3D)
{
    struct Vertex
    {
        float x, y, z;
        float t[4];
    };
    struct Case
    {
        const char* pcName;
        DWORD uiFVFCoords;
        float afCoords[4];
        DWORD uiFlags;
        float f31, f33; // matrix entries over identity
        Rgb kExpected;
    };
    const Case akCases[] = {
        // (0.6, 0.2, 2) / 2 = (0.3, 0.1): red; unprojected (0.6, 0.2) would be green.
        {"COUNT3 projected, 3 components",
         D3DFVF_TEXCOORDSIZE3(0),
         {0.6f, 0.2f, 2.0f, 0},
         D3DTTFF_COUNT3 | D3DTTFF_PROJECTED,
         0,
         1,
         {255, 0, 0}},
        // (0.6, 1.4, 0, 2) / 2 = (0.3, 0.7): blue; a division by the third (0) or none would not be.
        {"COUNT4 projected, 4 components",
         D3DFVF_TEXCOORDSIZE4(0),
         {0.6f, 1.4f, 0.0f, 2.0f},
         D3DTTFF_COUNT4 | D3DTTFF_PROJECTED,
         0,
         1,
         {0, 0, 255}},
        // PROJECTED without a COUNT divides by the last of the coordinates' own components: the fourth,
        // (0.6, 1.4, 0, 2) / 2 = (0.3, 0.7), blue, as COUNT4 | PROJECTED does...
        {"PROJECTED alone, 4 components",
         D3DFVF_TEXCOORDSIZE4(0),
         {0.6f, 1.4f, 0.0f, 2.0f},
         D3DTTFF_PROJECTED,
         0,
         1,
         {0, 0, 255}},
        // ...and the third of three, (0.6, 0.2, 2) / 2 = (0.3, 0.1), red.
        {"PROJECTED alone, 3 components",
         D3DFVF_TEXCOORDSIZE3(0),
         {0.6f, 0.2f, 2.0f, 0},
         D3DTTFF_PROJECTED,
         0,
         1,
         {255, 0, 0}},
        // 0xFFFFFFFF holds no valid COUNT (255): Direct3D 9 counts the three components, through the matrix, and
        // projects them, as COUNT3 | PROJECTED: (1.2, 0.2, 2 * 2) / 4 = (0.3, 0.05), red; dividing by a padded
        // fourth component (0) would draw black, and leaving out the matrix (1.2, 0.2) / 2 green.
        {"0xFFFFFFFF, 3 components", D3DFVF_TEXCOORDSIZE3(0), {1.2f, 0.2f, 2.0f, 0}, 0xFFFFFFFFu, 0, 2, {255, 0, 0}},
        // (0.6, 0.2) pads to (0.6, 0.2, 1, 0); _33 = 2 makes the third 2: (0.3, 0.1), red.
        {"COUNT3 projected, 2 components",
         D3DFVF_TEXCOORDSIZE2(0),
         {0.6f, 0.2f, 0, 0},
         D3DTTFF_COUNT3 | D3DTTFF_PROJECTED,
         0,
         2,
         {255, 0, 0}},
        // (0.2, 0.2, 1, 0): _31 = 0.5 adds 0.5 to u through the padded 1: (0.7, 0.2), green.
        {"COUNT2, 2 components, translation in the third row",
         D3DFVF_TEXCOORDSIZE2(0),
         {0.2f, 0.2f, 0, 0},
         D3DTTFF_COUNT2,
         0.5f,
         1,
         {0, 255, 0}},
    };
    WorldSpace();
    m_pkDevice->SetTexture(0, Texture(2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}));
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        D3DMATRIX kM = Identity();
        kM._31 = kCase.f31;
        kM._33 = kCase.f33;
        m_pkDevice->SetTransform(D3DTS_TEXTURE0, &kM);
        m_pkDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, kCase.uiFlags);
        Clear(D3DCOLOR_XRGB(0, 0, 0));
        DrawWorldQuad<Vertex>(D3DFVF_XYZ | D3DFVF_TEX1 | kCase.uiFVFCoords, 4.0f,
                              [&](float x, float y, float z)
                              {
                                  Vertex k{x, y, z, {}};
                                  std::memcpy(k.t, kCase.afCoords, sizeof(k.t));
                                  return k;
                              });
        Capture();
        ExpectPixel(32, 32, kCase.kExpected, 0);
    }

    // Camera-space positions: the quad spans x, y in -2..2 at depth 4; u = 0.25 x + 0.5, v = 0.5 - 0.25 y maps
    // it onto the texture upright (camera +y is up, texture v runs down).
    D3DMATRIX kM{};
    kM._11 = 0.25f, kM._22 = -0.25f, kM._41 = 0.5f, kM._42 = 0.5f;
    m_pkDevice->SetTransform(D3DTS_TEXTURE0, &kM);
    m_pkDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    m_pkDevice->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION);
    Clear(D3DCOLOR_XRGB(0, 0, 0));
    DrawWorldQuad<Vertex>(D3DFVF_XYZ | D3DFVF_TEX1, 4.0f,
                          [](float x, float y, float z) {
                              return Vertex{x, y, z, {}};
                          });
    Capture();
    ExpectPixel(20, 20, {255, 0, 0}, 0);
    ExpectPixel(44, 20, {0, 255, 0}, 0);
    ExpectPixel(20, 44, {0, 0, 255}, 0);
    ExpectPixel(44, 44, {255, 255, 255}, 0);

    // Camera-space normal and (non-local) reflection vector: both are (0, 0, -1) for the camera-facing quad
    // (R = I - 2 (N.I) N with I = (0, 0, 1)); u = -0.35 z, v = -0.85 z gives (0.35, 0.85): blue. A normal or view
    // axis of the opposite sign would give (0.65, 0.15): green.
    kM = D3DMATRIX{};
    kM._31 = -0.35f, kM._32 = -0.85f;
    m_pkDevice->SetTransform(D3DTS_TEXTURE0, &kM);
    struct LitVertex
    {
        float x, y, z, nx, ny, nz;
    };
    for (DWORD uiGen : {DWORD(D3DTSS_TCI_CAMERASPACENORMAL), DWORD(D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR)})
    {
        m_pkDevice->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, uiGen);
        Clear(D3DCOLOR_XRGB(0, 0, 0));
        DrawWorldQuad<LitVertex>(D3DFVF_XYZ | D3DFVF_NORMAL, 4.0f,
                                 [](float x, float y, float z) { return LitVertex{x, y, z, 0, 0, -1}; });
        Capture();
        ExpectPixel(32, 32, {0, 0, 255}, 0);
    }
    WriteOnFailure("TextureTransformsPadProjectAndGenerateAsDirect3D");
}
} // namespace fixed_function_pictures
