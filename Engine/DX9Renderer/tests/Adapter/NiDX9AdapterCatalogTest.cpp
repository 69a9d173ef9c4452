// Building the catalog from the recording backend: modes, identifiers, failed queries, the process-wide
// catalog and the display-format list.
#include <cstring>

#include <gtest/gtest.h>

#include "NiDX9AdapterInfo.h"
#include "NiDX9CatalogFixture.h"
#include "NiDX9DeviceInfo.h"
#include "NiDX9DisplayModeInfo.h"

namespace
{
using NiDX9AdapterCatalogTest = NiDX9CatalogFixture;

// Copies the rates into a vector so a test can compare them in one step. GetNext returns the value
// and moves the position on, which is why the loop has no step of its own; a null position ends
// it.
std::vector<UINT> RatesOf(const NiDX9DisplayModeInfo* pkMode)
{
    std::vector<UINT> kRates;
    for (NiTPointerList<UINT>::Pos kPos = pkMode->GetRefreshRates().GetHeadPos(); kPos;)
        kRates.push_back(pkMode->GetRefreshRates().GetNext(kPos));
    return kRates;
}

// The enumeration meets 800x600 at 60 Hz, then 1024x768, then 800x600 at 85 Hz. The merge must
// therefore find an earlier mode that is not the last one added, and the mode keeps the place of
// its first meeting.
TEST_F(NiDX9AdapterCatalogTest, ModesOfOneFormatAndSizeMergeWithTheirRatesInOrder)
{
    const NiDX9AdapterCatalog* pkCatalog = Build();
    ASSERT_NE(pkCatalog, nullptr);
    ASSERT_EQ(pkCatalog->GetAdapterCount(), 1u);
    // An index equal to the count is the first one out of range and gives null.
    EXPECT_EQ(pkCatalog->GetAdapterInfo(1), nullptr);
    const NiDX9AdapterInfo* pkAdapter = pkCatalog->GetAdapterInfo(0);
    ASSERT_NE(pkAdapter, nullptr);
    EXPECT_EQ(pkAdapter->GetAdapter(), 0u);
    EXPECT_STREQ(pkAdapter->GetIdentifier().Description, "OpenGL offscreen adapter");

    // Display formats are probed in list order: X8R8G8B8 before R5G6B5.
    const struct
    {
        D3DFORMAT eFormat;
        UINT uiWidth, uiHeight;
        int iBits;
        std::vector<UINT> kRates;
    } akExpected[] = {
        {D3DFMT_X8R8G8B8, 800, 600, 32, {60, 85}},
        {D3DFMT_X8R8G8B8, 1024, 768, 32, {60, 75}},
        {D3DFMT_R5G6B5, 640, 480, 16, {60}},
        {D3DFMT_R5G6B5, 1024, 768, 16, {60}},
    };
    ASSERT_EQ(pkAdapter->GetModeCount(), 4u);
    EXPECT_EQ(pkAdapter->GetMode(4), nullptr);
    for (std::uint32_t ui = 0; ui < 4; ++ui)
    {
        const NiDX9DisplayModeInfo* pkMode = pkAdapter->GetMode(ui);
        EXPECT_EQ(pkMode->GetFormat(), akExpected[ui].eFormat) << ui;
        EXPECT_EQ(pkMode->GetWidth(), akExpected[ui].uiWidth) << ui;
        EXPECT_EQ(pkMode->GetHeight(), akExpected[ui].uiHeight) << ui;
        EXPECT_EQ(pkMode->GetBitsPerPixel(), akExpected[ui].iBits) << ui;
        EXPECT_EQ(RatesOf(pkMode), akExpected[ui].kRates) << ui;
    }
}

// The rate is passed by reference: the request goes in and the chosen rate comes out. With 60 and
// 75 listed, 70 is 5 away from 75 and 10 from 60, so it becomes 75; 67 is 7 away from 60 and 8
// from 75, so it becomes 60. A request of 0 stays 0.
TEST_F(NiDX9AdapterCatalogTest, FindDisplayModeGivesTheClosestRefreshRate)
{
    const NiDX9AdapterInfo* pkAdapter = Build()->GetAdapterInfo(0);
    const struct
    {
        UINT uiRequest;
        UINT uiExpected;
    } akCases[] = {{70, 75}, {67, 60}, {0, 0}, {60, 60}, {75, 75}};
    for (const auto& kCase : akCases)
    {
        UINT uiRate = kCase.uiRequest;
        const NiDX9DisplayModeInfo* pkMode = pkAdapter->FindDisplayMode(D3DFMT_X8R8G8B8, 1024, 768, uiRate);
        ASSERT_NE(pkMode, nullptr);
        EXPECT_EQ(pkMode->GetWidth(), 1024u);
        EXPECT_EQ(uiRate, kCase.uiExpected) << kCase.uiRequest;
    }
    // The first lookup fails on the size and the second on the format. Neither may touch the
    // caller's rate, which is why it is still 70 at the end.
    UINT uiRate = 70;
    EXPECT_EQ(pkAdapter->FindDisplayMode(D3DFMT_X8R8G8B8, 1280, 1024, uiRate), nullptr);
    EXPECT_EQ(pkAdapter->FindDisplayMode(D3DFMT_A8R8G8B8, 1024, 768, uiRate), nullptr);
    EXPECT_EQ(uiRate, 70u);
}

TEST_F(NiDX9AdapterCatalogTest, FailedQueriesLeaveThingsOutWithoutStoppingTheBuild)
{
    // The first enumerated mode (800x600 at 60 Hz) fails; the HAL caps cannot be read; there is no reference
    // device.
    m_spRecording->Script("EnumAdapterModes", {D3DERR_INVALIDCALL});
    // This failure is used up by the HAL query; the reference device goes missing through the
    // answers below instead.
    m_spRecording->Script("GetDeviceCaps", {D3DERR_NOTAVAILABLE});
    detail::D3D9AdapterAnswers kAnswers = MakeAnswers();
    kAnswers.kAdapters[0].bHasReference = false;
    m_spRecording->m_kAnswers = kAnswers;

    const NiDX9AdapterInfo* pkAdapter = Build()->GetAdapterInfo(0);
    ASSERT_NE(pkAdapter, nullptr);
    // 800x600 is now first met at 85 Hz, after 1024x768.
    ASSERT_EQ(pkAdapter->GetModeCount(), 4u);
    // Losing one rate does not lose the mode, so the count stays at four, but the order changes:
    // 1024x768 now comes first and 800x600 holds 85 Hz alone.
    EXPECT_EQ(pkAdapter->GetMode(0)->GetWidth(), 1024u);
    EXPECT_EQ(pkAdapter->GetMode(1)->GetWidth(), 800u);
    EXPECT_EQ(RatesOf(pkAdapter->GetMode(1)), (std::vector<UINT>{85}));

    // Both infos exist even without caps, so callers get an object to ask rather than null. With
    // no caps the format list is empty, and windowed use and the framebuffer choice are refused.
    for (const NiDX9DeviceInfo* pkDevice : {pkAdapter->GetHALDeviceInfo(), pkAdapter->GetREFDeviceInfo()})
    {
        ASSERT_NE(pkDevice, nullptr);
        EXPECT_FALSE(pkDevice->HasCaps());
        EXPECT_EQ(pkDevice->GetCaps().DeviceType, 0);
        EXPECT_TRUE(pkDevice->GetDisplayFormats().IsEmpty());
        EXPECT_FALSE(pkDevice->CanRenderWindowed());
        EXPECT_EQ(pkDevice->ChooseFramebufferFormat(true, 32), FBFMT_UNKNOWN);
    }
}

TEST_F(NiDX9AdapterCatalogTest, TheProcessWideCatalogIsBuiltOnceAndNotWithoutDirect3D)
{
    // Two separate failures are tried: first Direct3DCreate9 cannot be resolved, then the call
    // itself fails. Neither result may be remembered, since the next GetCatalog has to succeed.
    detail::SetDirect3DCreate9ResolverFails(true);
    EXPECT_EQ(NiDX9AdapterCatalog::GetCatalog(), nullptr);
    detail::SetDirect3DCreate9ResolverFails(false);
    detail::SetDirect3DCreate9Fails(true);
    EXPECT_EQ(NiDX9AdapterCatalog::GetCatalog(), nullptr);
    detail::SetDirect3DCreate9Fails(false);

    NiDX9AdapterCatalog* pkCatalog = NiDX9AdapterCatalog::GetCatalog();
    ASSERT_NE(pkCatalog, nullptr);
    EXPECT_EQ(NiDX9AdapterCatalog::GetCatalog(), pkCatalog);
    // There is one adapter, so the number of identifier queries equals the number of builds: 1
    // after two successful calls, 2 once the catalog was released and asked for again.
    EXPECT_EQ(m_spRecording->CountCalls("GetAdapterIdentifier"), 1u);
    EXPECT_EQ(pkCatalog->GetAdapterInfo(0)->GetModeCount(), 4u);

    NiDX9AdapterCatalog::ReleaseCatalog();
    ASSERT_NE(NiDX9AdapterCatalog::GetCatalog(), nullptr);
    EXPECT_EQ(m_spRecording->CountCalls("GetAdapterIdentifier"), 2u);
}

TEST_F(NiDX9AdapterCatalogTest, DisplayFormatListKeepsOrderAndEachFormatOnce)
{
    ASSERT_EQ(NiDX9AdapterCatalog::GetDisplayFormatCount(), 5u);
    EXPECT_EQ(NiDX9AdapterCatalog::GetDisplayFormat(0), D3DFMT_A8R8G8B8);
    EXPECT_EQ(NiDX9AdapterCatalog::GetDisplayFormat(4), D3DFMT_R5G6B5);
    EXPECT_EQ(NiDX9AdapterCatalog::GetDisplayFormat(5), D3DFMT_UNKNOWN);
    // A format already in the list is refused and the count stays at 5.
    EXPECT_FALSE(NiDX9AdapterCatalog::AddDisplayFormat(D3DFMT_X8R8G8B8));
    EXPECT_EQ(NiDX9AdapterCatalog::GetDisplayFormatCount(), 5u);

    // Only R5G6B5 probed: the 32-bit modes are not enumerated at all.
    NiDX9AdapterCatalog::RemoveAllDisplayFormats();
    EXPECT_TRUE(NiDX9AdapterCatalog::AddDisplayFormat(D3DFMT_R5G6B5));
    const NiDX9AdapterInfo* pkAdapter = Build()->GetAdapterInfo(0);
    // The two modes left are 640x480 and 1024x768, both R5G6B5. The list is changed before Build
    // because the build probes the formats it finds there.
    ASSERT_EQ(pkAdapter->GetModeCount(), 2u);
    EXPECT_EQ(pkAdapter->GetMode(0)->GetFormat(), D3DFMT_R5G6B5);
}
} // namespace
