// Fixed-function bump mapping and the temporary register on the offscreen GL device: a bump stage's texel moves
// the next stage's lookup through its matrix and scales its texel by the luminance formula; a stage writing
// D3DTA_TEMP leaves the current colour alone. Chains with either run through a generated fragment program, which
// must draw what the texture combiners draw for the operations both run.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9DeviceTest.h"
#include "d3d9.h"

namespace bump_mapping
{
using Rgb = D3D9TestRgb;

struct BumpVertex
{
    float x, y, z, rhw;
    D3DCOLOR uiDiffuse, uiSpecular;
    float u0, v0, u1, v1;
};
constexpr DWORD kBumpFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2;

DWORD Bits(float fValue)
{
    DWORD uiBits;
    std::memcpy(&uiBits, &fValue, 4);
    return uiBits;
}

// The environment map: 4x4 texels of distinct colours, column and row in red and green.
Rgb EnvTexel(UINT uiColumn, UINT uiRow)
{
    return {int(uiColumn * 80), int(uiRow * 80), 200};
}

class D3D9BumpMappingTest : public D3D9DeviceTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartDevice());
        if (IsSkipped())
            return;
        m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
        m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        m_pkDevice->SetFVF(kBumpFVF);
        for (DWORD uiSampler = 0; uiSampler < 3; ++uiSampler)
        {
            m_pkDevice->SetSamplerState(uiSampler, D3DSAMP_MINFILTER, D3DTEXF_POINT);
            m_pkDevice->SetSamplerState(uiSampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        }
    }

    // A texture of uiWidth x uiHeight texels, each of the bytes kTexels gives in turn.
    IDirect3DTexture9* MakeTexture(D3DFORMAT eFormat, UINT uiWidth, UINT uiHeight,
                                   const std::vector<std::vector<uint8_t>>& kTexels)
    {
        IDirect3DTexture9* pkTexture = nullptr;
        EXPECT_EQ(m_pkDevice->CreateTexture(uiWidth, uiHeight, 1, 0, eFormat, D3DPOOL_MANAGED, &pkTexture, nullptr),
                  D3D_OK);
        if (!pkTexture)
            return nullptr;
        Keep(pkTexture);
        D3DLOCKED_RECT kLocked{};
        EXPECT_EQ(pkTexture->LockRect(0, &kLocked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < uiHeight; ++y)
            for (UINT x = 0; x < uiWidth; ++x)
            {
                const std::vector<uint8_t>& kTexel = kTexels[y * uiWidth + x];
                std::memcpy(static_cast<uint8_t*>(kLocked.pBits) + y * kLocked.Pitch + x * kTexel.size(), kTexel.data(),
                            kTexel.size());
            }
        pkTexture->UnlockRect(0);
        return pkTexture;
    }

    IDirect3DTexture9* MakeEnvironment()
    {
        std::vector<std::vector<uint8_t>> kTexels;
        for (UINT y = 0; y < 4; ++y)
            for (UINT x = 0; x < 4; ++x)
            {
                const Rgb k = EnvTexel(x, y);
                const uint8_t a = uint8_t(x * 60 + y * 15);
                kTexels.push_back({uint8_t(k.b), uint8_t(k.g), uint8_t(k.r), a});
            }
        return MakeTexture(D3DFMT_A8R8G8B8, 4, 4, kTexels);
    }

    // The whole 64x64 back buffer, both coordinate sets 0..1 across it (texel centres on pixel centres).
    void DrawQuad(D3DCOLOR uiDiffuse = 0xFFFFFFFF, D3DCOLOR uiSpecular = 0)
    {
        const float f0 = -0.5f, f1 = 63.5f;
        BumpVertex akQuad[] = {{f0, f0, 0.5f, 1, uiDiffuse, uiSpecular, 0, 0, 0, 0},
                               {f1, f0, 0.5f, 1, uiDiffuse, uiSpecular, 1, 0, 1, 0},
                               {f0, f1, 0.5f, 1, uiDiffuse, uiSpecular, 0, 1, 0, 1},
                               {f1, f1, 0.5f, 1, uiDiffuse, uiSpecular, 1, 1, 1, 1}};
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(1, 2, 3), 1.0f, 0);
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(BumpVertex)), D3D_OK);
        Capture();
    }

