// Volume textures from DDS files: the header, every size and level checked against the data, uncompressed
// 32-bit (A8R8G8B8, X8R8G8B8, A8B8G8R8 converted) and 8-bit luminance texels, levels as the file holds them.
#include <cstring>
#include <vector>

#include "D3DXBuffer.h"
#include "d3dx9tex.h"

namespace
{
// Turns a DDS volume file held in memory or on disk into an IDirect3DVolumeTexture9. Both file
// entry points end in the in-memory loader, where ReadVolumeDds validates the header and fills a
// VolumeFile, Keeps compares the caller's sizes with it, and the texels are copied level by level.
// VolumeFile's texel pointer refers into the source bytes, so those must outlive the copy. Nothing
// is rescaled and no levels are generated: a request the file can't meet fails.
constexpr DWORD kDdsMagic = 0x20534444;  // "DDS "
constexpr DWORD kDdsDepth = 0x800000;    // DDSD_DEPTH
constexpr DWORD kDdsVolume = 0x200000;   // DDSCAPS2_VOLUME
constexpr DWORD kDdsRgb = 0x40;          // DDPF_RGB
constexpr DWORD kDdsLuminance = 0x20000; // DDPF_LUMINANCE
constexpr DWORD kDdsAlpha = 0x1;         // DDPF_ALPHAPIXELS
constexpr UINT kMaxExtent = 2048;

// What the header check hands to the loader. Rely on the fields once ReadVolumeDds has returned
// true, as a rejected file can leave some of them set.
struct VolumeFile
{
    UINT uiWidth = 0, uiHeight = 0, uiDepth = 0, uiLevels = 0;
    D3DFORMAT eFormat = D3DFMT_UNKNOWN;
    bool bSwapRB = false; // A8B8G8R8 texels stored as A8R8G8B8
    UINT uiTexelBytes = 0;
    const BYTE* pucTexels = nullptr;
};

DWORD Word(const BYTE* puc, size_t stIndex)
{
    DWORD u;
    std::memcpy(&u, puc + stIndex * 4, 4);
    return u;
}

bool ReadVolumeDds(const BYTE* puc, size_t stSize, VolumeFile& k)
{
    // The 128 bytes are the 4-byte magic plus the 124-byte header, so every word index used below,
    // up to 28, lies inside the data.
    if (stSize < 128 || Word(puc, 0) != kDdsMagic || Word(puc, 1) != 124 || Word(puc, 19) != 32)
        return false;
    const DWORD uiFlags = Word(puc, 2);
    k.uiHeight = Word(puc, 3);
    k.uiWidth = Word(puc, 4);
    k.uiDepth = Word(puc, 6);
    k.uiLevels = std::max<DWORD>(1, Word(puc, 7));
    const DWORD uiPfFlags = Word(puc, 20), uiBits = Word(puc, 22);
    const DWORD uiR = Word(puc, 23), uiG = Word(puc, 24), uiB = Word(puc, 25), uiA = Word(puc, 26);
    const DWORD uiCaps2 = Word(puc, 28);
    // Twelve levels take the largest extent, 2048, down to 1 (2048 >> 11), which also keeps the
    // shifts by level well below 32 bits.
    if (!(uiFlags & kDdsDepth) || !(uiCaps2 & kDdsVolume) || k.uiWidth == 0 || k.uiHeight == 0 || k.uiDepth == 0 ||
        k.uiWidth > kMaxExtent || k.uiHeight > kMaxExtent || k.uiDepth > kMaxExtent || k.uiLevels > 12)
        return false;
    if ((uiPfFlags & kDdsRgb) && uiBits == 32 && uiG == 0xFF00)
    {
        k.uiTexelBytes = 4;
        const bool bAlpha = (uiPfFlags & kDdsAlpha) && uiA == 0xFF000000u;
        if (uiR == 0xFF0000 && uiB == 0xFF)
            k.eFormat = bAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        else if (uiR == 0xFF && uiB == 0xFF0000)
        {
            k.eFormat = bAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
            k.bSwapRB = true;
        }
        else
            return false;
    }
    else if ((uiPfFlags & kDdsLuminance) && uiBits == 8 && uiR == 0xFF)
    {
        k.uiTexelBytes = 1;
        k.eFormat = D3DFMT_L8;
    }
    else
        return false;
    // Every level's texels lie inside the file.
    uint64_t ullNeeded = 0;
    // The sum is 64-bit because 2048 x 2048 x 2048 x 4 is already 2^35. Each extent halves per
    // level but stops at 1: a 4x4x2 file of 32-bit texels with two levels needs 128 + 2 * 2 * 1 *
    // 4 = 144 bytes.
    for (UINT ui = 0; ui < k.uiLevels; ++ui)
        ullNeeded += uint64_t(std::max(1u, k.uiWidth >> ui)) * std::max(1u, k.uiHeight >> ui) *
                     std::max(1u, k.uiDepth >> ui) * k.uiTexelBytes;
    // The subtraction can't wrap, since data under 128 bytes was turned away at the top. Surplus
    // bytes after the last level are accepted.
    if (ullNeeded > stSize - 128)
        return false;
    k.pucTexels = puc + 128;
    return true;
}

bool Keeps(UINT uiAsked, UINT uiFile)
{
    // Zero and the D3DX placeholders all mean the file's own extent, so a size that is no power of
    // two isn't rounded. Other numbers have to match exactly.
    return uiAsked == 0 || uiAsked == D3DX_DEFAULT || uiAsked == D3DX_DEFAULT_NONPOW2 || uiAsked == D3DX_FROM_FILE ||
           uiAsked == uiFile;
}
} // namespace

