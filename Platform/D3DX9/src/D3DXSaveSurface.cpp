// D3DXSaveSurfaceToFileA: reads a surface's pixels as 8-bit RGB and writes them as a JPEG file through libjpeg.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <windows.h>

// The Win32 headers already declare INT32; this keeps libjpeg's configuration header from declaring it again
// (libjpeg's public structures do not use it).
#define XMD_H
#include <jpeglib.h>

#include <jerror.h>

#include "d3dx9tex.h"

namespace
{
// On libjpeg's scale of 0 to 100. The exported function takes no quality argument, so each saved
// file uses this value.
constexpr int kSaveSurfaceJpegQuality = 90;
// Must stay above zero, because SaveSurfaceJpegGrowTarget grows the block by doubling it: 64 KiB,
// 128 KiB, 256 KiB and so on.
constexpr size_t kSaveSurfaceJpegFirstBlock = 64 * 1024;

// Bytes per pixel of the formats a surface can be saved from; 0 for every other format.
UINT SaveSurfaceBytesPerPixel(D3DFORMAT eFormat)
{
    // Keep this list in step with the switch in SaveSurfaceConvertRow. A format accepted here
    // without a case there would fall into its default branch and be read as one byte per pixel.
    switch (eFormat)
    {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
        return 4;
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
        return 2;
    case D3DFMT_L8:
        return 1;
    default:
        return 0;
    }
}

// Repeats the top bits in the freed low bits so that the full range is reached: 31 gives 248 | 7 =
// 255, 16 gives 128 | 4 = 132 and 0 stays 0. A plain shift would stop at 248. The value must
// already be masked to 5 bits.
uint8_t Expand5(unsigned uiValue)
{
    return static_cast<uint8_t>((uiValue << 3) | (uiValue >> 2));
}

// The 6-bit counterpart of Expand5, for the green of R5G6B5: 63 gives 252 | 3 = 255 and 32 gives
// 128 | 2 = 130.
uint8_t Expand6(unsigned uiValue)
{
    return static_cast<uint8_t>((uiValue << 2) | (uiValue >> 4));
}

// One row of uiCount pixels of a readable format to R, G, B bytes.
void SaveSurfaceConvertRow(D3DFORMAT eFormat, const uint8_t* pucSource, UINT uiCount, uint8_t* pucRgb)
{
    // The output is packed, 3 bytes per pixel without padding between rows, which is the layout
    // SaveSurfaceCompressJpeg steps through. Alpha and unused bits are dropped.
    for (UINT ui = 0; ui < uiCount; ++ui, pucRgb += 3)
    {
        uint16_t usPixel = 0;
        switch (eFormat)
        {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            // Direct3D names the channels from the highest bits down, so in little-endian memory
            // the bytes lie as B, G, R, A and red is at offset 2.
            pucRgb[0] = pucSource[4 * ui + 2];
            pucRgb[1] = pucSource[4 * ui + 1];
            pucRgb[2] = pucSource[4 * ui];
            break;
        case D3DFMT_A8B8G8R8:
        case D3DFMT_X8B8G8R8:
            // Here memory already holds R, G, B, A, so the first three bytes are in output order.
            std::memcpy(pucRgb, pucSource + 4 * ui, 3);
            break;
        case D3DFMT_R8G8B8:
            pucRgb[0] = pucSource[3 * ui + 2];
            pucRgb[1] = pucSource[3 * ui + 1];
            pucRgb[2] = pucSource[3 * ui];
            break;
        case D3DFMT_R5G6B5:
            std::memcpy(&usPixel, pucSource + 2 * ui, 2);
            pucRgb[0] = Expand5((usPixel >> 11) & 0x1f);
            pucRgb[1] = Expand6((usPixel >> 5) & 0x3f);
            pucRgb[2] = Expand5(usPixel & 0x1f);
            break;
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            std::memcpy(&usPixel, pucSource + 2 * ui, 2);
            // Bit 15 is alpha or unused, so red starts at bit 10: 0x7C00 gives 31, which Expand5
            // turns into 255.
            pucRgb[0] = Expand5((usPixel >> 10) & 0x1f);
            pucRgb[1] = Expand5((usPixel >> 5) & 0x1f);
            pucRgb[2] = Expand5(usPixel & 0x1f);
            break;
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4:
            std::memcpy(&usPixel, pucSource + 2 * ui, 2);
            // Times 17 repeats the 4 bits in both halves of the byte: 0xA * 17 = 170 = 0xAA, and
            // 15 gives 255.
            pucRgb[0] = static_cast<uint8_t>(((usPixel >> 8) & 0xf) * 17);
            pucRgb[1] = static_cast<uint8_t>(((usPixel >> 4) & 0xf) * 17);
            pucRgb[2] = static_cast<uint8_t>((usPixel & 0xf) * 17);
            break;
        default: // D3DFMT_L8
            pucRgb[0] = pucRgb[1] = pucRgb[2] = pucSource[ui];
            break;
        }
    }
}

// Locks kRect of the surface for reading. A surface that cannot be locked itself but is a render target is
// copied into a system-memory surface through its device first; *ppkLocked is the surface that holds the lock
// (one reference, released by the caller after UnlockRect).
HRESULT SaveSurfaceLockForReading(IDirect3DSurface9* pkSurface, const D3DSURFACE_DESC& kDesc, const RECT& kRect,
                                  IDirect3DSurface9** ppkLocked, D3DLOCKED_RECT& kLocked)
{
    *ppkLocked = nullptr;
    if (SUCCEEDED(pkSurface->LockRect(&kLocked, &kRect, D3DLOCK_READONLY)))
    {
        // Taking a reference here lets the caller unlock and release the result the same way
        // whether it is the surface itself or a copy.
        pkSurface->AddRef();
        *ppkLocked = pkSurface;
        return D3D_OK;
    }
    if (!(kDesc.Usage & D3DUSAGE_RENDERTARGET))
        return D3DERR_INVALIDCALL;

    IDirect3DDevice9* pkDevice = nullptr;
    HRESULT hr = pkSurface->GetDevice(&pkDevice);
    if (FAILED(hr))
        return hr;
    IDirect3DSurface9* pkCopy = nullptr;
    // GetRenderTargetData needs a system-memory target of the same size and format. The whole
    // surface is therefore copied even for a small kRect, and kRect keeps its meaning in the copy.
    hr = pkDevice->CreateOffscreenPlainSurface(kDesc.Width, kDesc.Height, kDesc.Format, D3DPOOL_SYSTEMMEM, &pkCopy,
                                               nullptr);
    if (SUCCEEDED(hr))
        hr = pkDevice->GetRenderTargetData(pkSurface, pkCopy);
    if (SUCCEEDED(hr))
        hr = pkCopy->LockRect(&kLocked, &kRect, D3DLOCK_READONLY);
    // Gives back the reference that GetDevice added, on the success and the failure path alike.
    pkDevice->Release();
    if (FAILED(hr))
    {
        if (pkCopy)
            pkCopy->Release();
        return hr;
    }
    *ppkLocked = pkCopy;
    return D3D_OK;
}

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the compressor.
struct SaveSurfaceJpegError
{
    // Must stay the first member: libjpeg only knows a pointer to this base, and
    // SaveSurfaceJpegErrorExit casts it back to the whole struct.
    jpeg_error_mgr kBase;
    // Valid only while the SaveSurfaceCompressJpeg call that filled it is still running.
    jmp_buf kJump;
};

// The compressed stream grows in one heap block that the caller frees (also after an error).
struct SaveSurfaceJpegTarget
{
    // First member for the same reason as in SaveSurfaceJpegError: the callbacks cast pkInfo->dest
    // back to this struct.
    jpeg_destination_mgr kBase;
    unsigned char* pucData;
    size_t stCapacity;
    // Set by the term_destination callback, so it is meaningful only after jpeg_finish_compress.
    size_t stSize;
};

// Lives in the caller's frame, so the output block can still be found after a longjmp. It must
// start zeroed: an error before the first allocation then leaves pucData null for the caller's
// free.
struct SaveSurfaceJpegState
{
    jpeg_compress_struct kInfo;
    SaveSurfaceJpegError kError;
    SaveSurfaceJpegTarget kTarget;
};

// Replaces libjpeg's standard handler, which prints the message and ends the process. The jump
// makes setjmp in SaveSurfaceCompressJpeg return 1.
void SaveSurfaceJpegErrorExit(j_common_ptr pkInfo)
{
    std::longjmp(reinterpret_cast<SaveSurfaceJpegError*>(pkInfo->err)->kJump, 1);
}

void SaveSurfaceJpegSilence(j_common_ptr) {}

void SaveSurfaceJpegInitTarget(j_compress_ptr pkInfo)
{
    auto* pkTarget = reinterpret_cast<SaveSurfaceJpegTarget*>(pkInfo->dest);
    pkTarget->pucData = static_cast<unsigned char*>(std::malloc(kSaveSurfaceJpegFirstBlock));
    // ERREXIT1 ends in error_exit and so does not come back; the lines below never see a null
    // block.
    if (!pkTarget->pucData)
        ERREXIT1(pkInfo, JERR_OUT_OF_MEMORY, 0);
    pkTarget->stCapacity = kSaveSurfaceJpegFirstBlock;
    pkTarget->kBase.next_output_byte = pkTarget->pucData;
    pkTarget->kBase.free_in_buffer = pkTarget->stCapacity;
}

boolean SaveSurfaceJpegGrowTarget(j_compress_ptr pkInfo)
{
    // Called when the whole block is full.
    auto* pkTarget = reinterpret_cast<SaveSurfaceJpegTarget*>(pkInfo->dest);
    size_t stNew = pkTarget->stCapacity * 2;
    auto* pucNew = static_cast<unsigned char*>(std::realloc(pkTarget->pucData, stNew));
    // A failed realloc leaves the old block allocated and pucData still pointing to it, so the
    // caller frees it as usual.
    if (!pucNew)
        ERREXIT1(pkInfo, JERR_OUT_OF_MEMORY, 1);
    pkTarget->pucData = pucNew;
    // The old bytes stay in front and writing goes on behind them: growing from 65536 to 131072
    // continues at offset 65536 with 65536 bytes free.
    pkTarget->kBase.next_output_byte = pucNew + pkTarget->stCapacity;
    pkTarget->kBase.free_in_buffer = stNew - pkTarget->stCapacity;
    pkTarget->stCapacity = stNew;
    return TRUE;
}

// Called by jpeg_finish_compress. The size is what has been used of the block: a capacity of
// 131072 with 31072 free gives 100000 bytes.
void SaveSurfaceJpegTermTarget(j_compress_ptr pkInfo)
{
    auto* pkTarget = reinterpret_cast<SaveSurfaceJpegTarget*>(pkInfo->dest);
    pkTarget->stSize = pkTarget->stCapacity - pkTarget->kBase.free_in_buffer;
}

// Compresses uiHeight rows of 8-bit RGB into pkState->kTarget. Holds no object with a destructor: a libjpeg
// error leaves through longjmp. False when libjpeg failed.
bool SaveSurfaceCompressJpeg(SaveSurfaceJpegState* pkState, const uint8_t* pucRgb, UINT uiWidth, UINT uiHeight)
{
    jpeg_compress_struct* pkInfo = &pkState->kInfo;
    // The error manager has to be in place before jpeg_create_compress, which can itself fail.
    // jpeg_std_error fills in every handler, so the two replacements come after it.
    pkInfo->err = jpeg_std_error(&pkState->kError.kBase);
    pkState->kError.kBase.error_exit = SaveSurfaceJpegErrorExit;
    pkState->kError.kBase.output_message = SaveSurfaceJpegSilence;
    if (setjmp(pkState->kError.kJump))
    {
        // Frees libjpeg's own memory only; the output block stays with pkState.
        jpeg_destroy_compress(pkInfo);
        return false;
    }
    jpeg_create_compress(pkInfo);
    pkState->kTarget.kBase.init_destination = SaveSurfaceJpegInitTarget;
    pkState->kTarget.kBase.empty_output_buffer = SaveSurfaceJpegGrowTarget;
    pkState->kTarget.kBase.term_destination = SaveSurfaceJpegTermTarget;
    // Set after jpeg_create_compress, because that call clears the structure apart from the error
    // manager.
    pkInfo->dest = &pkState->kTarget.kBase;
    pkInfo->image_width = uiWidth;
    pkInfo->image_height = uiHeight;
    pkInfo->input_components = 3;
    pkInfo->in_color_space = JCS_RGB;
    // Derives its settings from in_color_space, so the input description must be complete before
    // it, and the quality must follow because the defaults include a quality of their own.
    jpeg_set_defaults(pkInfo);
    jpeg_set_quality(pkInfo, kSaveSurfaceJpegQuality, TRUE);
    jpeg_start_compress(pkInfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
    while (pkInfo->next_scanline < pkInfo->image_height)
    {
        JSAMPROW pRow = const_cast<JSAMPROW>(pucRgb + static_cast<size_t>(pkInfo->next_scanline) * uiWidth * 3);
        jpeg_write_scanlines(pkInfo, &pRow, 1);
    }
    jpeg_finish_compress(pkInfo);
    jpeg_destroy_compress(pkInfo);
    return true;
}

// Call it directly after the failing Win32 function, before another call replaces the error. A
// last error of 0 becomes E_FAIL, since HRESULT_FROM_WIN32(0) would read as success.
HRESULT SaveSurfaceLastErrorResult()
{
    DWORD uiError = GetLastError();
    return uiError ? HRESULT_FROM_WIN32(uiError) : E_FAIL;
}

// Writes the bytes as the whole file; a file that could not be written completely is deleted again.
HRESULT SaveSurfaceWriteFile(LPCSTR pcPath, const unsigned char* pucData, size_t stSize)
{
    HANDLE hFile = CreateFileA(pcPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return SaveSurfaceLastErrorResult();
    HRESULT hr = D3D_OK;
    while (stSize > 0)
    {
        DWORD uiChunk = stSize > 0x40000000u ? 0x40000000u : static_cast<DWORD>(stSize);
        DWORD uiWritten = 0;
        // Zero bytes written counts as a failure; otherwise the loop would repeat without
        // progress.
        if (!WriteFile(hFile, pucData, uiChunk, &uiWritten, nullptr) || uiWritten == 0)
        {
            hr = SaveSurfaceLastErrorResult();
            break;
        }
        pucData += uiWritten;
        stSize -= uiWritten;
    }
    // The file was opened without sharing, so the handle must be closed before DeleteFileA can
    // remove it.
    CloseHandle(hFile);
    if (FAILED(hr))
        DeleteFileA(pcPath);
    return hr;
}
} // namespace

HRESULT WINAPI D3DXSaveSurfaceToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat, LPDIRECT3DSURFACE9 pSrcSurface,
                                      const PALETTEENTRY* pSrcPalette, const RECT* pSrcRect)
{
    if (!pDestFile || !*pDestFile || !pSrcSurface)
        return D3DERR_INVALIDCALL;
    if (DestFormat != D3DXIFF_JPG)
        return E_NOTIMPL;

    D3DSURFACE_DESC kDesc{};
    HRESULT hr = pSrcSurface->GetDesc(&kDesc);
    if (FAILED(hr))
        return hr;
    UINT uiPixelBytes = SaveSurfaceBytesPerPixel(kDesc.Format);
    if (uiPixelBytes == 0)
        return D3DERR_INVALIDCALL;
    RECT kRect = {0, 0, static_cast<LONG>(kDesc.Width), static_cast<LONG>(kDesc.Height)};
    if (pSrcRect)
    {
        kRect = *pSrcRect;
        // The signs are tested before the casts to UINT, and an empty or reversed rectangle is
        // refused rather than swapped.
        if (kRect.left < 0 || kRect.top < 0 || kRect.right <= kRect.left || kRect.bottom <= kRect.top ||
            static_cast<UINT>(kRect.right) > kDesc.Width || static_cast<UINT>(kRect.bottom) > kDesc.Height)
            return D3DERR_INVALIDCALL;
    }
    UINT uiWidth = static_cast<UINT>(kRect.right - kRect.left);
    UINT uiHeight = static_cast<UINT>(kRect.bottom - kRect.top);
    if (uiWidth == 0 || uiHeight == 0 || uiWidth > JPEG_MAX_DIMENSION || uiHeight > JPEG_MAX_DIMENSION)
        return D3DERR_INVALIDCALL;

    IDirect3DSurface9* pkLocked = nullptr;
    D3DLOCKED_RECT kLocked{};
    hr = SaveSurfaceLockForReading(pSrcSurface, kDesc, kRect, &pkLocked, kLocked);
    if (FAILED(hr))
        return hr;
    std::vector<uint8_t> kRgb(static_cast<size_t>(uiWidth) * uiHeight * 3);
    for (UINT uiRow = 0; uiRow < uiHeight; ++uiRow)
    {
        // Pitch can be larger than the row's pixels, and pBits already points at the top left
        // pixel of kRect, so rows count from 0.
        const uint8_t* pucRow =
            static_cast<const uint8_t*>(kLocked.pBits) + static_cast<ptrdiff_t>(uiRow) * kLocked.Pitch;
        SaveSurfaceConvertRow(kDesc.Format, pucRow, uiWidth, &kRgb[static_cast<size_t>(uiRow) * uiWidth * 3]);
    }
    // The pixels are in kRgb now, so the surface is not held locked during compression and file
    // output.
    pkLocked->UnlockRect();
    pkLocked->Release();

    SaveSurfaceJpegState kState{};
    bool bCompressed = SaveSurfaceCompressJpeg(&kState, kRgb.data(), uiWidth, uiHeight);
    if (bCompressed)
        hr = SaveSurfaceWriteFile(pDestFile, kState.kTarget.pucData, kState.kTarget.stSize);
    else
        hr = E_FAIL;
    // Needed on both paths, because a failed compression can leave a partly filled block.
    std::free(kState.kTarget.pucData);
    return hr;
}
