// ID3DXBuffer: a reference-counted byte block.
#include <atomic>
#include <cstring>
#include <new>

#include "D3DXBuffer.h"

// Implements a reference-counted byte block whose size is fixed at creation and whose pointer
// stays the same until the last Release. D3DXCreateBuffer makes a zeroed block holding one
// reference for the caller, and CreateD3DXTextBuffer builds on it to hand out message text.
const IID IID_ID3DXBuffer = {0x8ba5fb08, 0x5195, 0x40e2, {0xac, 0x58, 0x0d, 0x98, 0x9c, 0x3a, 0x01, 0x02}};

namespace detail
{
class D3DXBufferImpl final : public ID3DXBuffer
{
public:
    // A size of 0 still allocates one byte, so a null pointer can only mean that allocation
    // failed, which is what IsValid tests.
    explicit D3DXBufferImpl(DWORD uiSize) : m_uiSize(uiSize), m_pucData(new (std::nothrow) uint8_t[uiSize ? uiSize : 1])
    {
    }
    bool IsValid() const { return m_pucData != nullptr; }
    HRESULT QueryInterface(REFIID riid, void** ppvObj) override
    {
        if (!ppvObj)
            return E_POINTER;
        *ppvObj = nullptr;
        if (!(riid == IID_IUnknown || riid == IID_ID3DXBuffer))
            return E_NOINTERFACE;
        AddRef();
        *ppvObj = static_cast<ID3DXBuffer*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++m_uiRefs; }
    ULONG Release() override
    {
        // The count is kept in a local because the member is gone after delete this.
        ULONG uiRefs = --m_uiRefs;
        if (uiRefs == 0)
            delete this;
        return uiRefs;
    }
    LPVOID GetBufferPointer() override { return m_pucData; }
    DWORD GetBufferSize() override { return m_uiSize; }

private:
    ~D3DXBufferImpl() override { delete[] m_pucData; }
    std::atomic<ULONG> m_uiRefs{1};
    DWORD m_uiSize;
    uint8_t* m_pucData;
};

ID3DXBuffer* CreateD3DXTextBuffer(const char* pcText)
{
    // The terminator is counted and copied too: "abc" gives a 4-byte buffer.
    size_t stLength = std::strlen(pcText) + 1;
    ID3DXBuffer* pkBuffer = nullptr;
    if (FAILED(D3DXCreateBuffer(static_cast<DWORD>(stLength), &pkBuffer)))
        return nullptr;
    std::memcpy(pkBuffer->GetBufferPointer(), pcText, stLength);
    return pkBuffer;
}
} // namespace detail

HRESULT WINAPI D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer)
{
    if (!ppBuffer)
        return D3DERR_INVALIDCALL;
    auto* pkBuffer = new (std::nothrow) detail::D3DXBufferImpl(NumBytes);
    if (!pkBuffer || !pkBuffer->IsValid())
    {
        // The object starts with one reference, so this Release destroys it; deleting its null
        // data pointer is harmless.
        if (pkBuffer)
            pkBuffer->Release();
        *ppBuffer = nullptr;
        return E_OUTOFMEMORY;
    }
    std::memset(pkBuffer->GetBufferPointer(), 0, NumBytes);
    *ppBuffer = pkBuffer;
    return D3D_OK;
}
