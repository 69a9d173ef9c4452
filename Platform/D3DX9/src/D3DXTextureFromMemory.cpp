// D3DX image information and textures from image files in memory, through the registered image decoders.
#include <cstdint>
#include <cstring>
#include <mutex>

#include "D3DXImageDecoders.h"
#include "D3DXImageProcess.h"
#include "d3dx9tex.h"
#include "winbase.h"

namespace
{
// Guards the decoder table and its count together. It is not recursive, so decoders must not be
// called while it is held.
std::mutex s_kDecoderMutex;
// Only the first s_uiDecoderCount entries count, and their order of registration is the order in
// which D3DXDecodeImage tries them.
D3DXImageDecodeFunction s_apfnDecoders[D3DX_MAX_IMAGE_DECODERS] = {};
UINT s_uiDecoderCount = 0;

// Separates formats stored as 4x4 blocks from those stored as pixel rows; LevelRows and the size
// check in IsConsistent depend on it.
bool IsBlockFormat(D3DFORMAT eFormat)
{
    return eFormat == D3DFMT_DXT1 || eFormat == D3DFMT_DXT2 || eFormat == D3DFMT_DXT3 || eFormat == D3DFMT_DXT4 ||
           eFormat == D3DFMT_DXT5;
}

// Each level halves the side, but never below 1: 256 gives 32 at level 3 and 1 at level 9.
// Shifting a 32-bit value by 32 or more is undefined, hence the test on uiLevel.
UINT LevelExtent(UINT uiSize, UINT uiLevel)
{
    const UINT uiExtent = uiLevel < 32 ? uiSize >> uiLevel : 0;
    return uiExtent ? uiExtent : 1;
}

// Rows of a level as it is stored: pixel rows, or rows of 4x4 blocks.
UINT LevelRows(const D3DXDecodedImage& kImage, UINT uiLevel)
{
    // Partial blocks count as whole ones: a height of 10 is 5 at level 1, which makes (5 + 3) / 4
    // = 2 block rows.
    const UINT uiHeight = LevelExtent(kImage.uiHeight, uiLevel);
    return IsBlockFormat(kImage.eFormat) ? (uiHeight + 3) / 4 : uiHeight;
}

// Counts the levels down to 1x1, led by the larger side: 256x64 takes eight halvings of 256, so it
// has 9 levels.
UINT FullChainLevels(UINT uiWidth, UINT uiHeight)
{
    UINT uiLevels = 1;
    for (UINT uiLargest = uiWidth > uiHeight ? uiWidth : uiHeight; uiLargest > 1; uiLargest >>= 1)
        ++uiLevels;
    return uiLevels;
}

// A decoder's result must describe its own bytes exactly before anything is copied from it.
bool IsConsistent(const D3DXDecodedImage& kImage)
{
    if (kImage.uiWidth == 0 || kImage.uiHeight == 0 || kImage.eFormat == D3DFMT_UNKNOWN)
        return false;
    if (kImage.uiFaces != 1 && kImage.uiFaces != 6)
        return false;
    // Cube faces are square, and D3DXCreateCubeTextureFromFileInMemoryEx creates them from the
    // width alone.
    if (kImage.uiFaces == 6 && kImage.uiWidth != kImage.uiHeight)
        return false;
    // Also makes kLevelSizes long enough for the loop below, which indexes it by level.
    if (kImage.uiLevels == 0 || kImage.uiLevels > FullChainLevels(kImage.uiWidth, kImage.uiHeight) ||
        kImage.kLevelSizes.size() != kImage.uiLevels)
        return false;
    // Summed in 64 bits so that large level sizes cannot wrap around and match a small pixel
    // buffer by chance.
    std::uint64_t ullFaceSize = 0;
    for (UINT uiLevel = 0; uiLevel < kImage.uiLevels; ++uiLevel)
    {
        const UINT uiSize = kImage.kLevelSizes[uiLevel];
        const UINT uiRows = LevelRows(kImage, uiLevel);
        // CopyLevel finds the bytes per row by dividing, so a level must split evenly into its
        // rows. LevelRows returns at least 1 here because the height is not zero.
        if (uiSize == 0 || uiSize % uiRows != 0)
            return false;
        // Block levels have a known size: whole 4x4 blocks of 8 (DXT1) or 16 bytes.
        if (IsBlockFormat(kImage.eFormat))
        {
            // For DXT1 a 16x16 level is 4 * 4 * 8 = 128 bytes, and a 1x1 level still takes one
            // whole block of 8.
            const std::uint64_t ullColumns = (LevelExtent(kImage.uiWidth, uiLevel) + 3) / 4;
            const std::uint64_t ullBlockBytes = kImage.eFormat == D3DFMT_DXT1 ? 8 : 16;
            if (uiSize != ullColumns * uiRows * ullBlockBytes)
                return false;
        }
        ullFaceSize += uiSize;
    }
    // Each face has the same level sizes, so one face's sum times the number of faces must be the
    // whole buffer.
    return ullFaceSize * kImage.uiFaces == kImage.kPixels.size();
}

// Reports the image as given, which for the texture loaders is the decoded file and not the
// resized result. The output is optional.
void FillInfo(const D3DXDecodedImage& kImage, D3DXIMAGE_INFO* pkInfo)
{
    if (!pkInfo)
        return;
    pkInfo->Width = kImage.uiWidth;
    pkInfo->Height = kImage.uiHeight;
    pkInfo->Depth = 1;
    pkInfo->MipLevels = kImage.uiLevels;
    pkInfo->Format = kImage.eFormat;
    pkInfo->ResourceType = kImage.uiFaces == 6 ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE;
    pkInfo->ImageFileFormat = kImage.eFileFormat;
}

// A format argument as its bits: D3DFMT_FROM_FILE lies outside the enumeration's values, so it is not read as one.
UINT FormatBits(const D3DFORMAT& eFormat)
{
    UINT uiBits;
    std::memcpy(&uiBits, &eFormat, sizeof(uiBits));
    return uiBits;
}

// 300 gives 512, 256 stays 256 and 0 gives 1. The second condition stops at the top bit: one more
// shift would make uiPower 0 and the loop would not end.
UINT RoundUpToPowerOfTwo(UINT uiValue)
{
    UINT uiPower = 1;
    while (uiPower < uiValue && uiPower < 0x80000000u)
        uiPower <<= 1;
    return uiPower;
}

// One side of the texture to make: 0 and D3DX_DEFAULT round the file's up to a power of two,
// D3DX_DEFAULT_NONPOW2 and D3DX_FROM_FILE keep it, another value is the size wanted.
UINT ResolveSide(UINT uiAsked, UINT uiFile)
{
    if (uiAsked == 0 || uiAsked == D3DX_DEFAULT)
        return RoundUpToPowerOfTwo(uiFile);
    if (uiAsked == D3DX_DEFAULT_NONPOW2 || uiAsked == D3DX_FROM_FILE)
        return uiFile;
    return uiAsked;
}

// The largest side a loader makes: bigger requests are refused rather than allocated.
constexpr UINT kMaxLoadSide = 8192;

// Resolves the D3DX_DEFAULT family of a load against the image and makes the image the request wants.
HRESULT PrepareImage(const D3DXDecodedImage& kImage, UINT uiWidth, UINT uiHeight, UINT uiMipLevels, UINT uiFormat,
                     DWORD uiFilter, DWORD uiMipFilter, D3DCOLOR uiColorKey, D3DXDecodedImage& kOut)
{
    detail::D3DXLoadRequest kRequest;
    kRequest.uiWidth = ResolveSide(uiWidth, kImage.uiWidth);
    kRequest.uiHeight = ResolveSide(uiHeight, kImage.uiHeight);
    // Tested after rounding, so the limit applies to the real size: a side of 5000 rounds to 8192
    // and passes, while 9000 rounds to 16384 and is refused.
    if (kRequest.uiWidth > kMaxLoadSide || kRequest.uiHeight > kMaxLoadSide)
        return D3DERR_INVALIDCALL;
    if (kImage.uiFaces == 6 && kRequest.uiWidth != kRequest.uiHeight)
        return D3DERR_INVALIDCALL;
    kRequest.eFormat = uiFormat == D3DFMT_UNKNOWN || uiFormat == static_cast<UINT>(D3DFMT_FROM_FILE)
                           ? kImage.eFormat
                           : static_cast<D3DFORMAT>(uiFormat);
    // The longest chain follows from the size wanted, not from the file's size.
    const UINT uiFull = FullChainLevels(kRequest.uiWidth, kRequest.uiHeight);
    kRequest.uiLevels = uiMipLevels == 0 || uiMipLevels == D3DX_DEFAULT ? uiFull
                        : uiMipLevels == D3DX_FROM_FILE                 ? kImage.uiLevels
                                                                        : uiMipLevels;
    // Caps an explicit or file-given count at the full chain: 10 levels asked for at 64x64 become
    // 7.
    kRequest.uiLevels = kRequest.uiLevels < uiFull ? kRequest.uiLevels : uiFull;
    // Levels of a compressed image that stays as it is come from the file only.
    const bool bAsStored = kRequest.uiWidth == kImage.uiWidth && kRequest.uiHeight == kImage.uiHeight &&
                           kRequest.eFormat == kImage.eFormat && uiColorKey == 0;
    // Missing levels cannot be computed for a format that D3DXCanConvert refuses. A 256x256 image
    // of that kind with one stored level gets 1 level, even when the full chain of 9 was asked
    // for.
    if (bAsStored && !detail::D3DXCanConvert(kImage.eFormat) && kRequest.uiLevels > kImage.uiLevels)
        kRequest.uiLevels = kImage.uiLevels;
    // The defaults differ: triangle for resizing, box for making the smaller levels.
    kRequest.uiFilter = uiFilter == D3DX_DEFAULT ? D3DX_FILTER_TRIANGLE : uiFilter;
    kRequest.uiMipFilter = uiMipFilter == D3DX_DEFAULT ? D3DX_FILTER_BOX : uiMipFilter;
    kRequest.uiColorKey = uiColorKey;
    return detail::D3DXProcessImage(kImage, kRequest, kOut);
}

// Copies one level of one face into a locked rectangle, row by row at the lock's pitch.
HRESULT CopyLevel(const D3DXDecodedImage& kImage, UINT uiFace, UINT uiLevel, const D3DLOCKED_RECT& kLocked)
{
    // The pixels lie face after face, each with its levels from largest to smallest. With level
    // sizes 64, 16 and 4 a face takes 84 bytes, so level 1 of face 2 starts at 64 + 2 * 84 = 232.
    std::size_t stFaceSize = 0;
    std::size_t stOffset = 0;
    for (UINT ui = 0; ui < kImage.uiLevels; ++ui)
    {
        if (ui < uiLevel)
            stOffset += kImage.kLevelSizes[ui];
        stFaceSize += kImage.kLevelSizes[ui];
    }
    stOffset += stFaceSize * uiFace;
    const UINT uiRows = LevelRows(kImage, uiLevel);
    // Relies on the level size being a multiple of its rows, the rule IsConsistent checks for
    // decoder results; processed images have to keep it too.
    const UINT uiRowBytes = kImage.kLevelSizes[uiLevel] / uiRows;
    // The sign is tested before the cast, which would turn a negative pitch into a huge one. A
    // pitch larger than the row is normal, which is why the copy goes row by row.
    if (!kLocked.pBits || kLocked.Pitch < 0 || static_cast<UINT>(kLocked.Pitch) < uiRowBytes)
        return D3DERR_INVALIDCALL;
    const BYTE* pucSource = kImage.kPixels.data() + stOffset;
    BYTE* pucDest = static_cast<BYTE*>(kLocked.pBits);
    for (UINT uiRow = 0; uiRow < uiRows; ++uiRow)
        std::memcpy(pucDest + static_cast<std::size_t>(uiRow) * kLocked.Pitch, pucSource + uiRow * uiRowBytes,
                    uiRowBytes);
    return D3D_OK;
}

// Locks and fills one level at a time from face 0. The texture must have at least uiLevels levels
// of the image's sizes and format.
HRESULT FillTexture(IDirect3DTexture9* pkTexture, const D3DXDecodedImage& kImage, UINT uiLevels)
{
    for (UINT uiLevel = 0; uiLevel < uiLevels; ++uiLevel)
    {
        D3DLOCKED_RECT kLocked = {};
        HRESULT hr = pkTexture->LockRect(uiLevel, &kLocked, nullptr, 0);
        if (FAILED(hr))
            return hr;
        hr = CopyLevel(kImage, 0, uiLevel, kLocked);
        // Unlocked before the result is looked at, so a failed copy does not leave the level
        // locked.
        pkTexture->UnlockRect(uiLevel);
        if (FAILED(hr))
            return hr;
    }
    return D3D_OK;
}

// Takes the faces in the order of D3DCUBEMAP_FACES, from positive X to negative Z, so the image
// must store them in that order.
HRESULT FillCubeTexture(IDirect3DCubeTexture9* pkTexture, const D3DXDecodedImage& kImage, UINT uiLevels)
{
    for (UINT uiFace = 0; uiFace < 6; ++uiFace)
    {
        const D3DCUBEMAP_FACES eFace = static_cast<D3DCUBEMAP_FACES>(uiFace);
        for (UINT uiLevel = 0; uiLevel < uiLevels; ++uiLevel)
        {
            D3DLOCKED_RECT kLocked = {};
            HRESULT hr = pkTexture->LockRect(eFace, uiLevel, &kLocked, nullptr, 0);
            if (FAILED(hr))
                return hr;
            hr = CopyLevel(kImage, uiFace, uiLevel, kLocked);
            pkTexture->UnlockRect(eFace, uiLevel);
            if (FAILED(hr))
                return hr;
        }
    }
    return D3D_OK;
}

// Creates a texture through fnCreate(usage, pool, out) and fills it through fnFill(texture). A texture that
// cannot be locked (default pool, not dynamic) is filled as a system-memory copy that UpdateTexture sends to it.
template <class TTexture, class TCreate, class TFill>
HRESULT CreateFilledTexture(LPDIRECT3DDEVICE9 pDevice, DWORD Usage, D3DPOOL Pool, TCreate&& fnCreate, TFill&& fnFill,
                            TTexture** ppOut)
{
    // A managed or dynamic texture is locked directly; a default-pool texture with usage 0, for
    // example, goes through the copy.
    const bool bStaged = Pool == D3DPOOL_DEFAULT && !(Usage & D3DUSAGE_DYNAMIC);
    TTexture* pkTexture = nullptr;
    // The system-memory copy drops the caller's usage, as flags such as render target belong to
    // the default pool only.
    HRESULT hr = fnCreate(bStaged ? 0 : Usage, bStaged ? D3DPOOL_SYSTEMMEM : Pool, &pkTexture);
    if (FAILED(hr))
        return hr;
    if (!pkTexture)
        return D3DERR_INVALIDCALL;
    hr = fnFill(pkTexture);
    if (SUCCEEDED(hr) && bStaged)
    {
        // pkTexture is cleared so that, if the second creation fails, the cleanup below does not
        // release the copy a second time.
        TTexture* pkStage = pkTexture;
        pkTexture = nullptr;
        hr = fnCreate(Usage, Pool, &pkTexture);
        // UpdateTexture wants a system-memory source and a default-pool target that match. Both
        // come from the same fnCreate, so size, format and level count agree.
        if (SUCCEEDED(hr))
            hr = pDevice->UpdateTexture(pkStage, pkTexture);
        // The copy is released whether or not the transfer worked; only the final texture can
        // reach ppOut.
        pkStage->Release();
    }
    if (FAILED(hr))
    {
        if (pkTexture)
            pkTexture->Release();
        return hr;
    }
    *ppOut = pkTexture;
    return D3D_OK;
}
} // namespace

