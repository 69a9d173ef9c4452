#include "D3D9Query.h"

#include <cstring>

namespace detail
{
HRESULT D3D9Query::Issue(DWORD uiFlags)
{
    if (uiFlags & D3DISSUE_END)
        m_bIssued = true;
    return D3D_OK;
}

HRESULT D3D9Query::GetData(void* pvData, DWORD uiSize, DWORD)
{
    if (!m_bIssued)
        return D3DERR_INVALIDCALL;
    if (pvData && uiSize >= sizeof(BOOL))
    {
        BOOL bDone = TRUE;
        std::memcpy(pvData, &bDone, sizeof(BOOL));
    }
    return S_OK;
}

void* D3D9Query::FindInterface(REFIID riid)
{
    if (riid == IID_IUnknown || riid == IID_IDirect3DQuery9)
        return static_cast<IDirect3DQuery9*>(this);
    return nullptr;
}
} // namespace detail
