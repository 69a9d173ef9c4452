// Texture stages, stage state sets and render-state sets on the recording device: which set a state lands in,
// the order of applied render states and their restore, the texture with its single-level and non-power-of-two
// fixes, the computed texture transforms and the pools.
#include <cstring>

#include <gtest/gtest.h>

#include "NiD3DPassLimits.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DShaderCoreFixture.h"
#include "NiD3DStageStateSet.h"
#include "NiD3DTexStage.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9TextureBinder.h"
#include "NiPixelData.h"
#include "NiSourceTexture.h"
#include "d3d9.h"

namespace
{
// What the stub preparer below hands to every stage. SetUp resets it, so flags changed by one test
// do not reach the next.
NiD3DTexStage::PreparedTexture s_kPrepared;

// Stands in for the real texture preparation and ignores both arguments, which lets a test choose
// the device texture and its mipmap and size flags directly.
NiD3DTexStage::PreparedTexture PrepareForTest(NiDX9Renderer*, NiTexture*)
{
    return s_kPrepared;
}

// Connects the static hooks of the stage, stage state and render state classes to the fixture's
// renderer. They are shared by the whole process, so whatever SetUp installs TearDown has to take
// out again.
class NiD3DTexStageTest : public NiD3DShaderCoreFixture
{
protected:
    void SetUp() override
    {
        // The base part runs first because the lines below use the renderer it provides.
        NiD3DShaderCoreFixture::SetUp();
        NiD3DTexStage::SetRenderer(m_spRenderer);
        NiD3DStageStateSet::SetDeviceStateCache(m_spRenderer->GetDeviceState());
        NiD3DRenderStateSet::SetRenderer(m_spRenderer);
        // The earlier preparer is kept so that TearDown can put it back.
        m_pfnPrevious = NiD3DTexStage::SetTexturePreparer(&PrepareForTest);
        IDirect3DTexture9* pkTexture = nullptr;
        // CreateTexture returns a reference that the fixture owns until its Release in TearDown.
        m_spRenderer->GetD3DDevice()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkTexture, nullptr);
        m_pkD3DTexture = pkTexture;
        s_kPrepared = NiD3DTexStage::PreparedTexture();
        s_kPrepared.pkTexture = m_pkD3DTexture;
        // Mipmapped by default, so the single-level fix stays out of the way unless a test asks
        // for it.
        s_kPrepared.bMipmapped = true;
        m_spTexture = NiSourceTexture::CreateFromPixelData(new NiPixelData(4, 4, NiTexelFormat::RGBA32));
        // Drops the calls recorded during setup, so that the tests count only their own.
        Clear();
    }
    void TearDown() override
    {
        m_spTexture = nullptr;
        // A test may leave the device texture bound, so it is unbound before the fixture gives up
        // its own reference below.
        if (m_spRenderer && m_spRenderer->GetDeviceState())
            m_spRenderer->GetDeviceState()->ClearTextures();
        if (m_pkD3DTexture)
            m_pkD3DTexture->Release();
        NiD3DTexStage::SetTexturePreparer(m_pfnPrevious);
        NiD3DTexStage::SetRenderer(nullptr);
        NiD3DStageStateSet::SetDeviceStateCache(nullptr);
        NiD3DRenderStateSet::SetRenderer(nullptr);
        NiD3DShaderCoreFixture::TearDown();
    }
    NiDX9DeviceStateCache* Cache() { return m_spRenderer->GetDeviceState(); }

    IDirect3DBaseTexture9* m_pkD3DTexture = nullptr;
    NiRefPtr<NiTexture> m_spTexture;
    NiD3DTexStage::TexturePreparer m_pfnPrevious = nullptr;
};

