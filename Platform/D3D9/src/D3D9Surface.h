// D3D9Surface.h: a surface: a texture level, a cube face level, a render target, a depth-stencil buffer or an
// offscreen plain surface. It keeps its texels in system memory; Lock returns that memory.
#pragma once

#include <memory>

#include "D3D9Resource.h"

namespace detail
{
class D3D9Surface : public D3D9Resource<IDirect3DSurface9>
{
public:
    // pkContainer: the texture owning this level (its references stand for the surface's), or null.
    D3D9Surface(Direct3DDevice9Base* pkDevice, IDirect3DBaseTexture9* pkContainer, UINT uiWidth, UINT uiHeight,
                D3DFORMAT eFormat, DWORD uiUsage, D3DPOOL ePool, D3DMULTISAMPLE_TYPE eMultiSample, bool bLockable);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;

    HRESULT GetContainer(REFIID riid, void** ppContainer) override;
    HRESULT GetDesc(D3DSURFACE_DESC* pDesc) override;
    HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect() override;

    UINT Width() const { return m_uiWidth; }
    UINT Height() const { return m_uiHeight; }
    D3DFORMAT Format() const { return m_eFormat; }
    // Whether the format has stencil bits (a clear of the stencil needs them); known from the format at creation.
    bool HasStencil() const { return m_bStencil; }
    UINT Pitch() const { return m_uiPitch; }
    uint8_t* Bits() { return m_pucBits.get(); }
    size_t ByteSize() const { return m_stSize; }
    bool IsLocked() const { return m_bLocked; }
    IDirect3DBaseTexture9* Container() const { return m_pkContainer; }
    // Set when the newest content is on the GL side (rendered); a lock reads it back first.
    void SetGLContentNewer(bool bNewer) { m_bGLNewer = bNewer; }
    bool IsGLContentNewer() const { return m_bGLNewer; }
    // The system memory changed (a copy into it); the container's revision moves too.
    void MarkChanged();
    // Deletes a texture level; called by its texture only.
    void DestroyOwned() { D3D9Resource::Destroy(); }

    static D3D9Surface* From(IDirect3DSurface9* pkSurface) { return static_cast<D3D9Surface*>(pkSurface); }

protected:
    void* FindInterface(REFIID riid) override;
    void Destroy() override;

private:
    IDirect3DBaseTexture9* m_pkContainer;
    UINT m_uiWidth;
    UINT m_uiHeight;
    D3DFORMAT m_eFormat;
    D3DMULTISAMPLE_TYPE m_eMultiSample;
    bool m_bLockable;
    bool m_bStencil;
    bool m_bLocked = false;
    bool m_bLockReadOnly = false;
    bool m_bGLNewer = false;
    UINT m_uiPitch;
    size_t m_stSize;
    std::unique_ptr<uint8_t[]> m_pucBits;
};
} // namespace detail
