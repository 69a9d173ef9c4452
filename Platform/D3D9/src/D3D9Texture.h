// D3D9Texture.h: 2D and cube textures. Each level (and face) is a D3D9Surface in system memory; the GL
// backend uploads the texture when its revision moved since the last upload.
#pragma once

#include <vector>

#include "D3D9Surface.h"

namespace detail
{
// What both texture kinds share; reached from any IDirect3DBaseTexture9 of this layer through From().
struct D3D9TextureData
{
    UINT uiWidth = 0;
    UINT uiHeight = 0;
    UINT uiLevels = 0;
    UINT uiFaces = 1;
    D3DFORMAT eFormat = D3DFMT_UNKNOWN;
    DWORD uiLOD = 0;
    D3DTEXTUREFILTERTYPE eAutoGenFilter = D3DTEXF_LINEAR;
    std::vector<D3D9Surface*> kSurfaces; // face-major: face * levels + level
    D3D9GLSlot* pkGL = nullptr;
    uint32_t* puiRevision = nullptr;
    DWORD uiUsage = 0;
    D3DPOOL ePool = D3DPOOL_DEFAULT;

    D3D9Surface* Surface(UINT uiFace, UINT uiLevel) const { return kSurfaces[uiFace * uiLevels + uiLevel]; }
    static D3D9TextureData* From(IDirect3DBaseTexture9* pkTexture);
};

// Number of levels of a full chain for a size (Levels 0 asks for it).
UINT D3D9FullLevelCount(UINT uiWidth, UINT uiHeight);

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

    D3D9TextureData& Data() { return m_kData; }

protected:
    ~D3D9TextureImpl();
    HRESULT LockLevel(UINT uiFace, UINT uiLevel, D3DLOCKED_RECT* pkLocked, const RECT* pkRect, DWORD uiFlags);
    HRESULT UnlockLevel(UINT uiFace, UINT uiLevel);
    HRESULT SurfaceOf(UINT uiFace, UINT uiLevel, IDirect3DSurface9** ppkSurface);

    D3D9TextureData m_kData;
};

class D3D9Texture : public D3D9TextureImpl<IDirect3DTexture9>
{
public:
    D3D9Texture(Direct3DDevice9Base* pkDevice, UINT uiWidth, UINT uiHeight, UINT uiLevels, DWORD uiUsage,
                D3DFORMAT eFormat, D3DPOOL ePool);

    HRESULT GetSurfaceLevel(UINT uiLevel, IDirect3DSurface9** ppkSurface) override;
    HRESULT LockRect(UINT uiLevel, D3DLOCKED_RECT* pkLocked, const RECT* pkRect, DWORD uiFlags) override;
    HRESULT UnlockRect(UINT uiLevel) override;
    HRESULT AddDirtyRect(const RECT* pkRect) override;

protected:
    void* FindInterface(REFIID riid) override;
};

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
