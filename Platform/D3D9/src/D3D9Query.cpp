/*
 * Checks a query's calls and tracks its state, while the device does the work. Issue moves the
 * state on, and GetData answers only after an END. Destroy gives the backend slot back through the
 * device.
 */
#include "D3D9Query.h"

#include <cstring>

#include "Direct3DDevice9Base.h"

namespace detail
{
DWORD D3D9Query::GetDataSize()
{
    return m_eType == D3DQUERYTYPE_OCCLUSION ? sizeof(DWORD) : sizeof(BOOL);
}

HRESULT D3D9Query::Issue(DWORD uiFlags)
{
    if (uiFlags != D3DISSUE_BEGIN && uiFlags != D3DISSUE_END)
        return D3DERR_INVALIDCALL;
    // An event has no begin.
    if (m_eType == D3DQUERYTYPE_EVENT && uiFlags == D3DISSUE_BEGIN)
        return D3DERR_INVALIDCALL;
    // The state changes only after the device accepts, so during this call the query still shows
    // its previous state.
    HRESULT hr = m_pkDevice->IssueQuery(*this, uiFlags);
    if (FAILED(hr))
        return hr;
    m_eState = uiFlags == D3DISSUE_BEGIN ? State::Building : State::Issued;
    return D3D_OK;
}

HRESULT D3D9Query::GetData(void* pvData, DWORD uiSize, DWORD uiFlags)
{
    if (m_eState != State::Issued)
        return D3DERR_INVALIDCALL;
    if (pvData && uiSize < GetDataSize())
        return D3DERR_INVALIDCALL;
    DWORD uiValue = 0;
    HRESULT hr = m_pkDevice->QueryResult(*this, (uiFlags & D3DGETDATA_FLUSH) != 0, uiValue);
    // Both result types are four bytes, so one copy serves them; a pending result leaves the
    // buffer untouched.
    if (hr == S_OK && pvData)
        std::memcpy(pvData, &uiValue, sizeof(uiValue));
    return hr;
}

void* D3D9Query::FindInterface(REFIID riid)
{
    if (riid == IID_IUnknown || riid == IID_IDirect3DQuery9)
        return static_cast<IDirect3DQuery9*>(this);
    return nullptr;
}

void D3D9Query::Destroy()
{
    // Device and slot are copied out because the members are gone after the delete.
    Direct3DDevice9Base* pkDevice = m_pkDevice;
    pkDevice->ForgetQuery(*this);
    D3D9GLSlot kSlot = m_kGL;
    delete this;
    D3D9DeviceReleaseInternalRef(pkDevice, kSlot);
}
} // namespace detail
