/*
 * Stores one level of a volume texture in a zeroed block of system memory and lends it out through
 * box locks. The constructor fixes both pitches, and LockBox uses them to turn a box into an
 * address. A lock records whether it is read-only, and UnlockBox uses that to decide whether the
 * texture's shared revision moves. References, the device and the container are all answered by
 * the owning texture.
 */
#include "D3D9Volume.h"

#include <cstring>

#include "D3D9FormatInfo.h"
#include "D3D9Resource.h"

namespace detail
{
// No reference is taken on the container: it owns this level, and a counted reference back would
// keep both alive forever.
D3D9Volume::D3D9Volume(Direct3DDevice9Base* pkDevice, IDirect3DVolumeTexture9* pkContainer, uint32_t* puiRevision,
                       UINT uiWidth, UINT uiHeight, UINT uiDepth, D3DFORMAT eFormat, DWORD uiUsage, D3DPOOL ePool,
                       bool bLockable)
    : m_pkContainer(pkContainer), m_puiRevision(puiRevision), m_uiWidth(uiWidth),
      m_uiHeight(uiHeight), m_uiDepth(uiDepth), m_eFormat(eFormat), m_uiUsage(uiUsage), m_ePool(ePool),
      m_bLockable(bLockable)
{
    m_uiRowPitch = GetD3D9Pitch(eFormat, uiWidth);
    // Widened to size_t before multiplying, so a large slice does not overflow 32 bits.
    m_stSlicePitch = static_cast<size_t>(m_uiRowPitch) * GetD3D9Rows(eFormat, uiHeight);
    const size_t stSize = m_stSlicePitch * uiDepth;
    // Allocates at least one byte, so even an empty level has a valid address.
    m_pucBits.reset(new uint8_t[stSize ? stSize : 1]);
    std::memset(m_pucBits.get(), 0, stSize);
}

ULONG D3D9Volume::AddRef()
{
    return m_pkContainer->AddRef();
}

ULONG D3D9Volume::Release()
{
    return m_pkContainer->Release();
}

HRESULT D3D9Volume::GetDevice(IDirect3DDevice9** ppDevice)
{
    return m_pkContainer->GetDevice(ppDevice);
}

HRESULT D3D9Volume::GetContainer(REFIID riid, void** ppContainer)
{
    if (!ppContainer)
        return D3DERR_INVALIDCALL;
    *ppContainer = nullptr;
    // QueryInterface decides which interfaces of the texture can be asked for, and adds the
    // caller's reference on success.
    return m_pkContainer->QueryInterface(riid, ppContainer);
}

HRESULT D3D9Volume::GetDesc(D3DVOLUME_DESC* pDesc)
{
    if (!pDesc)
        return D3DERR_INVALIDCALL;
    pDesc->Format = m_eFormat;
    pDesc->Type = D3DRTYPE_VOLUME;
    pDesc->Usage = m_uiUsage;
    pDesc->Pool = m_ePool;
    pDesc->Width = m_uiWidth;
    pDesc->Height = m_uiHeight;
    pDesc->Depth = m_uiDepth;
    return D3D_OK;
}

HRESULT D3D9Volume::LockBox(D3DLOCKED_BOX* pLockedVolume, const D3DBOX* pBox, DWORD Flags)
{
    if (!pLockedVolume)
        return D3DERR_INVALIDCALL;
    // Cleared before the other checks, so a failed lock leaves no old address behind.
    pLockedVolume->pBits = nullptr;
    // One lock at a time for the whole level, even when the boxes would not overlap.
    if (!m_bLockable || m_bLocked)
        return D3DERR_INVALIDCALL;
    // Stays 0 without a box, which locks the level from its first texel.
    size_t stOffset = 0;
    if (pBox)
    {
        // The box must lie inside the level, and on block edges for block-compressed formats.
        if (pBox->Left >= pBox->Right || pBox->Top >= pBox->Bottom || pBox->Front >= pBox->Back ||
            pBox->Right > m_uiWidth || pBox->Bottom > m_uiHeight || pBox->Back > m_uiDepth ||
            !GetD3D9LockOffset(m_eFormat, pBox->Left, pBox->Top, m_uiRowPitch, stOffset))
            return D3DERR_INVALIDCALL;
        // Skips whole slices: with a slice pitch of 4096, Front 2 adds 8192 bytes to the offset
        // within the slice.
        stOffset += pBox->Front * m_stSlicePitch;
    }
    // Set only after the checks have passed, so a refused box does not leave the level locked.
    m_bLocked = true;
    // Kept for UnlockBox, which receives no flags.
    m_bReadOnly = (Flags & D3DLOCK_READONLY) != 0;
    pLockedVolume->RowPitch = static_cast<INT>(m_uiRowPitch);
    pLockedVolume->SlicePitch = static_cast<INT>(m_stSlicePitch);
    pLockedVolume->pBits = m_pucBits.get() + stOffset;
    return D3D_OK;
}

HRESULT D3D9Volume::UnlockBox()
{
    if (!m_bLocked)
        return D3DERR_INVALIDCALL;
    m_bLocked = false;
    // A read-only lock leaves the revision alone, which spares the texture a needless upload.
    if (!m_bReadOnly)
        MarkChanged();
    return D3D_OK;
}

void* D3D9Volume::FindInterface(REFIID riid)
{
    if (riid == IID_IUnknown || riid == IID_IDirect3DVolume9)
        return static_cast<IDirect3DVolume9*>(this);
    return nullptr;
}
} // namespace detail