// Registering the same function again succeeds without adding it twice, so start-up code may
// repeat the call. False means a null function or a full table.
bool D3DXRegisterImageDecoder(D3DXImageDecodeFunction pfnDecode)
{
    std::lock_guard<std::mutex> kLock(s_kDecoderMutex);
    if (!pfnDecode)
        return false;
    for (UINT ui = 0; ui < s_uiDecoderCount; ++ui)
    {
        if (s_apfnDecoders[ui] == pfnDecode)
            return true;
    }
    if (s_uiDecoderCount == D3DX_MAX_IMAGE_DECODERS)
        return false;
    s_apfnDecoders[s_uiDecoderCount++] = pfnDecode;
    return true;
}

namespace detail
{
// Resetting the count is enough: entries past it are not used, and later registrations overwrite
// them.
void D3DXRemoveAllImageDecoders()
{
    std::lock_guard<std::mutex> kLock(s_kDecoderMutex);
    s_uiDecoderCount = 0;
}

UINT D3DXGetImageDecoderCount()
{
    std::lock_guard<std::mutex> kLock(s_kDecoderMutex);
    return s_uiDecoderCount;
}

// Offers the data to the decoders in turn and takes the first that accepts it. kImage is written
// only on success, so a failed call leaves it as it was.
bool D3DXDecodeImage(const void* pvData, UINT uiSize, D3DXDecodedImage& kImage)
{
    if (!pvData || uiSize == 0)
        return false;
    // Works on a copy of the table, so that slow decoding does not hold up other threads and a
    // decoder may call the registration functions without blocking on the mutex.
    D3DXImageDecodeFunction apfnDecoders[D3DX_MAX_IMAGE_DECODERS];
    UINT uiCount;
    {
        std::lock_guard<std::mutex> kLock(s_kDecoderMutex);
        uiCount = s_uiDecoderCount;
        std::memcpy(apfnDecoders, s_apfnDecoders, sizeof(apfnDecoders));
    }
    for (UINT ui = 0; ui < uiCount; ++ui)
    {
        // A new object for each attempt, so nothing a refusing decoder has already filled in
        // reaches the next one.
        D3DXDecodedImage kCandidate;
        if (apfnDecoders[ui](pvData, uiSize, kCandidate))
        {
            // A decoder that accepts the data but describes it wrongly ends the search; later
            // decoders are not tried.
            if (!IsConsistent(kCandidate))
                return false;
            kImage = std::move(kCandidate);
            return true;
        }
    }
    return false;
}
} // namespace detail

