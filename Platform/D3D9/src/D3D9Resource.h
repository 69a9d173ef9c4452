// D3D9Resource.h: what every resource of the layer shares: its device, pool, usage, priority and GL slot.
#pragma once

#include <cstdint>

#include "D3D9ComObject.h"

namespace detail
{
class Direct3DDevice9Base;

// The GL-side object behind a resource, filled lazily by the GL backend on the context's thread.
struct D3D9GLSlot
{
    uint32_t uiName = 0;     // texture, buffer or renderbuffer name
    uint32_t uiAux = 0;      // framebuffer name for render targets
    uint32_t uiUploaded = 0; // revision last uploaded (0: never)
};

// Internal device references keep the device's memory alive while resources exist; see Direct3DDevice9Base.
void D3D9DeviceAddInternalRef(Direct3DDevice9Base* pkDevice);
void D3D9DeviceReleaseInternalRef(Direct3DDevice9Base* pkDevice, const D3D9GLSlot& kSlot);
IDirect3DDevice9* D3D9DeviceInterface(Direct3DDevice9Base* pkDevice);
// Counts the device's live D3DPOOL_DEFAULT resources (iDelta +1 or -1), which a reset must not find.
void D3D9DeviceCountDefaultPool(Direct3DDevice9Base* pkDevice, int iDelta);

template <class I> class D3D9Resource : public D3D9ComObject<I>
{
public:
    D3D9Resource(Direct3DDevice9Base* pkDevice, D3DRESOURCETYPE eType, DWORD uiUsage, D3DPOOL ePool)
        : m_pkDevice(pkDevice), m_eType(eType), m_uiUsage(uiUsage), m_ePool(ePool)
    {
        D3D9DeviceAddInternalRef(pkDevice);
        if (ePool == D3DPOOL_DEFAULT)
            D3D9DeviceCountDefaultPool(pkDevice, 1);
    }

    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override
    {
        if (!ppDevice)
            return D3DERR_INVALIDCALL;
        *ppDevice = D3D9DeviceInterface(m_pkDevice);
        (*ppDevice)->AddRef();
        return D3D_OK;
    }
    DWORD SetPriority(DWORD uiPriority) override
    {
        DWORD uiOld = m_uiPriority;
        m_uiPriority = uiPriority;
        return uiOld;
    }
    DWORD GetPriority() override { return m_uiPriority; }
    void PreLoad() override {}
    D3DRESOURCETYPE GetType() override { return m_eType; }

    Direct3DDevice9Base* Device() const { return m_pkDevice; }
    DWORD Usage() const { return m_uiUsage; }
    D3DPOOL Pool() const { return m_ePool; }
    D3D9GLSlot& GLSlot() { return m_kGL; }
    uint32_t Revision() const { return m_uiRevision; }
    void Touch() { ++m_uiRevision; }

protected:
    void Destroy() override
    {
        Direct3DDevice9Base* pkDevice = m_pkDevice;
        D3D9GLSlot kSlot = m_kGL;
        if (m_ePool == D3DPOOL_DEFAULT)
            D3D9DeviceCountDefaultPool(pkDevice, -1);
        delete this;
        D3D9DeviceReleaseInternalRef(pkDevice, kSlot);
    }

    Direct3DDevice9Base* m_pkDevice;
    D3DRESOURCETYPE m_eType;
    DWORD m_uiUsage;
    D3DPOOL m_ePool;
    DWORD m_uiPriority = 0;
    D3D9GLSlot m_kGL;
    uint32_t m_uiRevision = 1;
};
} // namespace detail
