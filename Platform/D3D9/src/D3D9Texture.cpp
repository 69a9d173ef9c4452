/*
 * Gives 2D textures their interface by mapping each level call to face 0 of the shared texture
 * base, which checks the level and reaches the surface.
 */
#include "D3D9Texture.h"

namespace detail
{
D3D9Texture::D3D9Texture(Direct3DDevice9Base* pkDevice, UINT uiWidth, UINT uiHeight, UINT uiLevels, DWORD uiUsage,
                         D3DFORMAT eFormat, D3DPOOL ePool)
    : D3D9TextureImpl(pkDevice, D3DRTYPE_TEXTURE, uiWidth, uiHeight, uiLevels, 1, uiUsage, eFormat, ePool)
{
}

HRESULT D3D9Texture::GetSurfaceLevel(UINT uiLevel, IDirect3DSurface9** ppkSurface)
{
    return SurfaceOf(0, uiLevel, ppkSurface);
}

HRESULT D3D9Texture::LockRect(UINT uiLevel, D3DLOCKED_RECT* pkLocked, const RECT* pkRect, DWORD uiFlags)
{
    return LockLevel(0, uiLevel, pkLocked, pkRect, uiFlags);
}

HRESULT D3D9Texture::UnlockRect(UINT uiLevel)
{
    return UnlockLevel(0, uiLevel);
}

HRESULT D3D9Texture::AddDirtyRect(const RECT*)
{
    // The rectangle is not looked at, so a small one and a null one have the same effect.
    Touch();
    return D3D_OK;
}

void* D3D9Texture::FindInterface(REFIID riid)
{
    // The cast comes before the conversion to void*, so the caller gets the address of the
    // interface it asked for.
    if (riid == IID_IUnknown || riid == IID_IDirect3DResource9 || riid == IID_IDirect3DBaseTexture9 ||
        riid == IID_IDirect3DTexture9)
        return static_cast<IDirect3DTexture9*>(this);
    return nullptr;
}
} // namespace detail
