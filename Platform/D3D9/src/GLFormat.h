// GLFormat.h: the GL upload layout of each Direct3D format the GL backend keeps as a texture or renderbuffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "GLEntryPoints.h"
#include "d3d9types.h"

namespace detail
{
struct GLFormat
{
    GLint iInternal;
    GLenum eFormat;
    GLenum eType;
    bool bCompressed;
    bool bOneFill = false; // channels the format lacks sample as 1 (Direct3D), not 0 (GL): swizzled
    // The sRGB-encoded layout the format is stored in, 0 for none: such textures and targets are read and written
    // as stored unless a sampler asks for decoding (D3DSAMP_SRGBTEXTURE) or the draw for encoding
    // (D3DRS_SRGBWRITEENABLE).
    GLint iSRGBInternal = 0;
    // The Direct3D texel size when the texels are converted at upload (GL has no layout for them), else 0.
    uint32_t uiConvertedFrom = 0;
};

// False for formats the GL backend has no layout for.
bool GLFormatOf(D3DFORMAT eFormat, GLFormat& kOut);
// The texels of a format converted at upload (uiConvertedFrom != 0), in its GL layout: mixed signed and unsigned
// bump maps (X8L8V8U8, L6V5U5) become signed 16-bit RGBA, U and V signed -1..1, luminance 0..1, alpha 1.
void GLConvertTexels(D3DFORMAT eFormat, const uint8_t* pucTexels, size_t stCount, std::vector<int16_t>& kOut);
} // namespace detail