public:
    void Stage(DWORD uiStage, DWORD uiColorOp, DWORD uiArg1, DWORD uiArg2, DWORD uiAlphaOp = D3DTOP_SELECTARG1,
               DWORD uiAlphaArg1 = D3DTA_CURRENT, DWORD uiResult = D3DTA_CURRENT)
    {
        m_pkDevice->SetTextureStageState(uiStage, D3DTSS_COLOROP, uiColorOp);
        m_pkDevice->SetTextureStageState(uiStage, D3DTSS_COLORARG1, uiArg1);
        m_pkDevice->SetTextureStageState(uiStage, D3DTSS_COLORARG2, uiArg2);
        m_pkDevice->SetTextureStageState(uiStage, D3DTSS_ALPHAOP, uiAlphaOp);
        m_pkDevice->SetTextureStageState(uiStage, D3DTSS_ALPHAARG1, uiAlphaArg1);
        m_pkDevice->SetTextureStageState(uiStage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        m_pkDevice->SetTextureStageState(uiStage, D3DTSS_RESULTARG, uiResult);
    }

    void BumpMatrix(DWORD uiStage, float f00, float f01, float f10, float f11)
    {
        m_pkDevice->SetTextureStageState(uiStage, D3DTSS_BUMPENVMAT00, Bits(f00));
        m_pkDevice->SetTextureStageState(uiStage, D3DTSS_BUMPENVMAT01, Bits(f01));
        m_pkDevice->SetTextureStageState(uiStage, D3DTSS_BUMPENVMAT10, Bits(f10));
        m_pkDevice->SetTextureStageState(uiStage, D3DTSS_BUMPENVMAT11, Bits(f11));
    }
};

struct BumpFormat
{
    const char* pcName;
    D3DFORMAT eFormat;
    // The left texel moves by (+du, 0), the right by (0, -dv); about half a unit each, so that a 0.5 matrix
    // entry moves a lookup by one texel of the 4x4 environment map.
    std::vector<std::vector<uint8_t>> kTexels;
};

