// The device-state cache on the recording device: the mirrors and their save rules, the shader, FVF and
// declaration state, the default tables, the property applications and the refused out-of-range states.
#include <bit>
#include <cstring>

#include <gtest/gtest.h>

#include "NiAlphaProperty.h"
#include "NiD3DPassLimits.h"
#include "NiDX9ColorPacking.h"
#include "NiDX9DeviceFixture.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9ShaderConstantShadow.h"
#include "NiFogProperty.h"
#include "NiMaterialProperty.h"
#include "NiRangeFogProperty.h"
#include "NiRefPtr.h"
#include "NiSpatialTransform.h"
#include "NiStencilProperty.h"

namespace
{
// Render states carry floats as raw 32-bit words, so expected values are compared by bit pattern;
// F(1.0f) is 0x3F800000, not 1.
uint32_t F(float f)
{
    return std::bit_cast<uint32_t>(f);
}

class NiDX9DeviceStateCacheTest : public NiDX9DeviceFixture
{
protected:
    // The order matters: the fixture is set up first, the device next, and the cache is created on
    // that device. The last step drops what creation recorded, so a test's counts begin at zero.
    // The final argument of Create is true, meaning a depth buffer is present, which later decides
    // the ZENABLE default.
    void SetUp() override
    {
        NiDX9DeviceFixture::SetUp();
        ASSERT_TRUE(CreateDevice());
        m_spCache = NiDX9DeviceStateCache::Create(nullptr, m_pkDevice, m_kCaps, true);
        ASSERT_TRUE(m_spCache);
        Clear();
    }
    // The cache is let go before the fixture tears down the device it was created on. The pass
    // limits are static, so a test that sets them from the caps would otherwise pass them on to
    // the next test.
    void TearDown() override
    {
        m_spCache = nullptr;
        NiD3DPassLimits::Reset();
        NiDX9DeviceFixture::TearDown();
    }

    // The render-state calls recorded for one state, as values.
    std::vector<uint64_t> RenderStateValues(D3DRENDERSTATETYPE eState) const
    {
        // Each recorded call holds the state at index 0 and the value at index 1. Recording order
        // and repeats are kept, so a result such as {0, 1, 0} shows a set, a change and a restore.
        std::vector<uint64_t> kValues;
        for (const auto& kArgs : Calls("SetRenderState"))
        {
            if (kArgs[0] == static_cast<uint64_t>(eState))
                kValues.push_back(kArgs[1]);
        }
        return kValues;
    }

    // The cache under test, held by reference count. Assigning null drops the fixture's reference,
    // which the processing-mode test does before it makes another device.
    NiRefPtr<NiDX9DeviceStateCache> m_spCache;
};

TEST_F(NiDX9DeviceStateCacheTest, MirrorForwardsOnlyChangesAndSavesByKind)
{
    // The mirror starts at 0x7FFFFFFF, so even 0 reaches the device the first time.
    m_spCache->SetRenderState(D3DRS_LIGHTING, 0, false);
    m_spCache->SetRenderState(D3DRS_LIGHTING, 0, false);
    EXPECT_EQ(RenderStateValues(D3DRS_LIGHTING), std::vector<uint64_t>{0});

    // A save on an equal render state copies current into saved without a call.
    m_spCache->SetRenderState(D3DRS_LIGHTING, 0, true);
    EXPECT_EQ(m_spCache->GetSavedRenderState(D3DRS_LIGHTING), 0u);
    // The count still stands at one, from the very first set; the saving call changed the mirror's
    // saved value without reaching the device.
    EXPECT_EQ(Count("SetRenderState"), 1u);
    // A save on a changed one keeps the old value for the restore.
    m_spCache->SetRenderState(D3DRS_LIGHTING, 1, true);
    EXPECT_EQ(m_spCache->GetSavedRenderState(D3DRS_LIGHTING), 0u);
    // The restore writes the saved 0 over the current 1. Since the two differ, it reaches the
    // device as the third call.
    m_spCache->RestoreRenderState(D3DRS_LIGHTING);
    EXPECT_EQ(RenderStateValues(D3DRS_LIGHTING), (std::vector<uint64_t>{0, 1, 0}));

    // Texture-stage states save like render states.
    m_spCache->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE, false);
    m_spCache->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE, true);
    // Neither call had a different value to save, yet the saved slot holds MODULATE: the second
    // call copied current into saved and sent nothing.
    EXPECT_EQ(m_spCache->GetSavedTextureStageState(0, D3DTSS_COLOROP), uint32_t(D3DTOP_MODULATE));
    EXPECT_EQ(Count("SetTextureStageState"), 1u);

    // A sampler set of the current value returns before saving.
    m_spCache->SetSamplerState(1, 4, D3DTEXF_LINEAR, false);
    m_spCache->SetSamplerState(1, 4, D3DTEXF_LINEAR, true);
    // The first call did not ask for a save and the second returned early, so the saved slot still
    // has its initial marker. Code that relies on restoring a sampler must not expect an equal set
    // to have saved it.
    EXPECT_EQ(m_spCache->GetSavedSamplerState(1, 4), NiD3DDeviceStateCache::INVALID_STATE);
    auto kSamplerCalls = Calls("SetSamplerState");
    ASSERT_EQ(kSamplerCalls.size(), 1u);
    // The Direct3D sampler state is the engine index + 1 (4 -> MAGFILTER).
    EXPECT_EQ(kSamplerCalls[0], (std::vector<uint64_t>{1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR}));

    // Bound textures: the same one twice is one call; removing it unbinds every stage holding it.
    IDirect3DBaseTexture9* pkTexture = MakeTexture();
    Clear();
    m_spCache->SetTexture(2, pkTexture);
    m_spCache->SetTexture(2, pkTexture);
    m_spCache->SetTexture(5, pkTexture);
    m_spCache->RemoveTexture(pkTexture);
    // Four calls: the binds on stages 2 and 5, then one unbind for each of them. The repeated bind
    // on stage 2 adds nothing.
    EXPECT_EQ(Count("SetTexture"), 4u);
    EXPECT_EQ(m_spCache->GetTexture(2), nullptr);
    EXPECT_EQ(m_spCache->GetTexture(5), nullptr);
}

