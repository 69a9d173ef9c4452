// D3D9DeviceChild.h: the base of the small device objects that are not resources (vertex declarations, shaders,
// queries): each holds an internal reference on its device.
#pragma once

#include "D3D9Resource.h"

namespace detail
{
template <class I> class D3D9DeviceChild : public D3D9ComObject<I>
{
public:
    explicit D3D9DeviceChild(Direct3DDevice9Base* pkDevice) : m_pkDevice(pkDevice)
    {
        D3D9DeviceAddInternalRef(pkDevice);
    }
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override
    {
        if (!ppDevice)
            return D3DERR_INVALIDCALL;
        *ppDevice = D3D9DeviceInterface(m_pkDevice);
        (*ppDevice)->AddRef();
        return D3D_OK;
    }

protected:
    void Destroy() override
    {
        Direct3DDevice9Base* pkDevice = m_pkDevice;
        delete this;
        D3D9DeviceReleaseInternalRef(pkDevice, D3D9GLSlot{});
    }
    Direct3DDevice9Base* m_pkDevice;
};
} // namespace detail
