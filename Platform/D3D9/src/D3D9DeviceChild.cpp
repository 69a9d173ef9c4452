/*
 * Implements the small device objects: vertex declarations and shaders hand back a copy of the
 * data they were created with, and queries report completion once their end was issued. The
 * copying getters follow the two-call pattern, where a null buffer asks for the size.
 */
#include "D3D9DeviceChild.h"

#include <atomic>
#include <cstring>

namespace detail
{
// Pre-increment makes the first serial 1, and the atomic counter gives threads that create shaders
// at the same time different numbers.
uint32_t NextD3D9ShaderSerial()
{
    static std::atomic<uint32_t> s_uiSerial{0};
    return ++s_uiSerial;
}

D3D9VertexDeclaration::D3D9VertexDeclaration(Direct3DDevice9Base* pkDevice, std::vector<D3DVERTEXELEMENT9> kElements)
    : D3D9DeviceChild(pkDevice), m_kElements(std::move(kElements))
{
}

// The count is in elements, not bytes. If the caller's array is too small, nothing is copied and
// the count is left as it was.
HRESULT D3D9VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* pkElements, UINT* puiCount)
{
    if (!puiCount)
        return D3DERR_INVALIDCALL;
    UINT uiCount = static_cast<UINT>(m_kElements.size());
    if (pkElements)
    {
        if (*puiCount < uiCount)
            return D3DERR_INVALIDCALL;
        std::memcpy(pkElements, m_kElements.data(), uiCount * sizeof(D3DVERTEXELEMENT9));
    }
    *puiCount = uiCount;
    return D3D_OK;
}

void* D3D9VertexDeclaration::FindInterface(REFIID riid)
{
    if (riid == IID_IUnknown || riid == IID_IDirect3DVertexDeclaration9)
        return static_cast<IDirect3DVertexDeclaration9*>(this);
    return nullptr;
}

// Sizes are in bytes: 10 tokens need 40, so a buffer of 36 gets D3DERR_MOREDATA and stays
// untouched.
template <class I> HRESULT D3D9Shader<I>::GetFunction(void* pvData, UINT* puiSize)
{
    if (!puiSize)
        return D3DERR_INVALIDCALL;
    UINT uiBytes = static_cast<UINT>(m_kTokens.size() * sizeof(DWORD));
    if (pvData)
    {
        if (*puiSize < uiBytes)
            return D3DERR_MOREDATA;
        std::memcpy(pvData, m_kTokens.data(), uiBytes);
    }
    *puiSize = uiBytes;
    return D3D_OK;
}

template <class I> void* D3D9Shader<I>::FindInterface(REFIID riid)
{
    if (riid == IID_IUnknown)
        return static_cast<I*>(this);
    if constexpr (std::is_same_v<I, IDirect3DVertexShader9>)
    {
        if (riid == IID_IDirect3DVertexShader9)
            return static_cast<I*>(this);
    }
    else
    {
        if (riid == IID_IDirect3DPixelShader9)
            return static_cast<I*>(this);
    }
    return nullptr;
}

// The template's bodies live in this source file, so both shader kinds must be instantiated here
// for other files to link.
template class D3D9Shader<IDirect3DVertexShader9>;
template class D3D9Shader<IDirect3DPixelShader9>;

HRESULT D3D9Query::Issue(DWORD uiFlags)
{
    if (uiFlags & D3DISSUE_END)
        m_bIssued = true;
    return D3D_OK;
}

HRESULT D3D9Query::GetData(void* pvData, DWORD uiSize, DWORD)
{
    // Data can be asked for only after an Issue with D3DISSUE_END; the flag is not cleared here,
    // so repeated polls succeed.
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
