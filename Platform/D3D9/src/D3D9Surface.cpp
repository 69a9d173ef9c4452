/*
 * Holds a surface's texels in system memory and hands them out through locks. LockRect first
 * fetches newer content from the GL side, and UnlockRect marks the memory as changed unless the
 * lock was read-only. A surface inside a texture passes its reference counting to that texture,
 * while a standalone one counts for itself.
 */
#include "D3D9Surface.h"

#include <cstring>

#include "D3D9FormatInfo.h"
#include "D3D9TextureData.h"
#include "Direct3DDevice9Base.h"

namespace detail
{
D3D9Surface::D3D9Surface(Direct3DDevice9Base* pkDevice, IDirect3DBaseTexture9* pkContainer, UINT uiWidth, UINT uiHeight,
                         D3DFORMAT eFormat, DWORD uiUsage, D3DPOOL ePool, D3DMULTISAMPLE_TYPE eMultiSample,
                         bool bLockable)
    : D3D9Resource(pkDevice, D3DRTYPE_SURFACE, uiUsage, ePool), m_pkContainer(pkContainer), m_uiWidth(uiWidth),
      m_uiHeight(uiHeight), m_eFormat(eFormat), m_eMultiSample(eMultiSample), m_bLockable(bLockable),
      m_bStencil(GetD3D9FormatInfo(eFormat).bStencil)
{
    m_uiPitch = GetD3D9Pitch(eFormat, uiWidth);
    m_stSize = static_cast<size_t>(m_uiPitch) * GetD3D9Rows(eFormat, uiHeight);
    // At least one byte is allocated, even for a size of 0; the texels start as zeros.
    m_pucBits.reset(new uint8_t[m_stSize ? m_stSize : 1]);
    std::memset(m_pucBits.get(), 0, m_stSize);
}

ULONG D3D9Surface::AddRef()
{
    // Holding a level thus keeps the whole texture alive, and the level is not deleted by its own
    // count.
    return m_pkContainer ? m_pkContainer->AddRef() : D3D9Resource::AddRef();
}

ULONG D3D9Surface::Release()
{
    return m_pkContainer ? m_pkContainer->Release() : D3D9Resource::Release();
}

HRESULT D3D9Surface::GetDevice(IDirect3DDevice9** ppDevice)
{
    return D3D9Resource::GetDevice(ppDevice);
}

void D3D9Surface::Destroy()
{
    D3D9Resource::Destroy();
}

HRESULT D3D9Surface::GetContainer(REFIID riid, void** ppContainer)
{
    if (!ppContainer)
        return D3DERR_INVALIDCALL;
    *ppContainer = nullptr;
    if (m_pkContainer)
        return m_pkContainer->QueryInterface(riid, ppContainer);
    // A surface without a texture names the device as its container.
    return D3D9DeviceInterface(m_pkDevice)->QueryInterface(riid, ppContainer);
}

HRESULT D3D9Surface::GetDesc(D3DSURFACE_DESC* pDesc)
{
    if (!pDesc)
        return D3DERR_INVALIDCALL;
    pDesc->Format = m_eFormat;
    pDesc->Type = D3DRTYPE_SURFACE;
    pDesc->Usage = m_uiUsage;
    pDesc->Pool = m_ePool;
    pDesc->MultiSampleType = m_eMultiSample;
    pDesc->MultiSampleQuality = 0;
    pDesc->Width = m_uiWidth;
    pDesc->Height = m_uiHeight;
    return D3D_OK;
}

HRESULT D3D9Surface::LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags)
{
    if (!pLockedRect)
        return D3DERR_INVALIDCALL;
    pLockedRect->pBits = nullptr;
    pLockedRect->Pitch = 0;
    // One lock at a time: a second one fails until UnlockRect.
    if (!m_bLockable || m_bLocked)
        return D3DERR_INVALIDCALL;
    size_t stOffset = 0;
    if (pRect)
    {
        // Negative edges are refused before the casts, which would turn them into huge unsigned
        // values. Empty rectangles fail too.
        if (pRect->left < 0 || pRect->top < 0 || pRect->right <= pRect->left || pRect->bottom <= pRect->top ||
            static_cast<UINT>(pRect->right) > m_uiWidth || static_cast<UINT>(pRect->bottom) > m_uiHeight ||
            !GetD3D9LockOffset(m_eFormat, static_cast<UINT>(pRect->left), static_cast<UINT>(pRect->top), m_uiPitch,
                               stOffset))
            return D3DERR_INVALIDCALL;
    }
    if (m_bGLNewer)
    {
        // Done before m_bLocked is set, so a failed read-back leaves the surface unlocked.
        HRESULT hr = m_pkDevice->ReadBack(this);
        if (FAILED(hr))
            return hr;
    }
    m_bLocked = true;
    m_bLockReadOnly = (Flags & D3DLOCK_READONLY) != 0;
    pLockedRect->pBits = m_pucBits.get() + stOffset;
    // The pitch is that of the full surface, even for a partial rectangle.
    pLockedRect->Pitch = static_cast<INT>(m_uiPitch);
    return D3D_OK;
}

HRESULT D3D9Surface::UnlockRect()
{
    if (!m_bLocked)
        return D3DERR_INVALIDCALL;
    m_bLocked = false;
    if (!m_bLockReadOnly)
        MarkChanged();
    return D3D_OK;
}

// Moves the revision on and makes system memory the newest copy. For a texture level the texture's
// shared revision advances as well.
void D3D9Surface::MarkChanged()
{
    Touch();
    m_bGLNewer = false;
    if (D3D9TextureData* pkData = D3D9TextureData::From(m_pkContainer))
        ++*pkData->puiRevision;
}

void* D3D9Surface::FindInterface(REFIID riid)
{
    if (riid == IID_IUnknown || riid == IID_IDirect3DResource9 || riid == IID_IDirect3DSurface9)
        return static_cast<IDirect3DSurface9*>(this);
    return nullptr;
}
} // namespace detail
