/*
 * Turns engine textures into Direct3D textures ready for drawing, creating the renderer data of
 * source textures on first use. Drawing, precaching and format queries share one pattern: look for
 * renderer data on the texture, create it if it is absent, then look again, because creation can
 * leave none. Rendered and dynamic textures are not created here and must arrive with their data.
 * The purge functions at the end go the other way and delete the data while the texture object
 * stays.
 */
#include "NiDX9TextureBinder.h"

#include <d3d9.h>

#include "Ni2DBuffer.h"
#include "NiDX9DynamicTextureData.h"
#include "NiDX9PersistentSrcTextureRendererData.h"
#include "NiDX9Renderer.h"
#include "NiDX9SourceTextureData.h"
#include "NiRenderedCubeMap.h"
#include "NiRenderedTexture.h"
#include "NiSourceTexture.h"

NiDX9TextureBinder::NiDX9TextureBinder(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice)
    : m_pkDevice(pkDevice), m_pkRenderer(pkRenderer)
{
    // The binder holds its own device reference for its lifetime; the destructor gives it back
    // after undoing the registration below.
    if (m_pkDevice)
        m_pkDevice->AddRef();
    NiDX9PersistentSrcTextureRendererData::Register();
}

NiDX9TextureBinder::~NiDX9TextureBinder()
{
    NiDX9PersistentSrcTextureRendererData::Unregister();
    if (m_pkDevice)
        m_pkDevice->Release();
}

std::uint32_t NiDX9TextureBinder::BindHook(NiTexture*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                           std::uint32_t)
{
    return 0;
}

// Returns false only without a renderer or for a texture that has no data and is not a source
// texture. True does not promise data: NiDX9SourceTextureData::Create may answer null for a cube
// map, so callers fetch the pointer again. The texture must not be null.
bool NiDX9TextureBinder::CreateSourceData(NiTexture* pkTexture, bool& bCreated)
{
    bCreated = false;
    if (!m_pkRenderer)
        return false;
    m_pkRenderer->LockSourceDataCreate();
    bool bResult = true;
    // Callers test for data without the lock, so another thread may have created it in the
    // meantime. Testing again under the lock prevents a second creation; bCreated then stays false
    // and the result is true.
    if (!pkTexture->GetRendererData())
    {
        if (NiIsKindOf(NiSourceTexture::ms_kTypeRecord, pkTexture))
        {
            NiDX9SourceTextureData::Create(static_cast<NiSourceTexture*>(pkTexture), m_pkRenderer);
            bCreated = true;
        }
        else
        {
            bResult = false;
        }
    }
    m_pkRenderer->UnlockSourceDataCreate();
    return bResult;
}

// Answers null when there is nothing to draw with. All three flags are cleared first, so they are
// defined on every return.
IDirect3DBaseTexture9* NiDX9TextureBinder::PrepareTextureForRendering(NiTexture* pkTexture, bool& bChanged,
                                                                      bool& bMipmapped, bool& bNonPow2)
{
    bChanged = bMipmapped = bNonPow2 = false;
    if (!pkTexture)
        return nullptr;
    auto* pkData = static_cast<NiDX9TextureDataBase*>(pkTexture->GetRendererData());
    if (!pkData)
    {
        if (!CreateSourceData(pkTexture, bChanged))
            return nullptr;
        pkData = static_cast<NiDX9TextureDataBase*>(pkTexture->GetRendererData());
        if (!pkData)
            return nullptr;
    }
    // The data holds the texture's size; source data, the common case, is asked for first.
    bNonPow2 = !NiDX9SourceTextureData::IsPowerOfTwo(pkData->GetWidth(), pkData->GetHeight());
    NiDX9SourceTextureData* pkSource = pkData->AsSourceTextureData();
    // Rendered and dynamic data hand out their texture as it is, without Update, and bMipmapped
    // stays false for them.
    if (!pkSource)
        return pkData->AsRenderedTextureData() || pkData->AsDynamicTextureData() ? pkData->GetD3DTexture() : nullptr;
    // With no Direct3D texture yet, Update runs even for a static texture, and the caller is told
    // of a change. Once a texture exists, static ones skip Update, and others call it each time so
    // that new pixel data or palettes reach the device.
    if (!pkSource->GetD3DTexture())
    {
        pkSource->Update();
        bChanged = true;
    }
    else if (!static_cast<NiSourceTexture*>(pkTexture)->GetStatic())
    {
        pkSource->Update();
    }
    bMipmapped = pkSource->GetLevelCount() > 1;
    return pkSource->GetD3DTexture();
}