// Decodes the whole image even though only its description is returned, so it costs as much as the
// decoding part of a load.
HRESULT WINAPI D3DXGetImageInfoFromFileInMemory(LPCVOID pSrcData, UINT SrcDataSize, D3DXIMAGE_INFO* pSrcInfo)
{
    if (!pSrcData || SrcDataSize == 0 || !pSrcInfo)
        return D3DERR_INVALIDCALL;
    D3DXDecodedImage kImage;
    if (!detail::D3DXDecodeImage(pSrcData, SrcDataSize, kImage))
        return D3DXERR_INVALIDDATA;
    FillInfo(kImage, pSrcInfo);
    return D3D_OK;
}

// Keeps the file's size and level count and, through D3DFMT_UNKNOWN, its format.
// D3DXCreateTextureFromFileA differs: it rounds the sides up to powers of two.
HRESULT WINAPI D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                 LPDIRECT3DTEXTURE9* ppTexture)
{
    return D3DXCreateTextureFromFileInMemoryEx(pDevice, pSrcData, SrcDataSize, D3DX_FROM_FILE, D3DX_FROM_FILE,
                                               D3DX_FROM_FILE, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                               D3DX_DEFAULT, 0, nullptr, nullptr, ppTexture);
}

// Decodes the file, converts it to the requested size, format and levels, then creates and fills
// the texture. *ppTexture is null after every failure except a null ppTexture itself.
HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                   UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                                   D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                                   D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                                   PALETTEENTRY* /*pPalette*/, LPDIRECT3DTEXTURE9* ppTexture)
{
    if (!ppTexture)
        return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    if (!pDevice || !pSrcData || SrcDataSize == 0)
        return D3DERR_INVALIDCALL;
    D3DXDecodedImage kFile;
    if (!detail::D3DXDecodeImage(pSrcData, SrcDataSize, kFile))
        return D3DXERR_INVALIDDATA;
    // An image with six faces is refused here instead of loading only its first face.
    if (kFile.uiFaces != 1)
        return D3DERR_INVALIDCALL;
    D3DXDecodedImage kImage;
    HRESULT hr = PrepareImage(kFile, Width, Height, MipLevels, FormatBits(Format), Filter, MipFilter, ColorKey, kImage);
    if (FAILED(hr))
        return hr;

    IDirect3DTexture9* pkTexture = nullptr;
    // The lambdas hold references to local objects, which is fine because CreateFilledTexture uses
    // them only during this call. It may call the first one twice, for the copy and for the final
    // texture.
    hr = CreateFilledTexture(
        pDevice, Usage, Pool,
        [&](DWORD dwUsage, D3DPOOL ePool, IDirect3DTexture9** ppNew)
        {
            return pDevice->CreateTexture(kImage.uiWidth, kImage.uiHeight, kImage.uiLevels, dwUsage, kImage.eFormat,
                                          ePool, ppNew, nullptr);
        },
        [&](IDirect3DTexture9* pkNew) { return FillTexture(pkNew, kImage, kImage.uiLevels); }, &pkTexture);
    if (FAILED(hr))
        return hr;
    // Filled only once the texture exists, and from kFile: a 300x200 file is reported as such even
    // when the texture became 512x256.
    FillInfo(kFile, pSrcInfo);
    *ppTexture = pkTexture;
    return D3D_OK;
}

