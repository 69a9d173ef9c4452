/*
 * Converts codes through one table, read by index in one direction and searched in the other, and
 * picks display formats by a separate switch.
 */
#include "NiDX9FramebufferFormat.h"

namespace
{
// The position is the code, so the order must follow the enum: entry 4 is D3DFMT_R5G6B5 because
// FBFMT_R5G6B5 is 4.
constexpr D3DFORMAT kaeFramebufferD3DFormats[FBFMT_NUM] = {
    D3DFMT_UNKNOWN,  D3DFMT_R8G8B8,   D3DFMT_A8R8G8B8,      D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5,
    D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_R3G3B2,        D3DFMT_A8,       D3DFMT_A8R3G3B2, D3DFMT_X4R4G4B4,
    D3DFMT_R16F,     D3DFMT_G16R16F,  D3DFMT_A16B16G16R16F, D3DFMT_R32F,     D3DFMT_G32R32F,  D3DFMT_A32B32G32R32F,
};
} // namespace

D3DFORMAT FrameBufferFormatToD3D(std::uint32_t uiFormat)
{
    return uiFormat < FBFMT_NUM ? kaeFramebufferD3DFormats[uiFormat] : D3DFMT_UNKNOWN;
}

NiDX9FramebufferFormat D3DToFrameBufferFormat(D3DFORMAT eFormat)
{
    if (eFormat == D3DFMT_UNKNOWN)
        return FBFMT_UNKNOWN;
    // Starts at 1 because entry 0 is the unknown format, answered above.
    for (std::uint32_t ui = 1; ui < FBFMT_NUM; ++ui)
    {
        if (kaeFramebufferD3DFormats[ui] == eFormat)
            return static_cast<NiDX9FramebufferFormat>(ui);
    }
    return FBFMT_UNKNOWN;
}

D3DFORMAT GetDisplayFormatFor(std::uint32_t uiFormat)
{
    // A display mode carries no alpha, so alpha formats map to their X twin: A1R5G5B5 gives
    // X1R5G5B5.
    switch (uiFormat)
    {
    case FBFMT_R8G8B8:
        return D3DFMT_R8G8B8;
    case FBFMT_A8R8G8B8:
    case FBFMT_X8R8G8B8:
        return D3DFMT_X8R8G8B8;
    case FBFMT_R5G6B5:
        return D3DFMT_R5G6B5;
    case FBFMT_X1R5G5B5:
    case FBFMT_A1R5G5B5:
        return D3DFMT_X1R5G5B5;
    case FBFMT_A4R4G4B4:
    case FBFMT_X4R4G4B4:
        return D3DFMT_X4R4G4B4;
    case FBFMT_R3G3B2:
        return D3DFMT_R3G3B2;
    default:
        return D3DFMT_UNKNOWN;
    }
}
