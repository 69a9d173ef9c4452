#include "D3D9Buffer.h"

#include <algorithm>
#include <cstring>

namespace detail
{
template <class I, class DESC>
D3D9Buffer<I, DESC>::D3D9Buffer(Direct3DDevice9Base* pkDevice, D3DRESOURCETYPE eType, UINT uiLength, DWORD uiUsage,
                                D3DFORMAT eFormat, DWORD uiFVF, D3DPOOL ePool)
    : D3D9Resource<I>(pkDevice, eType, uiUsage, ePool), m_uiLength(uiLength), m_eFormat(eFormat), m_uiFVF(uiFVF),
      m_uiDirtyBegin(0), m_uiDirtyEnd(uiLength), m_pucBits(new uint8_t[uiLength])
{
    std::memset(m_pucBits.get(), 0, uiLength);
}

template <class I, class DESC>
HRESULT D3D9Buffer<I, DESC>::Lock(UINT uiOffset, UINT uiSize, void** ppvData, DWORD uiFlags)
{
    if (!ppvData)
        return D3DERR_INVALIDCALL;
    *ppvData = nullptr;
    if (uiOffset > m_uiLength || (uiSize && uiSize > m_uiLength - uiOffset))
        return D3DERR_INVALIDCALL;
    if (uiSize == 0)
        uiSize = m_uiLength - uiOffset;
    if (!(uiFlags & D3DLOCK_READONLY))
    {
        m_uiDirtyBegin = std::min(m_uiDirtyBegin, uiOffset);
        m_uiDirtyEnd = std::max(m_uiDirtyEnd, uiOffset + uiSize);
        this->Touch();
    }
    ++m_uiLocks;
    *ppvData = m_pucBits.get() + uiOffset;
    return D3D_OK;
}

template <class I, class DESC> HRESULT D3D9Buffer<I, DESC>::Unlock()
{
    if (m_uiLocks == 0)
        return D3DERR_INVALIDCALL;
    --m_uiLocks;
    return D3D_OK;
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
    if constexpr (std::is_same_v<DESC, D3DVERTEXBUFFER_DESC>)
        pkDesc->FVF = m_uiFVF;
    return D3D_OK;
}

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

template class D3D9Buffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
template class D3D9Buffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;
} // namespace detail