// Each 16x16 block of the picture shows one environment texel; the bump map's left half moves it by u, the right
// half by -v, through the matrix: u' = u + M00 du + M10 dv, v' = v + M01 du + M11 dv.
TEST_F(D3D9BumpMappingTest, BumpStageMovesTheNextLookupThroughItsMatrix)
{
    if (IsSkipped())
        return;
    const BumpFormat akFormats[] = {
        {"V8U8", D3DFMT_V8U8, {{0x40, 0x00}, {0x00, 0xC0}}},                           // du 64/127, dv -64/127
        {"X8L8V8U8", D3DFMT_X8L8V8U8, {{0x40, 0x00, 0xFF, 0}, {0x00, 0xC0, 0xFF, 0}}}, // the same, luminance 1
        {"L6V5U5", D3DFMT_L6V5U5, {{0x08, 0xFC}, {0x00, 0xFF}}},                       // du 8/15, dv -8/15, L 63
    };
    struct MatrixCase
    {
        float af[4];               // 00, 01, 10, 11
        int aiLeft[2], aiRight[2]; // the texels each half moves by (columns, rows)
    };
    const MatrixCase akMatrices[] = {
        {{0.5f, 0.0f, 0.0f, 0.5f}, {1, 0}, {0, -1}},
        {{0.0f, 0.5f, -0.5f, 0.0f}, {0, 1}, {1, 0}}, // a quarter turn: du moves v, dv moves u
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0, 0}, {0, 0}},
    };
    IDirect3DTexture9* pkEnvironment = MakeEnvironment();
    ASSERT_NE(pkEnvironment, nullptr);
    m_pkDevice->SetTexture(1, pkEnvironment);
    Stage(1, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    m_pkDevice->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    for (const BumpFormat& kFormat : akFormats)
    {
        IDirect3DTexture9* pkBump = MakeTexture(kFormat.eFormat, 2, 1, kFormat.kTexels);
        ASSERT_NE(pkBump, nullptr);
        m_pkDevice->SetTexture(0, pkBump);
        for (DWORD uiOp : {DWORD(D3DTOP_BUMPENVMAP), DWORD(D3DTOP_BUMPENVMAPLUMINANCE)})
        {
            Stage(0, uiOp, D3DTA_TEXTURE, D3DTA_CURRENT);
            // Luminance 1 at scale 1: the looked-up texel unchanged.
            m_pkDevice->SetTextureStageState(0, D3DTSS_BUMPENVLSCALE, Bits(1.0f));
            for (const MatrixCase& kMatrix : akMatrices)
            {
                SCOPED_TRACE(std::string(kFormat.pcName) + (uiOp == D3DTOP_BUMPENVMAP ? " BUMPENVMAP" : " LUMINANCE") +
                             " matrix " + std::to_string(kMatrix.af[0]) + " " + std::to_string(kMatrix.af[1]) + " " +
                             std::to_string(kMatrix.af[2]) + " " + std::to_string(kMatrix.af[3]));
                BumpMatrix(0, kMatrix.af[0], kMatrix.af[1], kMatrix.af[2], kMatrix.af[3]);
                ASSERT_NO_FATAL_FAILURE(DrawQuad());
                for (UINT uiRow = 0; uiRow < 4; ++uiRow)
                    for (UINT uiColumn = 0; uiColumn < 4; ++uiColumn)
                    {
                        const int* piMove = uiColumn < 2 ? kMatrix.aiLeft : kMatrix.aiRight;
                        ExpectPixel(16 * uiColumn + 8, 16 * uiRow + 8,
                                    EnvTexel((uiColumn + piMove[0]) & 3, (uiRow + piMove[1]) & 3), 1);
                    }
            }
        }
    }
    WriteOnFailure("BumpStageMovesTheNextLookupThroughItsMatrix");
}

