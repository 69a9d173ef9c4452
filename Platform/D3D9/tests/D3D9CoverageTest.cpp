// Holds the state coverage tables to the GL device: every state a table marks implemented has a row here, and
// changing it from the row's set-up changes what the device gives GL (its recorded state groups) or the pixels.
#include <bit>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9Coverage.h"
#include "D3D9DeviceTest.h"
#include "Direct3DDevice9GLImpl.h"
#include "d3d9.h"

namespace
{
// Checks the state coverage tables against the running device in one test. The test first compares
// the hand-written rows with the tables in both directions, then builds one scene that stays in
// place for all rows. For each row, Defaults resets the listed states, the row's set-up is
// applied, and Run records the applied GL state and the pixels before and after the single change
// under test. A row passes when either record differs. Rows depend on that order: a state left
// over from an earlier row could hide or fake a difference.
enum class CoverageFamily
{
    // The family decides which setter, coverage table and upper limit a state number belongs to.
    // Failure messages print it as a number: 0 for Render, 1 for Stage, 2 for Sampler.
    Render,
    Stage,
    Sampler
};

// One experiment: kSetup holds in both runs, and uiState moves to uiValue only for the second. The
// set-up entries carry no family of their own, so a row cannot prepare a sampler state by way of a
// stage state.
struct CoverageRow
{
    CoverageFamily eFamily;
    DWORD uiState;
    // Has to differ from what the state holds in the first run, which is its default unless kSetup
    // names it too. An equal value would leave both runs identical and fail the row.
    DWORD uiValue;
    std::vector<std::pair<DWORD, DWORD>> kSetup = {}; // states of the same family set in both runs
};

// The device takes every state as a DWORD, so float states travel as their bit pattern: F(1.0f) is
// 0x3F800000, not 1. A plain numeric cast would turn 0.25f into 0.
constexpr DWORD F(float fValue)
{
    return std::bit_cast<DWORD>(fValue);
}

// Returns the first row and writes the number of rows to uiCount. The pointer stays valid after
// the call because the vector is a function-local static, built on the first call and not changed
// afterwards.
const CoverageRow* Rows(size_t& uiCount)
{
    using enum CoverageFamily;
    // A state that acts only while another is on needs that other one in its set-up: the blend
    // factors switch on ALPHABLENDENABLE, and the CCW stencil states need both STENCILENABLE and
    // TWOSIDEDSTENCILMODE. A state newly marked Implemented or Approximate in a table needs a row
    // here, or the completeness check in the test fails.
    static const std::vector<CoverageRow> s_kRows = {
        {Render, D3DRS_ZENABLE, D3DZB_FALSE},
        {Render, D3DRS_FILLMODE, D3DFILL_WIREFRAME},
        {Render, D3DRS_SHADEMODE, D3DSHADE_FLAT},
        {Render, D3DRS_ZWRITEENABLE, FALSE},
        {Render, D3DRS_ALPHATESTENABLE, TRUE},
        {Render, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA, {{D3DRS_ALPHABLENDENABLE, TRUE}}},
        {Render, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA, {{D3DRS_ALPHABLENDENABLE, TRUE}}},
        {Render, D3DRS_CULLMODE, D3DCULL_CW},
        {Render, D3DRS_ZFUNC, D3DCMP_GREATER},
        {Render, D3DRS_ALPHAREF, 0x80, {{D3DRS_ALPHATESTENABLE, TRUE}}},
        {Render, D3DRS_ALPHAFUNC, D3DCMP_GREATER, {{D3DRS_ALPHATESTENABLE, TRUE}}},
        {Render, D3DRS_ALPHABLENDENABLE, TRUE},
        {Render, D3DRS_FOGENABLE, TRUE, {{D3DRS_FOGTABLEMODE, D3DFOG_LINEAR}}},
        {Render, D3DRS_SPECULARENABLE, TRUE},
        {Render, D3DRS_FOGCOLOR, 0xFF00FF00, {{D3DRS_FOGENABLE, TRUE}, {D3DRS_FOGTABLEMODE, D3DFOG_LINEAR}}},
        {Render, D3DRS_FOGTABLEMODE, D3DFOG_EXP, {{D3DRS_FOGENABLE, TRUE}}},
        {Render, D3DRS_FOGSTART, F(0.25f), {{D3DRS_FOGENABLE, TRUE}, {D3DRS_FOGTABLEMODE, D3DFOG_LINEAR}}},
        {Render, D3DRS_FOGEND, F(0.75f), {{D3DRS_FOGENABLE, TRUE}, {D3DRS_FOGTABLEMODE, D3DFOG_LINEAR}}},
        {Render, D3DRS_FOGDENSITY, F(0.5f), {{D3DRS_FOGENABLE, TRUE}, {D3DRS_FOGTABLEMODE, D3DFOG_EXP}}},
        {Render, D3DRS_STENCILENABLE, TRUE},
        {Render, D3DRS_STENCILFAIL, D3DSTENCILOP_INCR, {{D3DRS_STENCILENABLE, TRUE}}},
        {Render, D3DRS_STENCILZFAIL, D3DSTENCILOP_INCR, {{D3DRS_STENCILENABLE, TRUE}}},
        {Render, D3DRS_STENCILPASS, D3DSTENCILOP_INCR, {{D3DRS_STENCILENABLE, TRUE}}},
        {Render, D3DRS_STENCILFUNC, D3DCMP_NEVER, {{D3DRS_STENCILENABLE, TRUE}}},
        {Render, D3DRS_STENCILREF, 1, {{D3DRS_STENCILENABLE, TRUE}}},
        {Render, D3DRS_STENCILMASK, 0x0F, {{D3DRS_STENCILENABLE, TRUE}}},
        {Render, D3DRS_STENCILWRITEMASK, 0x0F, {{D3DRS_STENCILENABLE, TRUE}}},
        {Render, D3DRS_TEXTUREFACTOR, 0xFF102030},
        {Render, D3DRS_LIGHTING, FALSE},
        {Render, D3DRS_AMBIENT, 0xFF404040},
        {Render, D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR, {{D3DRS_FOGENABLE, TRUE}}},
        {Render, D3DRS_RANGEFOGENABLE, TRUE, {{D3DRS_FOGENABLE, TRUE}, {D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR}}},
        {Render, D3DRS_COLORVERTEX, FALSE},
        {Render, D3DRS_LOCALVIEWER, FALSE},
        {Render, D3DRS_NORMALIZENORMALS, TRUE},
        {Render, D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL},
        {Render, D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR1, {{D3DRS_SPECULARENABLE, TRUE}}},
        {Render, D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1},
        {Render, D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1, {{D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL}}},
        {Render, D3DRS_VERTEXBLEND, D3DVBF_1WEIGHTS},
        {Render, D3DRS_CLIPPLANEENABLE, 1},
        {Render, D3DRS_POINTSIZE, F(4.0f)},
        {Render, D3DRS_POINTSIZE_MIN, F(2.0f)},
        {Render, D3DRS_POINTSPRITEENABLE, TRUE},
        {Render, D3DRS_POINTSCALEENABLE, TRUE},
        {Render, D3DRS_POINTSCALE_A, F(0.5f), {{D3DRS_POINTSCALEENABLE, TRUE}}},
        {Render, D3DRS_POINTSCALE_B, F(0.5f), {{D3DRS_POINTSCALEENABLE, TRUE}}},
        {Render, D3DRS_POINTSCALE_C, F(0.5f), {{D3DRS_POINTSCALEENABLE, TRUE}}},
        {Render, D3DRS_POINTSIZE_MAX, F(8.0f)},
        {Render, D3DRS_INDEXEDVERTEXBLENDENABLE, TRUE, {{D3DRS_VERTEXBLEND, D3DVBF_1WEIGHTS}}},
        {Render, D3DRS_COLORWRITEENABLE, 0x7},
        {Render, D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT, {{D3DRS_ALPHABLENDENABLE, TRUE}}},
        {Render, D3DRS_SCISSORTESTENABLE, TRUE},
        {Render, D3DRS_SLOPESCALEDEPTHBIAS, F(1.0f)},
        {Render, D3DRS_TWOSIDEDSTENCILMODE, TRUE, {{D3DRS_STENCILENABLE, TRUE}}},
        {Render,
         D3DRS_CCW_STENCILFAIL,
         D3DSTENCILOP_INCR,
         {{D3DRS_STENCILENABLE, TRUE}, {D3DRS_TWOSIDEDSTENCILMODE, TRUE}}},
        {Render,
         D3DRS_CCW_STENCILZFAIL,
         D3DSTENCILOP_INCR,
         {{D3DRS_STENCILENABLE, TRUE}, {D3DRS_TWOSIDEDSTENCILMODE, TRUE}}},
        {Render,
         D3DRS_CCW_STENCILPASS,
         D3DSTENCILOP_INCR,
         {{D3DRS_STENCILENABLE, TRUE}, {D3DRS_TWOSIDEDSTENCILMODE, TRUE}}},
        {Render, D3DRS_CCW_STENCILFUNC, D3DCMP_NEVER, {{D3DRS_STENCILENABLE, TRUE}, {D3DRS_TWOSIDEDSTENCILMODE, TRUE}}},
        {Render, D3DRS_BLENDFACTOR, 0x80808080},
        {Render, D3DRS_SRGBWRITEENABLE, TRUE},
        {Render, D3DRS_DEPTHBIAS, F(0.01f)},
        {Render, D3DRS_SEPARATEALPHABLENDENABLE, TRUE, {{D3DRS_SRCBLENDALPHA, D3DBLEND_ZERO}}},
        {Render, D3DRS_SRCBLENDALPHA, D3DBLEND_ZERO, {{D3DRS_SEPARATEALPHABLENDENABLE, TRUE}}},
        {Render, D3DRS_DESTBLENDALPHA, D3DBLEND_ONE, {{D3DRS_SEPARATEALPHABLENDENABLE, TRUE}}},
        {Render, D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX, {{D3DRS_SEPARATEALPHABLENDENABLE, TRUE}}},

        {Stage, D3DTSS_COLOROP, D3DTOP_ADD},
        {Stage, D3DTSS_COLORARG1, D3DTA_TFACTOR},
        {Stage, D3DTSS_COLORARG2, D3DTA_TFACTOR},
        {Stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {Stage, D3DTSS_ALPHAARG1, D3DTA_TFACTOR},
        {Stage, D3DTSS_ALPHAARG2, D3DTA_TFACTOR, {{D3DTSS_ALPHAOP, D3DTOP_MODULATE}}},
        {Stage, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL},
        {Stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2},
        {Stage, D3DTSS_COLORARG0, D3DTA_TFACTOR, {{D3DTSS_COLOROP, D3DTOP_LERP}}},
        {Stage, D3DTSS_ALPHAARG0, D3DTA_TFACTOR, {{D3DTSS_ALPHAOP, D3DTOP_LERP}}},
        {Stage, D3DTSS_BUMPENVMAT00, F(0.5f), {{D3DTSS_COLOROP, D3DTOP_BUMPENVMAP}}},
        {Stage, D3DTSS_BUMPENVMAT01, F(0.5f), {{D3DTSS_COLOROP, D3DTOP_BUMPENVMAP}}},
        {Stage, D3DTSS_BUMPENVMAT10, F(0.5f), {{D3DTSS_COLOROP, D3DTOP_BUMPENVMAP}}},
        {Stage, D3DTSS_BUMPENVMAT11, F(0.5f), {{D3DTSS_COLOROP, D3DTOP_BUMPENVMAP}}},
        {Stage, D3DTSS_BUMPENVLSCALE, F(0.5f), {{D3DTSS_COLOROP, D3DTOP_BUMPENVMAPLUMINANCE}}},
        {Stage, D3DTSS_BUMPENVLOFFSET, F(0.5f), {{D3DTSS_COLOROP, D3DTOP_BUMPENVMAPLUMINANCE}}},
        {Stage, D3DTSS_RESULTARG, D3DTA_TEMP},

        {Sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
        {Sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
        {Sampler, D3DSAMP_ADDRESSW, D3DTADDRESS_CLAMP},
        {Sampler, D3DSAMP_BORDERCOLOR, 0xFF00FF00},
        {Sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
        {Sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
        {Sampler, D3DSAMP_MIPFILTER, D3DTEXF_POINT},
        {Sampler, D3DSAMP_MIPMAPLODBIAS, F(1.0f)},
        {Sampler, D3DSAMP_MAXMIPLEVEL, 1},
        {Sampler, D3DSAMP_SRGBTEXTURE, TRUE},
        {Sampler, D3DSAMP_MAXANISOTROPY, 4, {{D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC}}},
    };
    uiCount = s_kRows.size();
    return s_kRows.data();
}

// Looks a state up in its own family's table. The number alone is ambiguous, since D3DTSS_COLOROP
// and D3DSAMP_ADDRESSU are both 1.
const detail::D3D9StateCoverage& CoverageOf(CoverageFamily eFamily, DWORD uiState)
{
    return eFamily == CoverageFamily::Render  ? detail::GetRenderStateCoverage(uiState)
           : eFamily == CoverageFamily::Stage ? detail::GetTextureStageStateCoverage(uiState)
                                              : detail::GetSamplerStateCoverage(uiState);
}

// Exclusive upper bound for loops over a family's state numbers, which start at 0.
DWORD LimitOf(CoverageFamily eFamily)
{
    return eFamily == CoverageFamily::Render  ? D3D_MAXRENDERSTATES
           : eFamily == CoverageFamily::Stage ? D3D_MAXTEXTURESTAGESTATES
                                              : D3D_MAXSAMPLERSTATES;
}

// The member order must follow the FVF that Draw sets: position at byte 0, one blend weight at 12,
// four packed matrix indices at 16, normal at 20, diffuse colour at 32 and one texture coordinate
// pair at 36, 44 bytes in all. Moving a member without changing the FVF makes the device read the
// wrong data.
struct CoverageVertex
{
    float x, y, z;
    float fWeight;
    DWORD uiIndices;
    float nx, ny, nz;
    D3DCOLOR uiColor;
    float u, v;
};

class D3D9CoverageTest : public D3D9DeviceTest
{
protected:
    void SetUp() override { StartDevice(); }

    // Stage and sampler states go to index 0, the stage where the scene binds its texture. The
    // assertion on failure returns from this method only, so callers that must stop wrap the call
    // in ASSERT_NO_FATAL_FAILURE.
    void Set(CoverageFamily eFamily, DWORD uiState, DWORD uiValue)
    {
        HRESULT hr = eFamily == CoverageFamily::Render
                         ? m_pkDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(uiState), uiValue)
                     : eFamily == CoverageFamily::Stage
                         ? m_pkDevice->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(uiState), uiValue)
                         : m_pkDevice->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(uiState), uiValue);
        ASSERT_EQ(hr, D3D_OK) << uiState;
    }
    // Every state of the three families back at its default.
    void Defaults()
    {
        for (CoverageFamily eFamily : {CoverageFamily::Render, CoverageFamily::Stage, CoverageFamily::Sampler})
        {
            for (DWORD uiState = 0; uiState < LimitOf(eFamily); ++uiState)
            {
                const detail::D3D9StateCoverage& kCoverage = CoverageOf(eFamily, uiState);
                // Set insists on D3D_OK, so states the tables list as Unknown or Refused are not
                // written at all.
                if (kCoverage.eCoverage == detail::D3D9Coverage::Unknown ||
                    kCoverage.eCoverage == detail::D3D9Coverage::Refused)
                    continue;
                // Stage defaults depend on the stage, so they are asked for stage 0 instead of
                // being taken from the table entry: COLOROP, for instance, starts as MODULATE on
                // stage 0 and DISABLE on the later ones.
                Set(eFamily, uiState,
                    eFamily == CoverageFamily::Stage ? detail::GetTextureStageStateDefault(0, uiState)
                                                     : kCoverage.uiDefault);
            }
        }
    }
    // Clears, then draws the same four vertices twice, as a quad and as points, so that one
    // picture responds to triangle states and point states alike.
    void Draw()
    {
        // Byte 1 of 0x00000200 is the second index, so with indexed blending this vertex takes
        // half of matrix 0 and half of matrix 2. With matrix 0 as identity, (-0.5, 0.5) moves to
        // (-0.375, 0.375). The other vertices name matrix 0 twice and stay where they are.
        const DWORD uiIndexed = 2u << 8; // the second vertex of the blended scene reads world matrix 2
        // The u coordinate runs to 1.5, past the texture's edge, so wrapping and clamping in u
        // give different texels. The four colours differ, so flat shading looks different from
        // smooth shading.
        CoverageVertex akQuad[] = {{-0.5f, -0.5f, 0.5f, 0.5f, 0, 0, 0, -1, 0xC0FF8040, 0.0f, 1.0f},
                                   {-0.5f, 0.5f, 0.5f, 0.5f, uiIndexed, 0, 0, -1, 0xC040FF80, 0.0f, 0.0f},
                                   {0.5f, -0.5f, 0.5f, 0.5f, 0, 0, 0, -1, 0xC08040FF, 1.5f, 1.0f},
                                   {0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, -1, 0xC0FFFFFF, 1.5f, 0.0f}};
        // The weight and indices act only while vertex blending is on.
        m_pkDevice->SetFVF(D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        // Depth is cleared to 0.75 while the quad lies at 0.5, so the usual less-or-equal test
        // passes and the D3DCMP_GREATER row rejects the quad. Clearing on each call also keeps one
        // Draw's depth and stencil from reaching the next.
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF202020, 0.75f, 0);
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(CoverageVertex)), D3D_OK);
        // The point size, point scale and point sprite rows have nothing to act on without this
        // draw.
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_POINTLIST, 4, akQuad, sizeof(CoverageVertex)), D3D_OK);
    }
    // What the device gave GL and what it drew, after two draws (so that state forgotten inside a draw is
    // forgotten the same way in both runs).
    std::pair<detail::Direct3DDevice9GL::AppliedState, std::vector<uint32_t>> Run()
    {
        Draw();
        Draw();
        Capture();
        // Both casts are unchecked and hold only while the fixture's device really is a
        // Direct3DDevice9GL.
        auto* pkGL = static_cast<detail::Direct3DDevice9GL*>(static_cast<detail::Direct3DDevice9Base*>(m_pkDevice));
        // The pair holds values, so the first run's record survives the second run.
        return {pkGL->AppliedGLState(), m_kPixels};
    }
};

