// Fuzzes the renderer's source-texture uploads on the recording device. The first byte picks what the rest is:
// 0, 1 or 2 a ".dds", ".tga" or ".bmp" file loaded straight into a Direct3D texture (LoadDirect, written to a file
// of the scratch folder first), anything else a scene file holding pixel data (as fuzz_pixeldata loads it) that
// becomes a source texture through NiDX9SourceTextureData::Create. A bad input must give a replacement or nothing,
// never read or write outside its buffers. What is made is used: every level of the Direct3D texture must lock
// again (no copy leaves one locked), the pixel data is changed and uploaded again through the binder, and the
// texture and its data are destroyed. Seeds: tools/dx9textureseeds.sh prefixes the image and pixel-data seeds.
#include "D3D9Backend.h"
#include "NiDX9D3DXImageDecoders.h"
#include "NiDX9Renderer.h"
#include "NiDX9RendererLibrary.h"
#include "NiDX9SourceTextureData.h"
#include "NiDX9TextureBinder.h"
#include "NiEngineStartup.h"
#include "NiExtendedImageTranscoder.h"
#include "NiMainLibrary.h"
#include "NiObjectStream.h"
#include "NiPixelData.h"
#include "NiSourceCubeMap.h"
#include "NiSourceTexture.h"
#include "d3d9.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
NiDX9Renderer* s_pkRenderer = nullptr;

void Stop()
{
    if (s_pkRenderer)
        s_pkRenderer->Release();
    s_pkRenderer = nullptr;
    NiEngineShutdown();
}

NiDX9Renderer* StartOnce()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return s_pkRenderer;
    s_bStarted = true;
    detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    NiMainLibrary::Register();
    NiDX9RendererLibrary::Register();
    NiEngineStartup();
    NiImageTranscoder::SetImageTranscoder(new NiExtendedImageTranscoder);
    if (!NiDX9RegisterD3DXImageDecoders())
        std::abort();
    NiDX9Renderer::CreationParams kParams;
    kParams.uiWidth = kParams.uiHeight = 64;
    s_pkRenderer = NiDX9Renderer::Create(kParams);
    if (!s_pkRenderer || !s_pkRenderer->GetTextureBinder())
        std::abort();
    s_pkRenderer->AddRef();
    std::atexit(&Stop);
    return s_pkRenderer;
}

// Every level (and face) must lock: an upload that left one locked shows here.
void CheckUnlocked(IDirect3DBaseTexture9* pkTexture)
{
    if (!pkTexture)
        return;
    for (DWORD uiLevel = 0; uiLevel < pkTexture->GetLevelCount(); ++uiLevel)
    {
        const int iFaces = pkTexture->GetType() == D3DRTYPE_CUBETEXTURE ? 6 : 1;
        for (int iFace = 0; iFace < iFaces; ++iFace)
        {
            IDirect3DSurface9* pkSurface = nullptr;
            if (iFaces == 1)
                static_cast<IDirect3DTexture9*>(pkTexture)->GetSurfaceLevel(uiLevel, &pkSurface);
            else
                static_cast<IDirect3DCubeTexture9*>(pkTexture)->GetCubeMapSurface(D3DCUBEMAP_FACES(iFace), uiLevel,
                                                                                  &pkSurface);
            if (!pkSurface)
                std::abort();
            D3DLOCKED_RECT kLocked{};
            if (FAILED(pkSurface->LockRect(&kLocked, nullptr, D3DLOCK_READONLY)))
                std::abort();
            pkSurface->UnlockRect();
            pkSurface->Release();
        }
    }
}

void UseTexture(NiDX9Renderer* pkRenderer, NiSourceTexture* pkTexture)
{
    auto* pkData = static_cast<NiDX9TextureDataBase*>(pkTexture->GetRendererData());
    if (!pkData)
        return;
    CheckUnlocked(pkData->GetD3DTexture());
    if (NiPixelData* pkPixels = pkTexture->GetSourcePixelData())
        pkPixels->MarkAsChanged();
    pkTexture->SetStatic(false);
    bool bChanged, bMipmapped, bNonPow2;
    CheckUnlocked(
        pkRenderer->GetTextureBinder()->PrepareTextureForRendering(pkTexture, bChanged, bMipmapped, bNonPow2));
    pkRenderer->GetTextureBinder()->GetTextureFormatSlot(pkTexture);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    NiDX9Renderer* pkRenderer = StartOnce();
    if (uiSize < 1 || uiSize > 0xFFFFFFFFu)
        return 0;
    const std::uint8_t ucKind = pucData[0];
    ++pucData;
    --uiSize;

    if (ucKind < 3)
    {
        static const char* const s_apcNames[3] = {"fuzz_dx9texture.dds", "fuzz_dx9texture.tga", "fuzz_dx9texture.bmp"};
        FILE* pkFile = std::fopen(s_apcNames[ucKind], "wb");
        if (!pkFile)
            return 0;
        std::fwrite(pucData, 1, uiSize, pkFile);
        std::fclose(pkFile);
        NiRefPtr<NiSourceTexture> spTexture =
            NiSourceTexture::Create(s_apcNames[ucKind], NiTexture::FormatPrefs(), true);
        if (spTexture)
            UseTexture(pkRenderer, spTexture);
        std::remove(s_apcNames[ucKind]);
        return 0;
    }

    NiObjectStream kStream;
    if (!kStream.Load(pucData, static_cast<std::uint32_t>(uiSize)) || kStream.GetObjectCount() != 1)
        return 0;
    NiRefPtr<NiPixelData> spPixels = NiCastTo<NiPixelData>(kStream.GetObjectAt(0));
    if (!spPixels || std::uint64_t(spPixels->LevelWidth(0)) * spPixels->LevelHeight(0) > 512 * 512)
        return 0;
    // Six faces go up as a cube map, the rest as a 2D texture; the selector's low bits pick the preferences.
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = std::int32_t(ucKind % 8);
    kPrefs.m_eAlphaFormat = std::int32_t((ucKind >> 3) % 4);
    kPrefs.m_eMipMapped = std::int32_t((ucKind >> 5) % 3);
    NiRefPtr<NiSourceTexture> spTexture;
    if (spPixels->GetFaces() == 6)
        spTexture = new NiSourceCubeMap;
    else
        spTexture = new NiSourceTexture;
    spTexture->SetFormatPrefs(kPrefs);
    spTexture->SetSourcePixelData(spPixels);
    pkRenderer->LockSourceDataCreate();
    NiDX9SourceTextureData::Create(spTexture, pkRenderer);
    pkRenderer->UnlockSourceDataCreate();
    UseTexture(pkRenderer, spTexture);
    return 0;
}
