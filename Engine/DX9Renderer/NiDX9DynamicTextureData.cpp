/*
 * Pairs a dynamic texture with its Direct3D texture and an optional staging texture; a null
 * dynamic texture is recorded as 0 by 0.
 */
#include "NiDX9DynamicTextureData.h"

#include <d3d9.h>

#include "NiDX9Renderer.h"
#include "NiDynamicTexture.h"

NiDX9DynamicTextureData::NiDX9DynamicTextureData(NiDynamicTexture* pkTexture, NiDX9Renderer* pkRenderer,
                                                 IDirect3DTexture9* pkD3DTexture, IDirect3DTexture9* pkStaging)
    : NiDX9TextureDataBase(pkTexture, pkRenderer, pkD3DTexture, pkTexture ? pkTexture->GetWidth() : 0,
                           pkTexture ? pkTexture->GetHeight() : 0, 1),
      m_pkStaging(pkStaging)
{
}

NiDX9DynamicTextureData::~NiDX9DynamicTextureData()
{
    if (m_pkRenderer && m_pkTexture)
        m_pkRenderer->ForgetDynamicTexture(m_pkTexture);
    // The constructor adds no reference to the staging texture, so this Release gives up the one
    // the caller handed over.
    if (m_pkStaging)
        m_pkStaging->Release();
}

IDirect3DTexture9* NiDX9DynamicTextureData::GetD3DTexture2D() const
{
    // Only 2D textures are stored here (the constructor takes IDirect3DTexture9).
    return static_cast<IDirect3DTexture9*>(m_pkD3DTexture);
}
