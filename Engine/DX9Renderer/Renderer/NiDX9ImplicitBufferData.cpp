/*
 * Wraps the device's render target 0 and presents through the device it holds a reference to.
 * Create and Recreate both store the device first, then let FetchSurface read the surface and its
 * format from it.
 */
#include "NiDX9ImplicitBufferData.h"

#include <d3d9.h>

NiDX9OnscreenBufferData::~NiDX9OnscreenBufferData() = default;

NiDX9ImplicitBufferData::~NiDX9ImplicitBufferData()
{
    NiDX9ImplicitBufferData::ReleaseReferences();
}

void NiDX9ImplicitBufferData::ReleaseReferences()
{
    NiDX92DBufferData::ReleaseReferences();
    if (m_pkDevice)
        m_pkDevice->Release();
    m_pkDevice = nullptr;
}

bool NiDX9ImplicitBufferData::FetchSurface(D3DSURFACE_DESC& kDesc)
{
    // GetRenderTarget adds a reference, which becomes the one this data owns.
    if (!m_pkDevice || FAILED(m_pkDevice->GetRenderTarget(0, &m_pkSurface)) || !m_pkSurface)
    {
        m_pkSurface = nullptr;
        return false;
    }
    if (FAILED(m_pkSurface->GetDesc(&kDesc)) || !SetPixelFormatFrom(kDesc.Format))
    {
        // Only the surface is dropped; ReleaseReferences would give up the device as well.
        m_pkSurface->Release();
        m_pkSurface = nullptr;
        return false;
    }
    return true;
}

NiDX9ImplicitBufferData* NiDX9ImplicitBufferData::Create(IDirect3DDevice9* pkDevice,
                                                         const D3DPRESENT_PARAMETERS& kParameters,
                                                         Ni2DBuffer*& pkBuffer)
{
    if (!pkDevice)
        return nullptr;
    auto* pkData = new NiDX9ImplicitBufferData;
    pkData->m_kParameters = kParameters;
    // Added before anything can fail, so deleting the data on failure releases exactly this
    // reference.
    pkDevice->AddRef();
    pkData->m_pkDevice = pkDevice;
    D3DSURFACE_DESC kDesc{};
    if (!pkData->FetchSurface(kDesc))
    {
        delete pkData;
        return nullptr;
    }
    ReadRendererValues(pkDevice);
    pkData->AttachTo(pkBuffer, kDesc.Width, kDesc.Height, false);
    return pkData;
}

bool NiDX9ImplicitBufferData::DisplayFrame()
{
    return m_pkDevice && SUCCEEDED(m_pkDevice->Present(nullptr, nullptr, nullptr, nullptr));
}

bool NiDX9ImplicitBufferData::Recreate(IDirect3DDevice9* pkDevice)
{
    // Shutdown reaches this class's ReleaseReferences, so it releases the device too and leaves
    // m_pkDevice null.
    if (m_pkSurface)
        Shutdown();
    ForgetBoundRenderTarget(0);
    SetBoundDepthStencil(nullptr);
    // The new reference comes before the old one is released, since both may be the same device.
    if (pkDevice)
        pkDevice->AddRef();
    if (m_pkDevice)
        m_pkDevice->Release();
    m_pkDevice = pkDevice;
    D3DSURFACE_DESC kDesc{};
    if (!FetchSurface(kDesc))
        return false;
    if (m_pkBuffer)
        m_pkBuffer->SetSize(kDesc.Width, kDesc.Height);
    return true;
}
