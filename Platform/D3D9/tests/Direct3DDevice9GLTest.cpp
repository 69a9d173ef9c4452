// Pictures through the GL backend, offscreen: expected pixels are computed here; a failing test writes what it
// rendered to a PPM file in the working (build) folder.
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "D3D9DeviceTest.h"
#include "D3D9Recording.h"
#include "d3d9.h"

namespace
{
// Side of the square back buffer the pictures are computed for. One unit of clip space is
// therefore 32 pixels, which the expected positions further down rely on.
constexpr UINT kSize = 64;

struct ScreenVertex
{
    // Positions are already in pixels and rhw is 1, so no transform applies to them. The member
    // order has to follow kScreenFVF: position with rhw, diffuse colour, one pair of texture
    // coordinates.
    float x, y, z, rhw;
    D3DCOLOR uiColor;
    float u, v;
};
constexpr DWORD kScreenFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct LitVertex
{
    // Laid out for kLitFVF: position, normal, texture coordinates, 32 bytes per vertex. These
    // vertices go through the world, view and projection transforms.
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr DWORD kLitFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

using Rgb = D3D9TestRgb;

// Shared base of the picture tests. The usual course of a test is to set state, draw, call
// Capture, compare with ExpectPixel, and end with WriteOnFailure, which takes the name for the
// picture.
class Direct3DDevice9GLTest : public D3D9DeviceTest
{
protected:
    // GoogleTest does not run a test body after a skip or a fatal failure in SetUp, so the tests
    // here use the device without checking it first.
    void SetUp() override { StartDevice(); }

    // Returns a one-level managed texture filled with one colour; the caller owns the reference
    // and must release it. The checks are EXPECTs because an ASSERT cannot be used in a function
    // that returns a value.
    IDirect3DTexture9* SolidTexture(UINT uiSize, D3DCOLOR uiColor)
    {
        IDirect3DTexture9* pkTexture = nullptr;
        EXPECT_EQ(
            m_pkDevice->CreateTexture(uiSize, uiSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkTexture, nullptr),
            D3D_OK);
        D3DLOCKED_RECT kLocked{};
        pkTexture->LockRect(0, &kLocked, nullptr, 0);
        for (UINT y = 0; y < uiSize; ++y)
            for (UINT x = 0; x < uiSize; ++x)
                std::memcpy(static_cast<uint8_t*>(kLocked.pBits) + y * kLocked.Pitch + x * 4, &uiColor, 4);
        pkTexture->UnlockRect(0);
        return pkTexture;
    }
    // Draws an axis-aligned rectangle at depth 0.5 with texture coordinates 0 to 1 across it. It
    // leaves kScreenFVF set on the device, so a test that uses another vertex layout has to set
    // its own FVF afterwards.
    void DrawScreenQuad(float fX0, float fY0, float fX1, float fY1, D3DCOLOR uiColor)
    {
        // Strip order is top left, top right, bottom left, bottom right. That makes the first
        // triangle clockwise on screen, which the default counter-clockwise culling keeps.
        ScreenVertex akQuad[] = {{fX0, fY0, 0.5f, 1.0f, uiColor, 0, 0},
                                 {fX1, fY0, 0.5f, 1.0f, uiColor, 1, 0},
                                 {fX0, fY1, 0.5f, 1.0f, uiColor, 0, 1},
                                 {fX1, fY1, 0.5f, 1.0f, uiColor, 1, 1}};
        m_pkDevice->SetFVF(kScreenFVF);
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(ScreenVertex)), D3D_OK);
    }
};

TEST_F(Direct3DDevice9GLTest, PretransformedQuadsHitExactPixels)
{
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Stage 0 passes the vertex colour through unchanged, so no texture takes part in the result.
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    m_pkDevice->BeginScene();
    DrawScreenQuad(10, 12, 20, 30, D3DCOLOR_XRGB(255, 0, 0));
    m_pkDevice->EndScene();
    Capture();
    // Left and top edges belong to the rectangle, right and bottom edges do not: 10..20 by 12..30
    // fills columns 10 to 19 and rows 12 to 29. The two corners inside and a neighbour beyond each
    // of the four sides catch a shift of a single pixel.
    ExpectPixel(10, 12, {255, 0, 0}, 0);
    ExpectPixel(19, 29, {255, 0, 0}, 0);
    ExpectPixel(9, 12, {0, 0, 255}, 0);
    ExpectPixel(10, 11, {0, 0, 255}, 0);
    ExpectPixel(20, 20, {0, 0, 255}, 0);
    ExpectPixel(15, 30, {0, 0, 255}, 0);
    WriteOnFailure("PretransformedQuadsHitExactPixels");
}

// A dirty group equal to what GL holds costs no GL call; a changed one is applied; a clear, which changes the
// write masks behind the groups, makes the next draw apply them again.
TEST_F(Direct3DDevice9GLTest, StateGroupsApplyOnlyWhatChangedAndForgetWhatAClearChanged)
{
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
    DrawScreenQuad(0, 0, 8, 8, D3DCOLOR_XRGB(255, 0, 0));
    // The first draw has to bring GL to the state set above, so its calls are left out and
    // counting starts after it.
    const uint64_t uiAfterFirst = detail::GetD3D9GLCallCount(m_pkDevice);
    ASSERT_GT(uiAfterFirst, 0u);
    // The same values again: the blend and raster groups are dirty but unchanged.
    m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // Counter-clockwise culling and disabled blending are Direct3D's defaults and were not changed
    // before, so these two calls set values already in force.
    m_pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    DrawScreenQuad(8, 0, 16, 8, D3DCOLOR_XRGB(255, 0, 0));
    const uint64_t uiSame = detail::GetD3D9GLCallCount(m_pkDevice) - uiAfterFirst;
    m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Read again after the state changes, so that the difference below counts the draw with its
    // changed groups alone.
    const uint64_t uiBefore = detail::GetD3D9GLCallCount(m_pkDevice);
    DrawScreenQuad(16, 0, 24, 8, D3DCOLOR_XRGB(255, 0, 0));
    const uint64_t uiChanged = detail::GetD3D9GLCallCount(m_pkDevice) - uiBefore;
    // The margin of 8 keeps a small difference from passing: if the unchanged draw costs 10 calls,
    // the changed one must cost at least 19.
    EXPECT_LT(uiSame + 8, uiChanged) << "unchanged groups were applied again";

    // Colour writes off; a clear turns GL's mask on for itself; the next draw must still write nothing.
    m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    m_pkDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    // With the write mask at 0 this green quad must leave no trace. It also puts the zero mask
    // into GL before the clear changes it.
    DrawScreenQuad(0, 16, 16, 32, D3DCOLOR_XRGB(0, 255, 0));
    // Clear is not bound by the colour write mask, so it paints the whole target blue, including
    // the red quads in the top rows.
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
    DrawScreenQuad(0, 16, 16, 32, D3DCOLOR_XRGB(0, 255, 0));
    Capture();
    // Green here would mean the last draw ran with the mask the clear had left on. Blue at (4, 4),
    // where a red quad was, shows that the clear itself did write.
    ExpectPixel(4, 20, {0, 0, 255}, 0);
    ExpectPixel(4, 4, {0, 0, 255}, 0);
    WriteOnFailure("StateGroupsApplyOnlyWhatChangedAndForgetWhatAClearChanged");
}