// The table checks use EXPECT, so one execution reports every mismatch. The row loop uses ASSERT
// for setting states, as a comparison after a failed set would mean nothing.
TEST_F(D3D9CoverageTest, EveryImplementedStateChangesWhatTheDeviceDoes)
{
    if (IsSkipped())
        return;
    size_t uiCount = 0;
    const CoverageRow* pkRows = Rows(uiCount);
    // Every implemented state has a row; every row is of an implemented state.
    std::set<std::pair<CoverageFamily, DWORD>> kRowStates;
    for (size_t i = 0; i < uiCount; ++i)
    {
        // Keyed by family and number together because the numbers overlap between families.
        kRowStates.insert({pkRows[i].eFamily, pkRows[i].uiState});
        const detail::D3D9Coverage eCoverage = CoverageOf(pkRows[i].eFamily, pkRows[i].uiState).eCoverage;
        EXPECT_TRUE(eCoverage == detail::D3D9Coverage::Implemented || eCoverage == detail::D3D9Coverage::Approximate)
            << "row of state " << pkRows[i].uiState << " in family " << static_cast<int>(pkRows[i].eFamily);
    }
    for (CoverageFamily eFamily : {CoverageFamily::Render, CoverageFamily::Stage, CoverageFamily::Sampler})
    {
        for (DWORD uiState = 0; uiState < LimitOf(eFamily); ++uiState)
        {
            const detail::D3D9StateCoverage& kCoverage = CoverageOf(eFamily, uiState);
            bool bImplemented = kCoverage.eCoverage == detail::D3D9Coverage::Implemented ||
                                kCoverage.eCoverage == detail::D3D9Coverage::Approximate;
            // Reads as "implemented implies a row". States that are not implemented pass here, and
            // the loop above rejects rows made for them.
            EXPECT_TRUE(!bImplemented || kRowStates.count({eFamily, uiState}))
                << "no row for implemented state " << uiState << " in family " << static_cast<int>(eFamily);
            // Comparing the two conditions for equality catches both an Approximate state without
            // a text and a text on any other state.
            EXPECT_EQ(kCoverage.eCoverage == detail::D3D9Coverage::Approximate, kCoverage.pcDifference != nullptr)
                << "an approximate state states its difference, and only one does: " << uiState;
        }
    }

    // The scene: a light, a material, a two-level texture, a clip plane, a scissor rectangle and three world
    // matrices, so that each state has something to act on.
    D3DLIGHT9 kLight{};
    kLight.Type = D3DLIGHT_POINT;
    kLight.Diffuse = {1, 1, 1, 1};
    kLight.Specular = {1, 1, 1, 1};
    // The light sits on the side the quad's normals (0, 0, -1) face, 2.5 in front of its plane and
    // well within the range of 100.
    kLight.Position = {0, 0, -2};
    kLight.Range = 100;
    kLight.Attenuation0 = 1;
    m_pkDevice->SetLight(0, &kLight);
    m_pkDevice->LightEnable(0, TRUE);
    D3DMATERIAL9 kMaterial{};
    kMaterial.Diffuse = {0.5f, 0.5f, 0.5f, 1};
    // Unequal and non-zero, so that the global ambient state shows: 0x40 is 0.251, which adds
    // about 0.05, 0.075 and 0.1 to red, green and blue.
    kMaterial.Ambient = {0.2f, 0.3f, 0.4f, 1};
    kMaterial.Specular = {1, 1, 1, 1};
    kMaterial.Emissive = {0.1f, 0, 0, 1};
    kMaterial.Power = 8;
    m_pkDevice->SetMaterial(&kMaterial);
    IDirect3DTexture9* pkTexture = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(4, 4, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkTexture, nullptr), D3D_OK);
    Keep(pkTexture);
    for (UINT uiLevel = 0; uiLevel < 2; ++uiLevel)
    {
        D3DLOCKED_RECT kLocked{};
        ASSERT_EQ(pkTexture->LockRect(uiLevel, &kLocked, nullptr, 0), D3D_OK);
        UINT uiSize = 4 >> uiLevel;
        for (UINT y = 0; y < uiSize; ++y)
            for (UINT x = 0; x < uiSize; ++x)
            {
                // Level 0 is a checkerboard of translucent red, as at (0, 0), and opaque white, as
                // at (1, 0). Level 1 is plain green at half alpha, so a change of mip level shows
                // as a change of colour.
                DWORD uiTexel = uiLevel ? 0x8000FF00 : ((x + y) & 1 ? 0xFFFFFFFF : 0x40FF0000);
                // Rows are Pitch bytes apart, which may be more than four bytes per texel times
                // the width.
                std::memcpy(static_cast<uint8_t*>(kLocked.pBits) + y * kLocked.Pitch + x * 4, &uiTexel, 4);
            }
        pkTexture->UnlockRect(uiLevel);
    }
    m_pkDevice->SetTexture(0, pkTexture);
    // Keeps the half where x >= 0. The plane acts only once the CLIPPLANEENABLE row sets bit 0,
    // which then cuts away the left half of the quad.
    const float afPlane[4] = {1, 0, 0, 0};
    m_pkDevice->SetClipPlane(0, afPlane);
    // On the 64 by 64 target the unblended quad covers pixels 16 to 48, so this rectangle cuts its
    // right and bottom parts once the scissor test is on.
    RECT kScissor = {8, 8, 40, 40};
    m_pkDevice->SetScissorRect(&kScissor);
    D3DMATRIX kShifted{}, kScaled{}, kTexture{};
    kShifted._11 = kShifted._22 = kShifted._33 = kShifted._44 = 1;
    // Row-vector translation: non-indexed blending at weight 0.5 shifts each vertex by 0.125 in x,
    // or 4 pixels.
    kShifted._41 = 0.25f;
    kScaled._11 = kScaled._22 = 0.5f, kScaled._33 = kScaled._44 = 1;
    kTexture._11 = kTexture._22 = kTexture._33 = kTexture._44 = 1;
    // Two-component coordinates are padded to (u, v, 1, 0), so the third row acts as a translation
    // and adds 0.5 to u once COUNT2 turns the matrix on.
    kTexture._31 = 0.5f;
    m_pkDevice->SetTransform(D3DTS_WORLDMATRIX(1), &kShifted);
    m_pkDevice->SetTransform(D3DTS_WORLDMATRIX(2), &kScaled);
    m_pkDevice->SetTransform(D3DTS_TEXTURE0, &kTexture);

    for (size_t i = 0; i < uiCount; ++i)
    {
        const CoverageRow& kRow = pkRows[i];
        SCOPED_TRACE("state " + std::to_string(kRow.uiState) + " of family " +
                     std::to_string(static_cast<int>(kRow.eFamily)));
        // Resets states only. The light, material, texture, clip plane, scissor rectangle and
        // matrices set above remain for every row.
        ASSERT_NO_FATAL_FAILURE(Defaults());
        for (const auto& [uiState, uiValue] : kRow.kSetup)
            ASSERT_NO_FATAL_FAILURE(Set(kRow.eFamily, uiState, uiValue));
        auto kBefore = Run();
        ASSERT_NO_FATAL_FAILURE(Set(kRow.eFamily, kRow.uiState, kRow.uiValue));
        auto kAfter = Run();
        // Either difference is enough. The TEXTUREFACTOR row, for example, has no stage reading
        // the factor, so its pixels stay the same and the recorded GL state has to show the
        // change.
        EXPECT_TRUE(!(kBefore.first == kAfter.first) || kBefore.second != kAfter.second)
            << "neither the GL state nor the pixels changed";
    }
}
} // namespace
