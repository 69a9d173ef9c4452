// sRGB reads (D3DSAMP_SRGBTEXTURE decodes texels to linear) and writes (D3DRS_SRGBWRITEENABLE encodes what is
// written) on the GL device, and the formats that offer them.
#include <cstring>

#include <gtest/gtest.h>

#include "D3D9DeviceTest.h"
#include "d3d9.h"

namespace
{
// Draws one textured or coloured square per case and reads back a pixel to see where sRGB
// conversion happens, then asks which formats support it. The struct is the vertex that Quad()
// sends, and its field order has to match the FVF code set there. Cases differ only in source,
// read and write state and expected grey, so a wrong value points to one conversion. The tests
// return early when the base fixture reports that they are skipped.
struct SRGBVertex
{
    float x, y, z, rhw;
    D3DCOLOR uiColor;
    float u, v;
};

class D3D9SRGBTest : public D3D9DeviceTest
{
protected:
    void SetUp() override { StartDevice(); }
    // Four corners in strip order give two triangles over the square from 0 to 64. Positions are
    // already in pixels (XYZRHW), so no transforms matter. The caller sets texture and stage
    // states first, and must check for fatal failures, since ASSERT_EQ leaves only this helper.
    void Quad(D3DCOLOR uiColor)
    {
        SRGBVertex akQuad[] = {{0, 0, 0.5f, 1, uiColor, 0, 0},
                               {64, 0, 0.5f, 1, uiColor, 1, 0},
                               {0, 64, 0.5f, 1, uiColor, 0, 1},
                               {64, 64, 0.5f, 1, uiColor, 1, 1}};
        m_pkDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(SRGBVertex)), D3D_OK);
    }
};

TEST_F(D3D9SRGBTest, ReadsDecodeAndWritesEncode)
{
    if (IsSkipped())
        return;
    // A grey texel of 128: sRGB 128 is linear 0.2158 (55 of 255).
    IDirect3DTexture9* pkTexture = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkTexture, nullptr), D3D_OK);
    Keep(pkTexture);
    D3DLOCKED_RECT kLocked{};
    ASSERT_EQ(pkTexture->LockRect(0, &kLocked, nullptr, 0), D3D_OK);
    const DWORD uiGrey = 0xFF808080;
    std::memcpy(kLocked.pBits, &uiGrey, 4);
    pkTexture->UnlockRect(0);
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    // Clear() below resets the colour target alone, so depth testing has to stay off for the
    // repeated quads at the same z.
    m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    struct Case
    {
        const char* pcWhat;
        bool bTexture;
        DWORD uiRead, uiWrite;
        // 0 for the textured cases, where the diffuse colour is not selected.
        D3DCOLOR uiDiffuse;
        int iExpected;
    } akCases[] = {
        {"texel as stored", true, FALSE, FALSE, 0, 128},
        {"texel decoded", true, TRUE, FALSE, 0, 55},
        {"decoded, then encoded again", true, TRUE, TRUE, 0, 128},
        {"a linear colour encoded", false, FALSE, TRUE, D3DCOLOR_XRGB(55, 55, 55), 128},
        {"a colour as given", false, FALSE, FALSE, D3DCOLOR_XRGB(55, 55, 55), 55},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcWhat);
        m_pkDevice->SetTexture(0, kCase.bTexture ? pkTexture : nullptr);
        // Passes the first argument through unchanged. The default MODULATE would multiply the
        // texel by the diffuse colour, which is 0 in the textured cases, and give black.
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, kCase.bTexture ? D3DTA_TEXTURE : D3DTA_DIFFUSE);
        // Both conversion states are written for every case, so nothing carries over from the one
        // before.
        m_pkDevice->SetSamplerState(0, D3DSAMP_SRGBTEXTURE, kCase.uiRead);
        m_pkDevice->SetRenderState(D3DRS_SRGBWRITEENABLE, kCase.uiWrite);
        // Clears to black, which no case expects, so a quad that was not drawn fails the
        // comparison.
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        ASSERT_NO_FATAL_FAILURE(Quad(kCase.uiDiffuse));
        Capture();
        ExpectPixel(32, 32, {kCase.iExpected, kCase.iExpected, kCase.iExpected}, 1);
    }
    WriteOnFailure("srgb");
}

// Support depends on direction as well as format: compressed DXT5 can be read as sRGB, but DXT1
// cannot be written, as block-compressed formats are no render targets.
TEST_F(D3D9SRGBTest, FormatsThatOfferSRGB)
{
    if (IsSkipped())
        return;
    struct Case
    {
        DWORD uiUsage;
        D3DFORMAT eFormat;
        HRESULT hr;
    } akCases[] = {
        {D3DUSAGE_QUERY_SRGBREAD, D3DFMT_A8R8G8B8, D3D_OK},
        {D3DUSAGE_QUERY_SRGBREAD, D3DFMT_DXT5, D3D_OK},
        {D3DUSAGE_QUERY_SRGBWRITE, D3DFMT_X8R8G8B8, D3D_OK},
        {D3DUSAGE_QUERY_SRGBREAD, D3DFMT_R5G6B5, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_QUERY_SRGBWRITE, D3DFMT_DXT1, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_QUERY_SRGBREAD, D3DFMT_A16B16G16R16F, D3DERR_NOTAVAILABLE},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(m_pkD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, kCase.uiUsage, D3DRTYPE_TEXTURE,
                                             kCase.eFormat),
                  kCase.hr)
            << kCase.eFormat << " " << kCase.uiUsage;
}
} // namespace