TEST_F(NiD3DTexStageTest, StateSetKeepsEachStateInOneSet)
{
    NiD3DStageStateSet kSet;
    // The last argument chooses the saved or the unsaved list. The second call changes the value
    // and also moves the state, so COLOROP must be found once, with D3DTOP_ADD and unsaved.
    kSet.SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, true);
    kSet.SetStageState(D3DTSS_COLOROP, D3DTOP_ADD, false);
    std::uint32_t uiValue = 0;
    bool bSaved = true;
    ASSERT_TRUE(kSet.GetStageState(D3DTSS_COLOROP, uiValue, bSaved));
    EXPECT_EQ(uiValue, std::uint32_t(D3DTOP_ADD));
    EXPECT_FALSE(bSaved);
    // Stage state numbers end at D3DTSS_CONSTANT, 32. Setting 33 is ignored without an error and
    // cannot be read back.
    kSet.SetStageState(33, 1, false);
    EXPECT_FALSE(kSet.GetStageState(33, uiValue, bSaved));

    // The third argument is the saved flag and the fourth marks a value that comes from the
    // texture map. Position 2 is set twice but counts once among the map values, and its second
    // call moves it to the saved list.
    kSet.SetSamplerState(2, 7, false, true);
    kSet.SetSamplerState(2, 8, true, true);
    kSet.SetSamplerState(13, 9, false, false);
    kSet.SetSamplerState(14, 9, false, false);
    ASSERT_TRUE(kSet.GetSamplerState(2, uiValue, bSaved));
    EXPECT_EQ(uiValue, 8u);
    EXPECT_TRUE(bSaved);
    EXPECT_EQ(kSet.GetSamplerValueFromMapCount(), 1u);
    std::uint32_t uiPosition = 0;
    bool bFromMap = false;
    // The unsaved list holds position 13 alone: 2 has moved to the saved list and 14 was refused.
    // The walk therefore ends after one entry.
    ASSERT_TRUE(kSet.GetFirstSamplerState(false, uiPosition, uiValue, bFromMap));
    EXPECT_EQ(uiPosition, 13u);
    EXPECT_FALSE(kSet.GetNextSamplerState(false, uiPosition, uiValue, bFromMap));
    EXPECT_FALSE(kSet.GetSamplerState(14, uiValue, bSaved));

    // Position 13 has no device state and is never sent.
    kSet.Apply(0);
    // Positions lie one below the Direct3D sampler state numbers: position 0 is ADDRESSU (1) and
    // position 6 is MIPFILTER (7). Position 13 would become 14, one past the last state,
    // D3DSAMP_DMAPOFFSET.
    for (const auto& kArgs : Calls("SetSamplerState"))
        EXPECT_NE(kArgs[1], 14u);
}

TEST_F(NiD3DTexStageTest, RenderStatesApplyNewestFirstAndSavedOnesAreRestored)
{
    NiD3DRenderStateSet* pkSet = NiD3DRenderStateSet::AcquireRenderStateSet();
    // Known starting values for the check after Restore: two states that will be saved and one,
    // ZWRITEENABLE, that will not.
    Cache()->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE, false);
    Cache()->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE, false);
    Cache()->SetRenderState(D3DRS_ZWRITEENABLE, TRUE, false);
    pkSet->SetRenderState(D3DRS_ZWRITEENABLE, FALSE, false);
    pkSet->SetRenderState(D3DRS_FOGENABLE, TRUE, false);
    pkSet->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA, false);
    pkSet->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA, true); // moves to the saved list
    pkSet->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE, true);
    // Render state 300 lies past the last Direct3D one and is ignored, so the counts below stay at
    // two and two.
    pkSet->SetRenderState(300, 1, false);
    EXPECT_EQ(pkSet->GetUnsavedCount(), 2u);
    EXPECT_EQ(pkSet->GetSavedCount(), 2u);
    Clear();
    pkSet->Apply();
    std::vector<std::uint64_t> kOrder;
    for (const auto& kArgs : Calls("SetRenderState"))
        kOrder.push_back(kArgs[0]);
    // The unsaved list goes first, then the saved one, each from newest to oldest. ZWRITEENABLE
    // was added before FOGENABLE, so FOGENABLE leads; SRCBLEND joined the saved list before
    // ALPHABLENDENABLE, so it comes last.
    const std::vector<std::uint64_t> kExpected = {D3DRS_FOGENABLE, D3DRS_ZWRITEENABLE, D3DRS_ALPHABLENDENABLE,
                                                  D3DRS_SRCBLEND};
    EXPECT_EQ(kOrder, kExpected);

    pkSet->Restore();
    EXPECT_EQ(Cache()->GetRenderState(D3DRS_ALPHABLENDENABLE), std::uint32_t(FALSE));
    EXPECT_EQ(Cache()->GetRenderState(D3DRS_SRCBLEND), std::uint32_t(D3DBLEND_ONE));
    // Set as unsaved, so Restore leaves the applied FALSE in place rather than the earlier TRUE.
    EXPECT_EQ(Cache()->GetRenderState(D3DRS_ZWRITEENABLE), std::uint32_t(FALSE));
    NiD3DRenderStateSet::ReleaseRenderStateSet(pkSet);
    // Releasing a null set is allowed and does nothing that the test can notice.
    NiD3DRenderStateSet::ReleaseRenderStateSet(nullptr);
}

