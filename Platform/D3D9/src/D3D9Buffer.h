// D3D9Buffer.h: vertex and index buffers in system memory. Lock returns the memory itself, so DISCARD and
// NOOVERWRITE cost nothing; every unlock that may have written widens the dirty range the GL backend uploads.
// The memory is zero-filled on first use (a lock, a draw or an index scan), not at creation, so that a buffer
// created and released without being filled (a pool's spare room) costs no zero-filling.
#pragma once

#include <atomic>

#include "D3D9Resource.h"

namespace detail
{
// The smallest and largest of uiCount 16- or 32-bit index values; both 0 when uiCount is 0.
void D3D9ScanIndices(const uint8_t* pucIndices, bool b32, UINT uiCount, UINT& uiMin, UINT& uiMax);

template <class I, class DESC> class D3D9Buffer : public D3D9Resource<I>
{
public:
    D3D9Buffer(Direct3DDevice9Base* pkDevice, D3DRESOURCETYPE eType, UINT uiLength, DWORD uiUsage, D3DFORMAT eFormat,
               DWORD uiFVF, D3DPOOL ePool);
    ~D3D9Buffer() override;

    HRESULT Lock(UINT uiOffset, UINT uiSize, void** ppvData, DWORD uiFlags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(DESC* pkDesc) override;

    // The buffer's bytes, zero-filled when first asked for; any thread.
    uint8_t* Bits()
    {
        uint8_t* pucBits = m_pucBits.load(std::memory_order_acquire);
        return pucBits ? pucBits : AllocateBits();
    }
    UINT Length() const { return m_uiLength; }
    D3DFORMAT Format() const { return m_eFormat; }
    // The byte range written since the GL copy was last brought up to date; empty when begin >= end.
    UINT DirtyBegin() const { return m_uiDirtyBegin; }
    UINT DirtyEnd() const { return m_uiDirtyEnd; }
    void ClearDirty()
    {
        m_uiDirtyBegin = m_uiLength;
        m_uiDirtyEnd = 0;
    }
    // Index buffers: the smallest and largest index value among uiCount indices from uiStart (the caller checked
    // that they lie in the buffer). The answer for the last range asked is kept until the buffer is locked again;
    // while a lock is open the indices are scanned every time.
    void IndexRange(UINT uiStart, UINT uiCount, UINT& uiMin, UINT& uiMax);

protected:
    void* FindInterface(REFIID riid) override;

private:
    uint8_t* AllocateBits();

    UINT m_uiLength;
    D3DFORMAT m_eFormat;
    DWORD m_uiFVF;
    UINT m_uiLocks = 0;
    UINT m_uiDirtyBegin;
    UINT m_uiDirtyEnd = 0;
    std::atomic<uint8_t*> m_pucBits{nullptr};
    struct IndexRangeCache
    {
        uint32_t uiRevision = 0; // 0: nothing cached
        UINT uiStart = 0, uiCount = 0, uiMin = 0, uiMax = 0;
    } m_kIndexRange;
};

using D3D9VertexBuffer = D3D9Buffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
using D3D9IndexBuffer = D3D9Buffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;
} // namespace detail
