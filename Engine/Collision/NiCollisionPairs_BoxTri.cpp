// The box entries of the triangle tables: the moving box-triangle test on thirteen separating axes and the first
// contact it closes last.
#include "NiBoxVolume.h"
#include "NiCollisionPairs.h"
#include "NiCollisionPairsDetail.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace NiCollisionPairsDetail;

// The projections of a box and a moving triangle on the thirteen axes: the triangle normal N = E0 x E1, the box
// axes Ai, and Ai x Ek for the edge directions E0 = V1 - V0, E1 = V2 - V0, E2 = V2 - V1. Triangle values are
// relative to the box centre at time 0; W = VT - VB moves them.
struct BoxTriangle
{
    BoxTriangle(const NiOrientedBox& kBox, const NiVector3& kVelocityBox, const NiVector3& kV0, const NiVector3& kV1,
                const NiVector3& kV2, const NiVector3& kVelocityTriangle)
        : m_kBox(kBox), m_akEdge{kV1 - kV0, kV2 - kV0, kV2 - kV1}, m_kN(NiVector3::Cross(m_akEdge[0], m_akEdge[1])),
          m_kW(kVelocityTriangle - kVelocityBox), m_kD(kV0 - kBox.m_kCenter)
    {
        for (int i = 0; i < 3; i++)
        {
            const NiVector3& kAxis = kBox.m_akAxis[i];
            m_afNA[i] = NiVector3::Dot(m_kN, kAxis);
            m_aafAE[i][0] = NiVector3::Dot(kAxis, m_akEdge[0]);
            m_aafAE[i][1] = NiVector3::Dot(kAxis, m_akEdge[1]);
            m_aafAE[i][2] = m_aafAE[i][1] - m_aafAE[i][0];
            for (int k = 0; k < 2; k++)
            {
                const NiVector3 kL = NiVector3::Cross(kAxis, m_akEdge[k]);
                m_aafLD[i][k] = NiVector3::Dot(kL, m_kD);
                m_aafLW[i][k] = NiVector3::Dot(kL, m_kW);
            }
            m_aafLD[i][2] = m_aafLD[i][1] - m_aafLD[i][0];
            m_aafLW[i][2] = m_aafLW[i][1] - m_aafLW[i][0];
        }
    }

    // Axis 1 to 13: the triangle's interval [lo, hi], the box radius, the projected speed and, for the cross axes,
    // delta (the offset of the second value from the first).
    void Axis(int iAxis, float& fLo, float& fHi, float& fR, float& fV, float& fDelta) const
    {
        const float* e = m_kBox.m_afExtent;
        fDelta = 0.0f;
        if (iAxis == 1)
        {
            fLo = fHi = NiVector3::Dot(m_kN, m_kD);
            fR = e[0] * std::fabs(m_afNA[0]) + e[1] * std::fabs(m_afNA[1]) + e[2] * std::fabs(m_afNA[2]);
            fV = NiVector3::Dot(m_kN, m_kW);
            return;
        }
        if (iAxis <= 4)
        {
            const int i = iAxis - 2;
            const float fD = NiVector3::Dot(m_kBox.m_akAxis[i], m_kD);
            const float fA = fD + m_aafAE[i][0];
            const float fB = fD + m_aafAE[i][1];
            fLo = std::min(fD, std::min(fA, fB));
            fHi = std::max(fD, std::max(fA, fB));
            fR = e[i];
            fV = NiVector3::Dot(m_kBox.m_akAxis[i], m_kW);
            return;
        }
        const int i = (iAxis - 5) / 3, k = (iAxis - 5) % 3;
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        const float fS = m_aafLD[i][k];
        fDelta = k == 0 ? m_afNA[i] : -m_afNA[i];
        fLo = std::min(fS, fS + fDelta);
        fHi = std::max(fS, fS + fDelta);
        fR = e[i1] * std::fabs(m_aafAE[i2][k]) + e[i2] * std::fabs(m_aafAE[i1][k]);
        fV = m_aafLW[i][k];
    }

    const NiOrientedBox& m_kBox;
    NiVector3 m_akEdge[3];
    NiVector3 m_kN, m_kW, m_kD;
    float m_afNA[3];
    float m_aafAE[3][3];
    float m_aafLD[3][3];
    float m_aafLW[3][3];
};

// The triangle vertex that gives the extreme value on box axis i (a = Ai.E0, b = Ai.E1): the smallest when the
// triangle lies beyond +r, the largest when beyond -r.
int FaceAxisVertex(float fA, float fB, bool bAbove)
{
    if (bAbove)
    {
        if (fA > 0.0f)
            return fB >= 0.0f ? 0 : 2;
        return fB <= fA ? 2 : 1;
    }
    if (fA > 0.0f)
        return fB >= fA ? 2 : 1;
    return fB > 0.0f ? 2 : 0;
}
} // namespace

