// NiDX9Renderer: device loss and reset. Frame begin asks the device whether it can draw; a lost device tells
// the lost-device functions once, a resettable one has every device-dependent object released, the device reset
// and the objects rebuilt. Recreate does the same for a display-mode change, falling back to the old mode.
#include "NiDX9Renderer.h"

#include <algorithm>
#include <cstring>

#include <d3d9.h>

#include "NiD3DShaderInterface.h"
#include "NiDX92DBufferData.h"
#include "NiDX9AdditionalDepthStencilBufferData.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9GeometryGroupBase.h"
#include "NiDX9ImplicitBufferData.h"
#include "NiDX9IndexBufferManager.h"
#include "NiDX9LightCache.h"
#include "NiDX9TextureBinder.h"
#include "NiDynamicTexture.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedCubeMap.h"
#include "NiRenderedTexture.h"

namespace
{
// The implicit back buffer's data of the default group, which holds the swap chain's presentation parameters.
NiDX9ImplicitBufferData* ImplicitBufferOf(NiRenderTargetGroup* pkGroup)
{
    auto* pkData = pkGroup ? static_cast<NiDX92DBufferData*>(pkGroup->GetBufferRendererData(0)) : nullptr;
    return pkData && NiIsKindOf(NiDX9ImplicitBufferData::ms_kTypeRecord, pkData)
               ? static_cast<NiDX9ImplicitBufferData*>(pkData)
               : nullptr;
}

template <class TMap> std::vector<NiTexture*> KeysOf(const TMap& kMap)
{
    std::vector<NiTexture*> kKeys;
    kKeys.reserve(kMap.size());
    for (const auto& kEntry : kMap)
        kKeys.push_back(kEntry.first);
    return kKeys;
}
} // namespace

bool NiDX9Renderer::HandleCooperativeLevel(HRESULT hr)
{
    if (hr == D3DERR_DEVICENOTRESET)
        return ResetDeviceObjects();
    if (hr != D3DERR_DEVICELOST)
    {
        // A loss that ended without a reset left every device object in place: the device draws again.
        m_bDeviceLost = false;
        return true;
    }
    if (m_bDeviceLost)
        return false;
    m_bDeviceLost = true;
    for (std::size_t st = 0; st < m_kLostFunctions.size(); ++st)
    {
        if (m_kLostFunctions[st] && !m_kLostFunctions[st](m_kLostData[st]))
        {
            DebugText("NiDX9Renderer::LostDeviceRestore> Lost device notification function failed\n");
            break;
        }
    }
    return false;
}

std::uint32_t NiDX9Renderer::RegisterResetCallback(ResetNotifyFunction pfnFunction, void* pvData)
{
    m_kResetFunctions.push_back(pfnFunction);
    m_kResetData.push_back(pvData);
    return std::uint32_t(m_kResetFunctions.size() - 1);
}

std::uint32_t NiDX9Renderer::RegisterLostDeviceCallback(LostDeviceNotifyFunction pfnFunction, void* pvData)
{
    m_kLostFunctions.push_back(pfnFunction);
    m_kLostData.push_back(pvData);
    return std::uint32_t(m_kLostFunctions.size() - 1);
}

bool NiDX9Renderer::IsResetCallbackRegistered(ResetNotifyFunction pfnFunction, void* pvData) const
{
    for (std::size_t st = 0; st < m_kResetFunctions.size(); ++st)
        if (m_kResetFunctions[st] == pfnFunction && m_kResetData[st] == pvData)
            return true;
    return false;
}

bool NiDX9Renderer::IsLostDeviceCallbackRegistered(LostDeviceNotifyFunction pfnFunction, void* pvData) const
{
    for (std::size_t st = 0; st < m_kLostFunctions.size(); ++st)
        if (m_kLostFunctions[st] == pfnFunction && m_kLostData[st] == pvData)
            return true;
    return false;
}

void NiDX9Renderer::AddResetAwareObject(NiD3DShaderInterface* pkShader)
{
    if (!pkShader || std::find(m_kResetAware.begin(), m_kResetAware.end(), pkShader) != m_kResetAware.end())
        return;
    m_kResetAware.push_front(pkShader);
}

void NiDX9Renderer::RemoveResetAwareObject(NiD3DShaderInterface* pkShader)
{
    if (!pkShader)
        return;
    if (pkShader->GetD3DRenderer() == this)
        pkShader->SetD3DRenderer(nullptr);
    m_kResetAware.remove(pkShader);
}