// Flat shading takes the colour of each triangle's first vertex.
TEST_F(Direct3DDevice9GLTest, FlatShadedTriangleTakesItsFirstVertexColour)
{
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    // Culling is off so that the winding of the triangle has no say in the result.
    m_pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_pkDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    // Three different corner colours tell the cases apart: smooth shading would mix them, and
    // OpenGL's default of taking the last vertex would give blue.
    ScreenVertex akTriangle[] = {{0, 0, 0.5f, 1.0f, D3DCOLOR_XRGB(255, 0, 0), 0, 0},
                                 {64, 0, 0.5f, 1.0f, D3DCOLOR_XRGB(0, 255, 0), 0, 0},
                                 {0, 64, 0.5f, 1.0f, D3DCOLOR_XRGB(0, 0, 255), 0, 0}};
    m_pkDevice->SetFVF(kScreenFVF);
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, akTriangle, sizeof(ScreenVertex)), D3D_OK);
    Capture();
    // One point near each corner, inside the diagonal from (64, 0) to (0, 64): for (50, 5) the sum
    // is 55, below 64.
    ExpectPixel(2, 2, {255, 0, 0}, 0);
    ExpectPixel(50, 5, {255, 0, 0}, 0);
    ExpectPixel(5, 50, {255, 0, 0}, 0);
    WriteOnFailure("FlatShadedTriangleTakesItsFirstVertexColour");
}

// Pre-transformed vertices are placed by the viewport in force at their draw: a full-screen quad drawn after a
// pass into a smaller target covers the whole back buffer.
TEST_F(Direct3DDevice9GLTest, PretransformedQuadFollowsTheViewportOfItsTarget)
{
    IDirect3DTexture9* pkTarget = nullptr;
    // A side of 16 against the back buffer's 64 makes a viewport left over from this pass easy to
    // notice.
    ASSERT_EQ(m_pkDevice->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pkTarget,
                                        nullptr),
              D3D_OK);
    IDirect3DSurface9* pkTargetSurface = nullptr;
    IDirect3DSurface9* pkBack = nullptr;
    // GetSurfaceLevel and GetRenderTarget both add a reference, so the two surfaces are released
    // at the end along with the texture.
    pkTarget->GetSurfaceLevel(0, &pkTargetSurface);
    m_pkDevice->GetRenderTarget(0, &pkBack);
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    // SetRenderTarget also resets the viewport to the full size of the new target, here 16x16, and
    // below back to 64x64.
    ASSERT_EQ(m_pkDevice->SetRenderTarget(0, pkTargetSurface), D3D_OK);
    DrawScreenQuad(0, 0, 16, 16, D3DCOLOR_XRGB(0, 255, 0));
    ASSERT_EQ(m_pkDevice->SetRenderTarget(0, pkBack), D3D_OK);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    // The draw has the same state and vertex format as the one into the small target; what differs
    // is the viewport, so a backend that refreshes it only with other state would misplace this
    // quad.
    DrawScreenQuad(0, 0, kSize, kSize, D3DCOLOR_XRGB(255, 0, 0));
    Capture();
    ExpectPixel(0, 0, {255, 0, 0}, 0);
    ExpectPixel(kSize - 1, kSize - 1, {255, 0, 0}, 0);
    ExpectPixel(kSize / 2, kSize - 1, {255, 0, 0}, 0);
    // A smaller viewport on the same target places the next quad inside it.
    D3DVIEWPORT9 kViewport = {16, 16, 32, 32, 0.0f, 1.0f};
    // The viewport covers pixels 16 to 47 in both directions.
    m_pkDevice->SetViewport(&kViewport);
    // Pre-transformed positions stay relative to the target, not to the viewport: the quad starts
    // at 16, not at 16 + 16 = 32.
    DrawScreenQuad(16, 16, 48, 48, D3DCOLOR_XRGB(0, 0, 255));
    Capture();
    // Both ends of the blue square are checked, then the red neighbours one pixel outside it at 15
    // and 48.
    ExpectPixel(16, 16, {0, 0, 255}, 0);
    ExpectPixel(47, 47, {0, 0, 255}, 0);
    ExpectPixel(48, 48, {255, 0, 0}, 0);
    ExpectPixel(15, 15, {255, 0, 0}, 0);
    pkTargetSurface->Release();
    pkBack->Release();
    pkTarget->Release();
    WriteOnFailure("PretransformedQuadFollowsTheViewportOfItsTarget");
}

TEST_F(Direct3DDevice9GLTest, AlphaBlendsOverAClearedTarget)
{
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_pkDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pkDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    // The blend factor comes from the alpha that leaves the texture stages, so the alpha argument
    // has to name the vertex colour as well.
    m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    DrawScreenQuad(0, 0, 32, 64, D3DCOLOR_ARGB(64, 255, 0, 0));
    Capture();
    int iA = 64;
    // With an alpha of 64 the red source gives 255 * 64 / 255 = 64 and the blue target keeps 255 *
    // 191 / 255 = 191. No tolerance of 0 is asked for here because blending rounds.
    ExpectPixel(5, 5, {255 * iA / 255, 0, 255 * (255 - iA) / 255});
    // The quad ends at column 32, so column 40 still shows the cleared colour.
    ExpectPixel(40, 5, {0, 0, 255}, 0);
    WriteOnFailure("AlphaBlendsOverAClearedTarget");
}

TEST_F(Direct3DDevice9GLTest, TwoStageModulate2xCombine)
{
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    IDirect3DTexture9* pkTexture = SolidTexture(4, D3DCOLOR_ARGB(255, 60, 120, 30));
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    // The texture factor is a constant colour that stage 1 reads through D3DTA_TFACTOR.
    m_pkDevice->SetRenderState(D3DRS_TEXTUREFACTOR, D3DCOLOR_ARGB(255, 200, 100, 255));
    m_pkDevice->SetTexture(0, pkTexture);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pkDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
    // D3DTA_CURRENT is the result of the stage before, here the texel that stage 0 selected.
    m_pkDevice->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    m_pkDevice->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    // Alpha is disabled by default in stages after the first; selecting the current alpha carries
    // it on unchanged.
    m_pkDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    DrawScreenQuad(0, 0, 64, 64, D3DCOLOR_XRGB(255, 255, 255));
    Capture();
    // Doubles the product of two byte colours and stops at 255, in the way MODULATE2X saturates.
    auto Mod2x = [](int a, int b) { return std::min(255, a * b * 2 / 255); };
    // The expected colour is (94, 94, 60): 60 * 200 * 2 / 255 and 120 * 100 * 2 / 255 are both 94,
    // and 30 * 255 * 2 / 255 is 60.
    ExpectPixel(32, 32, {Mod2x(60, 200), Mod2x(120, 100), Mod2x(30, 255)});
    pkTexture->Release();
    WriteOnFailure("TwoStageModulate2xCombine");
}

TEST_F(Direct3DDevice9GLTest, RenderToTextureThenSampledKeepsOrientation)
{
    IDirect3DTexture9* pkTarget = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pkTarget,
                                        nullptr),
              D3D_OK);
    IDirect3DSurface9* pkTargetSurface = nullptr;
    IDirect3DSurface9* pkBack = nullptr;
    pkTarget->GetSurfaceLevel(0, &pkTargetSurface);
    m_pkDevice->GetRenderTarget(0, &pkBack);

    // Top-left quarter red, the rest green.
    ASSERT_EQ(m_pkDevice->SetRenderTarget(0, pkTargetSurface), D3D_OK);
    // The full clear has to come first; the clear with a rectangle then repaints just that part of
    // it.
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 255, 0), 1.0f, 0);
    // The members are x1, y1, x2, y2 with the far sides exclusive, so this covers texels 0 to 15
    // both ways.
    D3DRECT kQuarter = {0, 0, 16, 16};
    m_pkDevice->Clear(1, &kQuarter, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 0), 1.0f, 0);

    // The texture must stop being the render target before it is sampled; reading a target that is
    // being drawn to has no defined result.
    m_pkDevice->SetRenderTarget(0, pkBack);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    m_pkDevice->SetTexture(0, pkTarget);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pkDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    m_pkDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    // The 32x32 texture is stretched to 64x64 pixels, so its red quarter should cover pixels 0 to
    // 31 in both directions.
    DrawScreenQuad(0, 0, 64, 64, D3DCOLOR_XRGB(255, 255, 255));
    Capture();
    // OpenGL counts rows from the bottom. A picture turned upside down would show red at (8, 40),
    // and one mirrored sideways at (40, 8).
    ExpectPixel(8, 8, {255, 0, 0}, 0);
    ExpectPixel(40, 8, {0, 255, 0}, 0);
    ExpectPixel(8, 40, {0, 255, 0}, 0);
    // The texture is taken off the stage before the test gives up its references.
    m_pkDevice->SetTexture(0, nullptr);
    pkTargetSurface->Release();
    pkBack->Release();
    pkTarget->Release();
    WriteOnFailure("RenderToTextureThenSampledKeepsOrientation");
}