TEST_F(NiDX9DeviceStateCacheTest, ShaderFvfAndDeclarationState)
{
    // This gives the FVF and declaration mirrors known values, 0 and null. That is why setting
    // exactly those values below produces no device call.
    m_spCache->InitShaderState();
    IDirect3DVertexDeclaration9* pkDecl = MakeDeclaration();
    IDirect3DVertexShader9* pkShader = MakeVertexShader();
    Clear();

    m_spCache->SetFVF(0, false);
    m_spCache->SetVertexDeclaration(nullptr, false);
    EXPECT_EQ(Count("SetFVF") + Count("SetVertexDeclaration"), 0u);

    m_spCache->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL, false);
    m_spCache->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL, false);
    EXPECT_EQ(Count("SetFVF"), 1u);
    m_spCache->SetVertexDeclaration(pkDecl, true);
    // FVF and declaration exclude each other: setting a declaration zeroes the FVF mirror, and
    // setting an FVF below nulls the declaration mirror. Keeping both would let a later set be
    // dropped as unchanged while the device used the other mode.
    EXPECT_EQ(m_spCache->GetFVF(), 0u);
    EXPECT_EQ(m_spCache->GetVertexDeclaration(), pkDecl);
    // The mode changes, so the old FVF reaches the device again.
    m_spCache->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL, false);
    EXPECT_EQ(Count("SetFVF"), 2u);
    EXPECT_EQ(m_spCache->GetVertexDeclaration(), nullptr);

    // Clearing the current FVF leaves XYZ, not 0, on the device.
    m_spCache->ClearFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
    auto kFvfCalls = Calls("SetFVF");
    // The three calls are the first set, the set repeated after the declaration, and the
    // replacement sent by the clear.
    ASSERT_EQ(kFvfCalls.size(), 3u);
    EXPECT_EQ(kFvfCalls.back()[0], uint64_t(D3DFVF_XYZ));
    EXPECT_EQ(m_spCache->GetFVF(), uint32_t(D3DFVF_XYZ));

    // Shaders: save, restore and clear.
    m_spCache->SetVertexShader(pkShader, true);
    m_spCache->SetVertexShader(pkShader, false);
    EXPECT_EQ(Count("SetVertexShader"), 1u);
    m_spCache->RestoreVertexShader();
    EXPECT_EQ(m_spCache->GetVertexShader(), nullptr);
    m_spCache->SetVertexShader(pkShader, true);
    // Clearing a shader that is current also unbinds it on the device, as the null in the last
    // recorded call shows, so the device is not left pointing at a shader about to go away.
    m_spCache->ClearVertexShader(pkShader);
    EXPECT_EQ(m_spCache->GetVertexShader(), nullptr);
    EXPECT_EQ(Calls("SetVertexShader").back()[0], 0u);
}