// Like the 2D version, keeps the file's edge length, level count and format.
HRESULT WINAPI D3DXCreateCubeTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                     LPDIRECT3DCUBETEXTURE9* ppCubeTexture)
{
    return D3DXCreateCubeTextureFromFileInMemoryEx(pDevice, pSrcData, SrcDataSize, D3DX_FROM_FILE, D3DX_FROM_FILE, 0,
                                                   D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                   nullptr, nullptr, ppCubeTexture);
}

// The cube counterpart of D3DXCreateTextureFromFileInMemoryEx, with the same order of steps and
// the same rules for its outputs. It accepts only images with six faces.
HRESULT WINAPI D3DXCreateCubeTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                       UINT Size, UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                                       D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                                       D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* /*pPalette*/,
                                                       LPDIRECT3DCUBETEXTURE9* ppCubeTexture)
{
    if (!ppCubeTexture)
        return D3DERR_INVALIDCALL;
    *ppCubeTexture = nullptr;
    if (!pDevice || !pSrcData || SrcDataSize == 0)
        return D3DERR_INVALIDCALL;
    D3DXDecodedImage kFile;
    if (!detail::D3DXDecodeImage(pSrcData, SrcDataSize, kFile))
        return D3DXERR_INVALIDDATA;
    if (kFile.uiFaces != 6)
        return D3DERR_INVALIDCALL;
    D3DXDecodedImage kImage;
    // The one Size serves as width and height, so the resolved request stays square for a square
    // file.
    HRESULT hr = PrepareImage(kFile, Size, Size, MipLevels, FormatBits(Format), Filter, MipFilter, ColorKey, kImage);
    if (FAILED(hr))
        return hr;

    IDirect3DCubeTexture9* pkTexture = nullptr;
    hr = CreateFilledTexture(
        pDevice, Usage, Pool,
        [&](DWORD dwUsage, D3DPOOL ePool, IDirect3DCubeTexture9** ppNew)
        {
            return pDevice->CreateCubeTexture(kImage.uiWidth, kImage.uiLevels, dwUsage, kImage.eFormat, ePool, ppNew,
                                              nullptr);
        },
        [&](IDirect3DCubeTexture9* pkNew) { return FillCubeTexture(pkNew, kImage, kImage.uiLevels); }, &pkTexture);
    if (FAILED(hr))
        return hr;
    FillInfo(kFile, pSrcInfo);
    *ppCubeTexture = pkTexture;
    return D3D_OK;
}

