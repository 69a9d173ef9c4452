/*
 * Creates a render-target cube texture and gives each of the cube map's face buffers one of its
 * surfaces. Create picks a format, makes the cube, attaches the data object to the cube map and
 * then runs the face creator once per face. A face that fails undoes the whole set, so a cube map
 * ends up with all its faces or none. The face creator is a static shared by all cube maps, so
 * replacing it affects every later Create.
 */
#include "NiDX9RenderedCubeMapData.h"

#include <cstdio>

#include <d3d9.h>

#include "Ni2DBuffer.h"
#include "NiDX9Renderer.h"
#include "NiDX9ResultName.h"
#include "NiDX9TextureBufferData.h"
#include "NiRenderedCubeMap.h"

NiDX9RenderedCubeMapData::FaceCreator NiDX9RenderedCubeMapData::ms_pfnFaceCreator = nullptr;

// The object starts without a Direct3D texture; Create fills in the texture, format and size
// afterwards.
NiDX9RenderedCubeMapData::NiDX9RenderedCubeMapData(NiRenderedCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer)
    : NiDX9RenderedTextureData(pkCubeMap, pkRenderer)
{
}

NiDX9RenderedCubeMapData::~NiDX9RenderedCubeMapData()
{
    if (m_pkRenderer && m_pkTexture)
        m_pkRenderer->ForgetRenderedCubeMap(m_pkTexture);
}

// Passing null brings the standard creator back, because Create falls back to CreateCubeFace when
// the pointer is null.
NiDX9RenderedCubeMapData::FaceCreator NiDX9RenderedCubeMapData::SetFaceCreator(FaceCreator pfnCreator)
{
    FaceCreator pfnPrevious = ms_pfnFaceCreator;
    ms_pfnFaceCreator = pfnCreator;
    return pfnPrevious;
}

NiDX9RenderedCubeMapData* NiDX9RenderedCubeMapData::Create(NiRenderedCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer)
{
    if (!pkCubeMap || !pkRenderer || !pkRenderer->GetD3DDevice())
        return nullptr;
    char acText[160];
    const NiTexture::FormatPrefs& kPrefs = pkCubeMap->GetFormatPrefs();
    const NiTexelFormat* pkFormat =
        pkRenderer->GetTextureFormat(NiDX9Renderer::TEXUSE_RENDERED_CUBE,
                                     pkRenderer->SelectTextureFormat(kPrefs.m_ePixelLayout, kPrefs.m_eAlphaFormat,
                                                                     NiDX9Renderer::TEXUSE_RENDERED_CUBE));
    // The faces of a cube are square, so the width alone gives the edge length.
    const std::uint32_t uiSize = pkCubeMap->GetWidth();
    IDirect3DCubeTexture9* pkCube = nullptr;
    // This value is what gets reported when no format was found and the device was never asked.
    HRESULT hr = D3DERR_NOTAVAILABLE;
    if (pkFormat)
        hr = pkRenderer->GetD3DDevice()->CreateCubeTexture(uiSize, 1, D3DUSAGE_RENDERTARGET,
                                                           D3DFORMAT(pkFormat->GetRendererFormat()), D3DPOOL_DEFAULT,
                                                           &pkCube, nullptr);
    if (FAILED(hr) || !pkCube)
    {
        std::snprintf(acText, sizeof(acText), "NiDX9RenderedCubeMapData::CreateSurf> Failed CreateImageSurface - %s",
                      NiDX9ResultName(hr));
        NiDX9Renderer::DebugText(acText);
        return nullptr;
    }
    auto* pkData = new NiDX9RenderedCubeMapData(pkCubeMap, pkRenderer);
    pkData->m_kPixelFormat = *pkFormat;
    pkData->m_pkD3DTexture = pkCube;
    pkData->m_uiWidth = pkData->m_uiHeight = uiSize;
    // From here on the cube map refers to pkData, so a later failure has to delete it and not
    // merely return.
    pkCubeMap->SetRendererData(pkData);

    const FaceCreator pfnCreate = ms_pfnFaceCreator ? ms_pfnFaceCreator : &NiDX9TextureBufferData::CreateCubeFace;
    // The face index is cast directly to D3DCUBEMAP_FACES, whose values 0 to 5 run +X, -X, +Y, -Y,
    // +Z, -Z.
    for (std::uint32_t uiFace = 0; uiFace < NiRenderedCubeMap::FACE_COUNT; ++uiFace)
    {
        Ni2DBuffer* pkBuffer = pkCubeMap->GetFaceBuffer(uiFace);
        if (pfnCreate(pkCube, D3DCUBEMAP_FACES(uiFace), pkBuffer))
            continue;
        // The creator signals failure only by null, without a result code, so the text names
        // E_FAIL.
        std::snprintf(acText, sizeof(acText),
                      "NiDX9RenderedCubeMapData::Create> NiDX9TextureBufferData::CreateCubeFace - %s",
                      NiDX9ResultName(E_FAIL));
        NiDX9Renderer::DebugText(acText);
        // No face may keep a surface of the texture that goes now.
        for (std::uint32_t uiDone = 0; uiDone < uiFace; ++uiDone)
            if (Ni2DBuffer* pkDone = pkCubeMap->GetFaceBuffer(uiDone))
                pkDone->SetRendererData(nullptr);
        // Comes after the loop above: if face 3 fails, faces 0, 1 and 2 lose their buffer data
        // first, and only then does the data object go.
        delete pkData;
        return nullptr;
    }
    return pkData;
}
