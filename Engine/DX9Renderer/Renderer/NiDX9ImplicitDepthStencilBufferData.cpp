/*
 * Wraps the depth-stencil surface the device already has bound, fetching it at creation and again
 * after a reset. It keeps no device reference, so the caller passes the device each time.
 */
#include "NiDX9ImplicitDepthStencilBufferData.h"

#include <d3d9.h>

NiDX9ImplicitDepthStencilBufferData::~NiDX9ImplicitDepthStencilBufferData() = default;

bool NiDX9ImplicitDepthStencilBufferData::FetchSurface(IDirect3DDevice9* pkDevice, D3DSURFACE_DESC& kDesc)
{
    // GetDepthStencilSurface adds a reference, which this data then owns; it fails when the device
    // has no such surface.
    if (!pkDevice || FAILED(pkDevice->GetDepthStencilSurface(&m_pkSurface)) || !m_pkSurface)
    {
        m_pkSurface = nullptr;
        return false;
    }
    if (FAILED(m_pkSurface->GetDesc(&kDesc)) || !SetPixelFormatFrom(kDesc.Format))
    {
        ReleaseReferences();
        return false;
    }
    return true;
}

NiDX9ImplicitDepthStencilBufferData* NiDX9ImplicitDepthStencilBufferData::Create(IDirect3DDevice9* pkDevice,
                                                                                 Ni2DBuffer*& pkBuffer)
{
    auto* pkData = new NiDX9ImplicitDepthStencilBufferData;
    D3DSURFACE_DESC kDesc{};
    if (!pkData->FetchSurface(pkDevice, kDesc))
    {
        delete pkData;
        return nullptr;
    }
    pkData->AttachTo(pkBuffer, kDesc.Width, kDesc.Height, true);
    // The device just reported this surface as its current one, so the first bind needs no call.
    SetBoundDepthStencil(pkData->m_pkSurface);
    return pkData;
}

bool NiDX9ImplicitDepthStencilBufferData::Recreate(IDirect3DDevice9* pkDevice)
{
    // The old reference must go before FetchSurface overwrites the pointer.
    if (m_pkSurface)
        Shutdown();
    D3DSURFACE_DESC kDesc{};
    if (!FetchSurface(pkDevice, kDesc))
        return false;
    if (m_pkBuffer)
        m_pkBuffer->SetSize(kDesc.Width, kDesc.Height);
    return true;
}
