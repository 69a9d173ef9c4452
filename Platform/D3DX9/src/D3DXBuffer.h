// D3DXBuffer.h: helpers of the D3DX layer around ID3DXBuffer.
#pragma once

#include <vector>

#include "d3dx9core.h"

namespace detail
{
// A buffer holding a NUL-terminated copy of pcText; null when out of memory.
ID3DXBuffer* CreateD3DXTextBuffer(const char* pcText);
// The bytes of a file named the Windows way; the Win32 error as an HRESULT when it cannot be read,
// D3DXERR_INVALIDDATA when it is empty.
HRESULT ReadWholeFile(LPCSTR pcFile, std::vector<BYTE>& kBytes);
} // namespace detail
