/*
 * Maps the cube texture interface onto the shared texture base, which handles surfaces and locks
 * by layer and level. The face number serves directly as the layer index, from 0 for positive X to
 * 5 for negative Z.
 */
#include "D3D9CubeTexture.h"

namespace detail
{
// The edge is passed as both width and height, and the 6 gives the base one layer per face.
D3D9CubeTexture::D3D9CubeTexture(Direct3DDevice9Base* pkDevice, UINT uiEdge, UINT uiLevels, DWORD uiUsage,
                                 D3DFORMAT eFormat, D3DPOOL ePool)
    : D3D9TextureImpl(pkDevice, D3DRTYPE_CUBETEXTURE, uiEdge, uiEdge, uiLevels, 6, uiUsage, eFormat, ePool)
{
}

HRESULT D3D9CubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES eFace, UINT uiLevel, IDirect3DSurface9** ppkSurface)
{
    return SurfaceOf(static_cast<UINT>(eFace), uiLevel, ppkSurface);
}

HRESULT D3D9CubeTexture::LockRect(D3DCUBEMAP_FACES eFace, UINT uiLevel, D3DLOCKED_RECT* pkLocked, const RECT* pkRect,
                                  DWORD uiFlags)
{
    return LockLevel(static_cast<UINT>(eFace), uiLevel, pkLocked, pkRect, uiFlags);
}

HRESULT D3D9CubeTexture::UnlockRect(D3DCUBEMAP_FACES eFace, UINT uiLevel)
{
    return UnlockLevel(static_cast<UINT>(eFace), uiLevel);
}

HRESULT D3D9CubeTexture::AddDirtyRect(D3DCUBEMAP_FACES, const RECT*)
{
    // The face and rectangle are dropped: the call is recorded for the texture as a whole.
    Touch();
    return D3D_OK;
}

void* D3D9CubeTexture::FindInterface(REFIID riid)
{
    if (riid == IID_IUnknown || riid == IID_IDirect3DResource9 || riid == IID_IDirect3DBaseTexture9 ||
        riid == IID_IDirect3DCubeTexture9)
        return static_cast<IDirect3DCubeTexture9*>(this);
    return nullptr;
}
} // namespace detail
