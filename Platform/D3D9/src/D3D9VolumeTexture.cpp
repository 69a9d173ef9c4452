/*
 * Builds a volume texture as a list of separately stored levels and routes level calls to them.
 * The constructor fills the data shared with the other texture kinds and creates the levels, which
 * all move this texture's one revision when their contents change. Level calls check the index
 * here, then the level does its own checks on the box and lock state. The levels live until the
 * destructor deletes them.
 */
#include "D3D9VolumeTexture.h"

#include <algorithm>

#include "D3D9Volume.h"

namespace detail
{
// Depth counts as much as the other sides: 16x4x32 starts from 32 and gives 6 levels.
UINT D3D9FullVolumeLevelCount(UINT uiWidth, UINT uiHeight, UINT uiDepth)
{
    UINT uiLevels = 1;
    for (UINT uiSize = std::max({uiWidth, uiHeight, uiDepth}); uiSize > 1; uiSize >>= 1)
        ++uiLevels;
    return uiLevels;
}

// uiLevels must already be the real count, at least 1; a 0 is not expanded here and would leave
// the texture without levels.
D3D9VolumeTexture::D3D9VolumeTexture(Direct3DDevice9Base* pkDevice, UINT uiWidth, UINT uiHeight, UINT uiDepth,
                                     UINT uiLevels, DWORD uiUsage, D3DFORMAT eFormat, D3DPOOL ePool)
    : D3D9Resource(pkDevice, D3DRTYPE_VOLUMETEXTURE, uiUsage, ePool)
{
    m_kData.uiWidth = uiWidth;
    m_kData.uiHeight = uiHeight;
    m_kData.uiDepth = uiDepth;
    m_kData.uiLevels = uiLevels;
    m_kData.eFormat = eFormat;
    // Both pointers lead to members of this object's base and are valid only during its lifetime.
    m_kData.pkGL = &m_kGL;
    m_kData.puiRevision = &m_uiRevision;
    m_kData.uiUsage = uiUsage;
    m_kData.ePool = ePool;
    // In the default pool only dynamic textures can be locked; in other pools all can.
    const bool bLockable = ePool != D3DPOOL_DEFAULT || (uiUsage & D3DUSAGE_DYNAMIC);
    // Each side halves on its own and stops at 1: level 2 of 16x4x2 is 4x1x1. The order of
    // creation makes the list index the level number.
    for (UINT uiLevel = 0; uiLevel < uiLevels; ++uiLevel)
        m_kData.kVolumes.push_back(new D3D9Volume(pkDevice, this, &m_uiRevision, std::max(1u, uiWidth >> uiLevel),
                                                  std::max(1u, uiHeight >> uiLevel), std::max(1u, uiDepth >> uiLevel),
                                                  eFormat, uiUsage & D3DUSAGE_DYNAMIC, ePool, bLockable));
}

D3D9VolumeTexture::~D3D9VolumeTexture()
{
    // Callers' references to a level are counted on the texture, so none should remain when the
    // levels are deleted here.
    for (D3D9Volume* pkVolume : m_kData.kVolumes)
        pkVolume->DestroyOwned();
}

DWORD D3D9VolumeTexture::SetLOD(DWORD uiLOD)
{
    DWORD uiOld = m_kData.uiLOD;
    // Outside the managed pool the stored LOD stays at 0 and the call only reports it.
    if (m_ePool == D3DPOOL_MANAGED)
    {
        // Limits the value to the last level: with 6 levels, 10 becomes 5.
        m_kData.uiLOD = std::min<DWORD>(uiLOD, m_kData.uiLevels - 1);
        Touch();
    }
    return uiOld;
}

HRESULT D3D9VolumeTexture::SetAutoGenFilterType(D3DTEXTUREFILTERTYPE eFilter)
{
    // Other filters are refused and the previous choice stays.
    if (eFilter != D3DTEXF_POINT && eFilter != D3DTEXF_LINEAR)
        return D3DERR_INVALIDCALL;
    m_kData.eAutoGenFilter = eFilter;
    return D3D_OK;
}

HRESULT D3D9VolumeTexture::GetLevelDesc(UINT uiLevel, D3DVOLUME_DESC* pkDesc)
{
    if (uiLevel >= m_kData.uiLevels || !pkDesc)
        return D3DERR_INVALIDCALL;
    // The level reports its own reduced size, not that of the texture.
    return m_kData.kVolumes[uiLevel]->GetDesc(pkDesc);
}

HRESULT D3D9VolumeTexture::GetVolumeLevel(UINT uiLevel, IDirect3DVolume9** ppkVolume)
{
    if (!ppkVolume)
        return D3DERR_INVALIDCALL;
    *ppkVolume = nullptr;
    // Fails with the output already null, so the caller never sees an old pointer.
    if (uiLevel >= m_kData.uiLevels)
        return D3DERR_INVALIDCALL;
    *ppkVolume = m_kData.kVolumes[uiLevel];
    (*ppkVolume)->AddRef();
    return D3D_OK;
}

HRESULT D3D9VolumeTexture::LockBox(UINT uiLevel, D3DLOCKED_BOX* pkLocked, const D3DBOX* pkBox, DWORD uiFlags)
{
    if (uiLevel >= m_kData.uiLevels)
        return D3DERR_INVALIDCALL;
    // Locks are held per level, so different levels can be locked at the same time.
    return m_kData.kVolumes[uiLevel]->LockBox(pkLocked, pkBox, uiFlags);
}

HRESULT D3D9VolumeTexture::UnlockBox(UINT uiLevel)
{
    if (uiLevel >= m_kData.uiLevels)
        return D3DERR_INVALIDCALL;
    return m_kData.kVolumes[uiLevel]->UnlockBox();
}

HRESULT D3D9VolumeTexture::AddDirtyBox(const D3DBOX*)
{
    // The box is ignored, so any box has the same effect as none.
    Touch();
    return D3D_OK;
}

void* D3D9VolumeTexture::FindInterface(REFIID riid)
{
    // Answers for the interface and each of its bases with the same address.
    if (riid == IID_IUnknown || riid == IID_IDirect3DResource9 || riid == IID_IDirect3DBaseTexture9 ||
        riid == IID_IDirect3DVolumeTexture9)
        return static_cast<IDirect3DVolumeTexture9*>(this);
    return nullptr;
}
} // namespace detail
