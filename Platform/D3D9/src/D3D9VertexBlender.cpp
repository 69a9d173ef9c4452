/*
 * Blends vertex positions and normals by up to four world matrices and stores the results tightly
 * packed. WeightsOf turns the render state into a weight count, which Blend then uses for a range
 * of vertices. For each vertex Blend gathers weights, matrix indices, position and normal, then
 * sums the weighted transforms. Normal matrices are kept in a cache that a serial number renews at
 * every Blend with normals, so each matrix is inverted at most once per call.
 */
#include "D3D9VertexBlender.h"

#include <cmath>
#include <cstring>

namespace detail
{
namespace
{
// Copies bytes instead of dereferencing, because vertex data need not be aligned for T.
template <class T> T LoadAt(uintptr_t uiAddress)
{
    T kValue;
    std::memcpy(&kValue, reinterpret_cast<const void*>(uiAddress), sizeof(T));
    return kValue;
}

// The inverse transpose of a matrix's 3x3 part (normals are row vectors multiplied on the right); the 3x3 part
// itself when it cannot be inverted.
void NormalMatrixOf(const D3DMATRIX& kM, float* pfOut)
{
    const float a = kM._11, b = kM._12, c = kM._13;
    const float d = kM._21, e = kM._22, f = kM._23;
    const float g = kM._31, h = kM._32, i = kM._33;
    // Cofactors over the determinant are already the inverse transpose, so no transposing step
    // follows. For a scale of (2, 1, 1) the determinant is 2 and the diagonal cofactors are 1, 2,
    // 2, giving 0.5, 1, 1.
    const float afCofactor[9] = {e * i - f * h, f * g - d * i, d * h - e * g, c * h - b * i, a * i - c * g,
                                 b * g - a * h, b * f - c * e, c * d - a * f, a * e - b * d};
    const float fDet = a * afCofactor[0] + b * afCofactor[1] + c * afCofactor[2];
    // Avoids dividing by a determinant of zero or nearly zero, as a matrix that flattens an axis
    // has.
    if (std::fabs(fDet) < 1e-20f)
    {
        const float afPlain[9] = {a, b, c, d, e, f, g, h, i};
        std::memcpy(pfOut, afPlain, sizeof(afPlain));
        return;
    }
    for (int k = 0; k < 9; ++k)
        pfOut[k] = afCofactor[k] / fDet;
}
} // namespace

int D3D9VertexBlender::WeightsOf(DWORD uiVertexBlend)
{
    switch (uiVertexBlend)
    {
    case D3DVBF_1WEIGHTS:
    case D3DVBF_2WEIGHTS:
    case D3DVBF_3WEIGHTS:
        // For these three states the enum value is itself the number of weights.
        return static_cast<int>(uiVertexBlend);
    case D3DVBF_0WEIGHTS:
        return 0;
    default:
        return -1;
    }
}

// iWeights must be 0 to 3, as it indexes arrays of four; a -1 from WeightsOf has to be handled
// before this call. uiFirst must not exceed uiLast.
void D3D9VertexBlender::Blend(const D3D9BlendInput& kIn, const D3DMATRIX* pkWorld, int iWeights, bool bIndexed,
                              UINT uiFirst, UINT uiLast)
{
    const bool bNormals = kIn.uiNormal != 0;
    const UINT uiFloats = bNormals ? 6 : 3;
    m_uiStride = uiFloats * sizeof(float);
    // Both ends are included: vertices 10 to 12 with normals take 3 * 6 = 18 floats. Growing the
    // array may move it, so pointers from an earlier Data() must not be kept.
    m_kScratch.resize(static_cast<size_t>(uiLast - uiFirst + 1) * uiFloats);
    if (bNormals && m_kNormalMatrices.empty())
    {
        m_kNormalMatrices.resize((kMaxMatrixIndex + 1) * 9);
        m_kNormalMatrixDone.assign(kMaxMatrixIndex + 1, 0);
    }
    // A cached matrix counts as current when its mark equals the serial, so raising the serial
    // expires all of them without clearing 256 marks. When the serial wraps to 0, old marks could
    // match again, so they are cleared and counting restarts at 1.
    if (bNormals && ++m_uiBlendSerial == 0)
    {
        m_kNormalMatrixDone.assign(kMaxMatrixIndex + 1, 0);
        m_uiBlendSerial = 1;
    }
    const int iMatrices = iWeights + 1;
    float* pfOut = m_kScratch.data();
    for (UINT uiVertex = uiFirst; uiVertex <= uiLast; ++uiVertex, pfOut += uiFloats)
    {
        float afWeight[4] = {1.0f, 0.0f, 0.0f, 0.0f};
        float fRest = 1.0f;
        const uintptr_t uiWeightsAt = kIn.uiWeights + static_cast<uintptr_t>(uiVertex) * kIn.uiWeightStride;
        uint8_t aucPacked[4] = {};
        if (kIn.uiWeights && kIn.eWeightPacking != D3D9BlendInput::Packing::Float)
            std::memcpy(aucPacked, reinterpret_cast<const void*>(uiWeightsAt), sizeof(aucPacked));
        for (int k = 0; k < iWeights; ++k)
        {
            // A D3DCOLOR lies in memory as blue, green, red, alpha, so weight 0 (red) is byte 2
            // and weight 2 (blue) is byte 0.
            static const int s_aiColorOrder[4] = {2, 1, 0, 3};
            if (static_cast<UINT>(k) >= kIn.uiWeightCount)
                afWeight[k] = 0.0f;
            else if (kIn.eWeightPacking == D3D9BlendInput::Packing::Float)
                afWeight[k] = LoadAt<float>(uiWeightsAt + k * sizeof(float));
            else
                afWeight[k] =
                    aucPacked[kIn.eWeightPacking == D3D9BlendInput::Packing::Color ? s_aiColorOrder[k] : k] / 255.0f;
            fRest -= afWeight[k];
        }
        // The last weight is what the others leave: 0.5 and 0.3 give 0.2. With iWeights 0 this
        // writes 1 to the first entry, so one matrix applies in full.
        afWeight[iWeights] = fRest;
        // Without indices, weight k goes with matrix k.
        UINT auiMatrix[4] = {0, 1, 2, 3};
        if (bIndexed && kIn.uiIndices)
        {
            // Byte indices cannot exceed 255, which keeps them inside the 256 matrices of pkWorld
            // and of the normal cache.
            uint32_t uiPacked = LoadAt<uint32_t>(kIn.uiIndices + static_cast<uintptr_t>(uiVertex) * kIn.uiIndexStride);
            const uint8_t* pucBytes = reinterpret_cast<const uint8_t*>(&uiPacked);
            static const int s_aiColorOrder[4] = {2, 1, 0, 3};
            for (int k = 0; k < 4; ++k)
                auiMatrix[k] = pucBytes[kIn.bIndicesColorOrder ? s_aiColorOrder[k] : k];
        }
        float afPosition[3];
        std::memcpy(
            afPosition,
            reinterpret_cast<const void*>(kIn.uiPosition + static_cast<uintptr_t>(uiVertex) * kIn.uiPositionStride),
            sizeof(afPosition));
        float afNormal[3] = {};
        if (bNormals)
            std::memcpy(
                afNormal,
                reinterpret_cast<const void*>(kIn.uiNormal + static_cast<uintptr_t>(uiVertex) * kIn.uiNormalStride),
                sizeof(afNormal));
        float afP[3] = {}, afN[3] = {};
        for (int k = 0; k < iMatrices; ++k)
        {
            const float fW = afWeight[k];
            // A matrix with no weight adds nothing, and skipping it also saves inverting it for
            // the normals.
            if (fW == 0.0f)
                continue;
            const D3DMATRIX& kM = pkWorld[auiMatrix[k]];
            // Row vector times matrix: row 3 is the translation, weighted along with the rest.
            for (int c = 0; c < 3; ++c)
                afP[c] += fW * (afPosition[0] * kM.m[0][c] + afPosition[1] * kM.m[1][c] + afPosition[2] * kM.m[2][c] +
                                kM.m[3][c]);
            if (!bNormals)
                continue;
            float* pfNormalMatrix = &m_kNormalMatrices[auiMatrix[k] * 9];
            // Inverted at first use, then shared by later vertices of this call.
            if (m_kNormalMatrixDone[auiMatrix[k]] != m_uiBlendSerial)
            {
                NormalMatrixOf(kM, pfNormalMatrix);
                m_kNormalMatrixDone[auiMatrix[k]] = m_uiBlendSerial;
            }
            // Normals take no translation, and the sum is not scaled back to unit length.
            for (int c = 0; c < 3; ++c)
                afN[c] += fW * (afNormal[0] * pfNormalMatrix[c] + afNormal[1] * pfNormalMatrix[3 + c] +
                                afNormal[2] * pfNormalMatrix[6 + c]);
        }
        std::memcpy(pfOut, afP, sizeof(afP));
        if (bNormals)
            std::memcpy(pfOut + 3, afN, sizeof(afN));
    }
}
} // namespace detail