TEST_F(NiDX9DeviceStateCacheTest, DefaultTablesReachTheDeviceInOrder)
{
    uint32_t uiCount = 0;
    // The table reuses the mirror's entry type: in these rows uiCurrent holds the state's index
    // and uiSaved holds its default value. The count comes back through the reference argument.
    const NiD3DDeviceStateCache::StateEntry* pkTable = NiD3DDeviceStateCache::GetRenderStateDefaults(uiCount);
    ASSERT_EQ(uiCount, 103u);

    m_spCache->InitRenderStates();
    auto kCalls = Calls("SetRenderState");
    // All 103 rows are recorded because the mirror of a fresh cache holds the invalid marker,
    // which differs from each default.
    ASSERT_EQ(kCalls.size(), 103u);
    for (uint32_t ui = 0; ui < uiCount; ++ui)
    {
        EXPECT_EQ(kCalls[ui][0], pkTable[ui].uiCurrent) << ui;
        // ZENABLE is the one row whose table value is not used: it follows the depth-buffer
        // argument given to Create, which is 1 for this cache. Each default is also stored as the
        // saved value, so a restore without an earlier save lands on it.
        uint64_t uiExpected = pkTable[ui].uiCurrent == D3DRS_ZENABLE ? 1 : pkTable[ui].uiSaved;
        EXPECT_EQ(kCalls[ui][1], uiExpected) << ui;
        EXPECT_EQ(m_spCache->GetSavedRenderState(pkTable[ui].uiCurrent), uiExpected);
    }
    EXPECT_EQ(m_spCache->GetRenderState(D3DRS_ZENABLE), 1u);
    EXPECT_EQ(m_spCache->GetRenderState(D3DRS_FOGEND), F(1.0f));

    // Stage defaults over the stages in use (the limits of the device caps).
    NiD3DPassLimits::SetFromCaps(m_kCaps);
    ASSERT_GE(NiD3DPassLimits::GetMaxTextureBlendStages(), 2u);
    Clear();
    m_spCache->InitTextureStageStates();
    EXPECT_EQ(m_spCache->GetTextureStageState(0, D3DTSS_COLOROP), uint32_t(D3DTOP_MODULATE));
    // Stage 0 modulates and stage 1 is disabled, which ends the fixed-function texture cascade
    // after one texture.
    EXPECT_EQ(m_spCache->GetTextureStageState(1, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
    EXPECT_EQ(m_spCache->GetTextureStageState(1, D3DTSS_ALPHAOP), uint32_t(D3DTOP_DISABLE));
    // The default coordinate set is the stage's own number, so stage 1 reads set 1; a single
    // constant for all stages would not do.
    EXPECT_EQ(m_spCache->GetTextureStageState(1, D3DTSS_TEXCOORDINDEX), 1u);
    // Eighteen states are sent per stage, so a limit of 8 stages would give 144 calls.
    EXPECT_EQ(Count("SetTextureStageState"), 18u * NiD3DPassLimits::GetMaxTextureBlendStages());
    // Every sampler default reaches the device even though the mirror then holds it.
    EXPECT_EQ(Count("SetSamplerState"), 13u * NiD3DPassLimits::GetMaxSamplers());
    // Sampler index 12 is the last of the 13 engine indices; with the offset of one it is
    // D3DSAMP_DMAPOFFSET.
    EXPECT_EQ(m_spCache->GetSamplerState(0, 12), 256u);

    // A reset lands on the engine's own defaults.
    m_spCache->ResetToDefaults();
    EXPECT_EQ(m_spCache->GetRenderState(D3DRS_CULLMODE), uint32_t(D3DCULL_CW));
    EXPECT_EQ(m_spCache->GetRenderState(D3DRS_SRCBLEND), uint32_t(D3DBLEND_SRCALPHA));
    EXPECT_EQ(m_spCache->GetRenderState(D3DRS_NORMALIZENORMALS), 1u);
    EXPECT_EQ(m_spCache->GetFVF(), 0u);
    // The reset also leaves a material applied, so the material cache has a current block even
    // though no property was given.
    EXPECT_NE(m_spCache->GetMaterialCache().GetCurrent(), nullptr);
}

// One row of the table below: a label for failure output, an action run on a fresh cache, and the
// render states it must send.
struct PropertyCase
{
    const char* pcName;
    std::function<void(NiDX9DeviceStateCache&)> kApply;
    // Order and repeats count, so a state listed twice must be sent twice. A state that is sent
    // but not listed here is ignored by the comparison, so an unwanted extra state does not fail a
    // row.
    std::vector<std::pair<D3DRENDERSTATETYPE, uint32_t>> kExpected;
};

TEST_F(NiDX9DeviceStateCacheTest, PropertiesBecomeRenderStates)
{
    // Stencil flags as used here: bit 0 enables, bits from 1 hold the fail operation, from 7 the
    // pass operation, from 10 the draw mode and from 12 the compare function. The returned smart
    // pointer keeps the property alive through the apply call.
    auto Stencil = [](uint16_t usFlags)
    {
        NiRefPtr<NiStencilProperty> spProperty = new NiStencilProperty;
        spProperty->SetFlags(usFlags);
        return spProperty;
    };
    // Bit 0 enables fog and the fog function starts at bit 1. For this property the depth is a
    // fraction of the camera range, not a distance.
    auto Fog = [](uint16_t usFlags, float fDepth)
    {
        NiRefPtr<NiFogProperty> spProperty = new NiFogProperty;
        spProperty->SetFlags(usFlags);
        spProperty->SetDepth(fDepth);
        return spProperty;
    };
    auto Scale = [](float fScale)
    {
        NiSpatialTransform kTransform;
        kTransform.m_fScale = fScale;
        return kTransform;
    };
    const PropertyCase akCases[] = {
        {"alpha 0xED",
         [](NiDX9DeviceStateCache& k)
         {
             NiRefPtr<NiAlphaProperty> sp = new NiAlphaProperty;
             // 0xED is binary 1110 1101. Bit 0 turns blending on, the four bits from 1 give 6
             // (SRCALPHA), the four bits from 5 give 7 (INVSRCALPHA), and bit 9 is clear, so the
             // alpha test is off.
             sp->SetFlags(0xED);
             k.ApplyAlphaProperty(sp);
         },
         {{D3DRS_ALPHABLENDENABLE, 1},
          {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
          {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
          {D3DRS_ALPHATESTENABLE, 0}}},
        {"alpha test greater than 0x80",
         [](NiDX9DeviceStateCache& k)
         {
             NiRefPtr<NiAlphaProperty> sp = new NiAlphaProperty;
             // 0x0200 is bit 9, the alpha test, and the function at bit 10 is 4, GREATER. Bit 0 is
             // clear, so blending is sent as off.
             sp->SetFlags(0x0200 | (4 << 10));
             sp->SetTestRef(0x80);
             k.ApplyAlphaProperty(sp);
         },
         {{D3DRS_ALPHABLENDENABLE, 0},
          {D3DRS_ALPHATESTENABLE, 1},
          {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
          {D3DRS_ALPHAREF, 0x80}}},
        {"draw mode 3",
         [&](NiDX9DeviceStateCache& k) { k.ApplyStencilProperty(Stencil(3 << 10)); },
         {{D3DRS_STENCILENABLE, 0}, {D3DRS_CULLMODE, D3DCULL_NONE}}},
        {"draw mode 0 swapped",
         [&](NiDX9DeviceStateCache& k)
         {
             // The swap is set before the property is applied, so that the cull mode is chosen
             // with it: draw mode 0 gives CW normally and CCW here.
             k.SetCullSwap(true);
             k.ApplyStencilProperty(Stencil(0));
         },
         {{D3DRS_STENCILENABLE, 0}, {D3DRS_CULLMODE, D3DCULL_CCW}}},
        {"stencil on, equal, replace on pass",
         [&](NiDX9DeviceStateCache& k) { k.ApplyStencilProperty(Stencil(0x1 | (2 << 7) | (2 << 12))); },
         {{D3DRS_STENCILENABLE, 1},
          {D3DRS_STENCILFUNC, D3DCMP_EQUAL},
          {D3DRS_STENCILREF, 0},
          {D3DRS_STENCILMASK, 0xFFFFFFFF},
          {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
          {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
          {D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE},
          {D3DRS_CULLMODE, D3DCULL_CW}}},
        {"fog from the camera range",
         [&](NiDX9DeviceStateCache& k)
         {
             // The camera range must be known before the fog is applied. It is 101 - 1 = 100, and
             // depth 0.5 makes the fog 50 units deep: it starts at 101 - 50 = 51, ends at 101, and
             // has density 1 / 50 = 0.02.
             k.SetCameraNearAndFar(1.0f, 101.0f);
             k.ApplyFogProperty(Fog(0x1, 0.5f));
         },
         {{D3DRS_FOGENABLE, 1},
          {D3DRS_FOGDENSITY, F(0.02f)},
          {D3DRS_FOGSTART, F(51.0f)},
          {D3DRS_FOGEND, F(101.0f)},
          {D3DRS_RANGEFOGENABLE, 0},
          {D3DRS_FOGCOLOR, 0xFF000000}}},
        // Functions 2 and 3 turn fog on and then off again.
        {"fog function 2",
         [&](NiDX9DeviceStateCache& k) { k.ApplyFogProperty(Fog(0x1 | (2 << 1), 1.0f)); },
         {{D3DRS_FOGENABLE, 1}, {D3DRS_FOGENABLE, 0}}},
        {"fog function 3",
         [&](NiDX9DeviceStateCache& k) { k.ApplyFogProperty(Fog(0x1 | (3 << 1), 1.0f)); },
         {{D3DRS_FOGENABLE, 1}, {D3DRS_FOGENABLE, 0}}},
        {"fog off", [&](NiDX9DeviceStateCache& k) { k.ApplyFogProperty(Fog(0, 1.0f)); }, {{D3DRS_FOGENABLE, 0}}},
        {"range fog",
         [](NiDX9DeviceStateCache& k)
         {
             NiRefPtr<NiRangeFogProperty> sp = new NiRangeFogProperty;
             // Range fog takes its distances as they stand: near 10 becomes the start, far 20 the
             // end, and the depth 0.25 goes straight into the density. No camera range is needed.
             sp->SetFlags(0x1 | (1 << 1));
             sp->SetDepth(0.25f);
             sp->SetNear(10.0f);
             sp->SetFar(20.0f);
             // Red 2.0 clamps to FF, green 0.5 truncates from 127.5 to 7F, and blue -1.0 clamps to
             // 00; with full alpha this packs to 0xFFFF7F00.
             sp->SetFogColor(NiColor(2.0f, 0.5f, -1.0f));
             k.ApplyFogProperty(sp);
         },
         // Out-of-range colour components saturate in their own channel.
         {{D3DRS_FOGDENSITY, F(0.25f)},
          {D3DRS_FOGSTART, F(10.0f)},
          {D3DRS_FOGEND, F(20.0f)},
          {D3DRS_RANGEFOGENABLE, 1},
          {D3DRS_FOGCOLOR, 0xFFFF7F00}}},
        {"scale 0.99",
         [&](NiDX9DeviceStateCache& k) { k.SetNormalizeFromScale(Scale(0.99f)); },
         {{D3DRS_NORMALIZENORMALS, 0}}},
        {"scale 1.01",
         [&](NiDX9DeviceStateCache& k) { k.SetNormalizeFromScale(Scale(1.01f)); },
         {{D3DRS_NORMALIZENORMALS, 0}}},
        {"scale 1.02",
         [&](NiDX9DeviceStateCache& k) { k.SetNormalizeFromScale(Scale(1.02f)); },
         {{D3DRS_NORMALIZENORMALS, 1}}},
        {"scale 1 forced",
         [&](NiDX9DeviceStateCache& k)
         {
             // The force flag overrides the scale test, so even a scale of exactly 1 turns
             // normalising on.
             k.SetForceNormalizeNormals(true);
             k.SetNormalizeFromScale(Scale(1.0f));
         },
         {{D3DRS_NORMALIZENORMALS, 1}}},
        {"two bones", [](NiDX9DeviceStateCache& k) { k.SetVertexBlend(2); }, {{D3DRS_VERTEXBLEND, D3DVBF_1WEIGHTS}}},
    };
    for (const PropertyCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        // Each case gets its own cache. A shared one would absorb states already set by an earlier
        // case, and would carry over its camera range, cull swap and force flag.
        NiRefPtr<NiDX9DeviceStateCache> spCache = NiDX9DeviceStateCache::Create(nullptr, m_pkDevice, m_kCaps, true);
        Clear();
        kCase.kApply(*spCache);
        std::vector<std::pair<D3DRENDERSTATETYPE, uint32_t>> kSeen;
        for (const auto& kArgs : Calls("SetRenderState"))
            kSeen.emplace_back(static_cast<D3DRENDERSTATETYPE>(kArgs[0]), static_cast<uint32_t>(kArgs[1]));
        // Table-fog states depend on the caps; compare only the states the case lists.
        std::vector<std::pair<D3DRENDERSTATETYPE, uint32_t>> kListed;
        for (const auto& kPair : kSeen)
        {
            for (const auto& kWanted : kCase.kExpected)
            {
                if (kWanted.first == kPair.first)
                {
                    kListed.push_back(kPair);
                    // A case may list the same state twice, as the fog functions 2 and 3 do.
                    // Without leaving the loop at the first match, each recorded call would be
                    // added once per listing.
                    break;
                }
            }
        }
        EXPECT_EQ(kListed, kCase.kExpected);
    }
}

TEST_F(NiDX9DeviceStateCacheTest, FogLimitAndTableFogCaps)
{
    // Zero is raised to 0.00001, because the end factor divides by this value.
    m_spCache->SetMaxFogValue(0.0f);
    EXPECT_FLOAT_EQ(m_spCache->GetMaxFogValue(), 0.00001f);
    // The factor is 1 / max - 1: 1 / 0.00001 - 1 = 99999, and 1 / 0.5 - 1 = 1 below. The tolerance
    // allows for float spacing, which is about 0.008 at this size.
    EXPECT_NEAR(m_spCache->GetFogEndFactor(), 99999.0f, 0.01f);
    m_spCache->SetMaxFogValue(0.5f);
    EXPECT_FLOAT_EQ(m_spCache->GetFogEndFactor(), 1.0f);

    // Table fog needs both raster caps; then linear depth fog uses the table mode.
    m_kCaps.RasterCaps |= D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG;
    NiRefPtr<NiDX9DeviceStateCache> spTable = NiDX9DeviceStateCache::Create(nullptr, m_pkDevice, m_kCaps, true);
    // Only the W-fog bit is removed, so the second cache has table fog without its partner. The
    // first cache settled its flags at creation and is not affected by this change.
    m_kCaps.RasterCaps &= ~D3DPRASTERCAPS_WFOG;
    NiRefPtr<NiDX9DeviceStateCache> spVertex = NiDX9DeviceStateCache::Create(nullptr, m_pkDevice, m_kCaps, false);
    EXPECT_TRUE(spTable->GetCapFlags() & NiD3DDeviceStateCache::CAP_TABLE_FOG);
    EXPECT_FALSE(spVertex->GetCapFlags() & NiD3DDeviceStateCache::CAP_TABLE_FOG);
    EXPECT_FALSE(spVertex->GetCapFlags() & NiD3DDeviceStateCache::CAP_DEPTH_BUFFER);
    NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
    spFog->SetFlags(0x1);
    Clear();
    spTable->ApplyFogProperty(spFog);
    spVertex->ApplyFogProperty(spFog);
    // Both caches write to the same recording device, so each list covers both. The single entries
    // show that the table cache left the vertex mode alone and the vertex cache left the table
    // mode alone.
    EXPECT_EQ(RenderStateValues(D3DRS_FOGTABLEMODE), std::vector<uint64_t>{D3DFOG_LINEAR});
    EXPECT_EQ(RenderStateValues(D3DRS_FOGVERTEXMODE), std::vector<uint64_t>{D3DFOG_NONE});
    // Without a depth buffer the ZENABLE default is 0.
    spVertex->InitRenderStates();
    EXPECT_EQ(spVertex->GetRenderState(D3DRS_ZENABLE), 0u);

    // An unchanged colour keeps the packed value but still passes FOGCOLOR through the mirror.
    spFog->SetFogColor(NiColor(1.0f, 0.0f, 0.0f));
    spTable->ApplyFogProperty(spFog);
    EXPECT_EQ(spTable->GetPackedFogColor(), 0xFFFF0000u);
    EXPECT_EQ(spTable->GetRenderState(D3DRS_FOGCOLOR), 0xFFFF0000u);
}

TEST_F(NiDX9DeviceStateCacheTest, MaterialIsSentOncePerRevision)
{
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetDiffuseColor(NiColor(1.0f, 0.5f, 0.25f));
    spMaterial->SetAlpha(0.75f);
    m_spCache->ApplyMaterialProperty(spMaterial);
    m_spCache->ApplyMaterialProperty(spMaterial);
    // The second apply finds the same material at an unchanged revision and sends nothing.
    EXPECT_EQ(Count("SetMaterial"), 1u);
    const NiDX9MaterialCache::Block* pkBlock = m_spCache->GetMaterialCache().GetCurrent();
    ASSERT_NE(pkBlock, nullptr);
    EXPECT_FLOAT_EQ(pkBlock->kMaterial.Diffuse.g, 0.5f);
    // The material's alpha travels in the diffuse colour's alpha channel. The power of 4 is the
    // shineness of a material on which none was set.
    EXPECT_FLOAT_EQ(pkBlock->kMaterial.Diffuse.a, 0.75f);
    EXPECT_FLOAT_EQ(pkBlock->kMaterial.Power, 4.0f);

    // The setter moves the revision on, so applying the same object again is sent, although the
    // pointer has not changed.
    spMaterial->SetShineness(20.0f);
    m_spCache->ApplyMaterialProperty(spMaterial);
    EXPECT_EQ(Count("SetMaterial"), 2u);
    EXPECT_FLOAT_EQ(m_spCache->GetMaterialCache().GetCurrent()->kMaterial.Power, 20.0f);

    // Another material and back: each switch is sent.
    NiRefPtr<NiMaterialProperty> spOther = new NiMaterialProperty;
    m_spCache->ApplyMaterialProperty(spOther);
    m_spCache->ApplyMaterialProperty(spMaterial);
    // Two earlier sends plus two switches. The device holds one material at a time, so returning
    // to the first must send it again even though its revision is the same.
    EXPECT_EQ(Count("SetMaterial"), 4u);

    // Purging the current one forgets it; the block is freed with it.
    m_spCache->PurgeMaterial(spMaterial);
    EXPECT_EQ(spMaterial->GetRendererData(), nullptr);
    EXPECT_EQ(m_spCache->GetMaterialCache().GetCurrent(), nullptr);
    // This one is not current, and the call after it passes null; both must be accepted.
    m_spCache->PurgeMaterial(spOther);
    m_spCache->PurgeMaterial(nullptr);
}

TEST_F(NiDX9DeviceStateCacheTest, OutOfRangeStatesAreRefused)
{
    // Captures the debug text, since each refused call is expected to report itself once.
    NiDX9DebugTextCapture kCapture;
    // The first value past the table: render states run from 0 to 255. The next call uses the
    // largest unsigned value, which would slip through a signed comparison as -1. The calls after
    // that probe 16 stages, 33 stage states, 13 sampler states and 16 samplers in the same way.
    m_spCache->SetRenderState(256, 1, true);
    m_spCache->SetRenderState(0xFFFFFFFF, 1, false);
    m_spCache->SetTextureStageState(16, D3DTSS_COLOROP, 1, false);
    m_spCache->SetTextureStageState(0, 33, 1, false);
    m_spCache->SetSamplerState(0, 13, 1, false);
    m_spCache->SetSamplerState(16, 0, 1, false);
    m_spCache->RestoreRenderState(300);
    m_spCache->RestoreTextureStageState(0, 40);
    m_spCache->RestoreSamplerState(0, 20);
    m_spCache->SetTexture(16, nullptr);
    // Direct3D blends at most four matrices per vertex, so five has no matching mode.
    m_spCache->SetVertexBlend(5);
    EXPECT_EQ(m_spRecording->GetCalls().size(), 0u);
    // One text for each of the eleven calls above. The getters below come after this check and
    // answer with the invalid marker instead of reading past a table.
    EXPECT_EQ(NiDX9DebugTextCapture::Texts().size(), 11u);
    EXPECT_EQ(m_spCache->GetRenderState(256), NiD3DDeviceStateCache::INVALID_STATE);
    EXPECT_EQ(m_spCache->GetTextureStageState(0, 33), NiD3DDeviceStateCache::INVALID_STATE);
    EXPECT_EQ(m_spCache->GetSamplerState(0, 13), NiD3DDeviceStateCache::INVALID_STATE);

    // Flags from a scene file with function numbers that have no Direct3D value stay within the tables.
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    // Source 15 and destination 13 fit their four-bit fields but name no blend mode. The source
    // ends up as SRCALPHASAT.
    spAlpha->SetFlags(0x1 | (15 << 1) | (13 << 5));
    m_spCache->ApplyAlphaProperty(spAlpha);
    EXPECT_EQ(m_spCache->GetRenderState(D3DRS_SRCBLEND), uint32_t(D3DBLEND_SRCALPHASAT));
    NiRefPtr<NiStencilProperty> spStencil = new NiStencilProperty;
    // The 7 at bit 1 is the fail operation and the 15 at bit 12 is the compare function. Both
    // exceed their tables and come out as INVERT and ALWAYS.
    spStencil->SetFlags(0x1 | (7 << 1) | (15 << 12));
    m_spCache->ApplyStencilProperty(spStencil);
    EXPECT_EQ(m_spCache->GetRenderState(D3DRS_STENCILFUNC), uint32_t(D3DCMP_ALWAYS));
    EXPECT_EQ(m_spCache->GetRenderState(D3DRS_STENCILFAIL), uint32_t(D3DSTENCILOP_INVERT));
}

TEST_F(NiDX9DeviceStateCacheTest, SoftwareVertexProcessingOnlyOnMixedDevices)
{
    // Hardware-only device: nothing changes.
    m_spCache->SetSoftwareVertexProcessing(true);
    EXPECT_FALSE(m_spCache->GetSoftwareVertexProcessing());
    EXPECT_EQ(Count("SetSoftwareVertexProcessing"), 0u);

    // Pure software device: reported on, but cannot be switched.
    m_spCache = nullptr;
    ASSERT_TRUE(CreateDevice(D3DCREATE_SOFTWARE_VERTEXPROCESSING));
    m_spCache = NiDX9DeviceStateCache::Create(nullptr, m_pkDevice, m_kCaps, true);
    EXPECT_TRUE(m_spCache->GetSoftwareVertexProcessing());
    m_spCache->SetSoftwareVertexProcessing(false);
    EXPECT_TRUE(m_spCache->GetSoftwareVertexProcessing());

    // Mixed device: starts in hardware; a switch reaches the device and drops the vertex shader.
    m_spCache = nullptr;
    ASSERT_TRUE(CreateDevice(D3DCREATE_MIXED_VERTEXPROCESSING));
    m_spCache = NiDX9DeviceStateCache::Create(nullptr, m_pkDevice, m_kCaps, true);
    EXPECT_FALSE(m_spCache->GetSoftwareVertexProcessing());
    IDirect3DVertexShader9* pkShader = MakeVertexShader();
    // The shader is bound before the recording is cleared, so the counts below cover just the
    // switch and what follows it.
    m_spCache->SetVertexShader(pkShader, false);
    Clear();
    m_spCache->SetSoftwareVertexProcessing(true);
    EXPECT_TRUE(m_spCache->GetSoftwareVertexProcessing());
    EXPECT_EQ(Count("SetSoftwareVertexProcessing"), 1u);
    EXPECT_EQ(m_spCache->GetVertexShader(), nullptr);
    m_spCache->SetVertexShader(pkShader, false);
    // One call is the null sent by the switch and the other binds the shader again. Had the mirror
    // kept the old pointer, the second would have been dropped as unchanged.
    EXPECT_EQ(Count("SetVertexShader"), 2u);
}

TEST(NiDX9ColorPackingTest, ChannelsClampBeforeScaling)
{
    // Channels are scaled by 255 and truncated: 63.75 gives 3F, 127.5 gives 7F and 191.25 gives
    // BF. Alpha is full when left out.
    EXPECT_EQ(NiDX9PackColor(0.25f, 0.5f, 0.75f), 0xFF3F7FBFu);
    EXPECT_EQ(NiDX9PackColor(1.0f, 0.0f, 1.0f, 0.0f), 0x00FF00FFu);
    // Clamping comes first because converting an out-of-range float or a NaN to an integer is
    // undefined in C++. Here -3 becomes 00, 7 becomes FF and NaN becomes 00.
    EXPECT_EQ(NiDX9PackColor(-3.0f, 7.0f, std::numeric_limits<float>::quiet_NaN()), 0xFF00FF00u);
    // 0.999 scales to 254.7 and truncates to FE, so FF needs a channel of at least 1.
    EXPECT_EQ(NiDX9PackColor(1e30f, -1e30f, 0.999f, 2.0f), 0xFFFF00FEu);
}
} // namespace
