// D3D9TextureImpl.h: the texture base the 2D and cube textures share: levels, LOD, level locks.
#pragma once

#include "D3D9TextureData.h"

namespace detail
{
template <class I> class D3D9TextureImpl : public D3D9Resource<I>
{
public:
    D3D9TextureImpl(Direct3DDevice9Base* pkDevice, D3DRESOURCETYPE eType, UINT uiWidth, UINT uiHeight, UINT uiLevels,
                    UINT uiFaces, DWORD uiUsage, D3DFORMAT eFormat, D3DPOOL ePool);

    DWORD SetLOD(DWORD uiLOD) override;
    DWORD GetLOD() override { return m_kData.uiLOD; }
    DWORD GetLevelCount() override { return m_kData.uiLevels; }
    HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE eFilter) override;
    D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override { return m_kData.eAutoGenFilter; }
    void GenerateMipSubLevels() override {}
    HRESULT GetLevelDesc(UINT uiLevel, D3DSURFACE_DESC* pkDesc) override;

    // Refers to the member itself, so the reference must not outlive the texture.
    D3D9TextureData& Data() { return m_kData; }

protected:
    // Protected, so code outside the hierarchy cannot delete a texture directly.
    ~D3D9TextureImpl();
    HRESULT LockLevel(UINT uiFace, UINT uiLevel, D3DLOCKED_RECT* pkLocked, const RECT* pkRect, DWORD uiFlags);
    HRESULT UnlockLevel(UINT uiFace, UINT uiLevel);
    // Adds a reference to the surface it returns.
    HRESULT SurfaceOf(UINT uiFace, UINT uiLevel, IDirect3DSurface9** ppkSurface);

    // Owns the surfaces in its list, and points back to the GL slot and revision in this object's
    // base.
    D3D9TextureData m_kData;
};
} // namespace detail