// Each device kind: its texture caps and whether a 100x64 texture is clamped with its wraps cleared.
struct NonPow2Case
{
    const char* pcName;
    DWORD uiTextureCaps;
    bool bClamped;
};

class NiD3DTexStageNonPow2Test : public NiD3DTexStageTest, public ::testing::WithParamInterface<NonPow2Case>
{
protected:
    // Only the texture caps are replaced; the rest of the caps keep the values they came with.
    void ConfigureCaps(D3DCAPS9& kCaps) override { kCaps.TextureCaps = GetParam().uiTextureCaps; }
};

TEST_P(NiD3DTexStageNonPow2Test, TextureFixesForSingleLevelAndNonPowerOfTwo)
{
    // Each pass triggers one fix at most. Without mipmaps the mip filter is forced off; with them
    // the texture counts as non-power-of-two and the address mode and wraps may change.
    for (const bool bMipmapped : {false, true})
    {
        SCOPED_TRACE(bMipmapped);
        s_kPrepared.bMipmapped = bMipmapped;
        s_kPrepared.bNonPow2 = bMipmapped; // 100x64 with mipmaps; the one-level texture is a power of two

        NiD3DTexStagePtr spStage = NiD3DTexStage::AcquireTexStage();
        spStage->SetStage(1);
        spStage->SetTexture(m_spTexture);
        spStage->GetStageStateSet()->SetSamplerState(6, D3DTEXF_LINEAR, false, false);
        spStage->GetStageStateSet()->SetSamplerState(0, D3DTADDRESS_WRAP, false, false);
        // The sixteen wrap states lie in two separate number ranges, WRAP0 to WRAP7 and WRAP8 to
        // WRAP15. Setting the first and the last one shows that the clearing covers both ranges.
        Cache()->SetRenderState(D3DRS_WRAP0, D3DWRAP_U, false);
        Cache()->SetRenderState(D3DRS_WRAP8 + 7, D3DWRAP_V, false);
        EXPECT_TRUE(spStage->ApplyStage());
        EXPECT_EQ(Cache()->GetTexture(1), m_pkD3DTexture);
        // A texture with one level has nothing to filter between, so the requested linear mip
        // filter becomes NONE.
        EXPECT_EQ(Cache()->GetSamplerState(1, 6),
                  bMipmapped ? std::uint32_t(D3DTEXF_LINEAR) : std::uint32_t(D3DTEXF_NONE));
        // Clamping needs both a non-power-of-two texture and a device that supports those only
        // conditionally.
        const bool bClamped = bMipmapped && GetParam().bClamped;
        EXPECT_EQ(Cache()->GetSamplerState(1, 0),
                  bClamped ? std::uint32_t(D3DTADDRESS_CLAMP) : std::uint32_t(D3DTADDRESS_WRAP));
        EXPECT_EQ(Cache()->GetRenderState(D3DRS_WRAP0), bClamped ? 0u : std::uint32_t(D3DWRAP_U));
        EXPECT_EQ(Cache()->GetRenderState(D3DRS_WRAP8 + 7), bClamped ? 0u : std::uint32_t(D3DWRAP_V));
        // No coordinate index was set, so the stage falls back to its own number, 1.
        EXPECT_EQ(Cache()->GetTextureStageState(1, D3DTSS_TEXCOORDINDEX), 1u);
        Cache()->ClearTextures();
    }
}

// POW2 together with NONPOW2CONDITIONAL means that such textures work only with clamped addressing
// and without wraps. With neither bit set there is no such limit, so the states must pass
// unchanged. The case name becomes part of the test name.
INSTANTIATE_TEST_SUITE_P(DeviceKinds, NiD3DTexStageNonPow2Test,
                         ::testing::Values(NonPow2Case{"conditional",
                                                       D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL, true},
                                           NonPow2Case{"unconditional", 0, false}),
                         [](const ::testing::TestParamInfo<NonPow2Case>& kInfo)
                         { return std::string(kInfo.param.pcName); });

