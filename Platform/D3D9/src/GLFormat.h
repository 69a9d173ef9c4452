// GLFormat.h: the GL upload layout of each Direct3D format the GL backend keeps as a texture or renderbuffer.
#pragma once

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
};

// False for formats the GL backend has no layout for.
bool GLFormatOf(D3DFORMAT eFormat, GLFormat& kOut);
} // namespace detail