bool NiCollisionPairs::BoxTriTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                  const NiVector3* pkVertex0, const NiVector3* pkVertex1, const NiVector3* pkVertex2,
                                  const NiVector3* pkTriangleVelocity)
{
    const BoxTriangle kPair(BoxOf(pkA), *pkVelocityA, *pkVertex0, *pkVertex1, *pkVertex2, *pkTriangleVelocity);
    for (int iAxis = 1; iAxis <= 13; iAxis++)
    {
        float fLo, fHi, fR, fV, fDelta;
        kPair.Axis(iAxis, fLo, fHi, fR, fV, fDelta);
        if ((fHi < -fR && fHi + fTime * fV < -fR) || (fLo > fR && fLo + fTime * fV > fR))
            return false;
    }
    return true;
}

bool NiCollisionPairs::BoxTriFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                  const NiVector3* pkVertex0, const NiVector3* pkVertex1, const NiVector3* pkVertex2,
                                  const NiVector3* pkTriangleVelocity, float* pfContactTime, NiVector3* pkContactPoint,
                                  bool bComputeNormals, NiVector3* pkNormalA, NiVector3* pkNormalTriangle)
{
    const NiOrientedBox& kBox = BoxOf(pkA);
    const BoxTriangle kPair(kBox, *pkVelocityA, *pkVertex0, *pkVertex1, *pkVertex2, *pkTriangleVelocity);
    float fT = 0.0f;
    int iIndex = 0;
    float fSide = 0.0f;
    int iFeature = 0;
    *pfContactTime = 0.0f;
    for (int iAxis = 1; iAxis <= 13; iAxis++)
    {
        float fLo, fHi, fR, fV, fDelta;
        kPair.Axis(iAxis, fLo, fHi, fR, fV, fDelta);
        float fClose;
        bool bAbove;
        if (fLo > fR)
        {
            if (fLo + fTime * fV > fR)
                return false;
            fClose = (fR - fLo) / fV;
            bAbove = true;
        }
        else if (fHi < -fR)
        {
            if (fHi + fTime * fV < -fR)
                return false;
            fClose = (-1.0f / fV) * (fHi + fR);
            bAbove = false;
        }
        else
            continue;
        if (!(fClose > fT))
            continue;
        fT = fClose;
        *pfContactTime = fT;
        iIndex = iAxis;
        fSide = bAbove ? 1.0f : -1.0f;
        if (iAxis >= 2 && iAxis <= 4)
        {
            const int i = iAxis - 2;
            iFeature = FaceAxisVertex(kPair.m_aafAE[i][0], kPair.m_aafAE[i][1], bAbove);
        }
        else if (iAxis >= 5)
            iFeature = bAbove ? (fDelta < 0.0f ? 1 : 0) : (fDelta > 0.0f ? 1 : 0);
    }

    const NiVector3* apkVertex[3] = {pkVertex0, pkVertex1, pkVertex2};
    const float* e = kBox.m_afExtent;
    const NiVector3 kBoxCenter = kBox.m_kCenter + *pkVelocityA * fT;
    NiVector3 kPoint;
    if (iIndex == 0)
        kPoint = ((*pkVertex0 + *pkVertex1 + *pkVertex2) * 0.33333334f + kBox.m_kCenter) * 0.5f;
    else if (iIndex == 1)
    {
        // The box corner, edge middle or face centre nearest to the triangle's plane.
        kPoint = kBoxCenter;
        for (int k = 0; k < 3; k++)
            kPoint += kBox.m_akAxis[k] * (fSide * e[k] * Sign(kPair.m_afNA[k]));
    }
    else if (iIndex <= 4)
        kPoint = *apkVertex[iFeature] + *pkTriangleVelocity * fT;
    else
    {
        // The point of the box edge along Ai closest to the line of the triangle feature along Ek.
        const int i = (iIndex - 5) / 3, k = (iIndex - 5) % 3;
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        const NiVector3& kEdge = kPair.m_akEdge[k];
        const float fX1 = -fSide * e[i1] * Sign(NiVector3::Dot(kBox.m_akAxis[i2], kEdge));
        const float fX2 = fSide * e[i2] * Sign(NiVector3::Dot(kBox.m_akAxis[i1], kEdge));
        const NiVector3 kL = NiVector3::Cross(kBox.m_akAxis[i], kEdge);
        const NiVector3 kDt = kPair.m_kD + kPair.m_kW * fT;
        float fExtra = 0.0f;
        if (iFeature == 1)
            fExtra = k == 0 ? -NiVector3::Dot(kL, kPair.m_kN) : NiVector3::Dot(kL, kPair.m_kN);
        const float fLL = NiVector3::Dot(kL, kL);
        float fU = 0.0f;
        if (fLL > 0.0f)
            fU = (NiVector3::Dot(NiVector3::Cross(kDt, kEdge), kL) -
                  fX1 * NiVector3::Dot(NiVector3::Cross(kBox.m_akAxis[i1], kEdge), kL) -
                  fX2 * NiVector3::Dot(NiVector3::Cross(kBox.m_akAxis[i2], kEdge), kL) + fExtra) /
                 fLL;
        kPoint = kBoxCenter + kBox.m_akAxis[i] * fU + kBox.m_akAxis[i1] * fX1 + kBox.m_akAxis[i2] * fX2;
    }
    *pkContactPoint = kPoint;
    if (bComputeNormals)
    {
        NiVector3 kNormal = kPair.m_kN;
        kNormal.Unitize();
        *pkNormalTriangle = kNormal;
        *pkNormalA = -kNormal;
    }
    return true;
}
