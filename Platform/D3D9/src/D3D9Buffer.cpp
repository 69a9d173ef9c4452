/*
 * Implements vertex and index buffers as one template over a zero-filled heap block that is
 * allocated on demand. Lock hands out a pointer into that block, widens the dirty byte range
 * unless the lock is read-only, and counts open locks; Unlock only lowers the count. IndexRange
 * scans a run of indices for its lowest and highest value and reuses its last answer while no lock
 * is open and the revision has not moved.
 */
#include "D3D9Buffer.h"

#include <algorithm>
#include <cstring>

namespace detail
{
// The indices 7, 3, 9 give 3 and 9; an empty run gives 0 and 0. Nothing is bounds-checked, so the
// caller must make sure that uiCount indices really lie behind the pointer.
void D3D9ScanIndices(const uint8_t* pucIndices, bool b32, UINT uiCount, UINT& uiMin, UINT& uiMax)
{
    uiMin = uiMax = 0;
    if (uiCount == 0)
        return;
    // The limits start reversed so that the first index replaces both.
    uint32_t uiLow = 0xFFFFFFFFu, uiHigh = 0;
    if (b32)
    {
        for (UINT ui = 0; ui < uiCount; ++ui)
        {
            uint32_t uiIndex;
            // memcpy reads the index without requiring pucIndices to be aligned.
            std::memcpy(&uiIndex, pucIndices + ui * 4, 4);
            uiLow = std::min(uiLow, uiIndex);
            uiHigh = std::max(uiHigh, uiIndex);
        }
    }
    else
    {
        for (UINT ui = 0; ui < uiCount; ++ui)
        {
            uint16_t usIndex;
            std::memcpy(&usIndex, pucIndices + ui * 2, 2);
            uiLow = std::min<uint32_t>(uiLow, usIndex);
            uiHigh = std::max<uint32_t>(uiHigh, usIndex);
        }
    }
    uiMin = uiLow;
    uiMax = uiHigh;
}

// The whole buffer starts out dirty, and no memory is allocated yet.
template <class I, class DESC>
D3D9Buffer<I, DESC>::D3D9Buffer(Direct3DDevice9Base* pkDevice, D3DRESOURCETYPE eType, UINT uiLength, DWORD uiUsage,
                                D3DFORMAT eFormat, DWORD uiFVF, D3DPOOL ePool)
    : D3D9Resource<I>(pkDevice, eType, uiUsage, ePool), m_uiLength(uiLength), m_eFormat(eFormat), m_uiFVF(uiFVF),
      m_uiDirtyBegin(0), m_uiDirtyEnd(uiLength)
{
}

template <class I, class DESC> D3D9Buffer<I, DESC>::~D3D9Buffer()
{
    // The pointer is still null if the bits were never needed, and delete[] accepts that.
    delete[] m_pucBits.load(std::memory_order_relaxed);
}

template <class I, class DESC> uint8_t* D3D9Buffer<I, DESC>::AllocateBits()
{
    uint8_t* pucNew = new uint8_t[m_uiLength]();
    uint8_t* pucExpected = nullptr;
    // Two threads touching a fresh buffer at once: the first allocation stays, the other is given back.
    if (m_pucBits.compare_exchange_strong(pucExpected, pucNew, std::memory_order_acq_rel))
        return pucNew;
    // The failed exchange has put the winner's pointer into pucExpected.
    delete[] pucNew;
    return pucExpected;
}

template <class I, class DESC>
HRESULT D3D9Buffer<I, DESC>::Lock(UINT uiOffset, UINT uiSize, void** ppvData, DWORD uiFlags)
{
    if (!ppvData)
        return D3DERR_INVALIDCALL;
    *ppvData = nullptr;
    // Subtracting instead of adding keeps a huge uiSize from wrapping around. With length 100 and
    // offset 40, size 60 passes and 61 fails.
    if (uiOffset > m_uiLength || (uiSize && uiSize > m_uiLength - uiOffset))
        return D3DERR_INVALIDCALL;
    if (uiSize == 0)
        uiSize = m_uiLength - uiOffset;
    // A single range covers all writes, gaps included: 10..20 joined with 50..60 becomes 10..60.
    if (!(uiFlags & D3DLOCK_READONLY))
    {
        m_uiDirtyBegin = std::min(m_uiDirtyBegin, uiOffset);
        m_uiDirtyEnd = std::max(m_uiDirtyEnd, uiOffset + uiSize);
    }
    // Every lock, even a read-only one, hands out writable memory: the cached index range goes with it.
    this->Touch();
    ++m_uiLocks;
    *ppvData = Bits() + uiOffset;
    return D3D_OK;
}

template <class I, class DESC> HRESULT D3D9Buffer<I, DESC>::Unlock()
{
    // Refusing an unmatched call keeps the unsigned count from wrapping below zero.
    if (m_uiLocks == 0)
        return D3DERR_INVALIDCALL;
    --m_uiLocks;
    return D3D_OK;
}

template <class I, class DESC>
void D3D9Buffer<I, DESC>::IndexRange(UINT uiStart, UINT uiCount, UINT& uiMin, UINT& uiMax)
{
    IndexRangeCache& kC = m_kIndexRange;
    // An open lock bypasses the cache because its holder can still write without changing the
    // revision. Revision 0 marks an empty cache.
    if (m_uiLocks == 0 && kC.uiRevision != 0 && kC.uiRevision == this->Revision() && kC.uiStart == uiStart &&
        kC.uiCount == uiCount)
    {
        uiMin = kC.uiMin;
        uiMax = kC.uiMax;
        return;
    }
    bool b32 = m_eFormat == D3DFMT_INDEX32;
    // uiStart counts indices, not bytes: 6 means byte 12 with 16-bit indices and byte 24 with
    // 32-bit ones.
    D3D9ScanIndices(Bits() + static_cast<size_t>(uiStart) * (b32 ? 4 : 2), b32, uiCount, uiMin, uiMax);
    if (m_uiLocks == 0)
        kC = {this->Revision(), uiStart, uiCount, uiMin, uiMax};
}

template <class I, class DESC> HRESULT D3D9Buffer<I, DESC>::GetDesc(DESC* pkDesc)
{
    if (!pkDesc)
        return D3DERR_INVALIDCALL;
    pkDesc->Format = m_eFormat;
    pkDesc->Type = this->m_eType;
    pkDesc->Usage = this->m_uiUsage;
    pkDesc->Pool = this->m_ePool;
    pkDesc->Size = m_uiLength;
    // Compiled only for the vertex description, so DESC needs no FVF member otherwise.
    if constexpr (std::is_same_v<DESC, D3DVERTEXBUFFER_DESC>)
        pkDesc->FVF = m_uiFVF;
    return D3D_OK;
}

// The cast to I* matters because the result travels as void* and must point at the interface part
// of the object. No reference is added here.
template <class I, class DESC> void* D3D9Buffer<I, DESC>::FindInterface(REFIID riid)
{
    if (riid == IID_IUnknown || riid == IID_IDirect3DResource9)
        return static_cast<I*>(this);
    if constexpr (std::is_same_v<I, IDirect3DVertexBuffer9>)
    {
        if (riid == IID_IDirect3DVertexBuffer9)
            return static_cast<I*>(this);
    }
    else
    {
        if (riid == IID_IDirect3DIndexBuffer9)
            return static_cast<I*>(this);
    }
    return nullptr;
}

// The template bodies live in this source file, so other files can link only against the
// instantiations named here.
template class D3D9Buffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
template class D3D9Buffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;
} // namespace detail
