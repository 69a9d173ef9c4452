// D3D9FormatInfo.h: sizes and kinds of the Direct3D formats, for resource memory and pitches.
#pragma once

#include <cstddef>

#include "d3d9types.h"

namespace detail
{
struct D3D9FormatInfo
{
    UINT uiBitsPerPixel; // 0 for block-compressed formats
    UINT uiBlockBytes;   // bytes of one 4x4 block for block-compressed formats, else 0
    bool bDepth;
    bool bStencil;
    bool bKnown;
};

D3D9FormatInfo GetD3D9FormatInfo(D3DFORMAT eFormat);
// Whether the devices of this layer create, fill, draw and read back a format for a usage (D3D_OK or
// D3DERR_NOTAVAILABLE): what CheckDeviceFormat answers and what resource creation accepts. Defined with the GL
// upload layouts (GLFormat.cpp).
HRESULT D3D9DeviceFormatSupport(DWORD uiUsage, D3DFORMAT eFormat);
// Bytes of one row of a surface (rows of blocks for block-compressed formats); 0 for an unknown format.
UINT GetD3D9Pitch(D3DFORMAT eFormat, UINT uiWidth);
// Number of rows of a surface's memory (rows of blocks for block-compressed formats).
UINT GetD3D9Rows(D3DFORMAT eFormat, UINT uiHeight);
// Byte offset of the texel at (uiX, uiY) in memory whose rows (rows of blocks for block-compressed formats) are
// stRowPitch bytes apart: where a lock of a rectangle or box with that corner starts. False when a block-compressed
// format's corner is not on a block edge.
bool GetD3D9LockOffset(D3DFORMAT eFormat, UINT uiX, UINT uiY, size_t stRowPitch, size_t& stOffset);
} // namespace detail
