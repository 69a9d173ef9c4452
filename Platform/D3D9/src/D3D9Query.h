// D3D9Query.h: query objects.
#pragma once

#include "D3D9DeviceChild.h"

namespace detail
{
// Event queries only: the device finishes work at each call, so an issued event is always done.
class D3D9Query : public D3D9DeviceChild<IDirect3DQuery9>
{
public:
    D3D9Query(Direct3DDevice9Base* pkDevice, D3DQUERYTYPE eType) : D3D9DeviceChild(pkDevice), m_eType(eType) {}
    D3DQUERYTYPE GetType() override { return m_eType; }
    DWORD GetDataSize() override { return sizeof(BOOL); }
    HRESULT Issue(DWORD uiFlags) override;
    HRESULT GetData(void* pvData, DWORD uiSize, DWORD uiFlags) override;

protected:
    void* FindInterface(REFIID riid) override;

private:
    D3DQUERYTYPE m_eType;
    bool m_bIssued = false;
};
} // namespace detail