// For source data, success means that the data exists, not that its Direct3D texture does;
// PrepareTextureForRendering calls Update when that is still null. Rendered and dynamic data must
// already have one.
bool NiDX9TextureBinder::PrecacheTexture(NiTexture* pkTexture)
{
    if (!pkTexture)
        return false;
    bool bCreated = false;
    if (!pkTexture->GetRendererData() && !CreateSourceData(pkTexture, bCreated))
        return false;
    auto* pkData = static_cast<NiDX9TextureDataBase*>(pkTexture->GetRendererData());
    if (!pkData)
        return false;
    if (pkData->AsRenderedTextureData() || pkData->AsDynamicTextureData())
        return pkData->GetD3DTexture() != nullptr;
    return true;
}

// May create the data of a source texture just to learn its format. Other textures without data
// yield TEXTURE_FORMAT_NONE.
std::uint32_t NiDX9TextureBinder::GetTextureFormatSlot(NiTexture* pkTexture)
{
    if (!pkTexture)
        return NiDX9Renderer::TEXTURE_FORMAT_NONE;
    if (!pkTexture->GetRendererData() && m_pkRenderer && NiIsKindOf(NiSourceTexture::ms_kTypeRecord, pkTexture))
        m_pkRenderer->CreateSourceTextureRendererData(static_cast<NiSourceTexture*>(pkTexture));
    auto* pkData = static_cast<NiDX9TextureDataBase*>(pkTexture->GetRendererData());
    if (!pkData)
        return NiDX9Renderer::TEXTURE_FORMAT_NONE;
    return pkData->GetPixelFormat().GetRendererExtra();
}

void NiDX9PurgeTextureData(NiTexture* pkTexture)
{
    auto* pkData = pkTexture ? static_cast<NiDX9TextureDataBase*>(pkTexture->GetRendererData()) : nullptr;
    if (!pkData)
        return;
    // The buffers are cleared while the texture's data still exists; deleting it first would leave
    // them referring to surfaces of a deleted texture.
    if (pkData->AsRenderedTextureData())
    {
        // The render target's buffers lose the surfaces that belong to the texture.
        if (NiIsKindOf(NiRenderedCubeMap::ms_kTypeRecord, pkTexture))
        {
            for (std::uint32_t uiFace = 0; uiFace < NiRenderedCubeMap::FACE_COUNT; ++uiFace)
                if (Ni2DBuffer* pkFace = static_cast<NiRenderedCubeMap*>(pkTexture)->GetFaceBuffer(uiFace))
                    pkFace->SetRendererData(nullptr);
        }
        else if (NiIsKindOf(NiRenderedTexture::ms_kTypeRecord, pkTexture))
        {
            if (Ni2DBuffer* pkBuffer = static_cast<NiRenderedTexture*>(pkTexture)->GetBuffer())
                pkBuffer->SetRendererData(nullptr);
        }
    }
    // Detaching hands the data over for deletion. A source texture purged this way can get new
    // data through CreateSourceData when it is next prepared.
    delete pkTexture->DetachRendererData();
}

// The list stays locked for the whole walk, so the next pointers are followed under the same lock.
void NiDX9PurgeAllTextureData()
{
    // Deleting data may forget map entries but never unlinks a texture, so the walk stays valid.
    NiTexture::LockList();
    for (NiTexture* pkTexture = NiTexture::GetListHead(); pkTexture; pkTexture = pkTexture->GetNext())
        NiDX9PurgeTextureData(pkTexture);
    NiTexture::UnlockList();
}
