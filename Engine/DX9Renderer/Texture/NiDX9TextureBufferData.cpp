/*
 * Wraps level 0 of a 2D texture, or of one cube face, as engine buffer data. Both create functions
 * take their own texture reference and fetch one surface, then Finish reads its size and format
 * and attaches the data to the buffer. A failure on the way deletes the half-built object, and its
 * destructor gives back the references.
 */
#include "NiDX9TextureBufferData.h"

#include <d3d9.h>

NiDX9TextureBufferData::~NiDX9TextureBufferData()
{
    NiDX9TextureBufferData::ReleaseReferences();
}

void NiDX9TextureBufferData::ReleaseReferences()
{
    NiDX92DBufferData::ReleaseReferences();
    if (m_pkTexture)
        m_pkTexture->Release();
    // Cleared so that the destructor's call, after an earlier explicit one, does not release the
    // same reference twice.
    m_pkTexture = nullptr;
}

NiDX9TextureBufferData* NiDX9TextureBufferData::Finish(NiDX9TextureBufferData* pkData, Ni2DBuffer*& pkBuffer)
{
    D3DSURFACE_DESC kDesc{};
    if (!pkData->m_pkSurface || FAILED(pkData->m_pkSurface->GetDesc(&kDesc)) ||
        !pkData->SetPixelFormatFrom(kDesc.Format))
    {
        delete pkData;
        return nullptr;
    }
    pkData->AttachTo(pkBuffer, kDesc.Width, kDesc.Height, false);
    return pkData;
}

NiDX9TextureBufferData* NiDX9TextureBufferData::Create(IDirect3DTexture9* pkTexture, Ni2DBuffer*& pkBuffer)
{
    if (!pkTexture)
        return nullptr;
    auto* pkData = new NiDX9TextureBufferData;
    pkTexture->AddRef();
    pkData->m_pkTexture = pkTexture;
    if (FAILED(pkTexture->GetSurfaceLevel(0, &pkData->m_pkSurface)))
    {
        // Cleared before the delete, whose release path must not meet a surface pointer from the
        // failed call.
        pkData->m_pkSurface = nullptr;
        delete pkData;
        return nullptr;
    }
    return Finish(pkData, pkBuffer);
}

NiDX9TextureBufferData* NiDX9TextureBufferData::CreateCubeFace(IDirect3DCubeTexture9* pkTexture, D3DCUBEMAP_FACES eFace,
                                                               Ni2DBuffer*& pkBuffer)
{
    if (!pkTexture)
        return nullptr;
    auto* pkData = new NiDX9TextureBufferData;
    pkTexture->AddRef();
    pkData->m_pkTexture = pkTexture;
    if (FAILED(pkTexture->GetCubeMapSurface(eFace, 0, &pkData->m_pkSurface)))
    {
        pkData->m_pkSurface = nullptr;
        delete pkData;
        return nullptr;
    }
    return Finish(pkData, pkBuffer);
}
