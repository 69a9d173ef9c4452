// CPU vertex blending: weights, the implicit last weight, indexed matrices (both packings) and normals.
#include <cstring>

#include <gtest/gtest.h>

#include "D3D9VertexBlender.h"

namespace
{
using detail::D3D9BlendInput;
using detail::D3D9VertexBlender;

D3DMATRIX Identity()
{
    D3DMATRIX k{};
    k._11 = k._22 = k._33 = k._44 = 1.0f;
    return k;
}

D3DMATRIX Translation(float x, float y, float z)
{
    D3DMATRIX k = Identity();
    k._41 = x, k._42 = y, k._43 = z;
    return k;
}

D3DMATRIX ScaleX(float s)
{
    D3DMATRIX k = Identity();
    k._11 = s;
    return k;
}

struct Vertex
{
    float afPosition[3];
    float afWeights[2];
    uint8_t aucIndices[4];
    float afNormal[3];
};

D3D9BlendInput InputOf(const Vertex* pkVertices, UINT uiWeights, bool bIndices, bool bNormals)
{
    D3D9BlendInput k;
    uintptr_t uiBase = reinterpret_cast<uintptr_t>(pkVertices);
    k.uiPosition = uiBase + offsetof(Vertex, afPosition);
    k.uiPositionStride = sizeof(Vertex);
    k.uiWeights = uiWeights ? uiBase + offsetof(Vertex, afWeights) : 0;
    k.uiWeightStride = sizeof(Vertex);
    k.uiWeightCount = uiWeights;
    k.uiIndices = bIndices ? uiBase + offsetof(Vertex, aucIndices) : 0;
    k.uiIndexStride = sizeof(Vertex);
    k.uiNormal = bNormals ? uiBase + offsetof(Vertex, afNormal) : 0;
    k.uiNormalStride = sizeof(Vertex);
    return k;
}

TEST(D3D9VertexBlenderTest, VertexBlendValuesSelectWeightCounts)
{
    EXPECT_EQ(D3D9VertexBlender::WeightsOf(D3DVBF_DISABLE), -1);
    EXPECT_EQ(D3D9VertexBlender::WeightsOf(D3DVBF_1WEIGHTS), 1);
    EXPECT_EQ(D3D9VertexBlender::WeightsOf(D3DVBF_2WEIGHTS), 2);
    EXPECT_EQ(D3D9VertexBlender::WeightsOf(D3DVBF_3WEIGHTS), 3);
    EXPECT_EQ(D3D9VertexBlender::WeightsOf(D3DVBF_0WEIGHTS), 0);
    EXPECT_EQ(D3D9VertexBlender::WeightsOf(D3DVBF_TWEENING), -1);
    EXPECT_EQ(D3D9VertexBlender::WeightsOf(4), -1);
}

TEST(D3D9VertexBlenderTest, BlendsPositionsAndNormals)
{
    std::vector<D3DMATRIX> kWorld(D3D9VertexBlender::kMaxMatrixIndex + 1, Identity());
    kWorld[0] = Translation(10, 0, 0);
    kWorld[1] = ScaleX(2.0f);
    kWorld[2] = Translation(0, 0, 4);
    kWorld[200] = Translation(0, 100, 0);
    // Vertex 1 and 2 are the ones blended (the range need not start at 0).
    Vertex akVertices[3] = {
        {{9, 9, 9}, {0, 0}, {0, 0, 0, 0}, {0, 0, 0}},
        {{1, 2, 3}, {0.25f, 0.0f}, {200, 1, 0, 0}, {1, 0, 0}},
        {{1, 2, 3}, {0.5f, 0.5f}, {2, 0, 0, 0}, {0, 1, 0}},
    };
    struct Case
    {
        const char* pcName;
        int iWeights;
        UINT uiWeightsInVertex;
        bool bIndexed;
        bool bColorOrder;
        float afExpected[2][6]; // position, normal of vertices 1 and 2
    };
    const Case akCases[] = {
        // Weight w to matrix 0 (translate), 1 - w to matrix 1 (scale x 2; normal x halves).
        {"one weight",
         1,
         2,
         false,
         false,
         {{0.25f * 11 + 0.75f * 2, 2, 3, 0.25f + 0.75f * 0.5f, 0, 0}, {0.5f * 11 + 0.5f * 2, 2, 3, 0, 1, 0}}},
        // Two weights: the third matrix (translate z) gets the rest.
        {"two weights",
         2,
         2,
         false,
         false,
         {{0.25f * 11 + 0.75f * 1, 2, 3 + 0.75f * 4, 0.25f + 0.75f, 0, 0}, {0.5f * 11 + 0.5f * 2, 2, 3, 0, 1, 0}}},
        // More weights than the vertex has: the missing ones count as 0.
        {"missing weight",
         2,
         1,
         false,
         false,
         {{0.25f * 11 + 0.75f * 1, 2, 3 + 0.75f * 4, 0.25f + 0.75f, 0, 0},
          {0.5f * 11 + 0.5f * 1, 2, 3 + 0.5f * 4, 0, 1, 0}}},
        // Zero weights, indexed: one matrix, the first index.
        {"indexed single", 0, 0, true, false, {{1, 102, 3, 1, 0, 0}, {1, 2, 7, 0, 1, 0}}},
        // Indexed, one weight: matrices 200 and 1 for vertex 1, 2 and 0 for vertex 2.
        {"indexed",
         1,
         2,
         true,
         false,
         {{0.25f * 1 + 0.75f * 2, 0.25f * 102 + 0.75f * 2, 3, 0.25f + 0.75f * 0.5f, 0, 0},
          {0.5f * 1 + 0.5f * 11, 2, 0.5f * 7 + 0.5f * 3, 0, 1, 0}}},
        // Packed as a colour: index 0 sits in the third byte. Vertex 1 bytes {200, 1, 0, 0} name matrices 0 and 1,
        // vertex 2 bytes {2, 0, 0, 0} matrix 0 twice.
        {"colour order",
         1,
         2,
         true,
         true,
         {{0.25f * 11 + 0.75f * 2, 2, 3, 0.25f + 0.75f * 0.5f, 0, 0}, {11, 2, 3, 0, 1, 0}}},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        D3D9BlendInput kIn = InputOf(akVertices, kCase.uiWeightsInVertex, kCase.bIndexed, true);
        kIn.bIndicesColorOrder = kCase.bColorOrder;
        D3D9VertexBlender kBlender;
        kBlender.Blend(kIn, kWorld.data(), kCase.iWeights, kCase.bIndexed, 1, 2);
        ASSERT_EQ(kBlender.Stride(), 24u);
        for (int v = 0; v < 2; ++v)
            for (int c = 0; c < 6; ++c)
                EXPECT_NEAR(kBlender.Data()[v * 6 + c], kCase.afExpected[v][c], 1e-5f)
                    << "vertex " << v + 1 << " value " << c;
    }
}

TEST(D3D9VertexBlenderTest, WithoutNormalsWritesPositionsOnly)
{
    std::vector<D3DMATRIX> kWorld(D3D9VertexBlender::kMaxMatrixIndex + 1, Identity());
    kWorld[1] = Translation(0, 5, 0);
    Vertex akVertices[1] = {{{1, 2, 3}, {0.0f, 0.0f}, {0, 0, 0, 0}, {0, 0, 0}}};
    D3D9VertexBlender kBlender;
    kBlender.Blend(InputOf(akVertices, 1, false, false), kWorld.data(), 1, false, 0, 0);
    ASSERT_EQ(kBlender.Stride(), 12u);
    EXPECT_FLOAT_EQ(kBlender.Data()[0], 1.0f);
    EXPECT_FLOAT_EQ(kBlender.Data()[1], 7.0f);
    EXPECT_FLOAT_EQ(kBlender.Data()[2], 3.0f);
}
} // namespace
