// D3D9Texture.h: 2D textures.
#pragma once

#include "D3D9TextureImpl.h"

namespace detail
{
// A texture with one face: the base owns the level surfaces, and this class adds the calls that
// take a level but no face.
class D3D9Texture : public D3D9TextureImpl<IDirect3DTexture9>
{
public:
    D3D9Texture(Direct3DDevice9Base* pkDevice, UINT uiWidth, UINT uiHeight, UINT uiLevels, DWORD uiUsage,
                D3DFORMAT eFormat, D3DPOOL ePool);

    // On success the surface carries a new reference for the caller.
    HRESULT GetSurfaceLevel(UINT uiLevel, IDirect3DSurface9** ppkSurface) override;
    HRESULT LockRect(UINT uiLevel, D3DLOCKED_RECT* pkLocked, const RECT* pkRect, DWORD uiFlags) override;
    HRESULT UnlockRect(UINT uiLevel) override;
    HRESULT AddDirtyRect(const RECT* pkRect) override;

protected:
    void* FindInterface(REFIID riid) override;
};
} // namespace detail