TEST_F(Direct3DDevice9GLTest, LitTexturedFoggedTriangleList)
{
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    IDirect3DTexture9* pkTexture = SolidTexture(4, D3DCOLOR_ARGB(255, 200, 100, 50));
    m_pkDevice->SetTexture(0, pkTexture);
    D3DMATERIAL9 kMaterial{};
    // Ambient and emissive colours stay zero, so the light's diffuse part is the whole lit colour.
    kMaterial.Diffuse = {1, 1, 1, 1};
    m_pkDevice->SetMaterial(&kMaterial);
    D3DLIGHT9 kLight{};
    kLight.Type = D3DLIGHT_DIRECTIONAL;
    kLight.Diffuse = {0.5f, 0.5f, 0.5f, 1};
    // The light travels along +z and the normals point along -z, so the two face each other and
    // the surface gets the full 0.5.
    kLight.Direction = {0, 0, 1};
    m_pkDevice->SetLight(0, &kLight);
    m_pkDevice->LightEnable(0, TRUE);
    m_pkDevice->SetRenderState(D3DRS_FOGENABLE, TRUE);
    m_pkDevice->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    m_pkDevice->SetRenderState(D3DRS_FOGCOLOR, D3DCOLOR_XRGB(0, 0, 255));
    // Render states are DWORDs, so float values are handed over as their bit patterns; a plain
    // conversion of 1.0f would store the integer 1.
    m_pkDevice->SetRenderState(D3DRS_FOGSTART, std::bit_cast<DWORD>(0.0f));
    m_pkDevice->SetRenderState(D3DRS_FOGEND, std::bit_cast<DWORD>(1.0f));

    // Identity transforms: eye depth 0.5, so the linear fog factor is one half. Clockwise on screen, so the
    // default culling keeps it.
    IDirect3DVertexBuffer9* pkVB = nullptr;
    // Managed and write-only: the buffer is filled once through a lock and then only drawn from.
    ASSERT_EQ(m_pkDevice->CreateVertexBuffer(6 * sizeof(LitVertex), D3DUSAGE_WRITEONLY, kLitFVF, D3DPOOL_MANAGED, &pkVB,
                                             nullptr),
              D3D_OK);
    // Corners at (-1, 1), (3, 1) and (-1, -3) make one triangle large enough to cover the whole
    // clip square, so the centre and the corner of the picture show the same colour.
    LitVertex akTriangles[] = {{-1, 1, 0.5f, 0, 0, -1, 0, 0},  {3, 1, 0.5f, 0, 0, -1, 1, 0},
                               {-1, -3, 0.5f, 0, 0, -1, 0, 1}, {-1, 1, 0.6f, 0, 0, -1, 0, 0},
                               {-1, -3, 0.6f, 0, 0, -1, 0, 1}, {3, 1, 0.6f, 0, 0, -1, 1, 0}};
    void* pvData = nullptr;
    ASSERT_EQ(pkVB->Lock(0, 0, &pvData, 0), D3D_OK);
    std::memcpy(pvData, akTriangles, sizeof(akTriangles));
    pkVB->Unlock();
    // The stride must be that of the type behind kLitFVF, or the second vertex would already be
    // read from the wrong place.
    m_pkDevice->SetStreamSource(0, pkVB, 0, sizeof(LitVertex));
    m_pkDevice->SetFVF(kLitFVF);
    m_pkDevice->BeginScene();
    // The second triangle is wound counter-clockwise behind the first: culled, it must not show.
    ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    m_pkDevice->EndScene();
    ASSERT_EQ(m_pkDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    Capture();
    // Lit: texture x light 0.5; fogged half-way to blue.
    ExpectPixel(32, 32, {50, 25, 12 + 128}, 3);
    // Red 200 is lit to 100 and fogged to 50, green 100 to 25. Blue 50 gives 12.5 plus 127.5 of
    // the fog colour, or 140. The tolerance of 3 takes up the rounding of these steps.
    ExpectPixel(2, 2, {50, 25, 12 + 128}, 3);
    pkVB->Release();
    pkTexture->Release();
    WriteOnFailure("LitTexturedFoggedTriangleList");
}
} // namespace