TEST_F(NiD3DTexStageTest, StageWithoutTextureAndStagesPastTheBlendStages)
{
    NiD3DTexStagePtr spStage = NiD3DTexStage::AcquireTexStage();
    spStage->SetStage(0);
    spStage->GetStageStateSet()->SetStageState(D3DTSS_TEXCOORDINDEX, 3, true);
    // Binds a texture beforehand, so the null found after ApplyStage shows that a stage without a
    // texture actively unbinds the old one.
    Cache()->SetTexture(0, m_pkD3DTexture);
    Clear();
    spStage->ApplyStage();
    EXPECT_EQ(Cache()->GetTexture(0), nullptr);
    EXPECT_EQ(Cache()->GetTextureStageState(0, D3DTSS_TEXCOORDINDEX), 3u);
    // With no transform flags set, the transform is switched off explicitly and no matrix is sent.
    EXPECT_EQ(Cache()->GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS), std::uint32_t(D3DTTFF_DISABLE));
    EXPECT_EQ(Count("SetTransform"), 0u);

    // Past the blend stages only samplers and the texture are sent.
    const std::uint32_t uiStage = NiD3DPassLimits::GetMaxTextureBlendStages();
    // The stage must lie past the blend stages yet still be one of the 16 pixel samplers, or the
    // second half of the test would check nothing.
    ASSERT_LT(uiStage, 16u);
    spStage->SetStage(uiStage);
    spStage->SetTexture(m_spTexture);
    spStage->GetStageStateSet()->SetSamplerState(5, D3DTEXF_POINT, false, false);
    // Asks for a transform on purpose: beyond the blend stages even this must not send a matrix or
    // a stage state.
    spStage->SetTextureTransformFlags(NiD3DTexStage::TRANSFORM_CONSTANT, nullptr);
    Clear();
    spStage->ApplyStage();
    EXPECT_EQ(Count("SetTextureStageState"), 0u);
    EXPECT_EQ(Count("SetTransform"), 0u);
    EXPECT_EQ(Cache()->GetTexture(uiStage), m_pkD3DTexture);
    EXPECT_EQ(Cache()->GetSamplerState(uiStage, 5), std::uint32_t(D3DTEXF_POINT));
    Cache()->ClearTextures();
}

TEST_F(NiD3DTexStageTest, TexturesAreBoundThroughTheRenderersBinder)
{
    // With no preparer set, ApplyStage gets its texture through the binder given to the renderer
    // in the next line.
    NiD3DTexStage::SetTexturePreparer(nullptr);
    m_spRenderer->SetTextureBinder(new NiDX9TextureBinder(m_spRenderer, m_spRenderer->GetD3DDevice()));
    NiD3DTexStagePtr spStage = NiD3DTexStage::AcquireTexStage();
    spStage->SetTexture(m_spTexture);
    spStage->GetStageStateSet()->SetSamplerState(6, D3DTEXF_LINEAR, false, false);
    EXPECT_TRUE(spStage->ApplyStage());
    // The 4x4 one-level texture got its device texture from the binder and no mip filter.
    EXPECT_NE(Cache()->GetTexture(0), nullptr);
    // A texture other than the fixture's own proves that the stub preparer was not used.
    EXPECT_NE(Cache()->GetTexture(0), m_pkD3DTexture);
    EXPECT_EQ(Cache()->GetSamplerState(0, 6), std::uint32_t(D3DTEXF_NONE));
    Cache()->ClearTextures();
}

