// D3D9CubeTexture.h: cube textures, six faces of levels.
#pragma once

#include "D3D9TextureImpl.h"

namespace detail
{
// A cube texture is the common texture implementation with six square layers, one per face. The
// overrides only turn a face into a layer number and forward to the base, so level memory and lock
// rules are kept there.
class D3D9CubeTexture : public D3D9TextureImpl<IDirect3DCubeTexture9>
{
public:
    D3D9CubeTexture(Direct3DDevice9Base* pkDevice, UINT uiEdge, UINT uiLevels, DWORD uiUsage, D3DFORMAT eFormat,
                    D3DPOOL ePool);

    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES eFace, UINT uiLevel, IDirect3DSurface9** ppkSurface) override;
    HRESULT LockRect(D3DCUBEMAP_FACES eFace, UINT uiLevel, D3DLOCKED_RECT* pkLocked, const RECT* pkRect,
                     DWORD uiFlags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES eFace, UINT uiLevel) override;
    HRESULT AddDirtyRect(D3DCUBEMAP_FACES eFace, const RECT* pkRect) override;

protected:
    void* FindInterface(REFIID riid) override;
};
} // namespace detail
