// D3DXImageProcess.h: what the texture loaders do to a decoded image before it reaches the device: format
// conversion, colour key, scaling and mip-level generation, all through 8-bit ARGB.
#pragma once

#include <cstdint>
#include <vector>

#include "D3DXImageDecoders.h"

namespace detail
{
// Whether the loaders can read and write a format through 8-bit ARGB (block-compressed and float formats cannot).
bool D3DXCanConvert(D3DFORMAT eFormat);

// One level's packed rows as ARGB pixels, and back.
void D3DXReadARGB(D3DFORMAT eFormat, const BYTE* pucSource, UINT uiWidth, UINT uiHeight, std::vector<uint32_t>& kOut);
void D3DXWriteARGB(D3DFORMAT eFormat, const std::vector<uint32_t>& kPixels, std::vector<BYTE>& kOut);

// Scales ARGB pixels with a D3DX_FILTER_* filter (its low byte): NONE copies the overlap and leaves the rest
// transparent black, POINT takes the nearest texel, the others interpolate linearly.
void D3DXScaleARGB(const std::vector<uint32_t>& kSource, UINT uiWidth, UINT uiHeight, std::vector<uint32_t>& kOut,
                   UINT uiNewWidth, UINT uiNewHeight, DWORD uiFilter);

// What a loader asked for, with the D3DX_DEFAULT family already resolved.
struct D3DXLoadRequest
{
    UINT uiWidth = 0, uiHeight = 0, uiLevels = 0;
    D3DFORMAT eFormat = D3DFMT_UNKNOWN;
    DWORD uiFilter = 0, uiMipFilter = 0;
    D3DCOLOR uiColorKey = 0;
};

// Makes kOut, the image as the request wants it (every face): the file's levels as they stand when its size and
// format stay and no colour key applies, levels beyond them generated from the last one; else every level made
// from the converted, keyed and scaled first one. D3DERR_NOTAVAILABLE when that needs a format that cannot be
// converted.
HRESULT D3DXProcessImage(const D3DXDecodedImage& kIn, const D3DXLoadRequest& kRequest, D3DXDecodedImage& kOut);
} // namespace detail