void NiDX9Renderer::ReleaseResetAwareObjects()
{
    std::list<NiD3DShaderInterface*> kShaders;
    kShaders.swap(m_kResetAware);
    for (NiD3DShaderInterface* pkShader : kShaders)
    {
        pkShader->ReleaseDeviceObjects();
        if (pkShader->GetD3DRenderer() == this)
            pkShader->SetD3DRenderer(nullptr);
    }
    m_kResetFunctions.clear();
    m_kResetData.clear();
    m_kLostFunctions.clear();
    m_kLostData.clear();
}

bool NiDX9Renderer::ResetDeviceObjects()
{
    if (!m_pkDevice)
        return false;
    // Device objects of the default pool go first: the device refuses to reset while one is alive.
    if (m_spLightManager)
        m_spLightManager->ReleaseLights();
    if (m_spIndexManager)
        m_spIndexManager->ReleaseTemporaryBuffers();
    // What the device still has bound keeps it referenced: streams and indices are unbound and the back buffer and
    // its depth surface take targets 0 and depth again, as at the renderer's end.
    for (std::uint32_t ui = 0; ui < std::max(m_uiMaxStreams, 1u); ++ui)
        m_pkDevice->SetStreamSource(ui, nullptr, 0, 0);
    m_pkDevice->SetIndices(nullptr);
    for (std::uint32_t ui = 1; ui < NiDX92DBufferData::MAX_RENDER_TARGETS; ++ui)
        NiDX92DBufferData::ClearRenderTarget(m_pkDevice, ui);
    m_kPresentList.clear();
    m_uiPresentCount = 0;
    if (m_spDefaultGroup)
    {
        if (auto* pkBack = static_cast<NiDX92DBufferData*>(m_spDefaultGroup->GetBufferRendererData(0)))
            pkBack->SetRenderTarget(m_pkDevice, 0);
        auto* pkDepth = static_cast<NiDX92DBufferData*>(m_spDefaultGroup->GetDepthStencilBufferRendererData());
        if (!pkDepth || !pkDepth->SetDepthStencilTarget(m_pkDevice))
            NiDX92DBufferData::ClearDepthStencilTarget(m_pkDevice);
    }
    if (m_spDefaultGroup)
    {
        if (auto* pkBack = static_cast<NiDX92DBufferData*>(m_spDefaultGroup->GetBufferRendererData(0)))
            pkBack->Shutdown();
        if (auto* pkDepth = static_cast<NiDX92DBufferData*>(m_spDefaultGroup->GetDepthStencilBufferRendererData()))
            pkDepth->Shutdown();
    }

    // Rendered and dynamic textures lose their data but stay in their maps, which the rebuild walks. The data's
    // destruction forgets its entry, so the walks go over copies of the keys.
    m_bResetting = true;
    for (NiTexture* pkTexture : KeysOf(m_kRenderedTextures))
        NiDX9PurgeTextureData(pkTexture);
    for (NiTexture* pkTexture : KeysOf(m_kRenderedCubeMaps))
        NiDX9PurgeTextureData(pkTexture);
    for (NiTexture* pkTexture : KeysOf(m_kDynamicTextures))
        NiDX9PurgeTextureData(pkTexture);
    NiDX9AdditionalDepthStencilBufferData::ShutdownAll();
    for (NiD3DShaderInterface* pkShader : std::list<NiD3DShaderInterface*>(m_kResetAware))
        pkShader->HandleDeviceLost();
    if (auto* pkDynamic = static_cast<NiDX9GeometryGroupBase*>(m_pkDynamicGroup))
        pkDynamic->ReleaseBuffers();

    for (std::size_t st = 0; st < m_kResetFunctions.size(); ++st)
    {
        if (m_kResetFunctions[st] && !m_kResetFunctions[st](true, m_kResetData[st]))
        {
            DebugText("NiDX9Renderer::Recreate> Reset notification function failed before device reset - FAILING\n");
            m_bResetting = false;
            return false;
        }
    }

    NiDX9ImplicitBufferData* pkImplicit = ImplicitBufferOf(m_spDefaultGroup);
    D3DPRESENT_PARAMETERS kPresent = pkImplicit ? pkImplicit->GetPresentParameters() : m_kPresent;
    // A reset puts the device's transforms and viewport back to their defaults, whether it succeeds or not.
    ForgetAppliedCamera();
    if (FAILED(m_pkDevice->Reset(&kPresent)))
    {
        m_bResetting = false;
        return false;
    }
    // The device fills in what the parameters left open (the window's size for a windowed 0 x 0).
    if (pkImplicit)
        pkImplicit->SetPresentParameters(kPresent);
    m_kPresent = kPresent;
    ++m_uiResetCount;
    m_bDeviceLost = false;

    if (m_spDefaultGroup)
    {
        if (auto* pkBack = static_cast<NiDX92DBufferData*>(m_spDefaultGroup->GetBufferRendererData(0)))
            pkBack->Recreate(m_pkDevice);
        if (auto* pkDepth = static_cast<NiDX92DBufferData*>(m_spDefaultGroup->GetDepthStencilBufferRendererData()))
            pkDepth->Recreate(m_pkDevice);
    }
    // Without the texture defaults the result is a failure, but the rest is rebuilt all the same: the next frame
    // finds the device operational and would never bring rendered textures or depth buffers back.
    bool bResult = true;
    if (!BuildTextureDefaults())
    {
        DebugText("NiDX9Renderer::Recreate> Could not initialize texture defaults - FAILING\n");
        bResult = false;
    }
    for (NiTexture* pkTexture : KeysOf(m_kRenderedTextures))
    {
        if (!CreateRenderedTextureRendererData(static_cast<NiRenderedTexture*>(pkTexture)))
            m_kRenderedTextures.erase(pkTexture);
    }
    for (NiTexture* pkTexture : KeysOf(m_kRenderedCubeMaps))
    {
        if (!CreateRenderedCubeMapRendererData(static_cast<NiRenderedCubeMap*>(pkTexture)))
            m_kRenderedCubeMaps.erase(pkTexture);
    }
    for (NiTexture* pkTexture : KeysOf(m_kDynamicTextures))
    {
        if (!CreateDynamicTextureRendererData(static_cast<NiDynamicTexture*>(pkTexture)))
            m_kDynamicTextures.erase(pkTexture);
    }
    m_bResetting = false;
    NiDX9AdditionalDepthStencilBufferData::RecreateAll(m_pkDevice);
    for (NiD3DShaderInterface* pkShader : std::list<NiD3DShaderInterface*>(m_kResetAware))
        pkShader->HandleDeviceReset();
    if (m_spDeviceState)
        m_spDeviceState->ResetToDefaults();
    if (m_spLightManager)
        m_spLightManager->ResetLightingStates();

    for (std::size_t st = 0; st < m_kResetFunctions.size(); ++st)
    {
        if (m_kResetFunctions[st] && !m_kResetFunctions[st](false, m_kResetData[st]))
        {
            DebugText("NiDX9Renderer::Recreate> Reset notification function failed after device reset - FAILING\n");
            return false;
        }
    }
    return bResult;
}

