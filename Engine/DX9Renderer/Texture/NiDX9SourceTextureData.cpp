// NiDX9SourceTextureData: creation from persistent data, pixel data or the file, level copies and updates.
#include "NiDX9SourceTextureData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <d3d9.h>

#include "NiDX9PixelFormatMapping.h"
#include "NiDX9Renderer.h"
#include "NiDX9ResultName.h"
#include "NiDX9SelectTextureFormat.h"
#include "NiDX9SourceCubeMapData.h"
#include "NiImageTranscoder.h"
#include "NiPalette.h"
#include "NiPersistentSrcTextureRendererData.h"
#include "NiPixelData.h"
#include "NiSourceCubeMap.h"
#include "NiSourceTexture.h"
#include "NiTextureDefaults.h"

namespace
{
// Picks the arguments by what the caller passes, and pcFormat has to match: a level of 0 or more
// needs %d followed by %s, a non-null pcArg needs one %s for that text, and otherwise one %s
// receives the name of hr. Longer texts are cut at 255 characters.
void SourceDebugText(const char* pcFormat, const char* pcArg, HRESULT hr = D3D_OK, int iLevel = -1)
{
    char acText[256];
    if (iLevel >= 0)
        std::snprintf(acText, sizeof(acText), pcFormat, iLevel, NiDX9ResultName(hr));
    else if (pcArg)
        std::snprintf(acText, sizeof(acText), pcFormat, pcArg);
    else
        std::snprintf(acText, sizeof(acText), pcFormat, NiDX9ResultName(hr));
    NiDX9Renderer::DebugText(acText);
}

bool IsDXT(std::int32_t eKind)
{
    return eKind == NiTexelFormat::TK_DXT1 || eKind == NiTexelFormat::TK_DXT3 || eKind == NiTexelFormat::TK_DXT5;
}
} // namespace

// --- Level sources ----------------------------------------------------------------------------------------------

std::uint32_t NiDX9SourceTextureData::LevelSource::GetLevels() const
{
    // The accessors of a level source ask the pixel data when that pointer is set and the
    // persistent data otherwise, so one of the two must be non-null.
    return m_pkPixels ? m_pkPixels->GetMipmapLevels() : m_pkPersistent->GetMipmapLevels();
}

std::uint32_t NiDX9SourceTextureData::LevelSource::GetFaces() const
{
    return m_pkPixels ? m_pkPixels->GetFaces() : m_pkPersistent->GetFaces();
}

std::uint32_t NiDX9SourceTextureData::LevelSource::GetWidth(std::uint32_t uiLevel) const
{
    return m_pkPixels ? m_pkPixels->LevelWidth(uiLevel) : m_pkPersistent->GetWidth(uiLevel);
}

std::uint32_t NiDX9SourceTextureData::LevelSource::GetHeight(std::uint32_t uiLevel) const
{
    return m_pkPixels ? m_pkPixels->LevelHeight(uiLevel) : m_pkPersistent->GetHeight(uiLevel);
}

std::uint32_t NiDX9SourceTextureData::LevelSource::GetBytesPerPixel() const
{
    return m_pkPixels ? m_pkPixels->GetPixelStride() : m_pkPersistent->GetPixelStride();
}

std::int32_t NiDX9SourceTextureData::LevelSource::GetKind() const
{
    return m_pkPixels ? m_pkPixels->GetPixelFormat().GetKind() : m_pkPersistent->GetPixelFormat().GetKind();
}

