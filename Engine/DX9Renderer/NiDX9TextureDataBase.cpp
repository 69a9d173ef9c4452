/*
 * Ties a Direct3D texture to its engine texture and, on destruction, takes it out of the
 * renderer's device-state cache before giving up its reference.
 */
#include "NiDX9TextureDataBase.h"

#include <d3d9.h>

#include "NiDX9DeviceStateCache.h"
#include "NiDX9Renderer.h"

// Takes over the caller's reference: nothing is added here, yet the destructor releases one.
NiDX9TextureDataBase::NiDX9TextureDataBase(NiTexture* pkTexture, NiDX9Renderer* pkRenderer,
                                           IDirect3DBaseTexture9* pkD3DTexture, std::uint32_t uiWidth,
                                           std::uint32_t uiHeight, std::uint32_t uiLevels)
    : RendererData(uiWidth, uiHeight), m_pkTexture(pkTexture), m_pkRenderer(pkRenderer), m_pkD3DTexture(pkD3DTexture),
      m_uiLevels(uiLevels)
{
}

NiDX9TextureDataBase::~NiDX9TextureDataBase()
{
    if (!m_pkD3DTexture)
        return;
    // No stage may keep drawing with a texture that is gone.
    NiDX9DeviceStateCache* pkCache = m_pkRenderer ? m_pkRenderer->GetDeviceState() : nullptr;
    if (pkCache)
        pkCache->RemoveTexture(m_pkD3DTexture);
    m_pkD3DTexture->Release();
}
