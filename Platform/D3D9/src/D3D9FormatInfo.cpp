/*
 * Describes the memory layout of Direct3D formats. One switch gives the size and kind of a format,
 * and the pitch, row and lock offset functions build on it, each choosing between per-pixel and
 * 4x4 block arithmetic by whether uiBlockBytes is non-zero.
 */
#include "D3D9FormatInfo.h"

namespace detail
{
// The values follow the struct's order: bits per pixel, block bytes, depth, stencil, known. For a
// known format exactly one of the two sizes is non-zero.
D3D9FormatInfo GetD3D9FormatInfo(D3DFORMAT eFormat)
{
    switch (eFormat)
    {
    case D3DFMT_A32B32G32R32F:
        return {128, 0, false, false, true};
    case D3DFMT_A16B16G16R16:
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_Q16W16V16U16:
    case D3DFMT_G32R32F:
        return {64, 0, false, false, true};
    case D3DFMT_R8G8B8:
        return {24, 0, false, false, true};
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_G16R16:
    case D3DFMT_A2R10G10B10:
    case D3DFMT_X8L8V8U8:
    case D3DFMT_Q8W8V8U8:
    case D3DFMT_V16U16:
    case D3DFMT_A2W10V10U10:
    case D3DFMT_G16R16F:
    case D3DFMT_R32F:
    case D3DFMT_INDEX32:
        return {32, 0, false, false, true};
    case D3DFMT_D32:
    case D3DFMT_D24X8:
    case D3DFMT_D32F_LOCKABLE:
        return {32, 0, true, false, true};
    case D3DFMT_D24S8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D24FS8:
        return {32, 0, true, true, true};
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8P8:
    case D3DFMT_A8L8:
    case D3DFMT_V8U8:
    case D3DFMT_L6V5U5:
    case D3DFMT_L16:
    case D3DFMT_R16F:
    case D3DFMT_CxV8U8:
    case D3DFMT_INDEX16:
        return {16, 0, false, false, true};
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D16:
        return {16, 0, true, false, true};
    case D3DFMT_D15S1:
        return {16, 0, true, true, true};
    case D3DFMT_R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_P8:
    case D3DFMT_L8:
    case D3DFMT_A4L4:
        return {8, 0, false, false, true};
    case D3DFMT_DXT1:
        return {0, 8, false, false, true};
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        return {0, 16, false, false, true};
    // Two neighbouring pixels share four bytes in these packed formats, which averages 16 bits per
    // pixel.
    case D3DFMT_UYVY:
    case D3DFMT_YUY2:
    case D3DFMT_R8G8_B8G8:
    case D3DFMT_G8R8_G8B8:
        return {16, 0, false, false, true};
    default:
        return {0, 0, false, false, false};
    }
}

UINT GetD3D9Pitch(D3DFORMAT eFormat, UINT uiWidth)
{
    D3D9FormatInfo kInfo = GetD3D9FormatInfo(eFormat);
    // Rounds up to whole blocks: a DXT1 row 10 texels wide takes (10 + 3) / 4 = 3 blocks, or 24
    // bytes.
    if (kInfo.uiBlockBytes)
        return ((uiWidth + 3) / 4) * kInfo.uiBlockBytes;
    // Rows are packed without padding: 5 texels of D3DFMT_R8G8B8 take 15 bytes.
    return uiWidth * kInfo.uiBitsPerPixel / 8;
}

UINT GetD3D9Rows(D3DFORMAT eFormat, UINT uiHeight)
{
    if (GetD3D9FormatInfo(eFormat).uiBlockBytes)
        return (uiHeight + 3) / 4;
    return uiHeight;
}

bool GetD3D9LockOffset(D3DFORMAT eFormat, UINT uiX, UINT uiY, size_t stRowPitch, size_t& stOffset)
{
    const D3D9FormatInfo kInfo = GetD3D9FormatInfo(eFormat);
    if (kInfo.uiBlockBytes)
    {
        // The OR tests both coordinates at once, since a low bit set in either survives; stOffset
        // is not written on failure.
        if ((uiX | uiY) & 3)
            return false;
        // For DXT5 at (8, 4) with a pitch of 64 this gives 1 * 64 + 2 * 16 = 96.
        stOffset = static_cast<size_t>(uiY / 4) * stRowPitch + static_cast<size_t>(uiX / 4) * kInfo.uiBlockBytes;
        return true;
    }
    stOffset = static_cast<size_t>(uiY) * stRowPitch + static_cast<size_t>(uiX) * (kInfo.uiBitsPerPixel / 8);
    return true;
}
} // namespace detail