HRESULT WINAPI D3DXCreateVolumeTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                         UINT Width, UINT Height, UINT Depth, UINT MipLevels,
                                                         DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD, DWORD,
                                                         D3DCOLOR, D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY*,
                                                         LPDIRECT3DVOLUMETEXTURE9* ppVolumeTexture)
{
    if (ppVolumeTexture)
        *ppVolumeTexture = nullptr;
    if (!pDevice || !pSrcData || !ppVolumeTexture)
        return D3DERR_INVALIDCALL;
    VolumeFile kFile;
    if (!ReadVolumeDds(static_cast<const BYTE*>(pSrcData), SrcDataSize, kFile))
        return D3DXERR_INVALIDDATA;
    // The file's size, levels and format are what this loader makes.
    const UINT uiLevels =
        (MipLevels == 0 || MipLevels == D3DX_DEFAULT || MipLevels == D3DX_FROM_FILE) ? kFile.uiLevels : MipLevels;
    // Fewer levels than the file holds are allowed and take the largest ones; more are refused.
    // The format is compared after conversion, so a file with red and blue swapped counts as
    // A8R8G8B8 or X8R8G8B8.
    if (!Keeps(Width, kFile.uiWidth) || !Keeps(Height, kFile.uiHeight) || !Keeps(Depth, kFile.uiDepth) ||
        uiLevels > kFile.uiLevels ||
        !(Format == D3DFMT_UNKNOWN || Format == D3DFMT_FROM_FILE || Format == kFile.eFormat))
        return D3DERR_INVALIDCALL;
    IDirect3DVolumeTexture9* pkTexture = nullptr;
    HRESULT hr = pDevice->CreateVolumeTexture(kFile.uiWidth, kFile.uiHeight, kFile.uiDepth, uiLevels, Usage,
                                              kFile.eFormat, Pool, &pkTexture, nullptr);
    if (FAILED(hr))
        return hr;
    // Runs on through the levels without a reset, because the file packs rows, slices and levels
    // one after the other, largest level first.
    const BYTE* puc = kFile.pucTexels;
    for (UINT uiLevel = 0; uiLevel < uiLevels; ++uiLevel)
    {
        const UINT uiW = std::max(1u, kFile.uiWidth >> uiLevel), uiH = std::max(1u, kFile.uiHeight >> uiLevel),
                   uiD = std::max(1u, kFile.uiDepth >> uiLevel);
        D3DLOCKED_BOX kBox{};
        hr = pkTexture->LockBox(uiLevel, &kBox, nullptr, 0);
        if (FAILED(hr))
        {
            pkTexture->Release();
            return hr;
        }
        const size_t stRow = size_t(uiW) * kFile.uiTexelBytes;
        for (UINT z = 0; z < uiD; ++z)
            for (UINT y = 0; y < uiH; ++y)
            {
                // The locked box may pad its rows and slices, so the target is addressed by its
                // pitches while the source advances by the bare row size.
                BYTE* pucOut = static_cast<BYTE*>(kBox.pBits) + size_t(z) * kBox.SlicePitch + size_t(y) * kBox.RowPitch;
                std::memcpy(pucOut, puc, stRow);
                // Exchanges bytes 0 and 2 of each texel in the copy, as the source is const: R, G,
                // B, A becomes B, G, R, A, the memory order of A8R8G8B8.
                if (kFile.bSwapRB)
                    for (UINT x = 0; x < uiW; ++x)
                        std::swap(pucOut[x * 4], pucOut[x * 4 + 2]);
                puc += stRow;
            }
        pkTexture->UnlockBox(uiLevel);
    }
    // Reports the file's level count, even where the texture was made with fewer.
    if (pSrcInfo)
        *pSrcInfo = {kFile.uiWidth, kFile.uiHeight,         kFile.uiDepth, kFile.uiLevels,
                     kFile.eFormat, D3DRTYPE_VOLUMETEXTURE, D3DXIFF_DDS};
    *ppVolumeTexture = pkTexture;
    return D3D_OK;
}

HRESULT WINAPI D3DXCreateVolumeTextureFromFileExA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, UINT Width, UINT Height,
                                                  UINT Depth, UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                                  D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                                  D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                                  LPDIRECT3DVOLUMETEXTURE9* ppVolumeTexture)
{
    // Has to happen here too, because a failed read returns before the in-memory loader could
    // clear the pointer.
    if (ppVolumeTexture)
        *ppVolumeTexture = nullptr;
    if (!pDevice || !ppVolumeTexture)
        return D3DERR_INVALIDCALL;
    std::vector<BYTE> kBytes;
    HRESULT hr = detail::ReadWholeFile(pSrcFile, kBytes);
    if (FAILED(hr))
        return hr;
    return D3DXCreateVolumeTextureFromFileInMemoryEx(pDevice, kBytes.data(), static_cast<UINT>(kBytes.size()), Width,
                                                     Height, Depth, MipLevels, Usage, Format, Pool, Filter, MipFilter,
                                                     ColorKey, pSrcInfo, pPalette, ppVolumeTexture);
}

HRESULT WINAPI D3DXCreateVolumeTextureFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile,
                                                LPDIRECT3DVOLUMETEXTURE9* ppVolumeTexture)
{
    return D3DXCreateVolumeTextureFromFileExA(pDevice, pSrcFile, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                              0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                              nullptr, nullptr, ppVolumeTexture);
}