// BUMPENVMAPLUMINANCE scales the next stage's texel by clamp(L * scale + offset, 0, 1); a map without a luminance
// channel reads L = 1.
TEST_F(D3D9BumpMappingTest, LuminanceScalesTheNextTexel)
{
    if (IsSkipped())
        return;
    struct LuminanceCase
    {
        const char* pcName;
        D3DFORMAT eFormat;
        std::vector<uint8_t> kTexel;
        float fScale, fOffset;
        Rgb kExpected; // the texel (200, 100, 40) times the factor
    };
    const LuminanceCase akCases[] = {
        {"X8L8V8U8 L 128/255, 1.5 - 0.25", D3DFMT_X8L8V8U8, {0, 0, 0x80, 0}, 1.5f, -0.25f, {101, 50, 20}},
        {"L6V5U5 L 32/63", D3DFMT_L6V5U5, {0x00, 0x80}, 1.0f, 0.0f, {102, 51, 20}},
        {"clamped to 1", D3DFMT_X8L8V8U8, {0, 0, 0xFF, 0}, 2.0f, 0.0f, {200, 100, 40}},
        {"clamped to 0", D3DFMT_X8L8V8U8, {0, 0, 0x00, 0}, 1.0f, -0.5f, {0, 0, 0}},
        {"V8U8 reads 1", D3DFMT_V8U8, {0, 0}, 0.5f, 0.0f, {100, 50, 20}},
    };
    IDirect3DTexture9* pkTexel = MakeTexture(D3DFMT_A8R8G8B8, 1, 1, {{40, 100, 200, 255}});
    ASSERT_NE(pkTexel, nullptr);
    m_pkDevice->SetTexture(1, pkTexel);
    Stage(0, D3DTOP_BUMPENVMAPLUMINANCE, D3DTA_TEXTURE, D3DTA_CURRENT);
    Stage(1, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    BumpMatrix(0, 0.5f, 0.0f, 0.0f, 0.5f);
    for (const LuminanceCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        IDirect3DTexture9* pkBump = MakeTexture(kCase.eFormat, 1, 1, {kCase.kTexel});
        ASSERT_NE(pkBump, nullptr);
        m_pkDevice->SetTexture(0, pkBump);
        m_pkDevice->SetTextureStageState(0, D3DTSS_BUMPENVLSCALE, Bits(kCase.fScale));
        m_pkDevice->SetTextureStageState(0, D3DTSS_BUMPENVLOFFSET, Bits(kCase.fOffset));
        ASSERT_NO_FATAL_FAILURE(DrawQuad());
        ExpectPixel(32, 32, kCase.kExpected, 1);
    }
    WriteOnFailure("LuminanceScalesTheNextTexel");
}

// D3DTSS_RESULTARG D3DTA_TEMP sends a stage's result to the temporary register (zero before any stage writes it)
// and leaves the current colour for the next stage; a later stage reads it as D3DTA_TEMP.
TEST_F(D3D9BumpMappingTest, TempRegisterCarriesAStageResultPastTheNext)
{
    if (IsSkipped())
        return;
    IDirect3DTexture9* pkTexel = MakeTexture(D3DFMT_A8R8G8B8, 1, 1, {{100, 0, 200, 0x80}}); // (200, 0, 100), a 0.5
    ASSERT_NE(pkTexel, nullptr);
    m_pkDevice->SetTexture(0, pkTexel);
    const D3DCOLOR uiDiffuse = D3DCOLOR_ARGB(255, 0, 128, 0);
    struct TempCase
    {
        const char* pcName;
        void (*pfnSetUp)(D3D9BumpMappingTest&);
        Rgb kExpected;
    };
    const TempCase akCases[] = {
        {"texture to temp, then current + temp",
         [](D3D9BumpMappingTest& k)
         {
             k.Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_TEMP);
             k.Stage(1, D3DTOP_ADD, D3DTA_CURRENT, D3DTA_TEMP);
         },
         {200, 128, 100}},
        {"the texture's alpha goes to temp too",
         [](D3D9BumpMappingTest& k)
         {
             k.Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_TEMP);
             k.Stage(1, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEMP | D3DTA_ALPHAREPLICATE);
         },
         {0, 64, 0}},
        {"temp starts at zero",
         [](D3D9BumpMappingTest& k)
         {
             k.Stage(0, D3DTOP_SELECTARG1, D3DTA_TEMP | D3DTA_COMPLEMENT, D3DTA_CURRENT);
             k.Stage(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE);
         },
         {255, 255, 255}},
        {"a last stage writing temp leaves current as it was",
         [](D3D9BumpMappingTest& k)
         {
             k.Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_TEMP);
             k.Stage(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE);
         },
         {0, 128, 0}},
    };
    for (const TempCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        kCase.pfnSetUp(*this);
        ASSERT_NO_FATAL_FAILURE(DrawQuad(uiDiffuse));
        ExpectPixel(32, 32, kCase.kExpected, 1);
    }
    WriteOnFailure("TempRegisterCarriesAStageResultPastTheNext");
}

