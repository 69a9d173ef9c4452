// Device infos and display-format infos of the fixture's adapter: which formats are usable, framebuffer and
// depth-stencil choice, multisampling.
#include <gtest/gtest.h>

#include "NiDX9AdapterInfo.h"
#include "NiDX9CatalogFixture.h"
#include "NiDX9DeviceInfo.h"
#include "NiDX9DisplayFormatInfo.h"

namespace
{
using NiDX9DeviceInfoTest = NiDX9CatalogFixture;

// Expects a built catalog with at least one adapter, as neither pointer is checked.
const NiDX9DeviceInfo* HalOf(const NiDX9AdapterCatalog* pkCatalog)
{
    return pkCatalog->GetAdapterInfo(0)->GetHALDeviceInfo();
}

TEST_F(NiDX9DeviceInfoTest, DisplayFormatsInCreationOrderWithTheirUse)
{
    const NiDX9DeviceInfo* pkHal = HalOf(Build());
    ASSERT_TRUE(pkHal->HasCaps());
    EXPECT_EQ(pkHal->GetDeviceType(), D3DDEVTYPE_HAL);
    EXPECT_EQ(pkHal->GetCaps().MaxTextureBlendStages, 8u);
    // Build has left the catalog in m_pkCatalog, so the reference device can be read from the same
    // build.
    EXPECT_EQ(m_pkCatalog->GetAdapterInfo(0)->GetREFDeviceInfo()->GetDeviceType(), D3DDEVTYPE_REF);

    const NiTPointerList<NiDX9DisplayFormatInfo*>& kFormats = pkHal->GetDisplayFormats();
    ASSERT_EQ(kFormats.GetCount(), 2u);
    NiTPointerList<NiDX9DisplayFormatInfo*>::Pos kPos = kFormats.GetHeadPos();
    EXPECT_EQ(kFormats.GetNext(kPos)->GetFormat(), D3DFMT_X8R8G8B8);
    EXPECT_EQ(kFormats.GetNext(kPos)->GetFormat(), D3DFMT_R5G6B5);
    EXPECT_TRUE(pkHal->CanRenderWindowed());
    // A8R8G8B8 is in the list of formats to probe, yet it gets no info here because it is not
    // usable as a display format on this adapter.
    EXPECT_EQ(pkHal->GetDisplayFormatInfo(D3DFMT_A8R8G8B8), nullptr);

    // The first argument asks for windowed use and the second is the colour depth in bits.
    // X8R8G8B8 answers to 32, not to its 24 colour bits, so a request for 24 finds nothing.
    EXPECT_EQ(pkHal->ChooseFramebufferFormat(true, 32), FBFMT_X8R8G8B8);
    EXPECT_EQ(pkHal->ChooseFramebufferFormat(false, 16), FBFMT_R5G6B5);
    EXPECT_EQ(pkHal->ChooseFramebufferFormat(true, 24), FBFMT_UNKNOWN);
}

TEST_F(NiDX9DeviceInfoTest, FullScreenOnlyAndWindowedOnlyFormats)
{
    // 32-bit modes cannot go full screen; the desktop is 16-bit, so 32-bit windowed back buffers on it are
    // refused as well and the X8R8G8B8 info does not exist; R5G6B5 stays usable both ways.
    detail::D3D9AdapterAnswers kAnswers = MakeAnswers();
    kAnswers.kAdapters[0].kDesktopMode.Format = D3DFMT_R5G6B5;
    // The original answer is copied out before it is replaced. The new lambda calls the copy;
    // calling through kAnswers would lead back to itself.
    auto kBase = kAnswers.kCheckDeviceType;
    kAnswers.kCheckDeviceType = [kBase](UINT a, D3DDEVTYPE t, D3DFORMAT eAdapter, D3DFORMAT eBack, BOOL bWindowed)
    {
        if (eBack == D3DFMT_X8R8G8B8)
            return D3DERR_NOTAVAILABLE;
        return kBase(a, t, eAdapter, eBack, bWindowed);
    };
    m_spRecording->m_kAnswers = kAnswers;
    const NiDX9DeviceInfo* pkHal = HalOf(Build());
    EXPECT_EQ(pkHal->GetDisplayFormats().GetCount(), 1u);
    EXPECT_EQ(pkHal->ChooseFramebufferFormat(true, 32), FBFMT_UNKNOWN);
    EXPECT_EQ(pkHal->ChooseFramebufferFormat(true, 16), FBFMT_R5G6B5);
    EXPECT_TRUE(pkHal->CanRenderWindowed());

    // Windowed use is refused everywhere: full screen still chooses, windowed does not.
    kAnswers.kCheckDeviceType = [kBase](UINT a, D3DDEVTYPE t, D3DFORMAT eAdapter, D3DFORMAT eBack, BOOL bWindowed)
    { return bWindowed ? D3DERR_NOTAVAILABLE : kBase(a, t, eAdapter, eBack, bWindowed); };
    m_spRecording->m_kAnswers = kAnswers;
    // Taken again from a new build, because the earlier pointer describes a catalog made with the
    // former answers.
    pkHal = HalOf(Build());
    EXPECT_FALSE(pkHal->CanRenderWindowed());
    EXPECT_EQ(pkHal->ChooseFramebufferFormat(true, 32), FBFMT_UNKNOWN);
    EXPECT_EQ(pkHal->ChooseFramebufferFormat(false, 32), FBFMT_X8R8G8B8);
}

TEST_F(NiDX9DeviceInfoTest, DepthStencilChoiceFollowsBitsAndStencilRequest)
{
    const NiDX9DeviceInfo* pkHal = HalOf(Build());
    // Each row asks for depth and stencil bits and expects the closest format that fits the pair.
    // For 32 and 0 the nearest depth is 24 bits, and D24X8 beats D24S8 because it has no stencil
    // bits to spare. The last row asks for the largest 32-bit value, which must still end at the
    // deepest fitting format and not wrap round to a shallow one.
    const struct
    {
        D3DFORMAT eDisplay, eBack;
        std::uint32_t uiDepth, uiStencil;
        D3DFORMAT eExpected;
    } akCases[] = {
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 32, 0, D3DFMT_D24X8},
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 32, 8, D3DFMT_D24S8},
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 16, 0, D3DFMT_D16},
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 24, 0, D3DFMT_D24X8},
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 16, 1, D3DFMT_D16},
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 32, 1, D3DFMT_D24X8}, // 0 stencil bits are closer to 1 than 8
        {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, 32, 8, D3DFMT_D24S8},
        {D3DFMT_R5G6B5, D3DFMT_R5G6B5, 32, 8, D3DFMT_D16},         // 16-bit colour takes only D16 here
        {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, 32, 0, D3DFMT_UNKNOWN}, // no such display format info
        {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, 16, 0, D3DFMT_UNKNOWN}, // no depth table for that back buffer
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 0xFFFFFFFFu, 0, D3DFMT_D24X8},
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(pkHal->ChooseDepthStencilFormat(kCase.eDisplay, kCase.eBack, kCase.uiDepth, kCase.uiStencil),
                  kCase.eExpected)
            << kCase.eDisplay << " " << kCase.eBack << " " << kCase.uiDepth << " " << kCase.uiStencil;

    const NiDX9DisplayFormatInfo* pkX8 = pkHal->GetDisplayFormatInfo(D3DFMT_X8R8G8B8);
    ASSERT_NE(pkX8, nullptr);
    // The form with two arguments names no back buffer. The form with three does, and for R5G6B5 a
    // request for 24 and 8 falls back to D16, the one format that fits.
    EXPECT_EQ(pkX8->SelectDepthStencilFormat(16, 0), D3DFMT_D16);
    EXPECT_EQ(pkX8->SelectDepthStencilFormat(D3DFMT_R5G6B5, 24, 8), D3DFMT_D16);
}

