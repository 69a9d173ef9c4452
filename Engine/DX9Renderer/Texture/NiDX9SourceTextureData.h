// NiDX9SourceTextureData: the renderer data of a source texture (an image file or pixel data in memory): a
// MANAGED Direct3D texture in a format chosen for the image, filled level by level and filled again when the
// application changes the pixel data or its palette.
//
// Create takes, in order of preference, the texture's persistent data, its pixel data, or its file (loaded straight
// through D3DX when the texture asks for it and the file is a ".bmp", ".tga" or ".dds"). A texture that cannot be
// made gets a replacement image in the renderer's default format instead. The renderer's mipmap skip level leaves
// out top levels. The texture owns the data; destroying it releases the palette and the Direct3D texture.
// Creation runs under the renderer's texture lock (loader threads and the main thread); Update runs on the thread
// that prepares the texture for drawing. Failures are reported as debug texts and a null Direct3D texture.
#pragma once

#include <cstdint>

#include <d3d9types.h>

#include "NiDX9TextureDataBase.h"
#include "NiRefPtr.h"
#include "NiTexture.h"

class NiPixelData;
class NiPersistentSrcTextureRendererData;
class NiSourceTexture;
struct IDirect3DSurface9;

class NiDX9SourceTextureData : public NiDX9TextureDataBase
{
public:
    // The data of the texture, attached to it; never null once allocated (a failure yields a replacement image).
    // A source cube map is handed to NiDX9SourceCubeMapData::Create, which may answer null. Null for null inputs.
    static NiDX9SourceTextureData* Create(NiSourceTexture* pkTexture, NiDX9Renderer* pkRenderer);
    ~NiDX9SourceTextureData() override;

    NiDX9SourceTextureData* AsSourceTextureData() override { return this; }
    // Keeps the texture (one reference taken over) and takes its levels, size and format; the byte size adds up
    // every level (six times for a cube texture). False for a palettized format or a level that cannot be read.
    bool InitializeFromD3DTexture(IDirect3DBaseTexture9* pkD3DTexture) override;
    // Uploads the pixel data again when its revision or its palette changed since the last upload.
    void Update() override;
    NiPalette* GetPalette() const override;

    // Creates the Direct3D texture straight from a ".bmp", ".tga" or ".dds" file; false for another extension (the
    // file is not opened then), an empty or unreadable file, a non-bump image for a bump-map preference, or a
    // texture that cannot be made.
    bool LoadDirect(const char* pcFileName, NiDX9Renderer* pkRenderer, const NiTexture::FormatPrefs& kPrefs);

    bool IsReplacement() const { return m_bReplacement; }
    bool IsMipmapped() const { return m_bMipmap; }
    std::uint32_t GetSourceSize() const { return m_uiSourceSize; }
    std::uint32_t GetSkippedLevels() const { return m_uiSkipLevels; }
    std::uint32_t GetSourceRevision() const { return m_uiSourceRevision; }
    std::uint32_t GetPaletteRevision() const { return m_uiPaletteRevision; }

    // True when both sizes are nonzero powers of two.
    static bool IsPowerOfTwo(std::uint32_t uiWidth, std::uint32_t uiHeight);
    // One engine level into a locked level of pitch iPitch and uiDestHeight rows: whole when the row sizes agree,
    // else row by row; DXT levels by rows of 4x4 blocks. Never reads past uiSrcSize bytes.
    static void CopyLevelRows(std::uint8_t* pucDest, std::int32_t iPitch, std::uint32_t uiDestHeight,
                              const std::uint8_t* pucSrc, std::uint32_t uiSrcSize, std::uint32_t uiWidth,
                              std::uint32_t uiHeight, std::uint32_t uiBytesPerPixel, std::int32_t eKind);

    // The levels and faces of an image, from pixel data or from persistent data.
    class LevelSource
    {
    public:
        explicit LevelSource(const NiPixelData& kData) : m_pkPixels(&kData) {}
        explicit LevelSource(const NiPersistentSrcTextureRendererData& kData) : m_pkPersistent(&kData) {}

        std::uint32_t GetLevels() const;
        std::uint32_t GetFaces() const;
        std::uint32_t GetWidth(std::uint32_t uiLevel) const;
        std::uint32_t GetHeight(std::uint32_t uiLevel) const;
        std::uint32_t GetBytesPerPixel() const;
        std::int32_t GetKind() const;
        // Start and size of one level of one face; null when either does not exist.
        const std::uint8_t* GetLevel(std::uint32_t uiLevel, std::uint32_t uiFace, std::uint32_t& uiSize) const;

    private:
        const NiPixelData* m_pkPixels = nullptr;
        const NiPersistentSrcTextureRendererData* m_pkPersistent = nullptr;
    };

protected:
    NiDX9SourceTextureData(NiTexture* pkTexture, NiDX9Renderer* pkRenderer);

    // The image in the format, with mipmaps when asked; the image itself when it already is in that format.
    static NiRefPtr<NiPixelData> ConvertImage(NiPixelData& kImage, const NiTexelFormat& kFormat, bool bMipmap);
    // Creates the MANAGED texture for an image of that size and level count (levels and skipped levels by the
    // renderer's rules); false when the device refuses it.
    bool CreateSurf(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiImageLevels, D3DFORMAT eFormat);
    // Copies the source's levels, from the first skipped one on, into every level of the Direct3D texture (every
    // face of a cube texture).
    void CopyLevels(const LevelSource& kSource);
    void CopySurface(IDirect3DSurface9* pkSurface, const LevelSource& kSource, std::uint32_t uiLevel,
                     std::uint32_t uiFace);
    // The image from pixel data or a replacement: format, size, texture, levels, palette and revisions.
    void FinishFromImage(NiPixelData& kImage, NiPixelData* pkSource, const NiTexelFormat& kFormat);
    void FinishFromPersistent(NiPersistentSrcTextureRendererData& kPersistent, D3DFORMAT eFormat, std::uint32_t uiSlot);
    // The replacement image for a code in the renderer's default format (null when none can be built).
    NiPixelData* Replace(std::uint32_t uiCode);

    bool m_bReplacement = false;
    bool m_bMipmap = false;
    std::uint32_t m_uiSourceSize = 0;
    NiRefPtr<NiPalette> m_spPalette;
    std::uint32_t m_uiSkipLevels = 0;
    std::uint32_t m_uiSourceRevision = 0;
    std::uint32_t m_uiPaletteRevision = 0;
};
