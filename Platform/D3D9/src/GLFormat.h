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
};

// False for formats the GL backend has no layout for.
bool GLFormatOf(D3DFORMAT eFormat, GLFormat& kOut);
} // namespace detail