TEST_F(NiDX9DeviceInfoTest, BackBufferWithoutAFittingDepthFormatHasNoDepthTable)
{
    detail::D3D9AdapterAnswers kAnswers = MakeAnswers();
    auto kBase = kAnswers.kCheckDepthStencilMatch;
    // Every depth format is refused for A8R8G8B8 targets, while other targets keep the fixture's
    // answers. The back buffer itself stays valid, so what is tested is the missing table alone.
    kAnswers.kCheckDepthStencilMatch =
        [kBase](UINT a, D3DDEVTYPE t, D3DFORMAT eAdapter, D3DFORMAT eTarget, D3DFORMAT eDepth)
    { return eTarget == D3DFMT_A8R8G8B8 ? D3DERR_NOTAVAILABLE : kBase(a, t, eAdapter, eTarget, eDepth); };
    m_spRecording->m_kAnswers = kAnswers;
    const NiDX9DisplayFormatInfo* pkX8 = HalOf(Build())->GetDisplayFormatInfo(D3DFMT_X8R8G8B8);
    ASSERT_NE(pkX8, nullptr);
    EXPECT_EQ(pkX8->GetDepthTable(D3DFMT_A8R8G8B8), nullptr);
    EXPECT_NE(pkX8->GetDepthTable(D3DFMT_X8R8G8B8), nullptr);
    EXPECT_EQ(pkX8->SelectDepthStencilFormat(D3DFMT_A8R8G8B8, 24, 8), D3DFMT_UNKNOWN);
    // Even D3DMULTISAMPLE_NONE is refused without a depth table, and the quality level count is 0
    // rather than an error.
    EXPECT_FALSE(pkX8->IsMultiSampleSupported(true, D3DMULTISAMPLE_NONE, D3DFMT_A8R8G8B8, D3DFMT_D24S8));
    EXPECT_EQ(pkX8->GetQualityLevels(true, D3DFMT_A8R8G8B8, D3DFMT_D24S8), 0u);
}