TEST_F(NiD3DTexStageTest, ComputedTransforms)
{
    D3DMATRIX kV{};
    D3DMATRIX kM{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            // Every element differs, so swapped rows and columns or a reversed product would show.
            // For example kV.m[1][1] is 1 + 0.5 and kV.m[3][0] is 1.2.
            kV.m[r][c] = float(r == c) + 0.1f * float(r * 4 + c);
            kM.m[r][c] = float(1 + r * 4 + c);
        }
    D3DMATRIX kResult;
    ASSERT_TRUE(NiD3DTexStage::ComputeTransform(4, kV, kM, kResult));
    // Type 4 ignores both inputs and gives a fixed matrix. With row vectors it yields u = 0.5 * z
    // + 0.5 and v = 0.5 * y + 0.5, which maps -1..1 to 0..1.
    D3DMATRIX kSphere{};
    kSphere.m[1][1] = kSphere.m[2][0] = kSphere.m[3][0] = kSphere.m[3][1] = 0.5f;
    EXPECT_EQ(std::memcmp(&kResult, &kSphere, sizeof(D3DMATRIX)), 0);

    // These types share the same 3x3 part, kV times kM, and differ only in the translation row.
    for (std::uint32_t uiType : {1u, 2u, 3u, 5u, 6u})
    {
        SCOPED_TRACE(uiType);
        ASSERT_TRUE(NiD3DTexStage::ComputeTransform(uiType, kV, kM, kResult));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_FLOAT_EQ(kResult.m[r][c],
                                kV.m[r][0] * kM.m[0][c] + kV.m[r][1] * kM.m[1][c] + kV.m[r][2] * kM.m[2][c]);
        for (int c = 0; c < 3; ++c)
        {
            // Types 1 and 2 carry the translation of kV through kM; the others keep only that of
            // kM. For column 0 that is 1.2 * 1 + 1.3 * 5 + 1.4 * 9 + 13 = 33.3 against 13.
            const float fTranslation =
                uiType <= 2 ? kV.m[3][0] * kM.m[0][c] + kV.m[3][1] * kM.m[1][c] + kV.m[3][2] * kM.m[2][c] + kM.m[3][c]
                            : kM.m[3][c];
            EXPECT_FLOAT_EQ(kResult.m[3][c], fTranslation);
        }
        // The fourth column is zero in all rows, even the last, although both inputs have values
        // there.
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(kResult.m[r][3], 0.0f);
    }
    EXPECT_FALSE(NiD3DTexStage::ComputeTransform(7, kV, kM, kResult));

    // A stage with a constant source sets the computed matrix; a global name that is not a 4x4 matrix sets none.
    NiD3DTexStagePtr spStage = NiD3DTexStage::AcquireTexStage();
    spStage->SetTexture(m_spTexture);
    spStage->SetTextureTransformation(kM);
    spStage->SetTextureTransformFlags(NiD3DTexStage::TRANSFORM_CONSTANT | 4, nullptr);
    spStage->ApplyStage();
    // Nothing was cleared since SetUp, so this is a running total. The same 1 further down means
    // that neither the scalar constant nor the missing name sent a matrix.
    EXPECT_EQ(Count("SetTransform"), 1u);
    Cache()->ClearTextures();
    const float fScalar = 1.0f;
    NiShaderRegistry::AddGlobalShaderConstant("NotAMatrix", 4, 4, &fScalar);
    spStage->SetTextureTransformFlags(NiD3DTexStage::TRANSFORM_GLOBAL, "NotAMatrix");
    spStage->ApplyStage();
    spStage->SetTextureTransformFlags(NiD3DTexStage::TRANSFORM_GLOBAL, "Missing");
    spStage->ApplyStage();
    EXPECT_EQ(Count("SetTransform"), 1u);
    Cache()->ClearTextures();
    // The registry is static, so the constant would otherwise remain for later tests.
    NiShaderRegistry::ReleaseGlobalShaderConstant("NotAMatrix");
}

TEST_F(NiD3DTexStageTest, PooledStagesComeBackEmpty)
{
    NiD3DStageStateSet::CreateStateSetPool();
    NiD3DTexStage::CreateTexStagePool();
    // A plain pointer kept only to compare addresses later; it holds no reference.
    NiD3DTexStage* pkFirst = nullptr;
    {
        NiD3DTexStagePtr spStage = NiD3DTexStage::AcquireTexStage();
        pkFirst = spStage;
        spStage->SetStage(3);
        spStage->SetTexture(m_spTexture);
        spStage->SetTextureMap(5);
        spStage->SetTextureTransformFlags(NiD3DTexStage::TRANSFORM_CONSTANT | 1, nullptr);
        spStage->GetStageStateSet()->SetStageState(D3DTSS_COLOROP, D3DTOP_ADD, false);
        // One reference is the fixture's and one the stage's. The drop to 1 after the block shows
        // that a stage lets go of its texture when it returns to the pool.
        EXPECT_EQ(m_spTexture->GetRefCount(), 2u);
    }
    EXPECT_EQ(m_spTexture->GetRefCount(), 1u);
    NiD3DTexStagePtr spAgain = NiD3DTexStage::AcquireTexStage();
    // The same address proves that the stage was reused, so the empty values checked next come
    // from a reset and not from a new object.
    EXPECT_EQ(spAgain.Get(), pkFirst);
    EXPECT_EQ(spAgain->GetStage(), 0u);
    EXPECT_EQ(spAgain->GetTexture(), nullptr);
    EXPECT_EQ(spAgain->GetTextureMap(), 0u);
    EXPECT_FALSE(spAgain->GetUseTextureTransformation());
    std::uint32_t uiValue = 0;
    bool bSaved = false;
    EXPECT_FALSE(spAgain->GetStageStateSet()->GetStageState(D3DTSS_COLOROP, uiValue, bSaved));
    // The last stage is handed back before the pools go. The stage pool is destroyed first because
    // each stage has a state set of its own.
    spAgain = nullptr;
    NiD3DTexStage::DestroyTexStagePool();
    NiD3DStageStateSet::DestroyStateSetPool();
}
} // namespace
