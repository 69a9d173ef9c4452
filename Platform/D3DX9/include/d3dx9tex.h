// d3dx9tex.h: the texture and surface functions of the D3DX 9 stand-in: saving a surface to an image file, and
// image information and textures from image files held in memory.
//
// Purpose: D3DXSaveSurfaceToFileA writes a surface (or a rectangle of it) as a JPEG file, which is what
//          screenshots use. The pixels are read through the surface's own LockRect when it can be locked, else
//          through the device (GetRenderTargetData into a system-memory copy), so a non-lockable render target
//          or back buffer saves as well. Other file formats are declared with their real values but not written.
//          The FromFileInMemory functions decode DDS (DXT levels and cube maps), TGA, BMP and PNG through the
//          decoders registered in D3DXImageDecoders.h (the engine registers its own readers at start-up); with
//          none registered every image is D3DXERR_INVALIDDATA. The plain calls take the file's size, format and
//          levels as they stand; the Ex calls scale, convert, key and make mip levels as their options ask (through
//          8-bit ARGB, so block-compressed and float images load only at their own size and format). The FromFile
//          calls read the file (a Windows path, found case-insensitively) and load it as from memory.
// Threads: any thread that may lock the surface (the device's owning thread for render targets).
// Failure: HRESULTs, never exceptions: D3DERR_INVALIDCALL for bad arguments, a source format that cannot be
//          read or a surface that cannot be read back; E_NOTIMPL for a file format other than JPEG; the Win32
//          error as an HRESULT when the file cannot be created or written (no partial file is left then).
//          Loading: D3DXERR_INVALIDDATA for bytes no decoder takes; D3DERR_INVALIDCALL for a size or format the
//          file does not have, or a cube file loaded as a 2D texture and the reverse; D3DERR_NOTAVAILABLE for a
//          conversion, scaling or key of a format that cannot go through ARGB; the Win32 error as an HRESULT when
//          a file cannot be read; the device's HRESULT when it cannot create or lock the texture (no texture is
//          returned then).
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
inline constexpr auto& D3DXSaveSurfaceToFile = D3DXSaveSurfaceToFileA;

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

// A MANAGED texture with the image's size, format and levels (as the Ex call with D3DX_FROM_FILE).
HRESULT WINAPI D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                 LPDIRECT3DTEXTURE9* ppTexture);
// Width and Height: 0 or D3DX_DEFAULT round the file's up to a power of two, D3DX_DEFAULT_NONPOW2 or
// D3DX_FROM_FILE keep it, another value scales to it with Filter (D3DX_FILTER_NONE, POINT, or linear for the
// others; D3DX_DEFAULT is TRIANGLE). MipLevels: 0 or D3DX_DEFAULT a full chain, D3DX_FROM_FILE the file's, else
// that many (at most a full chain); levels the file lacks are made with MipFilter (POINT or NONE take every
// other texel, the others average; D3DX_DEFAULT is BOX). Format D3DFMT_UNKNOWN or D3DFMT_FROM_FILE takes the
// file's, another is converted to. A ColorKey other than 0 turns texels of exactly that ARGB colour transparent
// black before scaling. A DEFAULT-pool texture that cannot be locked is filled through UpdateTexture. pPalette
// is not used; pSrcInfo (optional) receives the file's image information.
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

// The same from files. The plain texture calls are the Ex ones with every option at D3DX_DEFAULT.
HRESULT WINAPI D3DXGetImageInfoFromFileA(LPCSTR pSrcFile, D3DXIMAGE_INFO* pSrcInfo);
HRESULT WINAPI D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, LPDIRECT3DTEXTURE9* ppTexture);
HRESULT WINAPI D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, UINT Width, UINT Height,
                                            UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                            DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                            PALETTEENTRY* pPalette, LPDIRECT3DTEXTURE9* ppTexture);
HRESULT WINAPI D3DXCreateCubeTextureFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile,
                                              LPDIRECT3DCUBETEXTURE9* ppCubeTexture);
HRESULT WINAPI D3DXCreateCubeTextureFromFileExA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, UINT Size, UINT MipLevels,
                                                DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                                DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                                PALETTEENTRY* pPalette, LPDIRECT3DCUBETEXTURE9* ppCubeTexture);
// Volume textures from DDS volume files (uncompressed A8R8G8B8, X8R8G8B8, A8B8G8R8 and L8 texels): the file's
// size, format and levels (MipLevels may ask for fewer); other sizes or formats are refused with
// D3DERR_INVALIDCALL, files that are no such volume with D3DXERR_INVALIDDATA. Filter, colour key and palette are
// not used.
HRESULT WINAPI D3DXCreateVolumeTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                         UINT Width, UINT Height, UINT Depth, UINT MipLevels,
                                                         DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                                         DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                                         PALETTEENTRY* pPalette,
                                                         LPDIRECT3DVOLUMETEXTURE9* ppVolumeTexture);
HRESULT WINAPI D3DXCreateVolumeTextureFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile,
                                                LPDIRECT3DVOLUMETEXTURE9* ppVolumeTexture);
HRESULT WINAPI D3DXCreateVolumeTextureFromFileExA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, UINT Width, UINT Height,
                                                  UINT Depth, UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                                  D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                                  D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                                  LPDIRECT3DVOLUMETEXTURE9* ppVolumeTexture);
inline constexpr auto& D3DXGetImageInfoFromFile = D3DXGetImageInfoFromFileA;
inline constexpr auto& D3DXCreateTextureFromFile = D3DXCreateTextureFromFileA;
inline constexpr auto& D3DXCreateTextureFromFileEx = D3DXCreateTextureFromFileExA;
inline constexpr auto& D3DXCreateCubeTextureFromFile = D3DXCreateCubeTextureFromFileA;
inline constexpr auto& D3DXCreateCubeTextureFromFileEx = D3DXCreateCubeTextureFromFileExA;
inline constexpr auto& D3DXCreateVolumeTextureFromFile = D3DXCreateVolumeTextureFromFileA;
inline constexpr auto& D3DXCreateVolumeTextureFromFileEx = D3DXCreateVolumeTextureFromFileExA;
