/*
 * Makes the surface the device's depth-stencil surface and records it only once the device has
 * accepted it, so a refused bind is retried.
 */
#include "NiDX9DepthStencilBufferData.h"

#include <d3d9.h>

NiDX9DepthStencilBufferData::~NiDX9DepthStencilBufferData() = default;

bool NiDX9DepthStencilBufferData::BindDepthStencil(IDirect3DDevice9* pkDevice)
{
    if (!m_pkSurface || !pkDevice)
        return false;
    if (GetBoundDepthStencil() == m_pkSurface)
        return true;
    if (FAILED(pkDevice->SetDepthStencilSurface(m_pkSurface)))
        return false;
    SetBoundDepthStencil(m_pkSurface);
    return true;
}