namespace
{
struct PlainVertex
{
    // Sixteen bytes: an untransformed position and a colour, matching D3DFVF_XYZ | D3DFVF_DIFFUSE.
    float x, y, z;
    D3DCOLOR uiColor;
};

// Adds helpers for tests that feed the device from buffers. The device still comes from the
// inherited SetUp, and the buffers the helpers return belong to the test that asked for them.
class Direct3DDevice9GLInputTest : public Direct3DDevice9GLTest
{
protected:
    // Puts the vertices into a managed buffer of exactly their size, which the bounds tests count
    // on: four vertices mean that vertex 4 is already outside. Pass 0 as the FVF when a vertex
    // declaration describes the data.
    template <class T> IDirect3DVertexBuffer9* VertexBuffer(const std::vector<T>& kVertices, DWORD uiFVF)
    {
        IDirect3DVertexBuffer9* pkVB = nullptr;
        EXPECT_EQ(m_pkDevice->CreateVertexBuffer(static_cast<UINT>(kVertices.size() * sizeof(T)), D3DUSAGE_WRITEONLY,
                                                 uiFVF, D3DPOOL_MANAGED, &pkVB, nullptr),
                  D3D_OK);
        void* pvData = nullptr;
        EXPECT_EQ(pkVB->Lock(0, 0, &pvData, 0), D3D_OK);
        std::memcpy(pvData, kVertices.data(), kVertices.size() * sizeof(T));
        pkVB->Unlock();
        return pkVB;
    }
    // Picks the index format by element size: 4 bytes give 32-bit indices, another size gives
    // 16-bit ones, so T should be uint16_t or uint32_t.
    template <class T> IDirect3DIndexBuffer9* IndexBuffer(const std::vector<T>& kIndices)
    {
        IDirect3DIndexBuffer9* pkIB = nullptr;
        EXPECT_EQ(m_pkDevice->CreateIndexBuffer(static_cast<UINT>(kIndices.size() * sizeof(T)), D3DUSAGE_WRITEONLY,
                                                sizeof(T) == 4 ? D3DFMT_INDEX32 : D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                                &pkIB, nullptr),
                  D3D_OK);
        void* pvData = nullptr;
        EXPECT_EQ(pkIB->Lock(0, 0, &pvData, 0), D3D_OK);
        std::memcpy(pvData, kIndices.data(), kIndices.size() * sizeof(T));
        pkIB->Unlock();
        return pkIB;
    }
    // Gives the buffer tests a common start: a blue picture and cleared depth, with vertex colours
    // shown unlit and from both sides. It does not reset streams, transforms or vertex blending,
    // so a test that changes those must put them back itself if a later draw depends on it.
    void PlainState()
    {
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
        m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
        m_pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    }
    // Direct3D multiplies row vectors from the left, so the translation sits in the fourth row.
    // With identity view and projection, an x of 0.5 moves a point by 16 of the 64 pixels.
    static D3DMATRIX Translation(float x, float y)
    {
        D3DMATRIX k{};
        k._11 = k._22 = k._33 = k._44 = 1.0f;
        k._41 = x;
        k._42 = y;
        return k;
    }
};

// Index values come from outside data: each one the draw uses must lie in the declared range and in the memory of
// every stream read, or the draw is refused before GL reads anything.
TEST_F(Direct3DDevice9GLInputTest, IndexValuesOutsideTheVertexDataRefuseTheDraw)
{
    PlainState();
    const DWORD uiFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;
    std::vector<PlainVertex> kQuad = {{-0.5f, 0.5f, 0.5f, D3DCOLOR_XRGB(255, 0, 0)},
                                      {0.5f, 0.5f, 0.5f, D3DCOLOR_XRGB(255, 0, 0)},
                                      {-0.5f, -0.5f, 0.5f, D3DCOLOR_XRGB(255, 0, 0)},
                                      {0.5f, -0.5f, 0.5f, D3DCOLOR_XRGB(255, 0, 0)}};
    IDirect3DVertexBuffer9* pkVB = VertexBuffer(kQuad, uiFVF);
    // Four triangles: indices 0 to 5 are the valid quad, the one from 6 names vertex 60000, and
    // the one from 9 names vertex 4, the first that does not exist.
    IDirect3DIndexBuffer9* pkIB16 = IndexBuffer(std::vector<uint16_t>{0, 1, 2, 1, 3, 2, 0, 1, 60000, 0, 1, 4});
    IDirect3DIndexBuffer9* pkIB32 = IndexBuffer(std::vector<uint32_t>{0, 1, 2, 1, 3, 2, 0, 1, 0x7FFFFFFF});
    m_pkDevice->SetFVF(uiFVF);
    m_pkDevice->SetStreamSource(0, pkVB, 0, sizeof(PlainVertex));

    // One draw call and its expected result. uiMin and uiNum declare a range of index values,
    // checked before the base vertex is added; uiStart counts indices, not triangles.
    struct Case
    {
        const char* pcName;
        IDirect3DIndexBuffer9* pkIndices;
        INT iBase;
        UINT uiMin, uiNum, uiStart, uiPrimitives;
        HRESULT hrExpected;
    };
    // Examples: a minimum of 1 with 3 vertices declares indices 1 to 3, so index 0 is refused. A
    // count of 65535 lets 60000 through the declared range, and the size of the buffer must stop
    // it. Base 1 turns index 3 into vertex 4, and base -1 turns index 0 into -1; but indices 1, 3,
    // 2 with base -1 become 0, 2, 1 and are fine.
    const Case akCases[] = {
        {"good quad", pkIB16, 0, 0, 4, 0, 2, D3D_OK},
        {"good quad, 32-bit", pkIB32, 0, 0, 4, 0, 2, D3D_OK},
        {"index far past the vertices", pkIB16, 0, 0, 4, 6, 1, D3DERR_INVALIDCALL},
        {"index far past, declared range lies", pkIB16, 0, 0, 65535, 6, 1, D3DERR_INVALIDCALL},
        {"index one past the vertices", pkIB16, 0, 0, 5, 9, 1, D3DERR_INVALIDCALL},
        {"index outside the declared range", pkIB16, 0, 1, 3, 0, 1, D3DERR_INVALIDCALL},
        {"32-bit index past the vertices", pkIB32, 0, 0, 4, 6, 1, D3DERR_INVALIDCALL},
        {"base vertex moves past the end", pkIB16, 1, 0, 4, 0, 2, D3DERR_INVALIDCALL},
        {"base vertex moves before the start", pkIB16, -1, 0, 4, 0, 1, D3DERR_INVALIDCALL},
        {"negative base vertex, indices in range", pkIB16, -1, 1, 3, 3, 1, D3D_OK},
    };
    for (const Case& kCase : akCases)
    {
        // Names the case in a failure message, as the cases share one check.
        SCOPED_TRACE(kCase.pcName);
        m_pkDevice->SetIndices(kCase.pkIndices);
        EXPECT_EQ(m_pkDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kCase.iBase, kCase.uiMin, kCase.uiNum,
                                                   kCase.uiStart, kCase.uiPrimitives),
                  kCase.hrExpected);
    }

    // The range found for an index buffer is not trusted after the buffer is written again.
    m_pkDevice->SetIndices(pkIB16);
    // This accepted draw gives the device the chance to remember the range of the first six
    // indices, which the next write makes out of date.
    EXPECT_EQ(m_pkDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    uint16_t* pusIndices = nullptr;
    ASSERT_EQ(pkIB16->Lock(0, 0, reinterpret_cast<void**>(&pusIndices), 0), D3D_OK);
    // Index 4 belongs to the second triangle of the draw repeated below, so its new value has to
    // be noticed.
    pusIndices[4] = 40000;
    pkIB16->Unlock();
    EXPECT_EQ(m_pkDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL);

    // User-pointer indices are held to the declared vertex range.
    const uint16_t ausIndices[] = {0, 1, 2, 1, 3, 9};
    // One triangle reads the first three indices, so the 9 at the end of the array does no harm
    // yet. The draw of two triangles below reaches it, and 9 lies outside the four declared
    // vertices.
    EXPECT_EQ(m_pkDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, ausIndices, D3DFMT_INDEX16, kQuad.data(),
                                                 sizeof(PlainVertex)),
              D3D_OK);
    EXPECT_EQ(m_pkDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, ausIndices, D3DFMT_INDEX16, kQuad.data(),
                                                 sizeof(PlainVertex)),
              D3DERR_INVALIDCALL);
    // The index buffer is unbound before the test releases it.
    m_pkDevice->SetIndices(nullptr);
    pkIB16->Release();
    pkIB32->Release();
    pkVB->Release();
}

// A declaration reading two streams: the shorter stream bounds the vertices, for indexed and plain draws alike.
TEST_F(Direct3DDevice9GLInputTest, EveryStreamTheDeclarationReadsBoundsTheVertices)
{
    PlainState();
    // Positions come from stream 0 and colours from stream 1, both starting at offset 0 of their
    // own stream.
    const D3DVERTEXELEMENT9 akElements[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                            {1, 0, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
                                            D3DDECL_END()};
    IDirect3DVertexDeclaration9* pkDecl = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVertexDeclaration(akElements, &pkDecl), D3D_OK);
    struct Position
    {
        float x, y, z;
    };
    IDirect3DVertexBuffer9* pkPositions = VertexBuffer(
        std::vector<Position>{{-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}}, 0);
    // Three colours against four positions: vertex 3 has a position but no colour.
    IDirect3DVertexBuffer9* pkColors = VertexBuffer(std::vector<D3DCOLOR>{0xFFFF0000, 0xFFFF0000, 0xFFFF0000}, 0);
    IDirect3DIndexBuffer9* pkIB = IndexBuffer(std::vector<uint16_t>{0, 1, 2, 1, 3, 2});
    m_pkDevice->SetVertexDeclaration(pkDecl);
    m_pkDevice->SetStreamSource(0, pkPositions, 0, sizeof(Position));
    m_pkDevice->SetStreamSource(1, pkColors, 0, sizeof(D3DCOLOR));
    m_pkDevice->SetIndices(pkIB);
    // The first triangle uses vertices 0 to 2, which both streams hold. The second, from index 3
    // on, uses 1, 3 and 2 and fails on the missing colour.
    EXPECT_EQ(m_pkDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1), D3D_OK);
    EXPECT_EQ(m_pkDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    // Without indices the start vertex shifts the range: one triangle from vertex 1 needs vertices
    // 1 to 3.
    EXPECT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 1), D3DERR_INVALIDCALL);
    // A stream offset counts too.
    m_pkDevice->SetStreamSource(1, pkColors, 4, sizeof(D3DCOLOR));
    // An offset of 4 bytes skips one colour and leaves two, too few for the three vertices of a
    // triangle that was accepted before.
    EXPECT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    m_pkDevice->SetIndices(nullptr);
    // Stream 1 and the declaration are cleared before their objects are released.
    m_pkDevice->SetStreamSource(1, nullptr, 0, 0);
    m_pkDevice->SetVertexDeclaration(nullptr);
    pkIB->Release();
    pkColors->Release();
    pkPositions->Release();
    pkDecl->Release();
}

