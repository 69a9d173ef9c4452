#include "GLFormat.h"

namespace detail
{
bool GLFormatOf(D3DFORMAT eFormat, GLFormat& kOut)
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
        kOut = {GL_R32F, GL_RED, GL_FLOAT, false};
        return true;
    case D3DFMT_A32B32G32R32F:
        kOut = {GL_RGBA32F, GL_RGBA, GL_FLOAT, false};
        return true;
    default:
        return false;
    }
}
} // namespace detail
