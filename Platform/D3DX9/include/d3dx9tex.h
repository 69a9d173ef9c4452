// d3dx9tex.h: the texture and surface functions of the D3DX 9 stand-in: saving a surface to an image file.
//
// Purpose: D3DXSaveSurfaceToFileA writes a surface (or a rectangle of it) as a JPEG file, which is what
//          screenshots use. The pixels are read through the surface's own LockRect when it can be locked, else
//          through the device (GetRenderTargetData into a system-memory copy), so a non-lockable render target
//          or back buffer saves as well. Other file formats are declared with their real values but not written.
// Threads: any thread that may lock the surface (the device's owning thread for render targets).
// Failure: HRESULTs, never exceptions: D3DERR_INVALIDCALL for bad arguments, a source format that cannot be
//          read or a surface that cannot be read back; E_NOTIMPL for a file format other than JPEG; the Win32
//          error as an HRESULT when the file cannot be created or written (no partial file is left then).
// Layer principles (Platform/D3DX9): platform names and values; HRESULT results; built on Platform/D3D9 only.
#pragma once

#include "d3dx9core.h"

struct tagPALETTEENTRY;
typedef struct tagPALETTEENTRY PALETTEENTRY;

typedef enum _D3DXIMAGE_FILEFORMAT
{
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
    D3DXIFF_PPM = 5,
    D3DXIFF_DIB = 6,
    D3DXIFF_HDR = 7,
    D3DXIFF_PFM = 8,
    D3DXIFF_FORCE_DWORD = 0x7fffffff
} D3DXIMAGE_FILEFORMAT;

// Saves pSrcRect of the surface (the whole surface when null) to pDestFile. pSrcPalette is not used: palette
// formats are not readable sources.
HRESULT WINAPI D3DXSaveSurfaceToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat, LPDIRECT3DSURFACE9 pSrcSurface,
                                      const PALETTEENTRY* pSrcPalette, const RECT* pSrcRect);
#define D3DXSaveSurfaceToFile D3DXSaveSurfaceToFileA