// A quad whose right-hand vertices blend half and half between world matrix 0 (identity) and world matrix 1 (half
// a viewport to the right): its right edge lands a quarter of the viewport right of where world 0 alone puts it.
TEST_F(Direct3DDevice9GLInputTest, BlendedQuadLandsBetweenTwoWorldMatrices)
{
    // The weight sits between position and colour, as D3DFVF_XYZB1 followed by D3DFVF_DIFFUSE lays
    // it out.
    struct BlendVertex
    {
        float x, y, z;
        float fWeight;
        D3DCOLOR uiColor;
    };
    const DWORD uiFVF = D3DFVF_XYZB1 | D3DFVF_DIFFUSE;
    const D3DCOLOR uiRed = D3DCOLOR_XRGB(255, 0, 0);
    // Clip space x -0.25..0.25 (pixels 24..40), y 0.25..-0.25 (pixels 24..40); the right side moves by 0.25
    // (8 pixels) to pixel 48.
    std::vector<BlendVertex> kQuad = {{-0.25f, 0.25f, 0.5f, 1.0f, uiRed},
                                      {0.25f, 0.25f, 0.5f, 0.5f, uiRed},
                                      {-0.25f, -0.25f, 0.5f, 1.0f, uiRed},
                                      {0.25f, -0.25f, 0.5f, 0.5f, uiRed}};
    PlainState();
    IDirect3DVertexBuffer9* pkVB = VertexBuffer(kQuad, uiFVF);
    // World matrix 0 is not set by this test and stays the identity; only matrix 1 moves.
    D3DMATRIX kRight = Translation(0.5f, 0.0f);
    m_pkDevice->SetTransform(D3DTS_WORLDMATRIX(1), &kRight);
    // One stored weight blends two matrices, the second taking what is left up to 1. A weight of
    // 1.0 keeps a left-hand vertex in place; with 0.5, x becomes 0.25 * 0.5 + 0.75 * 0.5 = 0.5,
    // which is pixel 48.
    m_pkDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_1WEIGHTS);
    m_pkDevice->SetFVF(uiFVF);
    m_pkDevice->SetStreamSource(0, pkVB, 0, sizeof(BlendVertex));
    m_pkDevice->BeginScene();
    ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    m_pkDevice->EndScene();
    Capture();
    ExpectPixel(25, 25, {255, 0, 0}, 0);
    // Column 46 is red only if the right side has moved: unblended, the quad ends at 40, and with
    // matrix 1 alone its right side would be at 56, which column 50 below rules out.
    ExpectPixel(46, 38, {255, 0, 0}, 0);
    ExpectPixel(50, 32, {0, 0, 255}, 0);
    ExpectPixel(22, 32, {0, 0, 255}, 0);
    ExpectPixel(32, 42, {0, 0, 255}, 0);
    WriteOnFailure("BlendedQuadLandsBetweenTwoWorldMatrices");

    // Blending off again: world matrix 0 alone, the quad is square.
    m_pkDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    // The buffer, the FVF and matrix 1 stay as they were, so the second picture differs by the
    // blend state alone.
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
    ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    Capture();
    // The right edge is back at pixel 40, between the two columns compared here.
    ExpectPixel(38, 32, {255, 0, 0}, 0);
    ExpectPixel(44, 32, {0, 0, 255}, 0);
    WriteOnFailure("BlendedQuadLandsBetweenTwoWorldMatricesOff");
    pkVB->Release();
}

// Indexed blending through a declaration and through an FVF with packed indices: each vertex takes one matrix by
// its index (zero weights); the right-hand vertices name matrix 200, which moves them half a viewport right.
// Drawn indexed with a base vertex, so that the blended range and the base vertex meet.
TEST_F(Direct3DDevice9GLInputTest, IndexedBlendingPicksMatricesByVertexIndex)
{
    // Twelve bytes of position, four index bytes and a colour. The declaration's offsets 12 and 16
    // depend on this layout, and so does the FVF variant, which reads the same buffer.
    struct IndexedVertex
    {
        float x, y, z;
        uint8_t aucIndices[4];
        D3DCOLOR uiColor;
    };
    const D3DCOLOR uiRed = D3DCOLOR_XRGB(255, 0, 0);
    // Vertex 0 is a filler far outside the picture with no colour; a base vertex of 1 steps over
    // it. If the base were lost, that filler would pull the triangles out of shape.
    std::vector<IndexedVertex> kVertices = {{9, 9, 9, {0, 0, 0, 0}, 0},
                                            {-0.25f, 0.25f, 0.5f, {0, 0, 0, 0}, uiRed},
                                            {0.25f, 0.25f, 0.5f, {200, 0, 0, 0}, uiRed},
                                            {-0.25f, -0.25f, 0.5f, {0, 0, 0, 0}, uiRed},
                                            {0.25f, -0.25f, 0.5f, {200, 0, 0, 0}, uiRed}};
    const D3DVERTEXELEMENT9 akElements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_UBYTE4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDINDICES, 0},
        {0, 16, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END()};
    IDirect3DVertexDeclaration9* pkDecl = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVertexDeclaration(akElements, &pkDecl), D3D_OK);
    D3DCAPS9 kCaps{};
    m_pkDevice->GetDeviceCaps(&kCaps);
    EXPECT_GE(kCaps.MaxVertexBlendMatrices, 4u);
    // The device must offer an index as high as 200, or the matrix the vertices name would be out
    // of its reach.
    EXPECT_GE(kCaps.MaxVertexBlendMatrixIndex, 200u);

    IDirect3DVertexBuffer9* pkVB = VertexBuffer(kVertices, 0);
    IDirect3DIndexBuffer9* pkIB = IndexBuffer(std::vector<uint16_t>{0, 1, 2, 1, 3, 2});
    D3DMATRIX kRight = Translation(0.5f, 0.0f);
    // Both rounds draw the same buffers to the same expected picture; just the way the vertex
    // layout is described changes.
    for (int iVariant = 0; iVariant < 2; ++iVariant)
    {
        SCOPED_TRACE(iVariant == 0 ? "declaration" : "FVF with UBYTE4 indices");
        PlainState();
        m_pkDevice->SetTransform(D3DTS_WORLDMATRIX(200), &kRight);
        D3DMATRIX kBack{};
        // Reading the matrix back shows that a high world matrix index is stored and not folded
        // onto another one.
        ASSERT_EQ(m_pkDevice->GetTransform(D3DTS_WORLDMATRIX(200), &kBack), D3D_OK);
        EXPECT_EQ(kBack._41, 0.5f);
        // No weights are stored, so the one matrix named by the first index byte counts in full.
        m_pkDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_0WEIGHTS);
        m_pkDevice->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, TRUE);
        // In the FVF, LASTBETA_UBYTE4 turns the last blend value into four index bytes. XYZB1 has
        // a single blend value, so the indices follow the position directly, as in the
        // declaration.
        if (iVariant == 0)
            m_pkDevice->SetVertexDeclaration(pkDecl);
        else
            m_pkDevice->SetFVF(D3DFVF_XYZB1 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_DIFFUSE);
        m_pkDevice->SetStreamSource(0, pkVB, 0, sizeof(IndexedVertex));
        m_pkDevice->SetIndices(pkIB);
        // Indices 0 to 3 with base 1 read vertices 1 to 4. The minimum of 0 and the count of 4
        // refer to the indices before the base is added.
        ASSERT_EQ(m_pkDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2), D3D_OK);
        Capture();
        ExpectPixel(25, 25, {255, 0, 0}, 0);
        // Matrix 200 moves the right side from 0.25 to 0.75, pixel 56, so column 54 is red and
        // column 58 is blue.
        ExpectPixel(54, 38, {255, 0, 0}, 0);
        ExpectPixel(58, 32, {0, 0, 255}, 0);
        ExpectPixel(22, 32, {0, 0, 255}, 0);
        WriteOnFailure(iVariant == 0 ? "IndexedBlendingDeclaration" : "IndexedBlendingFVF");
    }
    // Indexed blending is turned off and the shared objects are unbound before they are released.
    m_pkDevice->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE);
    m_pkDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    m_pkDevice->SetIndices(nullptr);
    m_pkDevice->SetVertexDeclaration(nullptr);
    pkIB->Release();
    pkVB->Release();
    pkDecl->Release();
}
// One texel of each format, as Direct3D lays it out in memory, and the colour a texture of it samples as.
struct FormatCase
{
    D3DFORMAT eFormat;
    std::vector<uint8_t> kTexel; // one texel, or one 4x4 block of a compressed format
    Rgb kExpected;
};