// The generated program runs the operations the combiners run, then the specular sum and the fog: a stage behind
// a bump stage with a zero matrix draws the picture the same stage draws alone through the combiners.
TEST_F(D3D9BumpMappingTest, GeneratedStagesDrawWhatTheCombinersDraw)
{
    if (IsSkipped())
        return;
    IDirect3DTexture9* pkEnvironment = MakeEnvironment();
    IDirect3DTexture9* pkBump = MakeTexture(D3DFMT_V8U8, 1, 1, {{0x40, 0xC0}});
    ASSERT_NE(pkEnvironment, nullptr);
    ASSERT_NE(pkBump, nullptr);
    struct OpCase
    {
        DWORD uiColorOp, uiArg1, uiArg2, uiAlphaOp;
        D3DCOLOR uiSpecular = D3DCOLOR_ARGB(0xA0, 0, 0, 0); // its alpha is the fog factor
    };
    // A specular colour only where the sum stays below 1: the combiners leave the sum unclamped before the fog.
    const OpCase akOps[] = {
        {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DCOLOR_ARGB(0xA0, 0, 40, 30)},
        {D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1},
        {D3DTOP_ADDSIGNED, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_ADD},
        {D3DTOP_SUBTRACT, D3DTA_TEXTURE, D3DTA_DIFFUSE | D3DTA_COMPLEMENT, D3DTOP_SUBTRACT},
        {D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2},
        {D3DTOP_DOTPRODUCT3, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE},
        {D3DTOP_LERP, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_LERP},
        {D3DTOP_ADDSIGNED2X, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE, D3DTA_TFACTOR, D3DTOP_MODULATE4X},
    };
    m_pkDevice->SetRenderState(D3DRS_TEXTUREFACTOR, D3DCOLOR_ARGB(0x60, 0x30, 0xA0, 0x70));
    m_pkDevice->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    m_pkDevice->SetRenderState(D3DRS_FOGENABLE, TRUE);
    m_pkDevice->SetRenderState(D3DRS_FOGCOLOR, D3DCOLOR_XRGB(0, 0, 255));
    // The alpha a stage gives reaches the picture through blending against the cleared colour.
    m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_pkDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pkDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    BumpMatrix(0, 0.0f, 0.0f, 0.0f, 0.0f);
    const D3DCOLOR uiDiffuse = D3DCOLOR_ARGB(0xC0, 200, 100, 50);
    for (const OpCase& kOp : akOps)
    {
        SCOPED_TRACE("colour op " + std::to_string(kOp.uiColorOp) + ", alpha op " + std::to_string(kOp.uiAlphaOp));
        for (DWORD uiStage : {0u, 1u})
        {
            m_pkDevice->SetTextureStageState(uiStage, D3DTSS_COLORARG0, D3DTA_TFACTOR);
            m_pkDevice->SetTextureStageState(uiStage, D3DTSS_ALPHAARG0, D3DTA_TEXTURE);
            m_pkDevice->SetTextureStageState(uiStage, D3DTSS_TEXCOORDINDEX, 0);
        }
        // The combiners: the stage alone.
        m_pkDevice->SetTexture(0, pkEnvironment);
        m_pkDevice->SetTexture(1, nullptr);
        Stage(0, kOp.uiColorOp, kOp.uiArg1, kOp.uiArg2, kOp.uiAlphaOp, D3DTA_TEXTURE);
        m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        Stage(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE);
        ASSERT_NO_FATAL_FAILURE(DrawQuad(uiDiffuse, kOp.uiSpecular));
        const std::vector<uint32_t> kCombined = m_kPixels;
        // The generated program: the same stage behind a bump stage that moves nothing.
        m_pkDevice->SetTexture(0, pkBump);
        m_pkDevice->SetTexture(1, pkEnvironment);
        Stage(0, D3DTOP_BUMPENVMAP, D3DTA_TEXTURE, D3DTA_CURRENT);
        Stage(1, kOp.uiColorOp, kOp.uiArg1, kOp.uiArg2, kOp.uiAlphaOp, D3DTA_TEXTURE);
        m_pkDevice->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        Stage(2, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE);
        ASSERT_NO_FATAL_FAILURE(DrawQuad(uiDiffuse, kOp.uiSpecular));
        ASSERT_EQ(kCombined.size(), m_kPixels.size());
        int iWorst = 0;
        size_t stWorst = 0;
        for (size_t st = 0; st < kCombined.size(); ++st)
            for (int iShift : {0, 8, 16})
            {
                const int iDifference =
                    std::abs(int((kCombined[st] >> iShift) & 0xFF) - int((m_kPixels[st] >> iShift) & 0xFF));
                if (iDifference > iWorst)
                    iWorst = iDifference, stWorst = st;
            }
        EXPECT_LE(iWorst, 1) << "largest channel difference; at the centre " << std::hex << kCombined[32 * 64 + 32]
                             << " against " << m_kPixels[32 * 64 + 32] << ", at (8, 8) " << kCombined[8 * 64 + 8]
                             << " against " << m_kPixels[8 * 64 + 8] << ", worst at " << std::dec << stWorst % 64
                             << ", " << stWorst / 64 << std::hex << ": " << kCombined[stWorst] << " against "
                             << m_kPixels[stWorst];
    }
}
} // namespace bump_mapping
