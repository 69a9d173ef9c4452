// D3D9VertexBlender.h: fixed-function vertex blending on the CPU. Positions (and normals) of the vertices a draw
// uses are blended by the world matrices the vertex-blend state selects and written, in world space, to a
// scratch array that the GL backend's fixed-function draw reads instead of the vertex data. Used on the device's
// thread only; the scratch stays valid until the next Blend.
#pragma once

#include <cstdint>
#include <vector>

#include "d3d9types.h"

namespace detail
{
// Where the blend inputs of vertex 0 lie (addresses, so that a negative base vertex may move them before the
// vertex memory) and how far apart vertices are. The caller checked that every vertex blended lies in memory.
struct D3D9BlendInput
{
    uintptr_t uiPosition = 0; // 3 floats
    UINT uiPositionStride = 0;
    uintptr_t uiNormal = 0; // 3 floats; 0 when the vertices have no normal
    UINT uiNormalStride = 0;
    uintptr_t uiWeights = 0; // uiWeightCount floats (or 4 bytes when packed); 0 when none
    UINT uiWeightStride = 0;
    UINT uiWeightCount = 0;
    // Packed weights: bytes over 255 (UBYTE4N), or a D3DCOLOR's red, green, blue and alpha over 255.
    enum class Packing : uint8_t
    {
        Float,
        UByte4N,
        Color
    };
    Packing eWeightPacking = Packing::Float;
    uintptr_t uiIndices = 0; // 4 bytes; 0 when none
    UINT uiIndexStride = 0;
    bool bIndicesColorOrder = false; // packed as a D3DCOLOR: index 0 in red, 1 in green, 2 in blue, 3 in alpha
};

class D3D9VertexBlender
{
public:
    static constexpr UINT kMaxMatrixIndex = 255;

    // Weights read per vertex for a D3DRS_VERTEXBLEND value (0 for D3DVBF_0WEIGHTS: one matrix, weight 1), or -1
    // when the value does not blend (D3DVBF_DISABLE, and D3DVBF_TWEENING, which this backend does not execute).
    static int WeightsOf(DWORD uiVertexBlend);

    // Blends vertices uiFirst..uiLast: iWeights + 1 matrices, the last weight one minus the others (weights the
    // vertex lacks count as 0). Indexed blending takes the matrices the vertex's indices name, else matrices 0 to
    // iWeights. pkWorld holds kMaxMatrixIndex + 1 matrices.
    void Blend(const D3D9BlendInput& kIn, const D3DMATRIX* pkWorld, int iWeights, bool bIndexed, UINT uiFirst,
               UINT uiLast);

    // The blended vertex uiFirst: 3 floats of world position, then 3 floats of world normal when normals were given.
    const float* Data() const { return m_kScratch.data(); }
    UINT Stride() const { return m_uiStride; }

private:
    std::vector<float> m_kScratch;
    UINT m_uiStride = 12;
    // Inverse transposes of the world matrices' 3x3 parts, computed once per Blend as matrices are first used.
    std::vector<float> m_kNormalMatrices;
    std::vector<uint32_t> m_kNormalMatrixDone;
    uint32_t m_uiBlendSerial = 0;
};
} // namespace detail
