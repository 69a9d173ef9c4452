/*
 * Creates a one-level render-target texture and makes its surface the colour buffer of the engine
 * texture's 2D buffer. Create chooses the format, makes the Direct3D texture, attaches a data
 * object to the engine texture and finally builds the buffer data. Failures before the data object
 * exists simply return, while later ones delete it, which runs the destructor and so takes the
 * texture out of the renderer's records.
 */
#include "NiDX9RenderedTextureData.h"

#include <cstdio>

#include <d3d9.h>

#include "Ni2DBuffer.h"
#include "NiDX9Renderer.h"
#include "NiDX9ResultName.h"
#include "NiDX9TextureBufferData.h"
#include "NiRenderedTexture.h"

// pkTexture is dereferenced without a test, so it must not be null; Create checks this first. The
// Direct3D texture starts as null and is set by the creating method, which lets the cube map class
// use the same constructor.
NiDX9RenderedTextureData::NiDX9RenderedTextureData(NiTexture* pkTexture, NiDX9Renderer* pkRenderer)
    : NiDX9TextureDataBase(pkTexture, pkRenderer, nullptr, pkTexture->GetWidth(), pkTexture->GetHeight(), 1)
{
}

NiDX9RenderedTextureData::~NiDX9RenderedTextureData()
{
    if (m_pkRenderer && m_pkTexture)
        m_pkRenderer->ForgetRenderedTexture(m_pkTexture);
}

NiDX9RenderedTextureData* NiDX9RenderedTextureData::Create(NiRenderedTexture* pkTexture, NiDX9Renderer* pkRenderer)
{
    if (!pkTexture || !pkRenderer || !pkRenderer->GetD3DDevice())
        return nullptr;
    char acText[160];
    const NiTexture::FormatPrefs& kPrefs = pkTexture->GetFormatPrefs();
    const NiTexelFormat* pkFormat =
        pkRenderer->GetTextureFormat(NiDX9Renderer::TEXUSE_RENDERED_TEXTURE,
                                     pkRenderer->SelectTextureFormat(kPrefs.m_ePixelLayout, kPrefs.m_eAlphaFormat,
                                                                     NiDX9Renderer::TEXUSE_RENDERED_TEXTURE));
    IDirect3DTexture9* pkD3DTexture = nullptr;
    // Stays in place when no format was found, so that case shares the failure path of a refused
    // texture.
    HRESULT hr = D3DERR_NOTAVAILABLE;
    if (pkFormat)
        hr = pkRenderer->GetD3DDevice()->CreateTexture(pkTexture->GetWidth(), pkTexture->GetHeight(), 1,
                                                       D3DUSAGE_RENDERTARGET, D3DFORMAT(pkFormat->GetRendererFormat()),
                                                       D3DPOOL_DEFAULT, &pkD3DTexture, nullptr);
    if (FAILED(hr) || !pkD3DTexture)
    {
        std::snprintf(acText, sizeof(acText), "NiDX9RenderedTextureData::CreateSurf> Failed CreateImageSurface - %s",
                      NiDX9ResultName(hr));
        NiDX9Renderer::DebugText(acText);
        return nullptr;
    }
    auto* pkData = new NiDX9RenderedTextureData(pkTexture, pkRenderer);
    pkData->m_kPixelFormat = *pkFormat;
    pkData->m_pkD3DTexture = pkD3DTexture;
    // The engine texture refers to pkData from this point, before its buffer exists, so the
    // failure paths below must delete pkData.
    pkTexture->SetRendererData(pkData);

    IDirect3DTexture9* pk2D = nullptr;
    // QueryInterface adds a reference of its own, which is separate from the one held in
    // m_pkD3DTexture.
    hr = pkD3DTexture->QueryInterface(IID_IDirect3DTexture9, reinterpret_cast<void**>(&pk2D));
    if (FAILED(hr) || !pk2D)
    {
        std::snprintf(acText, sizeof(acText),
                      "NiDX9RenderedTextureData::Create> Failed QueryInterface IID_IDirect3DTexture9 - %s",
                      NiDX9ResultName(hr));
        NiDX9Renderer::DebugText(acText);
        delete pkData;
        return nullptr;
    }
    Ni2DBuffer* pkBuffer = pkTexture->GetBuffer();
    NiDX9TextureBufferData* pkBufferData = NiDX9TextureBufferData::Create(pk2D, pkBuffer);
    // Drops the reference from QueryInterface before the result is tested, so that success and
    // failure both leave the count balanced.
    pk2D->Release();
    if (!pkBufferData)
    {
        std::snprintf(acText, sizeof(acText), "NiDX9RenderedTextureData::Create> Failed NiDX92DBufferData::Create - %s",
                      NiDX9ResultName(E_FAIL));
        NiDX9Renderer::DebugText(acText);
        delete pkData;
        return nullptr;
    }
    return pkData;
}