// Finds the bytes of one level of one face. A level or face out of range gives null and a size of
// 0.
const std::uint8_t* NiDX9SourceTextureData::LevelSource::GetLevel(std::uint32_t uiLevel, std::uint32_t uiFace,
                                                                  std::uint32_t& uiSize) const
{
    uiSize = 0;
    if (uiLevel >= GetLevels() || uiFace >= GetFaces())
        return nullptr;
    if (m_pkPixels)
    {
        uiSize = m_pkPixels->LevelSize(uiLevel);
        return m_pkPixels->LevelPixels(uiLevel, uiFace);
    }
    // Persistent tables were checked on load to rise up to the face size, so every level lies inside its face.
    const std::uint8_t* pucPixels = m_pkPersistent->GetPixels();
    if (!pucPixels)
        return nullptr;
    // A level ends where the next one starts, so the table is read one entry past the level. For
    // an 8x8 chain of 4-byte pixels the offsets are 0, 256, 320, 336 and 340: level 1 has 64
    // bytes, and on face 2 it starts at 2 * 340 + 256 = 936.
    const std::uint32_t uiStart = m_pkPersistent->GetOffset(uiLevel);
    const std::uint32_t uiEnd = m_pkPersistent->GetOffset(uiLevel + 1);
    if (uiEnd < uiStart)
        return nullptr;
    uiSize = uiEnd - uiStart;
    return pucPixels + std::size_t(uiFace) * m_pkPersistent->GetFaceSize() + uiStart;
}

// --- Construction and creation ----------------------------------------------------------------------------------

NiDX9SourceTextureData::NiDX9SourceTextureData(NiTexture* pkTexture, NiDX9Renderer* pkRenderer)
    : NiDX9TextureDataBase(pkTexture, pkRenderer, nullptr, 0, 0, 0)
{
}

NiDX9SourceTextureData::~NiDX9SourceTextureData()
{
    m_spPalette = nullptr;
}

NiPalette* NiDX9SourceTextureData::GetPalette() const
{
    return m_spPalette;
}

// A power of two has a single bit set, so subtracting 1 leaves no common bit: 64 & 63 is 0, but 48
// & 47 is 32. Zero would pass that test and is therefore excluded separately.
bool NiDX9SourceTextureData::IsPowerOfTwo(std::uint32_t uiWidth, std::uint32_t uiHeight)
{
    return uiWidth != 0 && uiHeight != 0 && (uiWidth & (uiWidth - 1)) == 0 && (uiHeight & (uiHeight - 1)) == 0;
}

// The flag set here has two effects: Update leaves the replacement alone, and Create does not drop
// the texture's pixel data.
NiPixelData* NiDX9SourceTextureData::Replace(std::uint32_t uiCode)
{
    m_bReplacement = true;
    return NiTexture::GetReplacementTexture(m_pkTexture, uiCode);
}

