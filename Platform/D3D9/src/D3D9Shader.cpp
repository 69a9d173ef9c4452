/*
 * Implements what the two shader types share: serial numbers, reading back the creation tokens and
 * interface lookup.
 */
#include "D3D9Shader.h"

#include <atomic>
#include <cstring>
#include <type_traits>

namespace detail
{
// Serials start at 1 and may be drawn from several threads.
uint32_t NextD3D9ShaderSerial()
{
    static std::atomic<uint32_t> s_uiSerial{0};
    return ++s_uiSerial;
}

template <class I> HRESULT D3D9Shader<I>::GetFunction(void* pvData, UINT* puiSize)
{
    if (!puiSize)
        return D3DERR_INVALIDCALL;
    UINT uiBytes = static_cast<UINT>(m_kTokens.size() * sizeof(DWORD));
    if (pvData)
    {
        // Too small a buffer leaves *puiSize as passed; a null pvData only asks for the size.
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

// The member bodies live in this source file, so both instantiations must be made here for other
// files to link.
template class D3D9Shader<IDirect3DVertexShader9>;
template class D3D9Shader<IDirect3DPixelShader9>;
} // namespace detail