// Writes the low stWordBytes bytes of each word, lowest byte first, as Direct3D keeps texels in
// memory: 0xF800 with 2 bytes gives 00 F8. Bytes above the given size are dropped, which a size of
// 3 uses to leave out the top byte of a 32-bit texel.
std::vector<uint8_t> Bytes(std::initializer_list<uint32_t> kWords, size_t stWordBytes)
{
    std::vector<uint8_t> kOut;
    for (uint32_t uiWord : kWords)
        for (size_t st = 0; st < stWordBytes; ++st)
            kOut.push_back(static_cast<uint8_t>(uiWord >> (8 * st)));
    return kOut;
}

// The texel bytes are chosen so that swapped channels show: red 0x20, green 0x40 and blue 0x80
// differ, and 0xF800 sets just the red bits of R5G6B5. A fraction is rounded, as with 32 of 63 in
// L6V5U5, which is 129.5 and is entered as 130.
const FormatCase kFormatCases[] = {
    {D3DFMT_A8R8G8B8, Bytes({0xFF204080u}, 4), {0x20, 0x40, 0x80}},
    {D3DFMT_X8R8G8B8, Bytes({0x00204080u}, 4), {0x20, 0x40, 0x80}},
    {D3DFMT_A8B8G8R8, {0x20, 0x40, 0x80, 0xFF}, {0x20, 0x40, 0x80}},
    {D3DFMT_X8B8G8R8, {0x20, 0x40, 0x80, 0x00}, {0x20, 0x40, 0x80}},
    {D3DFMT_R8G8B8, {0x80, 0x40, 0x20}, {0x20, 0x40, 0x80}},
    {D3DFMT_R5G6B5, Bytes({0xF800u}, 2), {255, 0, 0}},
    {D3DFMT_X1R5G5B5, Bytes({0x7C00u}, 2), {255, 0, 0}},
    {D3DFMT_A1R5G5B5, Bytes({0xFC00u}, 2), {255, 0, 0}},
    {D3DFMT_A4R4G4B4, Bytes({0xFF00u}, 2), {255, 0, 0}},
    {D3DFMT_X4R4G4B4, Bytes({0x0F00u}, 2), {255, 0, 0}},
    {D3DFMT_A8, {0x80}, {0, 0, 0}},
    {D3DFMT_L8, {0x80}, {128, 128, 128}},
    {D3DFMT_A8L8, Bytes({0xFF80u}, 2), {128, 128, 128}},
    {D3DFMT_L16, Bytes({0x8080u}, 2), {128, 128, 128}},
    // Two-channel and one-channel formats sample the channels they lack as 1.
    {D3DFMT_G16R16, Bytes({0xFFFFu, 0x0000u}, 2), {255, 0, 255}},
    {D3DFMT_G16R16F, Bytes({0x3C00u, 0x0000u}, 2), {255, 0, 255}},
    {D3DFMT_G32R32F, Bytes({0x3F800000u, 0u}, 4), {255, 0, 255}},
    {D3DFMT_R32F, Bytes({0x3F000000u}, 4), {128, 255, 255}},
    {D3DFMT_A16B16G16R16F, Bytes({0x3C00u, 0u, 0u, 0x3C00u}, 2), {255, 0, 0}},
    {D3DFMT_A32B32G32R32F, Bytes({0x3F800000u, 0u, 0u, 0x3F800000u}, 4), {255, 0, 0}},
    {D3DFMT_A2R10G10B10, Bytes({(3u << 30) | (1023u << 20)}, 4), {255, 0, 0}},
    {D3DFMT_A2B10G10R10, Bytes({(3u << 30) | 1023u}, 4), {255, 0, 0}},
    // Signed bump formats: +127 samples as 1 and negative values clamp to 0 in the stages.
    {D3DFMT_V8U8, {0x7F, 0x80}, {255, 0, 255}},
    {D3DFMT_Q8W8V8U8, {0x7F, 0x00, 0x81, 0x7F}, {255, 0, 0}},
    // Mixed bump formats: signed U and V, unsigned luminance in blue (X8L8V8U8 bytes U, V, L, unused; L6V5U5 U in
    // bits 0-4, V 5-9, L 10-15: U 15, V -16, L 32 of 63).
    {D3DFMT_X8L8V8U8, {0x7F, 0x80, 0x80, 0x00}, {255, 0, 128}},
    {D3DFMT_L6V5U5, Bytes({0x820Fu}, 2), {255, 0, 130}},
    // Blocks of red (colour 0 = colour 1 = R5G6B5 red, all indices 0), opaque.
    {D3DFMT_DXT1, {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}, {255, 0, 0}},
    {D3DFMT_DXT3, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}, {255, 0, 0}},
    {D3DFMT_DXT5, {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}, {255, 0, 0}},
};