// Picks a source in the order persistent data, pixel data, direct load, file, and turns any
// obstacle into a code for a replacement image. The result can be non-null and attached while its
// Direct3D texture is null, because a failed CreateSurf does not change what is returned.
NiDX9SourceTextureData* NiDX9SourceTextureData::Create(NiSourceTexture* pkTexture, NiDX9Renderer* pkRenderer)
{
    if (!pkTexture || !pkRenderer)
        return nullptr;
    // A cube map is a source texture too, so it is singled out before the 2D path creates
    // anything.
    if (NiIsKindOf(NiSourceCubeMap::ms_kTypeRecord, pkTexture))
        return NiDX9SourceCubeMapData::Create(static_cast<NiSourceCubeMap*>(pkTexture), pkRenderer);

    auto* pkData = new NiDX9SourceTextureData(pkTexture, pkRenderer);
    NiPersistentSrcTextureRendererData* pkPersistent = pkTexture->GetPersistentSourceRendererData();
    NiRefPtr<NiPixelData> spPixels = pkTexture->GetSourcePixelData();
    const NiTexture::FormatPrefs& kPrefs = pkTexture->GetFormatPrefs();
    if (!pkPersistent && !spPixels)
    {
        const char* pcFile = pkTexture->GetPlatformFileName();
        // Direct loading is tried only when nothing is in memory and the texture asks for it. If
        // it fails, the same pkData goes on to the ordinary path through the file.
        if (pkTexture->GetLoadDirectToRendererHint() && pcFile && pkData->LoadDirect(pcFile, pkRenderer, kPrefs))
        {
            pkTexture->SetRendererData(pkData);
            return pkData;
        }
        pkTexture->ReadPixelDataFromFile();
        spPixels = pkTexture->GetSourcePixelData();
    }

    const std::uint32_t uiFlags = pkRenderer->GetFlags();
    const bool bNonPow2 = (uiFlags & NiRenderer::CAPS_NONPOW2_TEXT) != 0;
    const bool bConditional = (uiFlags & NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT) != 0;
    const NiTexelFormat* apkTable[NiDX9Renderer::TEXTURE_FORMAT_SLOTS];
    pkRenderer->GetFormatTable(NiDX9Renderer::TEXUSE_TEXTURE, apkTable);

    std::uint32_t uiCode = 0;
    const NiTexelFormat* pkFormat = nullptr;
    D3DFORMAT ePersistentFormat = D3DFMT_UNKNOWN;
    if (pkPersistent)
    {
        // Full or conditional support is enough for sizes such as 100x60; without either the image
        // is replaced.
        if (!IsPowerOfTwo(pkPersistent->GetWidth(0), pkPersistent->GetHeight(0)) && !bNonPow2 && !bConditional)
            uiCode = 0x80000006u;
        else if (!(pkFormat = NiDX9SelectTextureFormat(pkPersistent->GetPixelFormat(), kPrefs, apkTable)))
            uiCode = 0x80000004u;
        else
        {
            // The persistent levels are uploaded as stored, so their own format has to be accepted
            // by the adapter, not just the one selected from the table.
            ePersistentFormat = NiDX9FormatFromPixelFormat(pkPersistent->GetPixelFormat());
            IDirect3D9* pkD3D = NiDX9Renderer::GetDirect3D();
            if (ePersistentFormat == D3DFMT_UNKNOWN || !pkD3D ||
                FAILED(pkD3D->CheckDeviceFormat(pkRenderer->GetAdapter(), pkRenderer->GetD3DDeviceType(),
                                                pkRenderer->GetAdapterFormat(), 0, D3DRTYPE_TEXTURE,
                                                ePersistentFormat)))
                uiCode = 0x80000004u;
        }
    }
    else if (spPixels)
    {
        // A copy, so that changing the layout below does not alter the texture's own preferences.
        NiTexture::FormatPrefs kSelect = kPrefs;
        if (!IsPowerOfTwo(spPixels->LevelWidth(0), spPixels->LevelHeight(0)) && !bNonPow2)
        {
            if (!bConditional)
                uiCode = 0x80000006u;
            else if (kSelect.m_ePixelLayout == NiTexture::PL_COMPRESSED)
                kSelect.m_ePixelLayout = NiTexture::PL_TRUE_COLOR_32;
        }
        if (!uiCode && !(pkFormat = NiDX9SelectTextureFormat(spPixels->GetPixelFormat(), kSelect, apkTable)))
            uiCode = 0x80000004u;
    }
    else
    {
        uiCode = 0x80000005u;
        const char* pcName = pkTexture->GetFileName();
        SourceDebugText("Failed to find texture %s\n", pcName ? pcName : "");
    }

    // pkFormat is non-null here, since the persistent branch leaves uiCode at 0 only after a
    // format was found.
    if (pkPersistent && !uiCode)
    {
        pkData->FinishFromPersistent(*pkPersistent, ePersistentFormat, pkFormat->GetRendererExtra());
    }
    else
    {
        NiRefPtr<NiPixelData> spImage;
        if (!uiCode)
        {
            const NiTexture::FormatPrefs& kOwn = pkTexture->GetFormatPrefs();
            pkData->m_bMipmap = kOwn.m_eMipMapped == NiTexture::MM_YES ||
                                (kOwn.m_eMipMapped == NiTexture::MM_DEFAULT && NiGetMipmapByDefault());
            spImage = ConvertImage(*spPixels, *pkFormat, pkData->m_bMipmap);
            // An image the converter cannot take is drawn as a missing format rather than as nothing.
            if (!spImage)
                uiCode = 0x80000004u;
        }
        // Tested anew instead of in an else, because the conversion just above may have set the
        // code.
        if (uiCode)
        {
            // A replacement counts as mipmapped only by default settings; an explicit MM_YES
            // belongs to the image that could not be used.
            pkData->m_bMipmap =
                pkTexture->GetFormatPrefs().m_eMipMapped == NiTexture::MM_DEFAULT && NiGetMipmapByDefault();
            spImage = pkData->Replace(uiCode);
            // Without a source, FinishFromImage records the revision and palette of the
            // replacement itself.
            spPixels = nullptr;
        }
        if (uiCode)
            pkFormat = pkRenderer->GetDefaultTextureFormat(NiDX9Renderer::TEXUSE_TEXTURE);
        // When either is missing, the data is still attached below, but without a Direct3D
        // texture.
        if (spImage && pkFormat)
            pkData->FinishFromImage(*spImage, spPixels, *pkFormat);
    }

    pkTexture->SetRendererData(pkData);
    // Textures that are not static keep their pixels, because Update reads them again after a
    // change.
    if (NiGetDropPixelDataAfterUpload() && pkTexture->GetStatic() && !pkData->m_bReplacement)
        pkTexture->DropPixelData();
    return pkData;
}