TEST_F(NiDX9DeviceInfoTest, EqualCandidatesGoToTheLaterSlot)
{
    // D16_LOCKABLE (slot 0) and D16 (slot 8) both fit with the same bits.
    detail::D3D9AdapterAnswers kAnswers = MakeAnswers();
    auto kIsDepth16 = [](D3DFORMAT e) { return e == D3DFMT_D16 || e == D3DFMT_D16_LOCKABLE; };
    // One callback answers two questions, told apart by the usage flag: which depth formats exist,
    // and which colour formats do. Only the two 16-bit depth formats and X8R8G8B8 pass.
    kAnswers.kCheckDeviceFormat = [kIsDepth16](UINT, D3DDEVTYPE, D3DFORMAT, DWORD uiUsage, D3DRESOURCETYPE, D3DFORMAT e)
    {
        if (uiUsage & D3DUSAGE_DEPTHSTENCIL)
            return kIsDepth16(e) ? D3D_OK : D3DERR_NOTAVAILABLE;
        return e == D3DFMT_X8R8G8B8 ? D3D_OK : D3DERR_NOTAVAILABLE;
    };
    // The match check has to agree with the format check, or one of the two candidates would drop
    // out and there would be no tie.
    kAnswers.kCheckDepthStencilMatch = [kIsDepth16](UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT e)
    { return kIsDepth16(e) ? D3D_OK : D3DERR_NOTAVAILABLE; };
    m_spRecording->m_kAnswers = kAnswers;
    const NiDX9DeviceInfo* pkHal = HalOf(Build());
    EXPECT_EQ(pkHal->ChooseDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 16, 0), D3DFMT_D16);
    // The request for 32 and 8 is equally far from both formats, so slot 8 wins here too, not just
    // on an exact match.
    EXPECT_EQ(pkHal->ChooseDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 32, 8), D3DFMT_D16);
}

