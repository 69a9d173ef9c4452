// D3D9VertexDeclaration.h: a vertex declaration: the elements it was created from, up to the end marker.
#pragma once

#include <vector>

#include "D3D9DeviceChild.h"

namespace detail
{
class D3D9VertexDeclaration : public D3D9DeviceChild<IDirect3DVertexDeclaration9>
{
public:
    // kElements ends with the D3DDECL_END() element.
    D3D9VertexDeclaration(Direct3DDevice9Base* pkDevice, std::vector<D3DVERTEXELEMENT9> kElements);
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* pkElements, UINT* puiCount) override;
    const std::vector<D3DVERTEXELEMENT9>& Elements() const { return m_kElements; }
    static D3D9VertexDeclaration* From(IDirect3DVertexDeclaration9* pkDecl)
    {
        return static_cast<D3D9VertexDeclaration*>(pkDecl);
    }

protected:
    void* FindInterface(REFIID riid) override;

private:
    std::vector<D3DVERTEXELEMENT9> m_kElements;
};
} // namespace detail