// Returns kImage itself when no work is needed, so the result may share its pixels with the source
// and must be treated as read-only. Null means that the conversion was impossible.
NiRefPtr<NiPixelData> NiDX9SourceTextureData::ConvertImage(NiPixelData& kImage, const NiTexelFormat& kFormat,
                                                           bool bMipmap)
{
    // Pixels already in the device format go up as they are; a converted copy would only cost time.
    if (kImage.GetPixelFormat() == kFormat && (!bMipmap || kImage.GetMipmapLevels() > 1))
        return &kImage;
    // A missing transcoder gives the same null as a failed conversion, and the callers handle both
    // alike.
    NiImageTranscoder* pkTranscoder = NiImageTranscoder::GetImageTranscoder();
    if (!pkTranscoder)
        return nullptr;
    return pkTranscoder->Convert(kImage, kFormat, nullptr, bMipmap);
}

// kImage supplies the pixels and pkSource, when given, the revision and palette. They differ after
// a conversion, and Update must compare against the texture's own pixel data rather than the
// converted copy.
void NiDX9SourceTextureData::FinishFromImage(NiPixelData& kImage, NiPixelData* pkSource, const NiTexelFormat& kFormat)
{
    m_kPixelFormat = kFormat;
    m_uiWidth = kImage.LevelWidth(0);
    m_uiHeight = kImage.LevelHeight(0);
    // The result is not needed: without a texture CopyLevels returns at once.
    if (!m_pkD3DTexture)
        CreateSurf(m_uiWidth, m_uiHeight, kImage.GetMipmapLevels(), NiDX9FormatFromPixelFormat(m_kPixelFormat));
    CopyLevels(LevelSource(kImage));
    NiPixelData* pkRevisionSource = pkSource ? pkSource : &kImage;
    m_uiSourceRevision = pkRevisionSource->GetRevision();
    m_spPalette = pkRevisionSource->GetPalette();
    m_uiPaletteRevision = m_spPalette ? m_spPalette->GetRevision() : 0;
    m_uiSourceSize = kImage.FaceSize() * kImage.GetFaces();
}

