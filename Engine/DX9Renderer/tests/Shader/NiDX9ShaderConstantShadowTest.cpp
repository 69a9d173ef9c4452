// The shader-constant shadow on the recording device: capacities from the caps, one upload per dirty register
// file covering everything written, refused writes (including ranges whose end would wrap) and the discard of
// software vertex constants.
#include <vector>

#include <gtest/gtest.h>

#include "NiDX9DeviceFixture.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9ShaderConstantShadow.h"
#include "NiRefPtr.h"

namespace
{
using Shadow = NiD3DShaderConstantShadow;

// Checks how the shadow buffers shader constants per register file and when they reach the device.
// Each test sets device caps, builds a state cache on the recording device, writes through the
// shadow the cache owns, and where uploads matter calls CommitConstants and inspects the recorded
// calls. The caps have to be set before MakeCache, because the device and cache are created from
// them. MakeCache also clears the recording, so the tests count only calls made after creation.
class NiDX9ShaderConstantShadowTest : public NiDX9DeviceFixture
{
protected:
    void SetShaderModels(uint32_t uiVertexMajor, uint32_t uiPixelMajor, uint32_t uiVertexConsts, bool bFlowControl)
    {
        Caps().VertexShaderVersion = D3DVS_VERSION(uiVertexMajor, 0);
        // Pixel major 1 becomes ps_1_4; other majors get minor 0.
        Caps().PixelShaderVersion = D3DPS_VERSION(uiPixelMajor, uiPixelMajor == 1 ? 4 : 0);
        Caps().MaxVertexShaderConst = uiVertexConsts;
        Caps().VS20Caps.DynamicFlowControlDepth = bFlowControl ? 24 : 0;
        Caps().PS20Caps.DynamicFlowControlDepth = bFlowControl ? 24 : 0;
    }
    NiRefPtr<NiDX9DeviceStateCache> MakeCache(DWORD uiBehavior = D3DCREATE_HARDWARE_VERTEXPROCESSING)
    {
        EXPECT_TRUE(CreateDevice(uiBehavior));
        NiRefPtr<NiDX9DeviceStateCache> spCache = NiDX9DeviceStateCache::Create(nullptr, m_pkDevice, m_kCaps, true);
        EXPECT_TRUE(spCache);
        // Drops the calls recorded while the device and cache were created; otherwise the exact
        // call counts in the tests would be off.
        Clear();
        return spCache;
    }
};

TEST_F(NiDX9ShaderConstantShadowTest, CapacitiesFollowTheShaderModels)
{
    struct Case
    {
        uint32_t uiVertexMajor, uiPixelMajor, uiVertexConsts;
        bool bFlowControl;
        DWORD uiBehavior;
        // The loop below casts the index to RegisterFile, so the values must stay in enum order.
        uint32_t auiCapacity[Shadow::FILE_COUNT]; // VF, PF, VI, PI, VB, PB
        bool bSoftwareConstants;
    };
    // The second and third rows differ only in flow control, which gives model 2 its 16 booleans;
    // model 3 has them without it. The last two rows differ only in the behaviour flag: with no
    // vertex shader version, software processing still gives 8192 vertex floats, hardware
    // processing none.
    const Case akCases[] = {
        {1, 1, 96, false, D3DCREATE_HARDWARE_VERTEXPROCESSING, {96, 8, 0, 0, 0, 0}, false},
        {2, 2, 256, false, D3DCREATE_HARDWARE_VERTEXPROCESSING, {256, 32, 16, 16, 0, 0}, false},
        {2, 2, 256, true, D3DCREATE_HARDWARE_VERTEXPROCESSING, {256, 32, 16, 16, 16, 16}, false},
        {3, 3, 256, false, D3DCREATE_HARDWARE_VERTEXPROCESSING, {256, 224, 16, 16, 16, 16}, false},
        {0, 0, 0, false, D3DCREATE_SOFTWARE_VERTEXPROCESSING, {8192, 0, 0, 0, 0, 0}, true},
        {0, 0, 0, false, D3DCREATE_HARDWARE_VERTEXPROCESSING, {0, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(testing::Message() << "vs " << kCase.uiVertexMajor << " ps " << kCase.uiPixelMajor << " flow "
                                        << kCase.bFlowControl << " behaviour " << kCase.uiBehavior);
        SetShaderModels(kCase.uiVertexMajor, kCase.uiPixelMajor, kCase.uiVertexConsts, kCase.bFlowControl);
        // Capacities are read from a freshly created cache, so each row needs its own device and
        // cache.
        NiRefPtr<NiDX9DeviceStateCache> spCache = MakeCache(kCase.uiBehavior);
        NiDX9ShaderConstantShadow* pkShadow = spCache->GetShaderConstantShadow();
        ASSERT_NE(pkShadow, nullptr);
        for (uint32_t ui = 0; ui < Shadow::FILE_COUNT; ++ui)
        {
            auto eFile = static_cast<Shadow::RegisterFile>(ui);
            EXPECT_EQ(pkShadow->GetCapacity(eFile), kCase.auiCapacity[ui]) << ui;
            // Clean: start at the capacity, end 0.
            EXPECT_EQ(pkShadow->GetDirtyStart(eFile), kCase.auiCapacity[ui]);
            // A file with no registers has 0 for both, so a clean file shows start >= end in every
            // row.
            EXPECT_EQ(pkShadow->GetDirtyEnd(eFile), 0u);
        }
        EXPECT_EQ(pkShadow->GetSoftwareVertexConstants(), kCase.bSoftwareConstants);
    }
}

TEST_F(NiDX9ShaderConstantShadowTest, OneUploadPerFileCoversEverythingWritten)
{
    SetShaderModels(3, 3, 256, true);
    NiRefPtr<NiDX9DeviceStateCache> spCache = MakeCache();
    NiDX9ShaderConstantShadow* pkShadow = spCache->GetShaderConstantShadow();

    // Two registers of four floats each.
    std::vector<float> kLow(8), kHigh(8);
    for (int i = 0; i < 8; ++i)
    {
        kLow[i] = float(i);
        kHigh[i] = float(100 + i);
    }
    ASSERT_TRUE(pkShadow->SetVertexShaderConstantF(0, kLow.data(), 2, false));
    // Leaves a gap: registers 0-1 and 10-11 are written, 2-9 are not.
    ASSERT_TRUE(pkShadow->SetVertexShaderConstantF(10, kHigh.data(), 2, false));
    const int aiBool[2] = {1, 0};
    ASSERT_TRUE(pkShadow->SetPixelShaderConstantB(3, aiBool, 2, false));
    const int aiInt[4] = {1, 2, 3, 4};
    // Register 15 is the last of the 16 vertex integers, so this write ends exactly at the
    // capacity.
    ASSERT_TRUE(pkShadow->SetVertexShaderConstantI(15, aiInt, 1, false));
    pkShadow->CommitConstants();

    auto kCalls = m_spRecording->GetCalls();
    // Four writes give three calls, because the two vertex float writes share one upload.
    ASSERT_EQ(kCalls.size(), 3u);
    // The order of the files is fixed: vertex float, ..., pixel bool, vertex int.
    EXPECT_STREQ(kCalls[0].pcMethod, "SetVertexShaderConstantF");
    EXPECT_EQ(kCalls[0].kArgs[0], 0u);
    // The merged range runs from register 0 to the end of the second write, 10 + 2 = 12. Argument
    // 1 is the data pointer, so the count is argument 2.
    EXPECT_EQ(kCalls[0].kArgs[2], 12u);
    EXPECT_STREQ(kCalls[1].pcMethod, "SetPixelShaderConstantB");
    EXPECT_EQ(kCalls[1].kArgs[0], 3u);
    EXPECT_EQ(kCalls[1].kArgs[2], 2u);
    EXPECT_STREQ(kCalls[2].pcMethod, "SetVertexShaderConstantI");
    EXPECT_EQ(kCalls[2].kArgs[0], 15u);
    EXPECT_EQ(kCalls[2].kArgs[2], 1u);
    // The device received the registers in between with their (zero) values.
    float afDevice[12 * 4] = {};
    m_pkDevice->GetVertexShaderConstantF(0, afDevice, 12);
    // Index 4 is the first component of register 1 (kLow[4]), index 20 that of the unwritten
    // register 5, and index 40 that of register 10 (kHigh[0]).
    EXPECT_EQ(afDevice[4], 4.0f);
    EXPECT_EQ(afDevice[20], 0.0f);
    EXPECT_EQ(afDevice[40], 100.0f);

    // Nothing written since: no upload.
    Clear();
    pkShadow->CommitConstants();
    EXPECT_EQ(m_spRecording->GetCalls().size(), 0u);

    // A saved write keeps the old registers.
    ASSERT_TRUE(pkShadow->SetVertexShaderConstantF(0, kHigh.data(), 1, true));
    const auto* pfSaved = static_cast<const float*>(pkShadow->GetSaved(Shadow::VERTEX_FLOAT));
    // Register 0 now holds 100 to 103 in the shadow, while the saved copy still has 0 to 3 from
    // the first write.
    EXPECT_EQ(pfSaved[1], 1.0f);
}

TEST_F(NiDX9ShaderConstantShadowTest, WritesOutsideAFileAreRefused)
{
    SetShaderModels(2, 1, 256, false);
    NiRefPtr<NiDX9DeviceStateCache> spCache = MakeCache();
    NiDX9ShaderConstantShadow* pkShadow = spCache->GetShaderConstantShadow();
    const float afData[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int aiData[4] = {1, 2, 3, 4};

    // Pixel integers and booleans do not exist on ps_1_x.
    EXPECT_FALSE(pkShadow->SetPixelShaderConstantI(0, aiData, 1, false));
    EXPECT_FALSE(pkShadow->SetPixelShaderConstantB(0, aiData, 1, false));
    // Last register fits, one beyond does not; count 0 at the capacity succeeds and leaves the file clean.
    EXPECT_TRUE(pkShadow->SetPixelShaderConstantF(7, afData, 1, false));
    // The capacity is 8 here, and 7 + 2 = 9 passes it.
    EXPECT_FALSE(pkShadow->SetPixelShaderConstantF(7, afData, 2, false));
    // A start beyond the capacity is refused even when nothing would be written.
    EXPECT_FALSE(pkShadow->SetPixelShaderConstantF(9, afData, 0, false));
    EXPECT_TRUE(pkShadow->SetVertexShaderConstantF(256, afData, 0, false));
    EXPECT_EQ(pkShadow->GetDirtyStart(Shadow::VERTEX_FLOAT), 256u);
    EXPECT_EQ(pkShadow->GetDirtyEnd(Shadow::VERTEX_FLOAT), 0u);
    // A start and count whose sum wraps around 32 bits.
    EXPECT_FALSE(pkShadow->SetVertexShaderConstantF(0xFFFFFFF0u, afData, 0x20, false));
    // Here the sum wraps to 7, below the start itself.
    EXPECT_FALSE(pkShadow->SetVertexShaderConstantF(8, afData, 0xFFFFFFFFu, false));
    EXPECT_FALSE(pkShadow->SetVertexShaderConstantF(0, nullptr, 1, false));

    pkShadow->CommitConstants();
    auto kCalls = Calls("SetPixelShaderConstantF");
    ASSERT_EQ(kCalls.size(), 1u);
    EXPECT_EQ(kCalls[0][0], 7u);
    EXPECT_EQ(kCalls[0][2], 1u);
    // The total shows that the refused and the empty writes caused no upload in another file.
    EXPECT_EQ(m_spRecording->GetCalls().size(), 1u);
}

TEST_F(NiDX9ShaderConstantShadowTest, SoftwareConstantsAreDroppedUnderHardwareProcessing)
{
    SetShaderModels(2, 2, 0, false);
    NiRefPtr<NiDX9DeviceStateCache> spCache = MakeCache(D3DCREATE_MIXED_VERTEXPROCESSING);
    NiDX9ShaderConstantShadow* pkShadow = spCache->GetShaderConstantShadow();
    // The caps report 0 vertex constants, yet the mixed device gets the software set, which is
    // what makes register 4000 a valid target below.
    ASSERT_TRUE(pkShadow->GetSoftwareVertexConstants());
    const float afData[4] = {1, 2, 3, 4};

    // The mixed device starts in hardware processing: the write succeeds, nothing is uploaded.
    EXPECT_TRUE(pkShadow->SetVertexShaderConstantF(4000, afData, 1, false));
    EXPECT_TRUE(pkShadow->SetPixelShaderConstantF(0, afData, 1, false));
    pkShadow->CommitConstants();
    EXPECT_EQ(Count("SetVertexShaderConstantF"), 0u);
    // The pixel write went up in the same commit, so only the vertex constants were held back.
    EXPECT_EQ(Count("SetPixelShaderConstantF"), 1u);

    spCache->SetSoftwareVertexProcessing(true);
    EXPECT_TRUE(pkShadow->SetVertexShaderConstantF(4000, afData, 1, false));
    pkShadow->CommitConstants();
    // The recording was not cleared in between, so 1 means that only the commit after the switch
    // uploaded vertex constants.
    EXPECT_EQ(Count("SetVertexShaderConstantF"), 1u);
}
} // namespace
