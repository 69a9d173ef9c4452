// D3D9SwapChain.h: the device's implicit swap chain; it answers for the back buffer and presents through the
// device.
#pragma once

#include "Direct3DDevice9Base.h"

namespace detail
{
// Holds the device by plain pointer and takes no reference on it. Since AddRef and Release go to
// the device, a caller that keeps the chain keeps the device alive, and the chain has no count of
// its own that could reach zero.
class D3D9SwapChain : public D3D9ComObject<IDirect3DSwapChain9>
{
public:
    explicit D3D9SwapChain(Direct3DDevice9Base* pkDevice) : m_pkDevice(pkDevice) {}
    // The swap chain's references are the device's.
    ULONG AddRef() override { return m_pkDevice->AddRef(); }
    ULONG Release() override { return m_pkDevice->Release(); }
    HRESULT Present(const RECT* pkSource, const RECT* pkDest, HWND hWnd, const RGNDATA* pkDirty, DWORD) override
    {
        // The flags argument is dropped here, because the device's Present takes none.
        return m_pkDevice->Present(pkSource, pkDest, hWnd, pkDirty);
    }
    HRESULT GetBackBuffer(UINT uiIndex, D3DBACKBUFFER_TYPE eType, IDirect3DSurface9** ppkSurface) override
    {
        // The leading 0 is the swap chain index, which names the implicit chain.
        return m_pkDevice->GetBackBuffer(0, uiIndex, eType, ppkSurface);
    }
    HRESULT GetDisplayMode(D3DDISPLAYMODE* pkMode) override { return m_pkDevice->GetDisplayMode(0, pkMode); }
    HRESULT GetDevice(IDirect3DDevice9** ppkDevice) override
    {
        if (!ppkDevice)
            return D3DERR_INVALIDCALL;
        // The caller receives its own reference and has to release it.
        m_pkDevice->AddRef();
        *ppkDevice = m_pkDevice;
        return D3D_OK;
    }
    HRESULT GetPresentParameters(D3DPRESENT_PARAMETERS* pkParameters) override
    {
        if (!pkParameters)
            return D3DERR_INVALIDCALL;
        *pkParameters = m_pkDevice->PresentParameters();
        return D3D_OK;
    }
    // Release never deletes this object, so its owner ends it here; it must have been created with
    // new.
    void DestroyOwned() { delete this; }

protected:
    void* FindInterface(REFIID riid) override
    {
        return (riid == IID_IUnknown || riid == IID_IDirect3DSwapChain9) ? static_cast<IDirect3DSwapChain9*>(this)
                                                                         : nullptr;
    }

private:
    Direct3DDevice9Base* m_pkDevice;
};
} // namespace detail