// Keeps the stored format and adds the Direct3D number and table slot to it. Width and height are
// those of level 0 in the data, even when CreateSurf skips levels and makes a smaller texture.
void NiDX9SourceTextureData::FinishFromPersistent(NiPersistentSrcTextureRendererData& kPersistent, D3DFORMAT eFormat,
                                                  std::uint32_t uiSlot)
{
    m_kPixelFormat = kPersistent.GetPixelFormat();
    m_kPixelFormat.SetRendererFormat(std::int32_t(eFormat));
    m_kPixelFormat.SetRendererExtra(uiSlot);
    m_uiWidth = kPersistent.GetWidth(0);
    m_uiHeight = kPersistent.GetHeight(0);
    m_bMipmap = kPersistent.GetMipmapLevels() != 1;
    m_uiSourceSize = kPersistent.GetFaceSize() * kPersistent.GetFaces();
    m_spPalette = kPersistent.GetPalette();
    m_uiPaletteRevision = m_spPalette ? m_spPalette->GetRevision() : 0;
    if (CreateSurf(m_uiWidth, m_uiHeight, kPersistent.GetMipmapLevels(), eFormat))
        CopyLevels(LevelSource(kPersistent));
}

// Makes the MANAGED texture and, only on success, sets the texture, level count and skip count
// that CopyLevels relies on. With 256x256, 9 levels and a skip level of 2, the result is a 64x64
// texture with 7 levels.
bool NiDX9SourceTextureData::CreateSurf(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiImageLevels,
                                        D3DFORMAT eFormat)
{
    IDirect3DDevice9* pkDevice = m_pkRenderer->GetD3DDevice();
    // Refusing a level count of 0 also keeps uiLevels - 1 below from wrapping around.
    if (!pkDevice || uiWidth == 0 || uiHeight == 0 || uiImageLevels == 0)
        return false;
    const bool bNonPow2 = (m_pkRenderer->GetFlags() & NiRenderer::CAPS_NONPOW2_TEXT) != 0;
    // Sizes that are not powers of two get a single level unless the device supports them fully,
    // since conditional support excludes mipmaps. The skip count then becomes 0 as well.
    const std::uint32_t uiLevels = (IsPowerOfTwo(uiWidth, uiHeight) || bNonPow2) ? uiImageLevels : 1;
    // At least one level always remains, however large the renderer's skip level is.
    const std::uint32_t uiSkip = std::min(m_pkRenderer->GetMipmapSkipLevel(), uiLevels - 1);
    for (std::uint32_t ui = 0; ui < uiSkip; ++ui)
    {
        // Rounding up keeps a side from reaching 0: 5 becomes 3, and 1 stays 1.
        uiWidth = (uiWidth + 1) / 2;
        uiHeight = (uiHeight + 1) / 2;
    }
    // A level count from a file may exceed what the size holds; the device would refuse the texture.
    const std::uint32_t uiCount = std::min(uiLevels - uiSkip, NiPixelData::ComputeFullChainLevels(uiWidth, uiHeight));
    const D3DCAPS9& kCaps = m_pkRenderer->GetDeviceCaps();
    IDirect3DTexture9* pkTexture = nullptr;
    // Reported when the size exceeds the device limits and CreateTexture is not called. A limit of
    // 0 in the caps counts as no limit.
    HRESULT hr = D3DERR_INVALIDCALL;
    if ((kCaps.MaxTextureWidth == 0 || uiWidth <= kCaps.MaxTextureWidth) &&
        (kCaps.MaxTextureHeight == 0 || uiHeight <= kCaps.MaxTextureHeight))
        hr = pkDevice->CreateTexture(uiWidth, uiHeight, uiCount, 0, eFormat, D3DPOOL_MANAGED, &pkTexture, nullptr);
    if (FAILED(hr) || !pkTexture)
    {
        char acText[256];
        std::snprintf(acText, sizeof(acText),
                      "NiDX9SourceTextureData::CreateSurfFromRendererData> FAILED to create texture of format: 0x%x, "
                      "D3D error: %s",
                      unsigned(eFormat), NiDX9ResultName(hr));
        NiDX9Renderer::DebugText(acText);
        return false;
    }
    m_pkD3DTexture = pkTexture;
    m_uiLevels = uiCount;
    m_uiSkipLevels = uiSkip;
    return true;
}

// --- Level copies -----------------------------------------------------------------------------------------------