std::uint32_t NiDX9Renderer::Recreate(std::uint32_t uiWidth, std::uint32_t uiHeight, bool bWindowed, HWND hWindow)
{
    NiDX9ImplicitBufferData* pkImplicit = ImplicitBufferOf(m_spDefaultGroup);
    const D3DPRESENT_PARAMETERS kSaved = pkImplicit ? pkImplicit->GetPresentParameters() : m_kPresent;
    D3DPRESENT_PARAMETERS kWanted = kSaved;
    kWanted.Windowed = bWindowed ? TRUE : FALSE;
    kWanted.BackBufferWidth = bWindowed ? 0 : uiWidth;
    kWanted.BackBufferHeight = bWindowed ? 0 : uiHeight;
    if (hWindow)
        kWanted.hDeviceWindow = hWindow;
    auto Apply = [this, pkImplicit](const D3DPRESENT_PARAMETERS& kParameters)
    {
        if (pkImplicit)
            pkImplicit->SetPresentParameters(kParameters);
        m_kPresent = kParameters;
    };
    Apply(kWanted);
    if (ResetDeviceObjects())
        return 2;
    DebugText("NiDX9Renderer::Recreate> Could not reset device to desired parameters - trying to recover original "
              "values\n");
    Apply(kSaved);
    if (ResetDeviceObjects())
        return 1;
    DebugText("NiDX9Renderer::Recreate> Could not recover original presentation parameters\n");
    return 0;
}
