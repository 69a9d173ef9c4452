#include "GLFormat.h"

#include <algorithm>
#include <cmath>

#include "D3D9FormatInfo.h"

namespace detail
{
namespace
{
bool GLLinearFormatOf(D3DFORMAT eFormat, GLFormat& kOut)
{
    switch (eFormat)
    {
    case D3DFMT_A8R8G8B8:
        kOut = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false};
        return true;
    case D3DFMT_X8R8G8B8:
        kOut = {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false};
        return true;
    case D3DFMT_R5G6B5:
        kOut = {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false};
        return true;
    case D3DFMT_A1R5G5B5:
        kOut = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
        return true;
    case D3DFMT_X1R5G5B5:
        kOut = {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
        return true;
    case D3DFMT_A4R4G4B4:
        kOut = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
        return true;
    case D3DFMT_A8:
        kOut = {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE, false};
        return true;
    case D3DFMT_L8:
        kOut = {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, false};
        return true;
    case D3DFMT_A8L8:
        kOut = {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, false};
        return true;
    case D3DFMT_DXT1:
        kOut = {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, true};
        return true;
    case D3DFMT_DXT3:
        kOut = {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, true};
        return true;
    case D3DFMT_DXT5:
        kOut = {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, true};
        return true;
    case D3DFMT_A16B16G16R16F:
        kOut = {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, false};
        return true;
    case D3DFMT_R32F:
        kOut = {GL_R32F, GL_RED, GL_FLOAT, false, true};
        return true;
    case D3DFMT_A8B8G8R8: // bytes red, green, blue, alpha
        kOut = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false};
        return true;
    case D3DFMT_X8B8G8R8:
        kOut = {GL_RGB8, GL_RGBA, GL_UNSIGNED_BYTE, false};
        return true;
    case D3DFMT_R8G8B8: // bytes blue, green, red
        kOut = {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, false};
        return true;
    case D3DFMT_X4R4G4B4:
        kOut = {GL_RGB4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
        return true;
    case D3DFMT_L16:
        kOut = {GL_LUMINANCE16, GL_LUMINANCE, GL_UNSIGNED_SHORT, false};
        return true;
    case D3DFMT_G16R16: // red in the low half
        kOut = {GL_RG16, GL_RG, GL_UNSIGNED_SHORT, false, true};
        return true;
    case D3DFMT_G16R16F:
        kOut = {GL_RG16F, GL_RG, GL_HALF_FLOAT, false, true};
        return true;
    case D3DFMT_G32R32F:
        kOut = {GL_RG32F, GL_RG, GL_FLOAT, false, true};
        return true;
    case D3DFMT_A2R10G10B10: // blue in the low bits
        kOut = {GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV, false};
        return true;
    case D3DFMT_A2B10G10R10: // red in the low bits
        kOut = {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, false};
        return true;
    case D3DFMT_A32B32G32R32F:
        kOut = {GL_RGBA32F, GL_RGBA, GL_FLOAT, false};
        return true;
    // Bump maps hold signed values: U in the low byte (red), V next; a lacking channel samples as 1.
    case D3DFMT_V8U8:
        kOut = {GL_RG8_SNORM, GL_RG, GL_BYTE, false, true};
        return true;
    case D3DFMT_Q8W8V8U8: // bytes U, V, W, Q
        kOut = {GL_RGBA8_SNORM, GL_RGBA, GL_BYTE, false};
        return true;
    // Signed U and V with an unsigned luminance (blue): no GL layout mixes them, so converted at upload.
    case D3DFMT_X8L8V8U8: // bytes U, V, L, unused
        kOut = {GL_RGBA16_SNORM, GL_RGBA, GL_SHORT, false};
        kOut.uiConvertedFrom = 4;
        return true;
    case D3DFMT_L6V5U5: // U in bits 0-4, V in 5-9, L in 10-15
        kOut = {GL_RGBA16_SNORM, GL_RGBA, GL_SHORT, false};
        kOut.uiConvertedFrom = 2;
        return true;
    default:
        return false;
    }
}

// A signed value of iBits bits as a signed normalised 16-bit channel (the most negative value reads as -1).
int16_t SignedChannel(int iValue, int iBits)
{
    const int iMax = (1 << (iBits - 1)) - 1;
    const float fValue = std::max(-1.0f, static_cast<float>(iValue) / static_cast<float>(iMax));
    return static_cast<int16_t>(std::lround(fValue * 32767.0f));
}

// An unsigned value of iBits bits (0..1) as a signed normalised 16-bit channel.
int16_t UnsignedChannel(unsigned uiValue, int iBits)
{
    return static_cast<int16_t>(
        std::lround(static_cast<float>(uiValue) / static_cast<float>((1u << iBits) - 1) * 32767.0f));
}

// The two's complement value of the low iBits bits of uiBits.
int SignExtend(unsigned uiBits, int iBits)
{
    const int iValue = static_cast<int>(uiBits & ((1u << iBits) - 1));
    return iValue >= (1 << (iBits - 1)) ? iValue - (1 << iBits) : iValue;
}
} // namespace

void GLConvertTexels(D3DFORMAT eFormat, const uint8_t* pucTexels, size_t stCount, std::vector<int16_t>& kOut)
{
    kOut.resize(stCount * 4);
    for (size_t st = 0; st < stCount; ++st)
    {
        int16_t* psOut = &kOut[st * 4];
        if (eFormat == D3DFMT_X8L8V8U8)
        {
            const uint8_t* puc = pucTexels + st * 4;
            psOut[0] = SignedChannel(static_cast<int8_t>(puc[0]), 8);
            psOut[1] = SignedChannel(static_cast<int8_t>(puc[1]), 8);
            psOut[2] = UnsignedChannel(puc[2], 8);
        }
        else // L6V5U5
        {
            const unsigned uiTexel = pucTexels[st * 2] | (pucTexels[st * 2 + 1] << 8);
            psOut[0] = SignedChannel(SignExtend(uiTexel, 5), 5);
            psOut[1] = SignedChannel(SignExtend(uiTexel >> 5, 5), 5);
            psOut[2] = UnsignedChannel(uiTexel >> 10, 6);
        }
        psOut[3] = 32767;
    }
}

bool GLFormatOf(D3DFORMAT eFormat, GLFormat& kOut)
{
    if (!GLLinearFormatOf(eFormat, kOut))
        return false;
    switch (eFormat)
    {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A8B8G8R8:
        kOut.iSRGBInternal = GL_SRGB8_ALPHA8;
        break;
    case D3DFMT_X8R8G8B8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_R8G8B8:
        kOut.iSRGBInternal = GL_SRGB8;
        break;
    case D3DFMT_DXT1:
        kOut.iSRGBInternal = GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT;
        break;
    case D3DFMT_DXT3:
        kOut.iSRGBInternal = GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT;
        break;
    case D3DFMT_DXT5:
        kOut.iSRGBInternal = GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT;
        break;
    default:
        break;
    }
    if (kOut.iSRGBInternal)
        kOut.iInternal = kOut.iSRGBInternal;
    return true;
}

HRESULT D3D9DeviceFormatSupport(DWORD uiUsage, D3DFORMAT eFormat)
{
    // sRGB reads for the formats stored sRGB-encoded; sRGB writes for those of them that are render targets.
    if (uiUsage & (D3DUSAGE_QUERY_SRGBREAD | D3DUSAGE_QUERY_SRGBWRITE))
    {
        GLFormat kFormat;
        if (!GLFormatOf(eFormat, kFormat) || !kFormat.iSRGBInternal)
            return D3DERR_NOTAVAILABLE;
        if ((uiUsage & D3DUSAGE_QUERY_SRGBWRITE) && eFormat != D3DFMT_A8R8G8B8 && eFormat != D3DFMT_X8R8G8B8)
            return D3DERR_NOTAVAILABLE;
    }
    if (uiUsage & D3DUSAGE_DEPTHSTENCIL)
        return eFormat == D3DFMT_D16 || eFormat == D3DFMT_D24S8 || eFormat == D3DFMT_D24X8 ? D3D_OK
                                                                                           : D3DERR_NOTAVAILABLE;
    if (uiUsage & D3DUSAGE_RENDERTARGET)
    {
        switch (eFormat)
        {
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8R8G8B8:
        case D3DFMT_R5G6B5:
        case D3DFMT_A16B16G16R16F:
        case D3DFMT_R32F:
        case D3DFMT_A32B32G32R32F:
            return D3D_OK;
        default:
            return D3DERR_NOTAVAILABLE;
        }
    }
    GLFormat kFormat;
    return GLFormatOf(eFormat, kFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}
} // namespace detail
