// The renderer fixture on the recording device: the catalog fixture's adapter with shader model 3 caps, four
// render targets and four blend matrices; debug texts collected; no create functions installed.
#pragma once

#include <string>
#include <vector>

#include "NiDX9CatalogFixture.h"
#include "NiDX9Renderer.h"
#include "NiRefPtr.h"

// Prepares a recorded adapter for renderer tests and puts the renderer's process-wide state back
// afterwards. SetUp edits the recording's answers before the test calls Create, since the renderer
// is built against those answers; the test then inspects the recorded calls or the collected
// texts. The hook's lambda captures nothing, so the texts go into one function-local list shared
// by all tests in the process, and SetUp has to empty it.
inline std::vector<std::string>& DebugTexts()
{
    static std::vector<std::string> s_kTexts;
    return s_kTexts;
}

class NiDX9RendererTest : public NiDX9CatalogFixture
{
protected:
    void SetUp() override
    {
        NiDX9CatalogFixture::SetUp();
        D3DCAPS9& kCaps = m_spRecording->m_kAnswers.kAdapters[0].kHalCaps;
        kCaps.MaxSimultaneousTextures = 8;
        kCaps.VertexShaderVersion = D3DVS_VERSION(3, 0);
        kCaps.PixelShaderVersion = D3DPS_VERSION(3, 0);
        kCaps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
        kCaps.NumSimultaneousRTs = 4;
        kCaps.MaxVertexShaderConst = 256;
        kCaps.MaxVertexBlendMatrices = 4;
        kCaps.MaxTextureWidth = kCaps.MaxTextureHeight = 4096;
        // Copied only after the edits above, so the reference device reports the same limits and
        // differs in DeviceType alone.
        m_spRecording->m_kAnswers.kAdapters[0].kRefCaps = kCaps;
        m_spRecording->m_kAnswers.kAdapters[0].kRefCaps.DeviceType = D3DDEVTYPE_REF;
        m_pfnPrevious = NiDX9Renderer::SetDebugTextHook([](const char* pcText) { DebugTexts().push_back(pcText); });
        DebugTexts().clear();
        NiDX9Renderer::SetFactories({});
    }
    void TearDown() override
    {
        // Drop the fixture's renderer reference first, while the Direct3D object and the base
        // fixture's recording still exist.
        m_spRenderer = nullptr;
        NiDX9Renderer::SetFactories({});
        NiDX9Renderer::SetDebugTextHook(m_pfnPrevious);
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9CatalogFixture::TearDown();
    }
    // Changes made through this reference after SetUp do not reach kRefCaps, which is a separate
    // copy.
    D3DCAPS9& HalCaps() { return m_spRecording->m_kAnswers.kAdapters[0].kHalCaps; }

    // The result is borrowed: the fixture holds the reference. On a second call the new renderer
    // is created before the previous reference is released.
    NiDX9Renderer* Create(const NiDX9Renderer::CreationParams& kParams)
    {
        m_spRenderer = NiDX9Renderer::Create(kParams);
        return m_spRenderer;
    }
    // Behaviour flags of every CreateDevice call, in order.
    std::vector<uint64_t> CreateDeviceFlags() const
    {
        std::vector<uint64_t> kFlags;
        for (const detail::D3D9RecordedCall& kCall : m_spRecording->GetCalls())
        {
            // The mask keeps the pure-device and vertex-processing bits (0x10 to 0x80), so flags
            // of 0x44, hardware processing plus multithreaded, are listed as 0x40.
            if (std::string(kCall.pcMethod) == "CreateDevice")
                kFlags.push_back(kCall.kArgs[3] & 0xF0);
        }
        return kFlags;
    }
    static NiDX9Renderer::CreationParams Windowed()
    {
        NiDX9Renderer::CreationParams kParams;
        kParams.uiWidth = 800;
        kParams.uiHeight = 600;
        return kParams;
    }

    NiRefPtr<NiDX9Renderer> m_spRenderer;
    NiDX9Renderer::DebugTextHook m_pfnPrevious = nullptr;
};