// Support belongs to a pair of back buffer and depth format: four samples pass with D24S8 but fail
// with D16, although the back buffer is the same. The types 17 and 0x7fffffff lie above 16, the
// highest sample count Direct3D 9 names, and must be refused like an unsupported type.
TEST_F(NiDX9DeviceInfoTest, MultisampleTypesAndQualityLevelsPerPair)
{
    const NiDX9DisplayFormatInfo* pkX8 = HalOf(Build())->GetDisplayFormatInfo(D3DFMT_X8R8G8B8);
    ASSERT_NE(pkX8, nullptr);
    const struct
    {
        bool bWindowed;
        D3DMULTISAMPLE_TYPE eType;
        D3DFORMAT eBack, eDepth;
        bool bSupported;
    } akCases[] = {
        {true, D3DMULTISAMPLE_NONE, D3DFMT_X8R8G8B8, D3DFMT_D16, true},
        {true, D3DMULTISAMPLE_NONMASKABLE, D3DFMT_X8R8G8B8, D3DFMT_D16, true},
        {false, D3DMULTISAMPLE_4_SAMPLES, D3DFMT_X8R8G8B8, D3DFMT_D24S8, true},
        {true, D3DMULTISAMPLE_4_SAMPLES, D3DFMT_X8R8G8B8, D3DFMT_D24S8, true},
        {true, D3DMULTISAMPLE_4_SAMPLES, D3DFMT_X8R8G8B8, D3DFMT_D16, false}, // the depth format refuses it
        {true, D3DMULTISAMPLE_2_SAMPLES, D3DFMT_X8R8G8B8, D3DFMT_D24S8, false},
        {true, D3DMULTISAMPLE_4_SAMPLES, D3DFMT_X8R8G8B8, D3DFMT_D32, false}, // a candidate that does not fit
        {true, D3DMULTISAMPLE_NONE, D3DFMT_X8R8G8B8, D3DFMT_A8, false},       // no candidate slot
        {true, static_cast<D3DMULTISAMPLE_TYPE>(17), D3DFMT_X8R8G8B8, D3DFMT_D24S8, false},
        {true, static_cast<D3DMULTISAMPLE_TYPE>(0x7fffffff), D3DFMT_X8R8G8B8, D3DFMT_D24S8, false},
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(pkX8->IsMultiSampleSupported(kCase.bWindowed, kCase.eType, kCase.eBack, kCase.eDepth),
                  kCase.bSupported)
            << kCase.eType << " " << kCase.eDepth;

    // A fitting pair reports 3 levels both windowed and full screen. D32, a candidate that does
    // not fit, and A8, which has no slot, both give 0.
    EXPECT_EQ(pkX8->GetQualityLevels(true, D3DFMT_X8R8G8B8, D3DFMT_D24S8), 3u);
    EXPECT_EQ(pkX8->GetQualityLevels(false, D3DFMT_X8R8G8B8, D3DFMT_D16), 3u);
    EXPECT_EQ(pkX8->GetQualityLevels(true, D3DFMT_X8R8G8B8, D3DFMT_D32), 0u);
    EXPECT_EQ(pkX8->GetQualityLevels(true, D3DFMT_X8R8G8B8, D3DFMT_A8), 0u);

    // Slots run from 0 to 8, so 9 is the first index past the end and gives D3DFMT_UNKNOWN. A
    // format that is no candidate has slot -1. The tie test above relies on D16_LOCKABLE coming
    // before D16.
    EXPECT_EQ(NiDX9DisplayFormatInfo::GetDepthStencilSlot(D3DFMT_D16_LOCKABLE), 0);
    EXPECT_EQ(NiDX9DisplayFormatInfo::GetDepthStencilSlot(D3DFMT_D16), 8);
    EXPECT_EQ(NiDX9DisplayFormatInfo::GetDepthStencilSlot(D3DFMT_X8R8G8B8), -1);
    EXPECT_EQ(NiDX9DisplayFormatInfo::GetDepthStencilCandidate(3), D3DFMT_D24S8);
    EXPECT_EQ(NiDX9DisplayFormatInfo::GetDepthStencilCandidate(9), D3DFMT_UNKNOWN);
}
} // namespace
