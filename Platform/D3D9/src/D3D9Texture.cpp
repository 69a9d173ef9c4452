#include "D3D9Texture.h"

#include <algorithm>

namespace detail
{
UINT D3D9FullLevelCount(UINT uiWidth, UINT uiHeight)
{
    UINT uiLevels = 1;
    UINT uiSize = std::max(uiWidth, uiHeight);
    while (uiSize > 1)
    {
        uiSize >>= 1;
        ++uiLevels;
    }
    return uiLevels;
}

D3D9TextureData* D3D9TextureData::From(IDirect3DBaseTexture9* pkTexture)
{
    if (!pkTexture)
        return nullptr;
    switch (pkTexture->GetType())
    {
    case D3DRTYPE_TEXTURE:
        return &static_cast<D3D9Texture*>(static_cast<IDirect3DTexture9*>(pkTexture))->Data();
    case D3DRTYPE_CUBETEXTURE:
        return &static_cast<D3D9CubeTexture*>(static_cast<IDirect3DCubeTexture9*>(pkTexture))->Data();
    default:
        return nullptr;
    }
}

template <class I>
D3D9TextureImpl<I>::D3D9TextureImpl(Direct3DDevice9Base* pkDevice, D3DRESOURCETYPE eType, UINT uiWidth, UINT uiHeight,
                                    UINT uiLevels, UINT uiFaces, DWORD uiUsage, D3DFORMAT eFormat, D3DPOOL ePool)
    : D3D9Resource<I>(pkDevice, eType, uiUsage, ePool)
{
    m_kData.uiWidth = uiWidth;
    m_kData.uiHeight = uiHeight;
    m_kData.uiLevels = uiLevels;
    m_kData.uiFaces = uiFaces;
    m_kData.eFormat = eFormat;
    m_kData.pkGL = &this->m_kGL;
    m_kData.puiRevision = &this->m_uiRevision;
    m_kData.uiUsage = uiUsage;
    m_kData.ePool = ePool;
    bool bLockable = ePool != D3DPOOL_DEFAULT || (uiUsage & D3DUSAGE_DYNAMIC);
    for (UINT uiFace = 0; uiFace < uiFaces; ++uiFace)
    {
        for (UINT uiLevel = 0; uiLevel < uiLevels; ++uiLevel)
        {
            UINT uiW = std::max(1u, uiWidth >> uiLevel);
            UINT uiH = std::max(1u, uiHeight >> uiLevel);
            m_kData.kSurfaces.push_back(
                new D3D9Surface(pkDevice, this, uiW, uiH, eFormat,
                                uiUsage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_DYNAMIC), ePool,
                                D3DMULTISAMPLE_NONE, bLockable));
        }
    }
}

template <class I> D3D9TextureImpl<I>::~D3D9TextureImpl()
{
    for (D3D9Surface* pkSurface : m_kData.kSurfaces)
        pkSurface->DestroyOwned();
}

template <class I> DWORD D3D9TextureImpl<I>::SetLOD(DWORD uiLOD)
{
    DWORD uiOld = m_kData.uiLOD;
    if (this->m_ePool == D3DPOOL_MANAGED)
    {
        m_kData.uiLOD = std::min<DWORD>(uiLOD, m_kData.uiLevels - 1);
        this->Touch();
    }
    return uiOld;
}

template <class I> HRESULT D3D9TextureImpl<I>::SetAutoGenFilterType(D3DTEXTUREFILTERTYPE eFilter)
{
    if (eFilter != D3DTEXF_POINT && eFilter != D3DTEXF_LINEAR)
        return D3DERR_INVALIDCALL;
    m_kData.eAutoGenFilter = eFilter;
    return D3D_OK;
}

template <class I> HRESULT D3D9TextureImpl<I>::GetLevelDesc(UINT uiLevel, D3DSURFACE_DESC* pkDesc)
{
    if (uiLevel >= m_kData.uiLevels || !pkDesc)
        return D3DERR_INVALIDCALL;
    return m_kData.Surface(0, uiLevel)->GetDesc(pkDesc);
}

template <class I>
HRESULT D3D9TextureImpl<I>::LockLevel(UINT uiFace, UINT uiLevel, D3DLOCKED_RECT* pkLocked, const RECT* pkRect,
                                      DWORD uiFlags)
{
    if (uiFace >= m_kData.uiFaces || uiLevel >= m_kData.uiLevels)
        return D3DERR_INVALIDCALL;
    return m_kData.Surface(uiFace, uiLevel)->LockRect(pkLocked, pkRect, uiFlags);
}

template <class I> HRESULT D3D9TextureImpl<I>::UnlockLevel(UINT uiFace, UINT uiLevel)
{
    if (uiFace >= m_kData.uiFaces || uiLevel >= m_kData.uiLevels)
        return D3DERR_INVALIDCALL;
    return m_kData.Surface(uiFace, uiLevel)->UnlockRect();
}

template <class I> HRESULT D3D9TextureImpl<I>::SurfaceOf(UINT uiFace, UINT uiLevel, IDirect3DSurface9** ppkSurface)
{
    if (!ppkSurface)
        return D3DERR_INVALIDCALL;
    *ppkSurface = nullptr;
    if (uiFace >= m_kData.uiFaces || uiLevel >= m_kData.uiLevels)
        return D3DERR_INVALIDCALL;
    *ppkSurface = m_kData.Surface(uiFace, uiLevel);
    (*ppkSurface)->AddRef();
    return D3D_OK;
}

template class D3D9TextureImpl<IDirect3DTexture9>;
template class D3D9TextureImpl<IDirect3DCubeTexture9>;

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
    Touch();
    return D3D_OK;
}

void* D3D9Texture::FindInterface(REFIID riid)
{
    if (riid == IID_IUnknown || riid == IID_IDirect3DResource9 || riid == IID_IDirect3DBaseTexture9 ||
        riid == IID_IDirect3DTexture9)
        return static_cast<IDirect3DTexture9*>(this);
    return nullptr;
}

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