// Every format CheckDeviceFormat accepts for a texture is created, filled, drawn and sampled as Direct3D samples
// it; every format it refuses is refused by CreateTexture and CreateRenderTarget as well.
TEST_F(Direct3DDevice9GLTest, EveryAcceptedTextureFormatDrawsAndEveryRefusedOneIsRefused)
{
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pkDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    m_pkDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    for (const FormatCase& kCase : kFormatCases)
    {
        SCOPED_TRACE(static_cast<unsigned>(kCase.eFormat));
        // The format must be accepted before a texture is made of it; a refusal ends the test
        // here, as the draw would have nothing to show.
        ASSERT_EQ(m_pkD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, kCase.eFormat),
                  D3D_OK);
        IDirect3DTexture9* pkTexture = nullptr;
        ASSERT_EQ(m_pkDevice->CreateTexture(4, 4, 1, 0, kCase.eFormat, D3DPOOL_MANAGED, &pkTexture, nullptr), D3D_OK);
        D3DLOCKED_RECT kLocked{};
        ASSERT_EQ(pkTexture->LockRect(0, &kLocked, nullptr, 0), D3D_OK);
        // One 4x4 block fills the whole 4x4 texture in the compressed formats, so a single copy is
        // enough; other formats need 16 texels.
        bool bCompressed = kCase.eFormat == D3DFMT_DXT1 || kCase.eFormat == D3DFMT_DXT3 || kCase.eFormat == D3DFMT_DXT5;
        for (UINT y = 0; y < (bCompressed ? 1u : 4u); ++y)
            for (UINT x = 0; x < (bCompressed ? 1u : 4u); ++x)
                std::memcpy(static_cast<uint8_t*>(kLocked.pBits) + y * kLocked.Pitch + x * kCase.kTexel.size(),
                            kCase.kTexel.data(), kCase.kTexel.size());
        pkTexture->UnlockRect(0);
        // The background differs by more than the tolerance of 1 from the expected colours, even
        // from the black of D3DFMT_A8, so a draw that did nothing is noticed.
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(1, 2, 3), 1.0f, 0);
        m_pkDevice->SetTexture(0, pkTexture);
        DrawScreenQuad(0, 0, 16, 16, D3DCOLOR_XRGB(255, 255, 255));
        // Unbinding and releasing before the capture also asks that a draw already made does not
        // depend on the texture staying alive.
        m_pkDevice->SetTexture(0, nullptr);
        pkTexture->Release();
        Capture();
        // One step of tolerance covers formats whose value falls between two bytes, such as the
        // 0.5 of D3DFMT_R32F at 127.5.
        ExpectPixel(8, 8, kCase.kExpected, 1);
    }
    for (D3DFORMAT eFormat :
         {D3DFMT_P8, D3DFMT_A8P8, D3DFMT_A8R3G3B2, D3DFMT_R16F, D3DFMT_CxV8U8, D3DFMT_A16B16G16R16, D3DFMT_UYVY})
    {
        SCOPED_TRACE(static_cast<unsigned>(eFormat));
        // Any failure code will do here; what matters is that the query and both creation calls
        // agree.
        EXPECT_NE(m_pkD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, eFormat), D3D_OK);
        IDirect3DTexture9* pkTexture = nullptr;
        EXPECT_NE(m_pkDevice->CreateTexture(4, 4, 1, 0, eFormat, D3DPOOL_MANAGED, &pkTexture, nullptr), D3D_OK);
        // The pointer must still be null, as a refused creation may not hand out an object.
        EXPECT_EQ(pkTexture, nullptr);
        IDirect3DSurface9* pkSurface = nullptr;
        EXPECT_NE(m_pkDevice->CreateRenderTarget(4, 4, eFormat, D3DMULTISAMPLE_NONE, 0, TRUE, &pkSurface, nullptr),
                  D3D_OK);
        EXPECT_EQ(pkSurface, nullptr);
    }
    WriteOnFailure("EveryAcceptedTextureFormatDrawsAndEveryRefusedOneIsRefused");
}

