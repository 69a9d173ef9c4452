/*
 * Keeps a copy of a vertex declaration's elements and hands them back to callers, who can ask for
 * the count first and the elements next.
 */
#include "D3D9VertexDeclaration.h"

#include <cstring>

namespace detail
{
D3D9VertexDeclaration::D3D9VertexDeclaration(Direct3DDevice9Base* pkDevice, std::vector<D3DVERTEXELEMENT9> kElements)
    : D3D9DeviceChild(pkDevice), m_kElements(std::move(kElements))
{
}

HRESULT D3D9VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* pkElements, UINT* puiCount)
{
    if (!puiCount)
        return D3DERR_INVALIDCALL;
    // The count includes the end element, so two real elements report 3.
    UINT uiCount = static_cast<UINT>(m_kElements.size());
    // A null array asks for the count only.
    if (pkElements)
    {
        // An array that is too small fails before anything is written, the count included.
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
} // namespace detail