namespace detail
{
// The bytes of a file named the Windows way; the Win32 error as an HRESULT when it cannot be read.
HRESULT ReadWholeFile(LPCSTR pcFile, std::vector<BYTE>& kBytes)
{
    if (!pcFile || !*pcFile)
        return D3DERR_INVALIDCALL;
    HANDLE hFile = CreateFileA(pcFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return HRESULT_FROM_WIN32(GetLastError());
    const DWORD uiSize = GetFileSize(hFile, nullptr);
    bool bOk = uiSize != INVALID_FILE_SIZE;
    DWORD uiRead = 0;
    if (bOk)
    {
        kBytes.resize(uiSize);
        // An empty file skips the read and is sorted out at the end; a read that returns fewer
        // bytes than expected counts as failed.
        bOk = uiSize == 0 || (ReadFile(hFile, kBytes.data(), uiSize, &uiRead, nullptr) && uiRead == uiSize);
    }
    // Saved before CloseHandle, which may replace the thread's last error.
    const DWORD uiError = bOk ? ERROR_SUCCESS : GetLastError();
    CloseHandle(hFile);
    // A short read can leave the last error at 0, which would turn into a success code;
    // ERROR_READ_FAULT takes its place.
    if (!bOk)
        return HRESULT_FROM_WIN32(uiError ? uiError : ERROR_READ_FAULT);
    // An empty file is readable but holds no image, so callers that get D3D_OK have at least one
    // byte.
    return kBytes.empty() ? D3DXERR_INVALIDDATA : D3D_OK;
}
} // namespace detail

// pSrcInfo is checked only in the in-memory function, so a file error is reported before a null
// output.
HRESULT WINAPI D3DXGetImageInfoFromFileA(LPCSTR pSrcFile, D3DXIMAGE_INFO* pSrcInfo)
{
    std::vector<BYTE> kBytes;
    HRESULT hr = detail::ReadWholeFile(pSrcFile, kBytes);
    return FAILED(hr) ? hr
                      : D3DXGetImageInfoFromFileInMemory(kBytes.data(), static_cast<UINT>(kBytes.size()), pSrcInfo);
}

// D3DX_DEFAULT rounds the sides up and asks for the full chain: a 300x200 file becomes 512x256
// with 10 levels.
HRESULT WINAPI D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, LPDIRECT3DTEXTURE9* ppTexture)
{
    return D3DXCreateTextureFromFileExA(pDevice, pSrcFile, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                        D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, ppTexture);
}

