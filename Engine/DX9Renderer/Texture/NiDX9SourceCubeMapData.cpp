/*
 * Creates and fills the Direct3D cube texture of a source cube map. The image comes from
 * persistent data if there is some, else from pixel data, else from the file; a nonzero uiCode
 * records why it cannot be used and switches to a replacement image. Persistent data is uploaded
 * in its own format, whereas pixel data is first converted to a format chosen from the device's
 * cube table. The data object is attached only after its levels are copied, so a failed Create
 * leaves the cube map's renderer data as it was.
 */
#include "NiDX9SourceCubeMapData.h"

#include <algorithm>
#include <cstdio>

#include <d3d9.h>

#include "NiDX9PixelFormatMapping.h"
#include "NiDX9Renderer.h"
#include "NiDX9ResultName.h"
#include "NiDX9SelectTextureFormat.h"
#include "NiPalette.h"
#include "NiPersistentSrcTextureRendererData.h"
#include "NiPixelData.h"
#include "NiSourceCubeMap.h"
#include "NiTextureDefaults.h"

NiDX9SourceCubeMapData::NiDX9SourceCubeMapData(NiSourceCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer)
    : NiDX9SourceTextureData(pkCubeMap, pkRenderer)
{
}

NiDX9SourceCubeMapData* NiDX9SourceCubeMapData::Create(NiSourceCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer)
{
    if (!pkCubeMap || !pkRenderer || !pkRenderer->GetD3DDevice())
        return nullptr;
    const NiTexelFormat* apkTable[NiDX9Renderer::TEXTURE_FORMAT_SLOTS];
    pkRenderer->GetFormatTable(NiDX9Renderer::TEXUSE_CUBE, apkTable);
    bool bAnyFormat = false;
    // Empty slots are null; when all of them are, not even a replacement cube could be shown, so
    // Create gives up.
    for (const NiTexelFormat* pkSlot : apkTable)
        bAnyFormat = bAnyFormat || pkSlot;
    if (!bAnyFormat)
    {
        NiDX9Renderer::DebugText("NiDX9SourceCubeMapData::Create> No Cube Map texture formats supported\n");
        return nullptr;
    }

    NiPersistentSrcTextureRendererData* pkPersistent = pkCubeMap->GetPersistentSourceRendererData();
    NiRefPtr<NiPixelData> spPixels = pkCubeMap->GetSourcePixelData();
    // The file is read only when neither kind of image is in memory.
    if (!pkPersistent && !spPixels)
    {
        pkCubeMap->ReadPixelDataFromFile();
        spPixels = pkCubeMap->GetSourcePixelData();
    }
    const NiTexture::FormatPrefs& kPrefs = pkCubeMap->GetFormatPrefs();

    // Zero means the image is usable so far. Any other value is handed to Replace further down and
    // selects the replacement path.
    std::uint32_t uiCode = 0;
    const NiTexelFormat* pkFormat = nullptr;
    D3DFORMAT ePersistentFormat = D3DFMT_UNKNOWN;
    if (!pkPersistent && !spPixels)
    {
        uiCode = 0x80000008u;
        const char* pcName = pkCubeMap->GetFileName();
        char acText[300];
        std::snprintf(acText, sizeof(acText), "Failed to find texture %s\n", pcName ? pcName : "");
        NiDX9Renderer::DebugText(acText);
    }
    else
    {
        // The same checks serve both sources. A 64x64 image with six faces passes, while a 64x32
        // image or one with a single face gets code 0x80000009.
        const NiTexelFormat& kSource = pkPersistent ? pkPersistent->GetPixelFormat() : spPixels->GetPixelFormat();
        const std::uint32_t uiWidth = pkPersistent ? pkPersistent->GetWidth(0) : spPixels->LevelWidth(0);
        const std::uint32_t uiHeight = pkPersistent ? pkPersistent->GetHeight(0) : spPixels->LevelHeight(0);
        const std::uint32_t uiFaces = pkPersistent ? pkPersistent->GetFaces() : spPixels->GetFaces();
        // Six faces are needed to fill the cube; fewer would leave faces to be read past the image.
        if (uiWidth != uiHeight || !IsPowerOfTwo(uiWidth, uiHeight) || uiFaces != 6)
            uiCode = 0x80000009u;
        else if (!(pkFormat = NiDX9SelectTextureFormat(kSource, kPrefs, apkTable)) || kSource.IsPalettised())
            uiCode = 0x80000007u;
        else if (pkPersistent)
        {
            // Persistent pixels go up unconverted, so it is not enough that pkFormat was found:
            // the stored format itself must map to a Direct3D format that the adapter accepts.
            ePersistentFormat = NiDX9FormatFromPixelFormat(kSource);
            IDirect3D9* pkD3D = NiDX9Renderer::GetDirect3D();
            if (ePersistentFormat == D3DFMT_UNKNOWN || !pkD3D ||
                FAILED(pkD3D->CheckDeviceFormat(pkRenderer->GetAdapter(), pkRenderer->GetD3DDeviceType(),
                                                pkRenderer->GetAdapterFormat(), 0, D3DRTYPE_TEXTURE,
                                                ePersistentFormat)))
                uiCode = 0x80000007u;
            else
            {
                // The format is copied, given its Direct3D number and written back, so that pkData
                // later takes it over from the persistent data complete.
                NiTexelFormat kStored = pkPersistent->GetPixelFormat();
                kStored.SetRendererFormat(std::int32_t(ePersistentFormat));
                pkPersistent->SetPixelFormat(kStored);
            }
        }
    }

    // Made before the image is final because Replace is a member and the mipmap choice is stored
    // in the object.
    auto* pkData = new NiDX9SourceCubeMapData(pkCubeMap, pkRenderer);
    const bool bMipmapCubes = pkRenderer->GetMipmapCubeMaps();
    NiRefPtr<NiPixelData> spImage;
    if (!uiCode && !pkPersistent)
    {
        // MM_YES sets the flag even when the renderer has no mipmapped cubes; the conversion below
        // asks for a chain only when both hold.
        pkData->m_bMipmap = kPrefs.m_eMipMapped == NiTexture::MM_YES ||
                            (kPrefs.m_eMipMapped == NiTexture::MM_DEFAULT && NiGetMipmapByDefault() && bMipmapCubes);
        // Converted before the cube is made, so that a failed conversion makes the replacement's cube instead.
        spImage = ConvertImage(*spPixels, *pkFormat, pkData->m_bMipmap && bMipmapCubes);
        if (!spImage)
            uiCode = 0x80000007u;
    }
    // Reached from the checks above as well as from a failed conversion.
    if (uiCode)
    {
        pkData->m_bMipmap = kPrefs.m_eMipMapped == NiTexture::MM_DEFAULT && NiGetMipmapByDefault() && bMipmapCubes;
        spImage = pkData->Replace(uiCode);
        pkFormat = pkRenderer->GetDefaultTextureFormat(NiDX9Renderer::TEXUSE_TEXTURE);
        // Clearing both sources makes the rest of the method work from spImage alone, including
        // the revision and palette it records.
        pkPersistent = nullptr;
        spPixels = nullptr;
        if (!spImage || !pkFormat || spImage->GetFaces() != 6)
        {
            // Nothing is attached to the cube map yet, so deleting the object is enough.
            delete pkData;
            return nullptr;
        }
    }

    const std::uint32_t uiSize = pkPersistent ? pkPersistent->GetWidth(0) : spImage->LevelWidth(0);
    const std::uint32_t uiImageLevels = pkPersistent ? pkPersistent->GetMipmapLevels() : spImage->GetMipmapLevels();
    // The count is limited to what the size can hold. A 64x64 face has at most 7 levels (64 down
    // to 1), so an image that claims 10 gets 7; without mipmapped cubes the answer is 1.
    const std::uint32_t uiLevels =
        bMipmapCubes ? std::min(uiImageLevels, NiPixelData::ComputeFullChainLevels(uiSize, uiSize)) : 1;
    const D3DFORMAT eFormat = pkPersistent ? ePersistentFormat : NiDX9FormatFromPixelFormat(*pkFormat);
    IDirect3DCubeTexture9* pkCube = nullptr;
    HRESULT hr =
        pkRenderer->GetD3DDevice()->CreateCubeTexture(uiSize, uiLevels, 0, eFormat, D3DPOOL_MANAGED, &pkCube, nullptr);
    if (FAILED(hr) || !pkCube)
    {
        char acText[160];
        std::snprintf(acText, sizeof(acText), "NiDX9SourceCubeMapData::CreateCubeMap> Failed CreateCubeTexture - %s\n",
                      NiDX9ResultName(hr));
        NiDX9Renderer::DebugText(acText);
        delete pkData;
        return nullptr;
    }
    // The texture and level count must be set before CopyLevels, which does nothing without the
    // former and loops over the latter.
    pkData->m_pkD3DTexture = pkCube;
    pkData->m_uiLevels = uiLevels;
    pkData->m_uiWidth = pkData->m_uiHeight = uiSize;
    if (pkPersistent)
    {
        pkData->m_kPixelFormat = pkPersistent->GetPixelFormat();
        // The stored format lacks the table's extra value, so it is taken from the format that the
        // selection found.
        pkData->m_kPixelFormat.SetRendererExtra(pkFormat->GetRendererExtra());
        pkData->m_bMipmap = uiImageLevels != 1;
        pkData->m_spPalette = pkPersistent->GetPalette();
        pkData->m_uiSourceSize = pkPersistent->GetFaceSize() * pkPersistent->GetFaces();
        pkData->CopyLevels(LevelSource(*pkPersistent));
    }
    else
    {
        pkData->m_kPixelFormat = *pkFormat;
        pkData->CopyLevels(LevelSource(*spImage));
        // The revision must come from the original pixels and not from the converted copy, because
        // Update compares it with the cube map's own pixel data. A replacement has no original, so
        // its image is used.
        NiPixelData* pkRevisionSource = spPixels ? spPixels.Get() : spImage.Get();
        pkData->m_uiSourceRevision = pkRevisionSource->GetRevision();
        pkData->m_spPalette = pkRevisionSource->GetPalette();
        pkData->m_uiSourceSize = spImage->FaceSize() * spImage->GetFaces();
    }
    pkData->m_uiPaletteRevision = pkData->m_spPalette ? pkData->m_spPalette->GetRevision() : 0;
    pkCubeMap->SetRendererData(pkData);
    return pkData;
}