void NiDX9SourceTextureData::CopyLevelRows(std::uint8_t* pucDest, std::int32_t iPitch, std::uint32_t uiDestHeight,
                                           const std::uint8_t* pucSrc, std::uint32_t uiSrcSize, std::uint32_t uiWidth,
                                           std::uint32_t uiHeight, std::uint32_t uiBytesPerPixel, std::int32_t eKind)
{
    // A pitch of 0 or less is refused before it is turned into an unsigned number.
    if (!pucDest || !pucSrc || iPitch <= 0)
        return;
    // Computed in 64 bits, so that a large width times the pixel size cannot overflow.
    std::uint64_t uiRowBytes = std::uint64_t(uiWidth) * uiBytesPerPixel;
    std::uint64_t uiRows = std::min(uiDestHeight, uiHeight);
    const std::uint64_t uiPitch = std::uint64_t(iPitch);
    if (IsDXT(eKind))
    {
        // A row of 4x4 blocks is one row of the locked level: each block row lands whole at the start of its
        // destination row, whatever the pitch.
        uiRows = (uiRows + 3) / 4;
        // A DXT1 block takes 8 bytes and the other two kinds 16. A 16x16 DXT1 level is thus 4 rows
        // of 32 bytes, and a 2x2 level still rounds up to one whole block.
        uiRowBytes = (std::uint64_t(uiWidth) + 3) / 4 * (eKind == NiTexelFormat::TK_DXT1 ? 8 : 16);
    }
    // Must precede the division by uiRowBytes below.
    if (uiRowBytes == 0 || uiPitch == 0)
        return;
    // Only whole rows that the source really holds are copied, so a level with too few bytes is
    // not read past its end.
    uiRows = std::min(uiRows, uiSrcSize / uiRowBytes);
    // Without padding between the rows, the level can be copied in one piece.
    if (uiRowBytes == uiPitch)
    {
        std::memcpy(pucDest, pucSrc, std::size_t(uiRows * uiRowBytes));
        return;
    }
    // The smaller of the two keeps each row inside its destination. With 5 pixels of 4 bytes and a
    // pitch of 32, 20 bytes are copied and 12 bytes of padding stay as they are; a row longer than
    // the pitch is cut.
    const std::size_t uiCopy = std::size_t(std::min(uiPitch, uiRowBytes));
    for (std::uint64_t uiRow = 0; uiRow < uiRows; ++uiRow)
        std::memcpy(pucDest + uiRow * uiPitch, pucSrc + uiRow * uiRowBytes, uiCopy);
}

// Copies one level of one face into a surface; the surface's height limits the rows, whatever the
// source claims.
void NiDX9SourceTextureData::CopySurface(IDirect3DSurface9* pkSurface, const LevelSource& kSource,
                                         std::uint32_t uiLevel, std::uint32_t uiFace)
{
    D3DSURFACE_DESC kDesc{};
    HRESULT hr = pkSurface->GetDesc(&kDesc);
    if (FAILED(hr))
    {
        SourceDebugText("NiDX9SourceTextureData::CopyDataToSurfaceLevel> Failed GetDesc - %s", nullptr, hr);
        return;
    }
    std::uint32_t uiSize = 0;
    // Fetched before the lock, so a missing level can return without anything to unlock.
    const std::uint8_t* pucSrc = kSource.GetLevel(uiLevel, uiFace, uiSize);
    if (!pucSrc)
        return;
    D3DLOCKED_RECT kLocked{};
    if (FAILED(pkSurface->LockRect(&kLocked, nullptr, 0)))
        return;
    CopyLevelRows(static_cast<std::uint8_t*>(kLocked.pBits), kLocked.Pitch, kDesc.Height, pucSrc, uiSize,
                  kSource.GetWidth(uiLevel), kSource.GetHeight(uiLevel), kSource.GetBytesPerPixel(), kSource.GetKind());
    pkSurface->UnlockRect();
}

