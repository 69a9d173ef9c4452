// A small adapter for the catalog tests, answered by the recording Direct3D backend: a 32-bit desktop, modes in
// X8R8G8B8 (1024x768 listed at 60 and then 75 Hz) and R5G6B5, the depth formats D16, D24X8 and D24S8, and
// multisampling (non-maskable with 3 quality levels everywhere, 4 samples only on 32-bit colour with D24S8).
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "D3D9Recording.h"
#include "NiDX9AdapterCatalog.h"
#include "d3d9.h"

// Gives catalog tests a scripted adapter in place of real hardware. SetUp installs a fresh
// recording whose answers come from MakeAnswers and resets the global list of display formats; a
// test may then alter the answers through m_spRecording and call Build, which enumerates them into
// a catalog. The fixture owns that catalog and deletes it at the next Build or in TearDown, so a
// test must not delete it or keep its pointer past either.
class NiDX9CatalogFixture : public ::testing::Test
{
protected:
    static detail::D3D9AdapterAnswers MakeAnswers()
    {
        // Starts from zeroed caps, so of the caps only the fields set below are filled in here.
        detail::D3D9AdapterAnswers kAnswers = detail::D3D9AdapterAnswers::MakeDefault(D3DCAPS9{});
        detail::D3D9AdapterDesc& kAdapter = kAnswers.kAdapters[0];
        kAdapter.kHalCaps.DeviceType = D3DDEVTYPE_HAL;
        kAdapter.kHalCaps.MaxTextureBlendStages = 8;
        kAdapter.kRefCaps.DeviceType = D3DDEVTYPE_REF;
        kAdapter.kDesktopMode = {1024, 768, 60, D3DFMT_X8R8G8B8};
        // The list is not sorted by size: 800x600 comes back at 85 Hz after the 1024x768 modes.
        kAdapter.kModes = {
            {800, 600, 60, D3DFMT_X8R8G8B8}, {1024, 768, 60, D3DFMT_X8R8G8B8}, {1024, 768, 75, D3DFMT_X8R8G8B8},
            {800, 600, 85, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_R5G6B5},    {1024, 768, 60, D3DFMT_R5G6B5},
        };
        auto IsDisplay = [](D3DFORMAT e) { return e == D3DFMT_X8R8G8B8 || e == D3DFMT_R5G6B5; };
        auto IsColour = [](D3DFORMAT e) { return e == D3DFMT_X8R8G8B8 || e == D3DFMT_A8R8G8B8 || e == D3DFMT_R5G6B5; };
        auto IsDepth = [](D3DFORMAT e) { return e == D3DFMT_D16 || e == D3DFMT_D24S8 || e == D3DFMT_D24X8; };
        // The lambdas capture the helper predicates by value, because they are stored in the
        // answers and run after this function has returned. A8R8G8B8 passes as a back buffer but
        // not as an adapter format.
        kAnswers.kCheckDeviceType = [=](UINT, D3DDEVTYPE, D3DFORMAT eAdapter, D3DFORMAT eBack, BOOL)
        { return IsDisplay(eAdapter) && IsColour(eBack) ? D3D_OK : D3DERR_NOTAVAILABLE; };
        kAnswers.kCheckDeviceFormat = [=](UINT, D3DDEVTYPE, D3DFORMAT, DWORD uiUsage, D3DRESOURCETYPE, D3DFORMAT e)
        {
            // The usage picks the table: D24S8 is accepted with the depth-stencil flag and refused
            // without it, and X8R8G8B8 the other way round.
            if (uiUsage & D3DUSAGE_DEPTHSTENCIL)
                return IsDepth(e) ? D3D_OK : D3DERR_NOTAVAILABLE;
            return IsColour(e) ? D3D_OK : D3DERR_NOTAVAILABLE;
        };
        // 16-bit colour takes only 16-bit depth; 32-bit colour takes every depth format.
        kAnswers.kCheckDepthStencilMatch = [=](UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT eTarget, D3DFORMAT eDepth)
        {
            if (!IsColour(eTarget) || !IsDepth(eDepth))
                return D3DERR_NOTAVAILABLE;
            // R5G6B5 with D24S8 is refused and R5G6B5 with D16 accepted; X8R8G8B8 passes with
            // either.
            return eTarget != D3DFMT_R5G6B5 || eDepth == D3DFMT_D16 ? D3D_OK : D3DERR_NOTAVAILABLE;
        };
        kAnswers.kCheckMultiSample =
            [](UINT, D3DDEVTYPE, D3DFORMAT eFormat, BOOL, D3DMULTISAMPLE_TYPE eType, DWORD* puiQuality)
        {
            if (eType == D3DMULTISAMPLE_NONMASKABLE)
            {
                // The quality pointer is optional in CheckDeviceMultiSampleType, so it is tested
                // before the write.
                if (puiQuality)
                    *puiQuality = 3;
                return D3D_OK;
            }
            // Colour and depth formats are asked about one at a time, so 4 samples work for a pair
            // only if both get a yes: X8R8G8B8 with D24S8 does, with D16 it does not.
            bool b4 = eType == D3DMULTISAMPLE_4_SAMPLES && (eFormat == D3DFMT_X8R8G8B8 || eFormat == D3DFMT_D24S8);
            return b4 ? D3D_OK : D3DERR_NOTAVAILABLE;
        };
        return kAnswers;
    }

    static void ListDefaultDisplayFormats()
    {
        NiDX9AdapterCatalog::RemoveAllDisplayFormats();
        // Wider than what the adapter offers: only X8R8G8B8 and R5G6B5 have modes in MakeAnswers.
        for (D3DFORMAT e : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
            NiDX9AdapterCatalog::AddDisplayFormat(e);
    }

    void SetUp() override
    {
        m_spRecording = std::make_shared<detail::D3D9Recording>();
        m_spRecording->m_kAnswers = MakeAnswers();
        detail::SetD3D9Recording(m_spRecording);
        ListDefaultDisplayFormats();
    }

    void TearDown() override
    {
        // Deleting null is harmless, so a test that did not call Build needs no special case.
        delete m_pkCatalog;
        NiDX9AdapterCatalog::ReleaseCatalog();
        detail::SetD3D9Recording(nullptr);
    }

    // Builds a catalog of its own from the recording's current answers.
    const NiDX9AdapterCatalog* Build()
    {
        // Invalidates the pointer that an earlier Build returned.
        delete m_pkCatalog;
        IDirect3D9* pkD3D9 = Direct3DCreate9(D3D_SDK_VERSION);
        EXPECT_NE(pkD3D9, nullptr);
        m_pkCatalog = NiDX9AdapterCatalog::Create(pkD3D9);
        if (pkD3D9)
            pkD3D9->Release();
        return m_pkCatalog;
    }

    std::shared_ptr<detail::D3D9Recording> m_spRecording;
    NiDX9AdapterCatalog* m_pkCatalog = nullptr;
};
