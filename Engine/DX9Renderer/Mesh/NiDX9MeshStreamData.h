// NiDX9MeshStreamData: the renderer data of packed geometry (a geometry data, a skin partition or a screen
// texture): which vertex components were packed, the vertex streams with their strides and vertex-buffer ranges,
// the FVF or vertex declaration, the index buffer and the counts a draw needs.
//
// A geometry group creates it when the object joins the group and deletes it when the object leaves; the
// destructor gives every stream's range back to the group. Holds one reference to the declaration and to the
// index buffer. Main thread, and the loader threads under the renderer's locks.
#pragma once

#include <cstdint>

#include "NiGeometryData.h"

struct IDirect3DIndexBuffer9;
struct IDirect3DVertexDeclaration9;
class NiDX9GeometryGroupBase;
struct NiDX9VertexBufferRange;

class NiDX9MeshStreamData : public NiGeometryData::RendererData
{
public:
    // Packed vertex flags.
    static constexpr std::uint32_t VF_BINORMALS_TANGENTS = 1u << 21;
    static constexpr std::uint32_t VF_COLORS = 1u << 22;
    static constexpr std::uint32_t VF_NORMALS = 1u << 23;
    static constexpr std::uint32_t VF_TEXTURE_SET_SHIFT = 24;
    static constexpr std::uint32_t VF_TEXTURE_SET_MASK = 0x3Fu << VF_TEXTURE_SET_SHIFT;

    // Primitive types of the draw (D3DPT values).
    static constexpr std::uint32_t PRIMITIVE_TRIANGLE_LIST = 4;
    static constexpr std::uint32_t PRIMITIVE_TRIANGLE_STRIP = 5;

    NiDX9MeshStreamData() = default;
    ~NiDX9MeshStreamData() override;
    NiDX9MeshStreamData(const NiDX9MeshStreamData&) = delete;
    NiDX9MeshStreamData& operator=(const NiDX9MeshStreamData&) = delete;

    // Components as shader declarations number them: 3 normal, 4 colour, 5..12 texture set 0..7, 13 binormal,
    // 14 tangent; anything else is absent.
    bool ContainsVertexData(std::uint32_t uiComponent) const override { return HasVertexComponent(uiComponent); }
    bool HasVertexComponent(std::uint32_t uiComponent) const;

    // True with at least one stream and a range with a vertex buffer for every stream.
    bool IsValid() const;
    // Keeps the first streams; the ranges of dropped streams go back to the group; new streams start empty.
    void SetStreamCount(std::uint32_t uiCount);
    // Stores the FVF and releases the declaration.
    void SetFVF(std::uint32_t uiFVF);
    // Takes a reference to the declaration and clears the FVF.
    void SetVertexDeclaration(IDirect3DVertexDeclaration9* pkDeclaration);
    // Takes over one reference to the index buffer (the previous one is released) with its size in bytes.
    void SetIndexBuffer(IDirect3DIndexBuffer9* pkIndexBuffer, std::uint32_t uiSize);
    void ReleaseIndexBuffer();

    std::uint32_t m_uiVertexFlags = 0;
    NiDX9GeometryGroupBase* m_pkGroup = nullptr;
    bool m_bSoftwareVP = false;
    std::uint32_t m_uiActiveVertexCount = 0;
    std::uint32_t m_uiVertexCount = 0;
    std::uint32_t m_uiIndexCount = 0;
    std::uint32_t m_uiBaseVertexIndex = 0;
    std::uint32_t m_uiPrimitiveType = PRIMITIVE_TRIANGLE_LIST;
    std::uint32_t m_uiActiveTriangleCount = 0;
    std::uint32_t m_uiTriangleCount = 0;
    std::uint32_t m_uiStripCount = 0;
    const std::uint16_t* m_pusStripLengths = nullptr;
    const std::uint16_t* m_pusIndices = nullptr;

    std::uint32_t GetFVF() const { return m_uiFVF; }
    IDirect3DVertexDeclaration9* GetVertexDeclaration() const { return m_pkDeclaration; }
    std::uint32_t GetStreamCount() const { return m_uiStreamCount; }
    std::uint32_t GetStride(std::uint32_t uiStream) const
    {
        return uiStream < m_uiStreamCount ? m_puiStrides[uiStream] : 0;
    }
    void SetStride(std::uint32_t uiStream, std::uint32_t uiStride);
    NiDX9VertexBufferRange* GetRange(std::uint32_t uiStream) const
    {
        return uiStream < m_uiStreamCount ? m_ppkRanges[uiStream] : nullptr;
    }
    void SetRange(std::uint32_t uiStream, NiDX9VertexBufferRange* pkRange);
    IDirect3DIndexBuffer9* GetIndexBuffer() const { return m_pkIndexBuffer; }
    std::uint32_t GetIndexBufferSize() const { return m_uiIndexBufferSize; }
    std::uint32_t GetTextureSetCount() const { return (m_uiVertexFlags & VF_TEXTURE_SET_MASK) >> VF_TEXTURE_SET_SHIFT; }

    // Forgets the ranges without freeing them (the streaming group keeps its records).
    void ClearRanges();

private:
    std::uint32_t m_uiFVF = 0;
    IDirect3DVertexDeclaration9* m_pkDeclaration = nullptr;
    std::uint32_t m_uiStreamCount = 0;
    std::uint32_t* m_puiStrides = nullptr;
    NiDX9VertexBufferRange** m_ppkRanges = nullptr;
    std::uint32_t m_uiIndexBufferSize = 0;
    IDirect3DIndexBuffer9* m_pkIndexBuffer = nullptr;
};
