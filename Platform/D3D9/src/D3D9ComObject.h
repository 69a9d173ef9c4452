// D3D9ComObject.h: reference counting and QueryInterface shared by the layer's COM objects.
#pragma once

#include <atomic>

#include "d3d9.h"

namespace detail
{
// Counts references for one COM interface I; the object deletes itself at zero through Destroy().
template <class I> class D3D9ComObject : public I
{
public:
    ULONG AddRef() override { return ++m_uiRefs; }
    ULONG Release() override
    {
        ULONG uiRefs = --m_uiRefs;
        if (uiRefs == 0)
            Destroy();
        return uiRefs;
    }
    HRESULT QueryInterface(REFIID riid, void** ppvObj) override
    {
        if (!ppvObj)
            return E_POINTER;
        *ppvObj = nullptr;
        void* pvFound = FindInterface(riid);
        if (!pvFound)
            return E_NOINTERFACE;
        AddRef();
        *ppvObj = pvFound;
        return S_OK;
    }

protected:
    virtual void* FindInterface(REFIID riid) = 0;
    virtual void Destroy() { delete this; }
    std::atomic<ULONG> m_uiRefs{1};
};
} // namespace detail
