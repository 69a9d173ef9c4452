// Volume textures through programs: an HLSL tex3D and an assembled texld from a dcl_volume sampler read the slice
// of their third coordinate (point filtering, exact texels).
#include <cstring>

#include "D3DXDrawFixture.h"

namespace
{
// Positions pass through unchanged with w = 1, so the test gives its quads directly in clip space.
const char kVolumeVS[] = R"(
struct Out { float4 Position : POSITION; float3 UVW : TEXCOORD0; };
Out Main(float3 Position : POSITION, float3 UVW : TEXCOORD0)
{
    Out o;
    o.Position = float4(Position, 1.0);
    o.UVW = UVW;
    return o;
}
)";
// Register s0 ties the sampler to stage 0, where the test binds the volume texture.
const char kVolumeHLSLPS[] = R"(
sampler3D g_Volume : register(s0);
float4 Main(float3 UVW : TEXCOORD0) : COLOR { return tex3D(g_Volume, UVW); }
)";
// A 2.0 pixel shader takes the texture type from the sampler's declaration: dcl_volume is what
// makes texld use the third component of t0.
const char kVolumeAsmPS[] = "ps_2_0\n"
                            "dcl t0.xyz\n"
                            "dcl_volume s0\n"
                            "texld r0, t0, s0\n"
                            "mov oC0, r0\n";

// Six packed floats, 24 bytes: the position at offset 0 and the texture coordinate at offset 12.
// The vertex declaration in the test repeats these offsets, so the two must change together.
struct VolumeQuadVertex
{
    float x, y, z;
    float u, v, w;
};

class D3DXVolumeDrawTest : public D3DXDrawFixture
{
};

TEST_F(D3DXVolumeDrawTest, ProgramsSampleTheSliceOfTheThirdCoordinate)
{
    if (IsSkipped())
        return;
    IDirect3DVolumeTexture9* pkVolume = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVolumeTexture(4, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkVolume, nullptr),
              D3D_OK);
    // A failed ASSERT returns from the test at once, so each object goes into the fixture's list
    // as soon as it exists.
    m_kObjects.push_back(pkVolume);
    // Gives each texel its own colour, so a wrong column, row or slice shows up in its own
    // channel. Texel (1, 2, 3) is red 60, green 120, blue 240; the largest factor, 3 * 80, still
    // fits in 8 bits.
    auto Texel = [](UINT x, UINT y, UINT z) { return D3DCOLOR_ARGB(255, x * 60, y * 60, z * 80); };
    D3DLOCKED_BOX kLocked{};
    ASSERT_EQ(pkVolume->LockBox(0, &kLocked, nullptr, 0), D3D_OK);
    for (UINT z = 0; z < 4; ++z)
        for (UINT y = 0; y < 4; ++y)
            for (UINT x = 0; x < 4; ++x)
            {
                const D3DCOLOR uiTexel = Texel(x, y, z);
                // Rows and slices are reached through the pitches the lock returned, since they
                // may be larger than the 16 bytes of a row and the 64 bytes of a slice.
                std::memcpy(static_cast<BYTE*>(kLocked.pBits) + z * kLocked.SlicePitch + y * kLocked.RowPitch + x * 4,
                            &uiTexel, 4);
            }
    pkVolume->UnlockBox(0);

    Compiled kVS, kHLSL;
    Compile(kVolumeVS, "vs_2_0", kVS);
    Compile(kVolumeHLSLPS, "ps_2_0", kHLSL);
    ASSERT_EQ(kVS.hr, D3D_OK) << kVS.kErrors;
    ASSERT_EQ(kHLSL.hr, D3D_OK) << kHLSL.kErrors;
    ID3DXBuffer* pkAsm = nullptr;
    // The length leaves out the terminating zero that sizeof counts.
    ASSERT_EQ(D3DXAssembleShader(kVolumeAsmPS, sizeof(kVolumeAsmPS) - 1, nullptr, nullptr, 0, &pkAsm, nullptr), D3D_OK);
    m_kObjects.push_back(pkAsm);
    IDirect3DVertexShader9* pkVS = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVertexShader(kVS.Code(), &pkVS), D3D_OK);
    m_kObjects.push_back(pkVS);
    // These pointers borrow the bytecode held by kHLSL and pkAsm, which must outlive the loop.
    // Entry 0 has to stay the HLSL program because the trace label is chosen by comparing with it.
    const DWORD* apuiPixel[] = {kHLSL.Code(), static_cast<const DWORD*>(pkAsm->GetBufferPointer())};
    m_pkDevice->SetVertexDeclaration(Declaration({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                  {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TEXCOORD, 0}}));
    m_pkDevice->SetTexture(0, pkVolume);
    // Linear filtering would blend neighbouring texels or slices, and the pixels are compared with
    // the colours of single texels.
    m_pkDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    m_pkDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    for (const DWORD* puiPixel : apuiPixel)
    {
        SCOPED_TRACE(puiPixel == apuiPixel[0] ? "HLSL" : "assembly");
        IDirect3DPixelShader9* pkPS = nullptr;
        ASSERT_EQ(m_pkDevice->CreatePixelShader(puiPixel, &pkPS), D3D_OK);
        m_kObjects.push_back(pkPS);
        m_pkDevice->SetVertexShader(pkVS);
        m_pkDevice->SetPixelShader(pkPS);
        // Clearing before each program keeps the first one's quads from passing for the output of
        // the second.
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        // Three quads across the top half (16 pixels wide each of the 64) at the depths of slices 0, 2 and 3.
        const UINT auiSlices[] = {0, 2, 3};
        for (UINT i = 0; i < 3; ++i)
        {
            // The quads start at x = -1, -0.5 and 0. The depth coordinate aims at the middle of a
            // slice: slice 2 gives (2 + 0.5) / 4 = 0.625, well away from the borders at 0.5 and
            // 0.75.
            const float fX0 = -1.0f + 0.5f * i, fX1 = fX0 + 0.5f, fW = (auiSlices[i] + 0.5f) / 4.0f;
            VolumeQuadVertex akQuad[] = {{fX0, 1, 0.5f, 0, 0, fW},
                                         {fX1, 1, 0.5f, 1, 0, fW},
                                         {fX0, 0.5f, 0.5f, 0, 1, fW},
                                         {fX1, 0.5f, 0.5f, 1, 1, fW}};
            ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(VolumeQuadVertex)), D3D_OK);
        }
        Capture();
        for (UINT i = 0; i < 3; ++i)
            for (UINT y = 0; y < 4; ++y)
                for (UINT x = 0; x < 4; ++x)
                {
                    const D3DCOLOR uiTexel = Texel(x, y, auiSlices[i]);
                    // Each texel covers a block of 4 by 4 pixels, and the pixel checked lies two
                    // in from the block's left and top edges, so a half-pixel shift cannot reach a
                    // neighbour. For quad 2, x = 3, y = 1 it is pixel (32 + 12 + 2, 4 + 2) = (46,
                    // 6).
                    ExpectPixel(16 * i + 4 * x + 2, 4 * y + 2,
                                {int((uiTexel >> 16) & 0xFF), int((uiTexel >> 8) & 0xFF), int(uiTexel & 0xFF)}, 0);
                }
        WriteOnFailure("volume_program");
    }
}
} // namespace
