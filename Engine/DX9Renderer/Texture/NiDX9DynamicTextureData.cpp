/*
 * Builds the Direct3D side of a dynamic texture and ties its lifetime to the renderer's record of
 * it. Create checks the texture, the current renderer and the format before it makes anything,
 * then creates one or two Direct3D textures depending on the device. Only when the needed textures
 * exist does it wrap them in a data object and attach that to the engine texture. From then on the
 * object owns the references, and the destructor undoes the registration and releases the staging
 * copy.
 */
#include "NiDX9DynamicTextureData.h"

#include <cstdio>

#include <d3d9.h>

#include "NiDX9Renderer.h"
#include "NiDX9ResultName.h"
#include "NiDynamicTexture.h"

// A null pkTexture is accepted and gives a size of 0 by 0; the level count is fixed at 1.
NiDX9DynamicTextureData::NiDX9DynamicTextureData(NiDynamicTexture* pkTexture, NiDX9Renderer* pkRenderer,
                                                 IDirect3DTexture9* pkD3DTexture, IDirect3DTexture9* pkStaging)
    : NiDX9TextureDataBase(pkTexture, pkRenderer, pkD3DTexture, pkTexture ? pkTexture->GetWidth() : 0,
                           pkTexture ? pkTexture->GetHeight() : 0, 1),
      m_pkStaging(pkStaging)
{
}

// Releases only the staging copy; the drawn texture sits in the base class's m_pkD3DTexture and is
// not touched here.
NiDX9DynamicTextureData::~NiDX9DynamicTextureData()
{
    if (m_pkRenderer && m_pkTexture)
        m_pkRenderer->ForgetDynamicTexture(m_pkTexture);
    if (m_pkStaging)
        m_pkStaging->Release();
}

IDirect3DTexture9* NiDX9DynamicTextureData::GetD3DTexture2D() const
{
    // Only 2D textures are stored here (the constructor takes IDirect3DTexture9).
    return static_cast<IDirect3DTexture9*>(m_pkD3DTexture);
}

NiDX9DynamicTextureData* NiDX9DynamicTextureData::Create(NiDynamicTexture* pkTexture)
{
    if (!pkTexture)
        return nullptr;
    if (pkTexture->IsTiled())
    {
        NiDX9Renderer::DebugText("NiDX9DynamicTextureData Failed> Can not create a tiled dynamic texture.\n");
        return nullptr;
    }
    NiRenderer* pkCurrent = NiRenderer::GetRenderer();
    // The current renderer may be of another kind, so the type is tested before the static_cast.
    if (!pkCurrent || !NiIsKindOf(NiDX9Renderer::ms_kTypeRecord, pkCurrent))
        return nullptr;
    auto* pkRenderer = static_cast<NiDX9Renderer*>(pkCurrent);
    IDirect3DDevice9* pkDevice = pkRenderer->GetD3DDevice();
    const NiTexture::FormatPrefs& kPrefs = pkTexture->GetFormatPrefs();
    const NiTexelFormat* pkFormat = pkRenderer->GetTextureFormat(
        NiDX9Renderer::TEXUSE_TEXTURE,
        pkRenderer->SelectTextureFormat(kPrefs.m_ePixelLayout, kPrefs.m_eAlphaFormat, NiDX9Renderer::TEXUSE_TEXTURE));
    if (!pkDevice || !pkFormat)
        return nullptr;
    const D3DFORMAT eFormat = D3DFORMAT(pkFormat->GetRendererFormat());
    const std::uint32_t uiWidth = pkTexture->GetWidth();
    const std::uint32_t uiHeight = pkTexture->GetHeight();
    IDirect3DTexture9* pkD3DTexture = nullptr;
    IDirect3DTexture9* pkStaging = nullptr;
    HRESULT hr = D3D_OK;
    if (pkRenderer->GetDynamicTexturesCapable())
    {
        hr = pkDevice->CreateTexture(uiWidth, uiHeight, 1, D3DUSAGE_DYNAMIC, eFormat, D3DPOOL_DEFAULT, &pkD3DTexture,
                                     nullptr);
    }
    else
    {
        // A DEFAULT-pool texture without D3DUSAGE_DYNAMIC cannot be locked, so the application
        // needs a SYSTEMMEM copy to write to. Both have the same size, format and single level, so
        // that one can be copied onto the other.
        hr = pkDevice->CreateTexture(uiWidth, uiHeight, 1, 0, eFormat, D3DPOOL_DEFAULT, &pkD3DTexture, nullptr);
        if (SUCCEEDED(hr))
            hr = pkDevice->CreateTexture(uiWidth, uiHeight, 1, 0, eFormat, D3DPOOL_SYSTEMMEM, &pkStaging, nullptr);
    }
    // The last condition applies only without dynamic textures, where a missing staging copy makes
    // the drawn texture useless.
    if (FAILED(hr) || !pkD3DTexture || (!pkRenderer->GetDynamicTexturesCapable() && !pkStaging))
    {
        char acText[128];
        // A null texture together with a success code is reported as E_FAIL, so the text does not
        // name a success as the reason.
        std::snprintf(acText, sizeof(acText), "NiDX9DynamicTextureData::CreateSurf> Failed CreateImageSurface - %s",
                      NiDX9ResultName(FAILED(hr) ? hr : E_FAIL));
        NiDX9Renderer::DebugText(acText);
        // No data object owns the textures yet, so whichever one was made must be released by
        // hand.
        if (pkD3DTexture)
            pkD3DTexture->Release();
        if (pkStaging)
            pkStaging->Release();
        return nullptr;
    }
    auto* pkData = new NiDX9DynamicTextureData(pkTexture, pkRenderer, pkD3DTexture, pkStaging);
    pkData->SetPixelFormat(*pkFormat);
    pkTexture->SetRendererData(pkData);
    return pkData;
}
