/*
 * Manages what a packed mesh owns: the parallel arrays of strides and vertex-buffer ranges, the
 * vertex declaration and the index buffer. SetStreamCount sizes the arrays first, since SetStride
 * and SetRange ignore streams beyond the count. Ranges are given back through m_pkGroup, so a null
 * group means that nothing is returned. The FVF and the declaration exclude each other: setting
 * one clears the other.
 */
#include "NiDX9MeshStreamData.h"

#include <d3d9.h>

#include "NiDX9GeometryGroupBase.h"
#include "NiDX9VertexBufferPool.h"
#include "NiEngineAlloc.h"

NiDX9MeshStreamData::~NiDX9MeshStreamData()
{
    // Ranges go back before the arrays are freed, because FreeRange works on this object's stream
    // slots.
    for (std::uint32_t ui = 0; ui < m_uiStreamCount; ++ui)
    {
        if (m_ppkRanges[ui] && m_pkGroup)
            m_pkGroup->FreeRange(this, ui);
    }
    ReleaseIndexBuffer();
    NiEngineFree(m_puiStrides);
    NiEngineFree(m_ppkRanges);
    if (m_pkDeclaration)
        m_pkDeclaration->Release();
}

bool NiDX9MeshStreamData::HasVertexComponent(std::uint32_t uiComponent) const
{
    switch (uiComponent)
    {
    case 3:
        return (m_uiVertexFlags & VF_NORMALS) != 0;
    case 4:
        return (m_uiVertexFlags & VF_COLORS) != 0;
    case 13:
    case 14:
        return (m_uiVertexFlags & VF_BINORMALS_TANGENTS) != 0;
    default:
        // With two texture sets, components 5 and 6 are present and 7 is not. The lower bound is
        // tested first so that the unsigned subtraction cannot wrap.
        return uiComponent >= 5 && uiComponent <= 12 && uiComponent - 5 < GetTextureSetCount();
    }
}

bool NiDX9MeshStreamData::IsValid() const
{
    if (m_uiStreamCount == 0)
        return false;
    for (std::uint32_t ui = 0; ui < m_uiStreamCount; ++ui)
    {
        if (!m_ppkRanges[ui] || !m_ppkRanges[ui]->pkVertexBuffer)
            return false;
    }
    return true;
}

void NiDX9MeshStreamData::SetStreamCount(std::uint32_t uiCount)
{
    if (uiCount == m_uiStreamCount)
        return;
    // Both arrays are allocated before anything changes. If either allocation fails, the old
    // streams stay intact, and a caller can notice only by checking GetStreamCount. A count of 0
    // leaves both arrays null.
    auto* puiStrides = static_cast<std::uint32_t*>(uiCount ? NiEngineAlloc(sizeof(std::uint32_t) * uiCount) : nullptr);
    auto* ppkRanges = static_cast<NiDX9VertexBufferRange**>(
        uiCount ? NiEngineAlloc(sizeof(NiDX9VertexBufferRange*) * uiCount) : nullptr);
    if (uiCount && (!puiStrides || !ppkRanges))
    {
        NiEngineFree(puiStrides);
        NiEngineFree(ppkRanges);
        return;
    }
    // Going from three streams to one copies slot 0 and frees the ranges of slots 1 and 2 below.
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        puiStrides[ui] = ui < m_uiStreamCount ? m_puiStrides[ui] : 0;
        ppkRanges[ui] = ui < m_uiStreamCount ? m_ppkRanges[ui] : nullptr;
    }
    // Dropped streams give their ranges back while the old arrays still describe them.
    for (std::uint32_t ui = uiCount; ui < m_uiStreamCount; ++ui)
    {
        if (m_ppkRanges[ui] && m_pkGroup)
            m_pkGroup->FreeRange(this, ui);
    }
    NiEngineFree(m_puiStrides);
    NiEngineFree(m_ppkRanges);
    m_puiStrides = puiStrides;
    m_ppkRanges = ppkRanges;
    m_uiStreamCount = uiCount;
}

void NiDX9MeshStreamData::SetStride(std::uint32_t uiStream, std::uint32_t uiStride)
{
    if (uiStream < m_uiStreamCount)
        m_puiStrides[uiStream] = uiStride;
}

void NiDX9MeshStreamData::SetRange(std::uint32_t uiStream, NiDX9VertexBufferRange* pkRange)
{
    // The previous range is overwritten without being freed.
    if (uiStream < m_uiStreamCount)
        m_ppkRanges[uiStream] = pkRange;
}

void NiDX9MeshStreamData::ClearRanges()
{
    // Null slots make the destructor and SetStreamCount skip FreeRange.
    for (std::uint32_t ui = 0; ui < m_uiStreamCount; ++ui)
        m_ppkRanges[ui] = nullptr;
}

void NiDX9MeshStreamData::SetFVF(std::uint32_t uiFVF)
{
    m_uiFVF = uiFVF;
    if (m_pkDeclaration)
        m_pkDeclaration->Release();
    m_pkDeclaration = nullptr;
}

void NiDX9MeshStreamData::SetVertexDeclaration(IDirect3DVertexDeclaration9* pkDeclaration)
{
    if (pkDeclaration != m_pkDeclaration)
    {
        // The new declaration is referenced before the old one is released; setting the same one
        // again leaves its count unchanged.
        if (pkDeclaration)
            pkDeclaration->AddRef();
        if (m_pkDeclaration)
            m_pkDeclaration->Release();
        m_pkDeclaration = pkDeclaration;
    }
    m_uiFVF = 0;
}

void NiDX9MeshStreamData::SetIndexBuffer(IDirect3DIndexBuffer9* pkIndexBuffer, std::uint32_t uiSize)
{
    // No reference is added here. PackBuffer may return the buffer it was given, and passing that
    // same pointer back must not release it.
    if (pkIndexBuffer != m_pkIndexBuffer && m_pkIndexBuffer)
        m_pkIndexBuffer->Release();
    m_pkIndexBuffer = pkIndexBuffer;
    m_uiIndexBufferSize = pkIndexBuffer ? uiSize : 0;
}

void NiDX9MeshStreamData::ReleaseIndexBuffer()
{
    if (m_pkIndexBuffer)
        m_pkIndexBuffer->Release();
    m_pkIndexBuffer = nullptr;
    m_uiIndexBufferSize = 0;
}