// Fills the existing texture from the source, for both the first upload and Update. It needs
// m_uiLevels and m_uiSkipLevels to match the texture.
void NiDX9SourceTextureData::CopyLevels(const LevelSource& kSource)
{
    if (!m_pkD3DTexture)
        return;
    const D3DRESOURCETYPE eType = m_pkD3DTexture->GetType();
    for (std::uint32_t uiLevel = 0; uiLevel < m_uiLevels; ++uiLevel)
    {
        // Texture level 0 takes the first source level that was not skipped: with a skip of 2 it
        // receives source level 2.
        const std::uint32_t uiSourceLevel = uiLevel + m_uiSkipLevels;
        // A source with fewer levels than the texture leaves the remaining ones unwritten.
        if (uiSourceLevel >= kSource.GetLevels())
            break;
        if (eType == D3DRTYPE_TEXTURE)
        {
            IDirect3DSurface9* pkSurface = nullptr;
            HRESULT hr = static_cast<IDirect3DTexture9*>(m_pkD3DTexture)->GetSurfaceLevel(uiLevel, &pkSurface);
            if (FAILED(hr) || !pkSurface)
            {
                SourceDebugText("NiDX9SourceTextureData::CopyDataToSurface> Failed GetSurfaceLevel (%d)- %s", nullptr,
                                hr, int(uiLevel));
                return;
            }
            CopySurface(pkSurface, kSource, uiSourceLevel, 0);
            // GetSurfaceLevel added a reference, which has to be given back for each level.
            pkSurface->Release();
        }
        else if (eType == D3DRTYPE_CUBETEXTURE)
        {
            // A source with fewer than six faces fills only those it has.
            for (std::uint32_t uiFace = 0; uiFace < 6 && uiFace < kSource.GetFaces(); ++uiFace)
            {
                IDirect3DSurface9* pkSurface = nullptr;
                HRESULT hr = static_cast<IDirect3DCubeTexture9*>(m_pkD3DTexture)
                                 ->GetCubeMapSurface(D3DCUBEMAP_FACES(uiFace), uiLevel, &pkSurface);
                if (FAILED(hr) || !pkSurface)
                {
                    SourceDebugText("NiDX9SourceCubeMapData::CopyDataToSurface> Failed GetSurfaceLevel (%d)- %s",
                                    nullptr, hr, int(uiLevel));
                    return;
                }
                CopySurface(pkSurface, kSource, uiSourceLevel, uiFace);
                pkSurface->Release();
            }
        }
    }
}

// Uploads the pixels again when their revision, the palette object or the palette's revision
// differs from what was last recorded. The texture is refilled and not re-created, so it keeps its
// size, format and level count.
void NiDX9SourceTextureData::Update()
{
    if (m_bReplacement || !m_pkTexture)
        return;
    // The cast relies on Create, which makes this data only for source textures and cube maps
    // derived from them.
    NiPixelData* pkPixels = static_cast<NiSourceTexture*>(m_pkTexture)->GetSourcePixelData();
    if (!pkPixels)
        return;
    NiPalette* pkPalette = pkPixels->GetPalette();
    // Comparing the pointer as well catches a different palette whose revision number happens to
    // be equal.
    const bool bPaletteChanged =
        pkPalette != m_spPalette || (pkPalette && pkPalette->GetRevision() != m_uiPaletteRevision);
    if (pkPixels->GetRevision() == m_uiSourceRevision && !bPaletteChanged)
        return;
    // A conversion that fails keeps the uploaded texture and the old revision, so it is tried again.
    NiRefPtr<NiPixelData> spImage = ConvertImage(*pkPixels, m_kPixelFormat, m_bMipmap);
    if (!spImage)
        return;
    // Recorded only after the conversion succeeded, and from the original pixels, so the next call
    // compares like with like.
    m_uiSourceRevision = pkPixels->GetRevision();
    m_spPalette = pkPalette;
    m_uiPaletteRevision = pkPalette ? pkPalette->GetRevision() : 0;
    CopyLevels(LevelSource(*spImage));
}
