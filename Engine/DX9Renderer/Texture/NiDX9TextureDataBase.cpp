/*
 * Holds the Direct3D texture behind an engine texture and describes it in engine terms. The
 * constructor adopts the caller's reference and the destructor releases it.
 * InitializeFromD3DTexture copies level count, size and pixel format from a texture it is given,
 * but neither stores that pointer nor adds a reference.
 */
#include "NiDX9TextureDataBase.h"

#include <d3d9.h>

#include "NiDX9DeviceStateCache.h"
#include "NiDX9PixelFormatMapping.h"
#include "NiDX9Renderer.h"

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
    // The cache is told while the reference is still held, so the pointer it compares cannot yet
    // belong to a freed texture.
    if (pkCache)
        pkCache->RemoveTexture(m_pkD3DTexture);
    m_pkD3DTexture->Release();
}

bool NiDX9TextureDataBase::InitializeFromD3DTexture(IDirect3DBaseTexture9* pkD3DTexture)
{
    if (!pkD3DTexture)
        return false;
    D3DSURFACE_DESC kDesc{};
    HRESULT hr = D3D_OK;
    switch (pkD3DTexture->GetType())
    {
    case D3DRTYPE_TEXTURE:
        hr = static_cast<IDirect3DTexture9*>(pkD3DTexture)->GetLevelDesc(0, &kDesc);
        break;
    case D3DRTYPE_CUBETEXTURE:
        hr = static_cast<IDirect3DCubeTexture9*>(pkD3DTexture)->GetLevelDesc(0, &kDesc);
        break;
    default:
        // Volume textures have no interface on this device layer; other types leave the data as it is.
        return true;
    }
    // The fields are written after this check, so a failed read or a palettized format leaves the
    // earlier values whole.
    if (FAILED(hr) || kDesc.Format == D3DFMT_P8 || kDesc.Format == D3DFMT_A8P8)
        return false;
    m_uiLevels = pkD3DTexture->GetLevelCount();
    m_uiWidth = kDesc.Width;
    m_uiHeight = kDesc.Height;
    NiDX9PixelFormatFromFormat(kDesc.Format, m_kPixelFormat);
    m_kPixelFormat.SetRendererExtra(NiDX9Renderer::GetFormatSlot(kDesc.Format));
    return true;
}
