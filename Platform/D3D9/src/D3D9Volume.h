// D3D9Volume.h: one level of a volume texture: its texels in system memory, slices one after another, each slice
// rows top to bottom at the level's row pitch. Its references are its texture's.
#pragma once

#include <memory>

#include "D3D9ComObject.h"

namespace detail
{
class Direct3DDevice9Base;

class D3D9Volume : public D3D9ComObject<IDirect3DVolume9>
{
public:
    // pkContainer owns the volume; puiRevision is its revision, moved when a lock ends.
    D3D9Volume(Direct3DDevice9Base* pkDevice, IDirect3DVolumeTexture9* pkContainer, uint32_t* puiRevision, UINT uiWidth,
               UINT uiHeight, UINT uiDepth, D3DFORMAT eFormat, DWORD uiUsage, D3DPOOL ePool, bool bLockable);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    HRESULT GetContainer(REFIID riid, void** ppContainer) override;
    HRESULT GetDesc(D3DVOLUME_DESC* pDesc) override;
    HRESULT LockBox(D3DLOCKED_BOX* pLockedVolume, const D3DBOX* pBox, DWORD Flags) override;
    HRESULT UnlockBox() override;

    UINT Width() const { return m_uiWidth; }
    UINT Height() const { return m_uiHeight; }
    UINT Depth() const { return m_uiDepth; }
    UINT RowPitch() const { return m_uiRowPitch; }
    size_t SlicePitch() const { return m_stSlicePitch; }
    uint8_t* Bits() { return m_pucBits.get(); }
    size_t ByteSize() const { return m_stSlicePitch * m_uiDepth; }
    bool IsLocked() const { return m_bLocked; }
    // The memory changed (a copy into it): the texture uploads it again.
    void MarkChanged() { ++*m_puiRevision; }
    // Deletes the level; called by its texture only.
    void DestroyOwned() { delete this; }

protected:
    void* FindInterface(REFIID riid) override;

private:
    IDirect3DVolumeTexture9* m_pkContainer;
    uint32_t* m_puiRevision;
    UINT m_uiWidth, m_uiHeight, m_uiDepth;
    D3DFORMAT m_eFormat;
    DWORD m_uiUsage;
    D3DPOOL m_ePool;
    bool m_bLockable;
    bool m_bLocked = false;
    bool m_bReadOnly = false;
    UINT m_uiRowPitch;
    size_t m_stSlicePitch;
    std::unique_ptr<uint8_t[]> m_pucBits;
};
} // namespace detail
