// D3DXBuffer.h: helpers of the D3DX layer around ID3DXBuffer.
#pragma once

#include "d3dx9core.h"

namespace detail
{
// A buffer holding a NUL-terminated copy of pcText; null when out of memory.
ID3DXBuffer* CreateD3DXTextBuffer(const char* pcText);
} // namespace detail
