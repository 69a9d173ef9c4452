// d3dx9tex.h: the texture and surface functions of the D3DX 9 stand-in: saving a surface to an image file, and
// image information and textures from image files held in memory.
//
// Purpose: D3DXSaveSurfaceToFileA writes a surface (or a rectangle of it) as a JPEG file, which is what
//          screenshots use. The pixels are read through the surface's own LockRect when it can be locked, else
//          through the device (GetRenderTargetData into a system-memory copy), so a non-lockable render target
//          or back buffer saves as well. Other file formats are declared with their real values but not written.
//          The FromFileInMemory functions decode DDS (DXT levels and cube maps), TGA, BMP and PNG through the
//          decoders registered in D3DXImageDecoders.h (the engine registers its own readers at start-up); with
//          none registered every image is D3DXERR_INVALIDDATA. Textures take the file's size, format and levels
//          as they stand: no scaling, format conversion, mipmap generation, filtering or colour key.
// Threads: any thread that may lock the surface (the device's owning thread for render targets).
// Failure: HRESULTs, never exceptions: D3DERR_INVALIDCALL for bad arguments, a source format that cannot be
//          read or a surface that cannot be read back; E_NOTIMPL for a file format other than JPEG; the Win32
//          error as an HRESULT when the file cannot be created or written (no partial file is left then).
//          Loading: D3DXERR_INVALIDDATA for bytes no decoder takes; D3DERR_INVALIDCALL for a size or format the
//          file does not have, or a cube file loaded as a 2D texture and the reverse; the device's HRESULT when
//          it cannot create or lock the texture (no texture is returned then).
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

#define D3DX_DEFAULT ((UINT)-1)
#define D3DX_DEFAULT_NONPOW2 ((UINT)-2)
#define D3DX_FROM_FILE ((UINT)-3)
#define D3DFMT_FROM_FILE ((D3DFORMAT)-3)

#define D3DX_FILTER_NONE (1 << 0)
#define D3DX_FILTER_POINT (2 << 0)
#define D3DX_FILTER_LINEAR (3 << 0)
#define D3DX_FILTER_TRIANGLE (4 << 0)
#define D3DX_FILTER_BOX (5 << 0)

typedef struct _D3DXIMAGE_INFO
{
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
} D3DXIMAGE_INFO;

// Size, format, levels, resource type (TEXTURE, or CUBETEXTURE for a six-face file) and file format of an image.
HRESULT WINAPI D3DXGetImageInfoFromFileInMemory(LPCVOID pSrcData, UINT SrcDataSize, D3DXIMAGE_INFO* pSrcInfo);

// A MANAGED texture with the image's size, format and levels.
HRESULT WINAPI D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                 LPDIRECT3DTEXTURE9* ppTexture);
// Width, Height and MipLevels of 0, D3DX_DEFAULT, D3DX_DEFAULT_NONPOW2 or D3DX_FROM_FILE take the file's; other
// sizes must be the file's and fewer levels load the first ones. Format D3DFMT_UNKNOWN or D3DFMT_FROM_FILE takes
// the file's, another must be it. Filter, MipFilter, ColorKey and pPalette are not used; pSrcInfo (optional)
// receives the image information.
HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                   UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                                   D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                                   D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                                   LPDIRECT3DTEXTURE9* ppTexture);
// A MANAGED cube texture from a six-face image.
HRESULT WINAPI D3DXCreateCubeTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                     LPDIRECT3DCUBETEXTURE9* ppCubeTexture);
// As D3DXCreateTextureFromFileInMemoryEx, with one edge size.
HRESULT WINAPI D3DXCreateCubeTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                       UINT Size, UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                                       D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                                       D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                                       LPDIRECT3DCUBETEXTURE9* ppCubeTexture);