// Every render-target format the device offers reads back the value it was cleared to, through
// GetRenderTargetData and through a lock of a lockable target.
TEST_F(Direct3DDevice9GLTest, EveryRenderTargetFormatReadsBackItsClearedValue)
{
    struct TargetCase
    {
        D3DFORMAT eFormat;
        std::vector<uint8_t> kExpected; // the first texel after a clear to (255, 0, 255, 128)
    };
    // The clear colour in each format, lowest byte first: 0xF81F is full red and full blue in
    // 5-6-5, 0x3C00 is 1.0 as a 16-bit float and 0x3F800000 is 1.0 as a 32-bit float. A format
    // compares as many bytes as are listed.
    const TargetCase akCases[] = {
        {D3DFMT_A8R8G8B8, Bytes({0x80FF00FFu}, 4)},
        {D3DFMT_X8R8G8B8, Bytes({0x00FF00FFu}, 3)}, // the unused byte is not compared
        {D3DFMT_R5G6B5, Bytes({0xF81Fu}, 2)},
        {D3DFMT_R32F, Bytes({0x3F800000u}, 4)},
        {D3DFMT_A16B16G16R16F, Bytes({0x3C00u, 0u, 0x3C00u}, 2)}, // alpha is a rounded half: not compared
        {D3DFMT_A32B32G32R32F, Bytes({0x3F800000u, 0u, 0x3F800000u}, 4)},
    };
    IDirect3DSurface9* pkBack = nullptr;
    // The back buffer is kept so that it can become the target again before a test target is
    // released.
    m_pkDevice->GetRenderTarget(0, &pkBack);
    for (const TargetCase& kCase : akCases)
    {
        SCOPED_TRACE(static_cast<unsigned>(kCase.eFormat));
        ASSERT_EQ(m_pkD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET,
                                             D3DRTYPE_SURFACE, kCase.eFormat),
                  D3D_OK);
        IDirect3DSurface9* pkTarget = nullptr;
        // The TRUE makes the target lockable, which the direct LockRect further down needs.
        ASSERT_EQ(m_pkDevice->CreateRenderTarget(8, 8, kCase.eFormat, D3DMULTISAMPLE_NONE, 0, TRUE, &pkTarget, nullptr),
                  D3D_OK);
        IDirect3DSurface9* pkCopy = nullptr;
        // GetRenderTargetData needs a system-memory surface of the same size and format as its
        // source.
        ASSERT_EQ(m_pkDevice->CreateOffscreenPlainSurface(8, 8, kCase.eFormat, D3DPOOL_SYSTEMMEM, &pkCopy, nullptr),
                  D3D_OK);
        ASSERT_EQ(m_pkDevice->SetRenderTarget(0, pkTarget), D3D_OK);
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(128, 255, 0, 255), 1.0f, 0);
        ASSERT_EQ(m_pkDevice->GetRenderTargetData(pkTarget, pkCopy), D3D_OK);
        D3DLOCKED_RECT kLocked{};
        ASSERT_EQ(pkCopy->LockRect(&kLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // The bytes are copied out because the locked pointer is not valid after the unlock.
        std::vector<uint8_t> kCopied(static_cast<uint8_t*>(kLocked.pBits),
                                     static_cast<uint8_t*>(kLocked.pBits) + kCase.kExpected.size());
        pkCopy->UnlockRect();
        EXPECT_EQ(kCopied, kCase.kExpected);
        // The lock of the target itself reads the rendered value too.
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(128, 255, 0, 255), 1.0f, 0);
        // The clear just before makes this lock fetch newly rendered contents, after an earlier
        // read of the same target has already taken place.
        ASSERT_EQ(pkTarget->LockRect(&kLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<uint8_t> kLockedBytes(static_cast<uint8_t*>(kLocked.pBits),
                                          static_cast<uint8_t*>(kLocked.pBits) + kCase.kExpected.size());
        pkTarget->UnlockRect();
        EXPECT_EQ(kLockedBytes, kCase.kExpected);
        // The target has to leave the device before the next round replaces it and this one is
        // released.
        ASSERT_EQ(m_pkDevice->SetRenderTarget(0, pkBack), D3D_OK);
        pkCopy->Release();
        pkTarget->Release();
    }
    pkBack->Release();

    // A depth buffer cannot be read: the call fails and the destination keeps its contents.
    IDirect3DSurface9* pkDepth = nullptr;
    IDirect3DSurface9* pkCopy = nullptr;
    ASSERT_EQ(m_pkDevice->GetDepthStencilSurface(&pkDepth), D3D_OK);
    ASSERT_EQ(m_pkDevice->CreateOffscreenPlainSurface(kSize, kSize, D3DFMT_D24S8, D3DPOOL_SYSTEMMEM, &pkCopy, nullptr),
              D3D_OK);
    D3DLOCKED_RECT kLocked{};
    ASSERT_EQ(pkCopy->LockRect(&kLocked, nullptr, 0), D3D_OK);
    // A marker in the first four bytes; if the refused copy wrote to the surface, the comparison
    // of the first byte below would show it.
    std::memset(kLocked.pBits, 0xA5, 4);
    pkCopy->UnlockRect();
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.25f, 0);
    EXPECT_NE(m_pkDevice->GetRenderTargetData(pkDepth, pkCopy), D3D_OK);
    ASSERT_EQ(pkCopy->LockRect(&kLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<uint8_t*>(kLocked.pBits)[0], 0xA5);
    pkCopy->UnlockRect();
    pkCopy->Release();
    pkDepth->Release();
}
// A loss scripted through the process recording reaches the GL device: Present fails while it lasts, Reset is
// refused while a D3DPOOL_DEFAULT resource lives, and after the reset the device draws again.
TEST_F(Direct3DDevice9GLTest, ScriptedDeviceLossAndResetOnRealPixels)
{
    // The two results are played back in order. Present in between still reports the loss and does
    // not use up a step: the second TestCooperativeLevel is the one that moves on to
    // D3DERR_DEVICENOTRESET.
    detail::GetD3D9Recording()->SetCooperativeLevels({D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET});
    IDirect3DTexture9* pkTarget = nullptr;
    // This texture exists to block the reset: a reset needs the default-pool resources released
    // first.
    ASSERT_EQ(
        m_pkDevice->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pkTarget, nullptr),
        D3D_OK);
    // The managed texture is made before the loss and drawn after the reset, to show that its
    // contents come through.
    IDirect3DTexture9* pkManaged = SolidTexture(4, D3DCOLOR_XRGB(0, 255, 0));
    EXPECT_EQ(m_pkDevice->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(m_pkDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(m_pkDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

    D3DPRESENT_PARAMETERS kP{};
    kP.BackBufferWidth = kSize;
    kP.BackBufferHeight = kSize;
    kP.BackBufferFormat = D3DFMT_X8R8G8B8;
    kP.BackBufferCount = 1;
    kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
    kP.Windowed = TRUE;
    kP.EnableAutoDepthStencil = TRUE;
    kP.AutoDepthStencilFormat = D3DFMT_D24S8;
    // Reset may write back into its parameters, so each attempt gets a fresh copy of kP.
    D3DPRESENT_PARAMETERS kCopy = kP;
    EXPECT_EQ(m_pkDevice->Reset(&kCopy), D3DERR_INVALIDCALL) << "a default-pool texture is still alive";
    pkTarget->Release();
    kCopy = kP;
    // With the default-pool texture released, the same parameters are now accepted.
    ASSERT_EQ(m_pkDevice->Reset(&kCopy), D3D_OK); // managed resources survive a reset
    EXPECT_EQ(m_pkDevice->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(m_pkDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
    // A reset puts the render states back to their defaults, so lighting and the depth test are
    // switched off again.
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    m_pkDevice->SetTexture(0, pkManaged);
    // The texture stages are at their defaults, which multiply the texture by the vertex colour;
    // white leaves the green unchanged.
    DrawScreenQuad(0, 0, 16, 16, D3DCOLOR_XRGB(255, 255, 255));
    m_pkDevice->SetTexture(0, nullptr);
    pkManaged->Release();
    Capture();
    ExpectPixel(8, 8, {0, 255, 0}, 0);
    ExpectPixel(40, 40, {0, 0, 255}, 0);
    WriteOnFailure("ScriptedDeviceLossAndResetOnRealPixels");
}
// A point sprite of size 8 covers 8x8 pixels with texture coordinates running 0..1 from its top-left corner;
// with point scale on, its size is Vh * size / sqrt(A + B d + C d^2) at eye distance d.
TEST_F(Direct3DDevice9GLTest, PointSpritesCoverTheirSizeAndScaleWithDistance)
{
    IDirect3DTexture9* pkTexture = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkTexture, nullptr), D3D_OK);
    D3DLOCKED_RECT kLocked{};
    ASSERT_EQ(pkTexture->LockRect(0, &kLocked, nullptr, 0), D3D_OK);
    // Four different texels, red and green above blue and white, so that a turned or mirrored
    // sprite shows in the corners.
    const uint32_t auiTexels[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFFFFu}};
    for (int y = 0; y < 2; ++y)
        std::memcpy(static_cast<uint8_t*>(kLocked.pBits) + y * kLocked.Pitch, auiTexels[y], 8);
    pkTexture->UnlockRect(0);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    // Sprites spread the texture over the point; without this the point would take one texture
    // coordinate, that of its vertex.
    m_pkDevice->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    m_pkDevice->SetRenderState(D3DRS_POINTSIZE, 0x41000000u); // 8.0f
    m_pkDevice->SetTexture(0, pkTexture);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pkDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    m_pkDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    // A size of 8 centred on (32, 32) covers pixels 28 to 35 in both directions.
    ScreenVertex kPoint = {32, 32, 0.5f, 1.0f, D3DCOLOR_XRGB(255, 255, 255), 0, 0};
    m_pkDevice->SetFVF(kScreenFVF);
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &kPoint, sizeof(kPoint)), D3D_OK);
    Capture();
    // The four corner pixels show one texel each, and the four pixels after them lie just outside
    // the sides at 27 and 36.
    ExpectPixel(28, 28, {255, 0, 0}, 0);
    ExpectPixel(35, 28, {0, 255, 0}, 0);
    ExpectPixel(28, 35, {0, 0, 255}, 0);
    ExpectPixel(35, 35, {255, 255, 255}, 0);
    ExpectPixel(27, 32, {0, 0, 0}, 0);
    ExpectPixel(36, 32, {0, 0, 0}, 0);
    ExpectPixel(32, 27, {0, 0, 0}, 0);
    ExpectPixel(32, 36, {0, 0, 0}, 0);

    // Scaled: Vh 64, size 0.25, A = B = 0, C = 1, at eye distance 2 (and 4): 64 * 0.25 / 2 = 8 (4) pixels.
    struct WorldVertex
    {
        float x, y, z;
    };
    D3DMATRIX kIdentity{};
    kIdentity._11 = kIdentity._22 = kIdentity._33 = kIdentity._44 = 1.0f;
    // The third row holds 10 / (10 - 1) and the fourth its negative. _34 copies the eye distance
    // into w, so a point at distance 2 gets depth (20/9 - 10/9) / 2, about 0.56, inside the
    // visible range.
    D3DMATRIX kProjection{}; // near 1, far 10, 90 degrees
    kProjection._11 = kProjection._22 = 1.0f;
    kProjection._33 = 10.0f / 9.0f;
    kProjection._34 = 1.0f;
    kProjection._43 = -10.0f / 9.0f;
    m_pkDevice->SetTransform(D3DTS_WORLD, &kIdentity);
    // With identity world and view matrices, the z of a vertex is its eye distance.
    m_pkDevice->SetTransform(D3DTS_VIEW, &kIdentity);
    m_pkDevice->SetTransform(D3DTS_PROJECTION, &kProjection);
    m_pkDevice->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
    m_pkDevice->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    m_pkDevice->SetRenderState(D3DRS_POINTSIZE, 0x3E800000u);    // 0.25f
    // A has to be set, because its default is 1; B is left at its default of 0.
    m_pkDevice->SetRenderState(D3DRS_POINTSCALE_A, 0);           // 0.0f
    m_pkDevice->SetRenderState(D3DRS_POINTSCALE_C, 0x3F800000u); // 1.0f
    m_pkDevice->SetTexture(0, nullptr);
    // The vertices have no colour of their own, so the diffuse colour is Direct3D's default,
    // opaque white.
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    m_pkDevice->SetFVF(D3DFVF_XYZ);
    for (float fDistance : {2.0f, 4.0f})
    {
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
        WorldVertex kWorldPoint = {0.0f, 0.0f, fDistance};
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &kWorldPoint, sizeof(kWorldPoint)), D3D_OK);
        Capture();
        int iCovered = 0;
        // Counts the pixels that are not black. The top byte is masked off, as it is no part of
        // the colour.
        for (uint32_t uiPixel : m_kPixels)
            iCovered += (uiPixel & 0xFFFFFF) != 0 ? 1 : 0;
        // Distance 2 gives a side of 8 and 64 pixels, distance 4 a side of 4 and 16 pixels.
        const int iSide = static_cast<int>(16.0f / fDistance);
        EXPECT_EQ(iCovered, iSide * iSide) << "at distance " << fDistance;
    }
    pkTexture->Release();
    WriteOnFailure("PointSpritesCoverTheirSizeAndScaleWithDistance");
}
} // namespace