HRESULT WINAPI D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, UINT Width, UINT Height,
                                            UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                            DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                            PALETTEENTRY* pPalette, LPDIRECT3DTEXTURE9* ppTexture)
{
    // Cleared before the file is touched, because a read error returns without reaching the
    // in-memory function.
    if (ppTexture)
        *ppTexture = nullptr;
    if (!pDevice || !ppTexture)
        return D3DERR_INVALIDCALL;
    std::vector<BYTE> kBytes;
    HRESULT hr = detail::ReadWholeFile(pSrcFile, kBytes);
    if (FAILED(hr))
        return hr;
    // kBytes is needed only during this call: the texture gets its pixels from the decoded image
    // before it returns.
    return D3DXCreateTextureFromFileInMemoryEx(pDevice, kBytes.data(), static_cast<UINT>(kBytes.size()), Width, Height,
                                               MipLevels, Usage, Format, Pool, Filter, MipFilter, ColorKey, pSrcInfo,
                                               pPalette, ppTexture);
}

// As for 2D files, the defaults round the edge up and ask for a full chain: an edge of 300 becomes
// 512 with 10 levels.
HRESULT WINAPI D3DXCreateCubeTextureFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile,
                                              LPDIRECT3DCUBETEXTURE9* ppCubeTexture)
{
    return D3DXCreateCubeTextureFromFileExA(pDevice, pSrcFile, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                            D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                            ppCubeTexture);
}

// Reads the file and leaves the rest to the in-memory function. File errors come back as Win32
// codes in HRESULT form, and undecodable contents as D3DXERR_INVALIDDATA.
HRESULT WINAPI D3DXCreateCubeTextureFromFileExA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, UINT Size, UINT MipLevels,
                                                DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                                DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                                PALETTEENTRY* pPalette, LPDIRECT3DCUBETEXTURE9* ppCubeTexture)
{
    if (ppCubeTexture)
        *ppCubeTexture = nullptr;
    if (!pDevice || !ppCubeTexture)
        return D3DERR_INVALIDCALL;
    std::vector<BYTE> kBytes;
    HRESULT hr = detail::ReadWholeFile(pSrcFile, kBytes);
    if (FAILED(hr))
        return hr;
    return D3DXCreateCubeTextureFromFileInMemoryEx(pDevice, kBytes.data(), static_cast<UINT>(kBytes.size()), Size,
                                                   MipLevels, Usage, Format, Pool, Filter, MipFilter, ColorKey,
                                                   pSrcInfo, pPalette, ppCubeTexture);
}
