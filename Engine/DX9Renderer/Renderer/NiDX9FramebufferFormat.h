// NiDX9FramebufferFormat: the renderer's own codes for the back-buffer formats it can create, and their
// conversions to and from Direct3D formats.
//
// The codes are stored in creation parameters and settings, so their values are fixed. Both conversions are
// total: a Direct3D format outside the table gives FBFMT_UNKNOWN, a code outside 1 to 17 gives D3DFMT_UNKNOWN.
// Pure functions; any thread.
#pragma once

#include <cstdint>

#include <d3d9types.h>

enum NiDX9FramebufferFormat : std::uint32_t
{
    FBFMT_UNKNOWN = 0,
    FBFMT_R8G8B8 = 1,
    FBFMT_A8R8G8B8 = 2,
    FBFMT_X8R8G8B8 = 3,
    FBFMT_R5G6B5 = 4,
    FBFMT_X1R5G5B5 = 5,
    FBFMT_A1R5G5B5 = 6,
    FBFMT_A4R4G4B4 = 7,
    FBFMT_R3G3B2 = 8,
    FBFMT_A8 = 9,
    FBFMT_A8R3G3B2 = 10,
    FBFMT_X4R4G4B4 = 11,
    FBFMT_R16F = 12,
    FBFMT_G16R16F = 13,
    FBFMT_A16B16G16R16F = 14,
    FBFMT_R32F = 15,
    FBFMT_G32R32F = 16,
    FBFMT_A32B32G32R32F = 17,
    FBFMT_NUM = 18
};

D3DFORMAT FrameBufferFormatToD3D(std::uint32_t uiFormat);
NiDX9FramebufferFormat D3DToFrameBufferFormat(D3DFORMAT eFormat);

// The display (adapter) format a back buffer of this code is shown with; D3DFMT_UNKNOWN for the codes that
// have none (the alpha-only and floating-point formats, and codes outside the table).
D3DFORMAT GetDisplayFormatFor(std::uint32_t uiFormat);
