/*
 * Builds the faces and levels of 2D and cube textures as separate surfaces and routes level calls
 * to them. The constructor fills the shared data and creates the surfaces, the destructor deletes
 * them, and in between the list does not change. Locks, descriptions and surface requests check
 * their indices here first, because the lookup in the shared data does not.
 */
#include "D3D9TextureImpl.h"

#include <algorithm>

namespace detail
{
// uiLevels is the final count and must be at least 1: a 0 is not expanded to a full chain here and
// would create no surfaces.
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
    // These two point at members of this same object, so they are valid only as long as the
    // texture lives.
    m_kData.pkGL = &this->m_kGL;
    m_kData.puiRevision = &this->m_uiRevision;
    m_kData.uiUsage = uiUsage;
    m_kData.ePool = ePool;
    // Textures in the default pool can be locked only when they are dynamic; those in other pools
    // always can.
    bool bLockable = ePool != D3DPOOL_DEFAULT || (uiUsage & D3DUSAGE_DYNAMIC);
    for (UINT uiFace = 0; uiFace < uiFaces; ++uiFace)
    {
        for (UINT uiLevel = 0; uiLevel < uiLevels; ++uiLevel)
        {
            // A side that shifts down to 0 stays at 1: level 7 of a 256x64 texture is 2x1.
            UINT uiW = std::max(1u, uiWidth >> uiLevel);
            UINT uiH = std::max(1u, uiHeight >> uiLevel);
            // The push order must match the index Surface() computes: with 5 levels, face 2 level
            // 1 is entry 11. Only the usage bits listed here are handed to the surface.
            m_kData.kSurfaces.push_back(
                new D3D9Surface(pkDevice, this, uiW, uiH, eFormat,
                                uiUsage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_DYNAMIC), ePool,
                                D3DMULTISAMPLE_NONE, bLockable));
        }
    }
}

template <class I> D3D9TextureImpl<I>::~D3D9TextureImpl()
{
    // The list holds plain pointers, so the surfaces have to be deleted by hand.
    for (D3D9Surface* pkSurface : m_kData.kSurfaces)
        pkSurface->DestroyOwned();
}

template <class I> DWORD D3D9TextureImpl<I>::SetLOD(DWORD uiLOD)
{
    DWORD uiOld = m_kData.uiLOD;
    // Only managed textures take a new LOD; for others the call just returns the current one.
    if (this->m_ePool == D3DPOOL_MANAGED)
    {
        // Clamped to the last level: with 5 levels, a request for 9 stores 4.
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
    // Face 0 can answer for every face, since they are all created with the same sizes and format.
    return m_kData.Surface(0, uiLevel)->GetDesc(pkDesc);
}

template <class I>
HRESULT D3D9TextureImpl<I>::LockLevel(UINT uiFace, UINT uiLevel, D3DLOCKED_RECT* pkLocked, const RECT* pkRect,
                                      DWORD uiFlags)
{
    // A bad index fails before the surface is reached, so pkLocked is left as it was.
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
    // The output is already null at this point, so a bad index does not leave the caller with a
    // stale pointer.
    if (uiFace >= m_kData.uiFaces || uiLevel >= m_kData.uiLevels)
        return D3DERR_INVALIDCALL;
    *ppkSurface = m_kData.Surface(uiFace, uiLevel);
    (*ppkSurface)->AddRef();
    return D3D_OK;
}

// The member bodies are in this source file, so each interface that uses the template has to be
// instantiated here.
template class D3D9TextureImpl<IDirect3DTexture9>;
template class D3D9TextureImpl<IDirect3DCubeTexture9>;
} // namespace detail
