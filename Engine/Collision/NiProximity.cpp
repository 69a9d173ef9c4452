#include "NiProximity.h"

#include <cmath>

namespace
{
// The segment in box coordinates, the line's parameter, the squared distance and the extents, shared by the
// line-box case routines. p ends as the closest box point of the infinite line.
struct LineBoxState
{
    float p[3];
    float d[3];
    float e[3];
    float fU;
    float fSqrDist;
};

void ClampAxis(LineBoxState& kS, int i)
{
    if (kS.p[i] < -kS.e[i])
    {
        const float fDelta = kS.p[i] + kS.e[i];
        kS.fSqrDist += fDelta * fDelta;
        kS.p[i] = -kS.e[i];
    }
    else if (kS.p[i] > kS.e[i])
    {
        const float fDelta = kS.p[i] - kS.e[i];
        kS.fSqrDist += fDelta * fDelta;
        kS.p[i] = kS.e[i];
    }
}

void LineBoxThreeZero(LineBoxState& kS)
{
    ClampAxis(kS, 0);
    ClampAxis(kS, 1);
    ClampAxis(kS, 2);
}

void LineBoxTwoZero(LineBoxState& kS, int i0, int i1, int i2)
{
    kS.fU = (kS.e[i0] - kS.p[i0]) / kS.d[i0];
    kS.p[i0] = kS.e[i0];
    ClampAxis(kS, i1);
    ClampAxis(kS, i2);
}

void LineBoxOneZero(LineBoxState& kS, int i0, int i1, int i2)
{
    float* p = kS.p;
    const float* d = kS.d;
    const float* e = kS.e;
    const float fM0 = p[i0] - e[i0];
    const float fM1 = p[i1] - e[i1];
    const float fR0 = d[i1] * fM0;
    const float fR1 = d[i0] * fM1;
    if (fR0 >= fR1)
    {
        p[i0] = e[i0];
        const float fP1 = p[i1] + e[i1];
        const float fDelta = fR0 - d[i0] * fP1;
        if (fDelta >= 0.0f)
        {
            const float fK = 1.0f / (d[i0] * d[i0] + d[i1] * d[i1]);
            kS.fSqrDist += fDelta * fDelta * fK;
            p[i1] = -e[i1];
            kS.fU = -(d[i0] * fM0 + d[i1] * fP1) * fK;
        }
        else
        {
            p[i1] -= fR0 / d[i0];
            kS.fU = -fM0 / d[i0];
        }
    }
    else
    {
        p[i1] = e[i1];
        const float fP0 = p[i0] + e[i0];
        const float fDelta = fR1 - d[i1] * fP0;
        if (fDelta >= 0.0f)
        {
            const float fK = 1.0f / (d[i0] * d[i0] + d[i1] * d[i1]);
            kS.fSqrDist += fDelta * fDelta * fK;
            p[i0] = -e[i0];
            kS.fU = -(d[i0] * fP0 + d[i1] * fM1) * fK;
        }
        else
        {
            p[i0] -= fR1 / d[i1];
            kS.fU = -fM1 / d[i1];
        }
    }
    ClampAxis(kS, i2);
}

// The line leaving through the face x_i0 = e_i0 or passing beside it.
void LineBoxFace(LineBoxState& kS, int i0, int i1, int i2)
{
    float* p = kS.p;
    const float* e = kS.e;
    const float a = kS.d[i0];
    const float b = kS.d[i1];
    const float c = kS.d[i2];
    const float fM0 = p[i0] - e[i0];
    const float fM1 = p[i1] - e[i1];
    const float fM2 = p[i2] - e[i2];
    const float fP1 = p[i1] + e[i1];
    const float fP2 = p[i2] + e[i2];

    const auto TauB = [&] { return (a * a + c * c) * fP1 - b * (a * fM0 + c * fP2); };
    const auto TauC = [&] { return (a * a + b * b) * fP2 - c * (a * fM0 + b * fP1); };
    const auto EdgeB = [&]
    {
        float fL = a * a + c * c;
        const float fTau = fL * fP1 - b * (a * fM0 + c * fP2);
        if (fTau <= 2.0f * fL * e[i1])
        {
            const float fT = fTau / fL;
            fL += b * b;
            const float fM = fP1 - fT;
            const float fDelta = a * fM0 + b * fM + c * fP2;
            kS.fU = -fDelta / fL;
            kS.fSqrDist += fM0 * fM0 + fM * fM + fP2 * fP2 + fDelta * kS.fU;
            p[i0] = e[i0];
            p[i1] = fT - e[i1];
            p[i2] = -e[i2];
        }
        else
        {
            fL += b * b;
            const float fDelta = a * fM0 + b * fM1 + c * fP2;
            kS.fU = -fDelta / fL;
            kS.fSqrDist += fM0 * fM0 + fM1 * fM1 + fP2 * fP2 + fDelta * kS.fU;
            p[i0] = e[i0];
            p[i1] = e[i1];
            p[i2] = -e[i2];
        }
    };
    const auto EdgeC = [&]
    {
        float fL = a * a + b * b;
        const float fTau = fL * fP2 - c * (a * fM0 + b * fP1);
        if (fTau <= 2.0f * fL * e[i2])
        {
            const float fT = fTau / fL;
            fL += c * c;
            const float fM = fP2 - fT;
            const float fDelta = a * fM0 + b * fP1 + c * fM;
            kS.fU = -fDelta / fL;
            kS.fSqrDist += fM0 * fM0 + fP1 * fP1 + fM * fM + fDelta * kS.fU;
            p[i0] = e[i0];
            p[i1] = -e[i1];
            p[i2] = fT - e[i2];
        }
        else
        {
            fL += c * c;
            const float fDelta = a * fM0 + b * fP1 + c * fM2;
            kS.fU = -fDelta / fL;
            kS.fSqrDist += fM0 * fM0 + fP1 * fP1 + fM2 * fM2 + fDelta * kS.fU;
            p[i0] = e[i0];
            p[i1] = -e[i1];
            p[i2] = e[i2];
        }
    };

    const bool bInB = a * fP1 >= b * fM0;
    const bool bInC = a * fP2 >= c * fM0;
    if (bInB && bInC)
    {
        p[i0] = e[i0];
        p[i1] -= b * fM0 / a;
        p[i2] -= c * fM0 / a;
        kS.fU = -fM0 / a;
    }
    else if (bInB)
        EdgeB();
    else if (bInC)
        EdgeC();
    else if (TauB() >= 0.0f)
        EdgeB();
    else if (TauC() >= 0.0f)
        EdgeC();
    else
    {
        const float fL = a * a + b * b + c * c;
        const float fDelta = a * fM0 + b * fP1 + c * fP2;
        kS.fU = -fDelta / fL;
        kS.fSqrDist += fM0 * fM0 + fP1 * fP1 + fP2 * fP2 + fDelta * kS.fU;
        p[i0] = e[i0];
        p[i1] = -e[i1];
        p[i2] = -e[i2];
    }
}

void LineBoxNoZero(LineBoxState& kS)
{
    float afM[3];
    for (int i = 0; i < 3; i++)
        afM[i] = kS.p[i] - kS.e[i];
    const float* d = kS.d;
    if (d[1] * afM[0] >= d[0] * afM[1])
    {
        if (d[2] * afM[0] >= d[0] * afM[2])
            LineBoxFace(kS, 0, 1, 2);
        else
            LineBoxFace(kS, 2, 0, 1);
    }
    else if (d[2] * afM[1] >= d[1] * afM[2])
        LineBoxFace(kS, 1, 2, 0);
    else
        LineBoxFace(kS, 2, 0, 1);
}

// Q(s, t) = A00 s^2 + 2 A01 s t + A11 t^2 + 2 B0 s + 2 B1 t + C.
struct Quadratic
{
    float A00, A01, A11, B0, B1, C;

    float At(float s, float t) const
    {
        return std::fabs(s * (A00 * s + A01 * t + 2.0f * B0) + t * (A01 * s + A11 * t + 2.0f * B1) + C);
    }
};

// s (or t) from the gradient g along a parameter whose square coefficient is fA: 0, 1 or the interior minimum.
float FromGradient(float fG, float fA)
{
    if (fG >= 0.0f)
        return 0.0f;
    if (-fG >= fA)
        return 1.0f;
    return -fG / fA;
}

// Minimum of Q over 0 <= s, t <= 1 by the region of the unconstrained minimum.
float MinimiseSquare(const Quadratic& q, float& s, float& t)
{
    const float fDet = std::fabs(q.A00 * q.A11 - q.A01 * q.A01);
    const float sN = q.A01 * q.B1 - q.A11 * q.B0;
    const float tN = q.A01 * q.B0 - q.A00 * q.B1;
    const auto T0 = [&]
    {
        t = 0.0f;
        s = FromGradient(q.B0, q.A00);
    };
    const auto T1 = [&]
    {
        t = 1.0f;
        s = FromGradient(q.A01 + q.B0, q.A00);
    };
    const auto S0 = [&]
    {
        s = 0.0f;
        t = FromGradient(q.B1, q.A11);
    };
    const auto S1 = [&]
    {
        s = 1.0f;
        t = FromGradient(q.A01 + q.B1, q.A11);
    };
    const bool bSIn = sN >= 0.0f && sN <= fDet;
    const bool bTIn = tN >= 0.0f && tN <= fDet;
    if (bSIn && bTIn)
    {
        s = sN / fDet;
        t = tN / fDet;
    }
    else if (bSIn)
        (tN < 0.0f) ? T0() : T1();
    else if (bTIn)
        (sN > fDet) ? S1() : S0();
    else if (sN > fDet && tN > fDet)
        (-(q.A01 + q.B0) <= q.A00) ? T1() : S1();
    else if (sN > fDet)
        (-q.B0 < q.A00) ? T0() : S1();
    else if (tN > fDet)
        (q.A01 + q.B0 < 0.0f) ? T1() : S0();
    else
        (q.B0 < 0.0f) ? T0() : S0();
    return q.At(s, t);
}

// Keeps the smaller of two candidates; the later replaces the current only when strictly smaller.
struct Best
{
    float fSqrDist = 3.4028235e38f;
    float afParam[4] = {};
    bool bSet = false;

    void Offer(float fSqrDist, float f0, float f1, float f2, float f3 = 0.0f)
    {
        if (bSet && !(fSqrDist < this->fSqrDist))
            return;
        bSet = true;
        this->fSqrDist = fSqrDist;
        afParam[0] = f0;
        afParam[1] = f1;
        afParam[2] = f2;
        afParam[3] = f3;
    }
};

// Solves M x = r by Cramer's rule; false when the determinant's magnitude is below fMinDet.
bool Solve3(const float m[3][3], const float r[3], float x[3], float fMinDet)
{
    const float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const float fDet = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    if (!(std::fabs(fDet) >= fMinDet) || fDet == 0.0f)
        return false;
    const float fInv = 1.0f / fDet;
    // Columns replaced by r.
    x[0] =
        (r[0] * c00 + m[0][1] * (m[1][2] * r[2] - r[1] * m[2][2]) + m[0][2] * (r[1] * m[2][1] - m[1][1] * r[2])) * fInv;
    x[1] =
        (m[0][0] * (r[1] * m[2][2] - m[1][2] * r[2]) + r[0] * c01 + m[0][2] * (m[1][0] * r[2] - r[1] * m[2][0])) * fInv;
    x[2] =
        (m[0][0] * (m[1][1] * r[2] - r[1] * m[2][1]) + m[0][1] * (r[1] * m[2][0] - m[1][0] * r[2]) + r[0] * c02) * fInv;
    return true;
}

// The unconstrained minimum (u, a, b) of |O + u D - (Q + a F0 + b F1)|^2.
bool SolvePlaneSystem(const NiLineSegment& kSegment, const NiVector3& kQ, const NiVector3& kF0, const NiVector3& kF1,
                      float fMinDet, float x[3])
{
    const NiVector3& D = kSegment.m_kDirection;
    const NiVector3 w = kSegment.m_kOrigin - kQ;
    const float fDF0 = NiVector3::Dot(D, kF0);
    const float fDF1 = NiVector3::Dot(D, kF1);
    const float fF01 = NiVector3::Dot(kF0, kF1);
    const float m[3][3] = {{NiVector3::Dot(D, D), -fDF0, -fDF1},
                           {-fDF0, NiVector3::Dot(kF0, kF0), fF01},
                           {-fDF1, fF01, NiVector3::Dot(kF1, kF1)}};
    const float r[3] = {-NiVector3::Dot(D, w), NiVector3::Dot(kF0, w), NiVector3::Dot(kF1, w)};
    return Solve3(m, r, x, fMinDet);
}

bool IsParallelToPlane(const NiLineSegment& kSegment, const NiVector3& kF0, const NiVector3& kF1)
{
    const NiVector3 kN = NiVector3::Cross(kF0, kF1);
    const NiVector3& D = kSegment.m_kDirection;
    return !(std::fabs(NiVector3::Dot(kN, D)) > 1e-5f * kN.Length() * D.Length());
}

// The segment against the shape's edge (origin, direction): offers (u, edge parameter) through fnOffer.
template <class Offer>
void OfferEdge(const NiLineSegment& kSegment, const NiVector3& kOrigin, const NiVector3& kDirection, Offer&& fnOffer)
{
    float fS, fT;
    const float fSqr = NiProximity::SegmentSegment(kSegment, NiLineSegment{kOrigin, kDirection}, fS, fT);
    fnOffer(fSqr, fS, fT);
}
} // namespace

float NiProximity::PointBox(const NiVector3& kPoint, const NiOrientedBox& kBox, float afBoxCoord[3])
{
    const NiVector3 kDiff = kPoint - kBox.m_kCenter;
    float fSqrDist = 0.0f;
    for (int i = 0; i < 3; i++)
    {
        const float q = NiVector3::Dot(kDiff, kBox.m_akAxis[i]);
        const float e = kBox.m_afExtent[i];
        if (q < -e)
        {
            fSqrDist += (q + e) * (q + e);
            afBoxCoord[i] = -e;
        }
        else if (q > e)
        {
            fSqrDist += (q - e) * (q - e);
            afBoxCoord[i] = e;
        }
        else
            afBoxCoord[i] = q;
    }
    return fSqrDist;
}

float NiProximity::SegmentBox(const NiLineSegment& kSegment, const NiOrientedBox& kBox, float& fU, float afBoxCoord[3])
{
    LineBoxState kS{};
    const NiVector3 kDiff = kSegment.m_kOrigin - kBox.m_kCenter;
    bool abFlip[3];
    for (int i = 0; i < 3; i++)
    {
        kS.p[i] = NiVector3::Dot(kDiff, kBox.m_akAxis[i]);
        kS.d[i] = NiVector3::Dot(kSegment.m_kDirection, kBox.m_akAxis[i]);
        kS.e[i] = kBox.m_afExtent[i];
        abFlip[i] = kS.d[i] < 0.0f;
        if (abFlip[i])
        {
            kS.p[i] = -kS.p[i];
            kS.d[i] = -kS.d[i];
        }
    }

    const bool b0 = kS.d[0] > 0.0f;
    const bool b1 = kS.d[1] > 0.0f;
    const bool b2 = kS.d[2] > 0.0f;
    if (b0 && b1 && b2)
        LineBoxNoZero(kS);
    else if (b0 && b1)
        LineBoxOneZero(kS, 0, 1, 2);
    else if (b0 && b2)
        LineBoxOneZero(kS, 0, 2, 1);
    else if (b1 && b2)
        LineBoxOneZero(kS, 1, 2, 0);
    else if (b0)
        LineBoxTwoZero(kS, 0, 1, 2);
    else if (b1)
        LineBoxTwoZero(kS, 1, 0, 2);
    else if (b2)
        LineBoxTwoZero(kS, 2, 0, 1);
    else
        LineBoxThreeZero(kS);

    if (kS.fU >= 0.0f && kS.fU <= 1.0f)
    {
        fU = kS.fU;
        for (int i = 0; i < 3; i++)
            afBoxCoord[i] = abFlip[i] ? -kS.p[i] : kS.p[i];
        return kS.fSqrDist;
    }
    if (kS.fU > 1.0f)
    {
        fU = 1.0f;
        return PointBox(kSegment.m_kOrigin + kSegment.m_kDirection, kBox, afBoxCoord);
    }
    fU = 0.0f;
    return PointBox(kSegment.m_kOrigin, kBox, afBoxCoord);
}

float NiProximity::PointSegment(const NiVector3& kPoint, const NiLineSegment& kSegment, float& fU)
{
    NiVector3 w = kPoint - kSegment.m_kOrigin;
    const NiVector3& D = kSegment.m_kDirection;
    float u = NiVector3::Dot(w, D);
    const float fDD = NiVector3::Dot(D, D);
    if (u <= 0.0f)
        u = 0.0f;
    else if (u >= fDD)
    {
        u = 1.0f;
        w = w - D;
    }
    else
    {
        u /= fDD;
        w = w - D * u;
    }
    fU = u;
    return NiVector3::Dot(w, w);
}

float NiProximity::SegmentSegment(const NiLineSegment& kSegment0, const NiLineSegment& kSegment1, float& fS, float& fT)
{
    const NiVector3& D0 = kSegment0.m_kDirection;
    const NiVector3& D1 = kSegment1.m_kDirection;
    const NiVector3 w = kSegment0.m_kOrigin - kSegment1.m_kOrigin;
    const float a = NiVector3::Dot(D0, D0);
    const float b = -NiVector3::Dot(D0, D1);
    const float c = NiVector3::Dot(D1, D1);
    const float d = NiVector3::Dot(D0, w);
    const float e = -NiVector3::Dot(D1, w);
    const float f = NiVector3::Dot(w, w);

    // A zero-length segment is a point: measure it against the other segment instead of dividing by zero.
    if (a == 0.0f)
    {
        fS = 0.0f;
        return PointSegment(kSegment0.m_kOrigin, kSegment1, fT);
    }
    if (c == 0.0f)
    {
        fT = 0.0f;
        return PointSegment(kSegment1.m_kOrigin, kSegment0, fS);
    }

    const Quadratic q{a, b, c, d, e, f};
    if (NiVector3::Cross(D0, D1).SqrLength() > 1e-6f)
        return MinimiseSquare(q, fS, fT);

    if (b > 0.0f)
    {
        if (d >= 0.0f)
        {
            fS = 0.0f;
            fT = 0.0f;
            return std::fabs(f);
        }
        if (-d > a)
        {
            fS = 1.0f;
            fT = (b <= -(d + a)) ? 1.0f : -(d + a) / b;
            return q.At(fS, fT);
        }
        fS = -d / a;
        fT = 0.0f;
        return std::fabs(f + d * fS);
    }
    if (-d >= a)
    {
        fS = 1.0f;
        fT = 0.0f;
        return std::fabs(a + 2.0f * d + f);
    }
    if (d > 0.0f)
    {
        fS = 0.0f;
        if (d >= -b)
        {
            fT = 1.0f;
            return std::fabs(c + 2.0f * e + f);
        }
        fT = -d / b;
        return std::fabs(f + fT * (2.0f * e + c * fT));
    }
    fS = -d / a;
    fT = 0.0f;
    return std::fabs(f + d * fS);
}

float NiProximity::PointTriangle(const NiVector3& kPoint, const NiEdgeTriangle& kTriangle, float& fA, float& fB)
{
    const NiVector3& E0 = kTriangle.m_kEdge0;
    const NiVector3& E1 = kTriangle.m_kEdge1;
    const NiVector3 w = kTriangle.m_kOrigin - kPoint;
    const float A = NiVector3::Dot(E0, E0);
    const float B = NiVector3::Dot(E0, E1);
    const float Cc = NiVector3::Dot(E1, E1);
    const float d = NiVector3::Dot(E0, w);
    const float e = NiVector3::Dot(E1, w);
    // The determinant A Cc - B^2 and the unconstrained parameters through the normal N = E0 x E1 (Lagrange's
    // identity): |N|^2, N . (E1 x w) and N . (w x E0) lose far less to cancellation than the dot products'
    // differences when the edges are nearly parallel.
    const NiVector3 kN = NiVector3::Cross(E0, E1);
    const float fDet = NiVector3::Dot(kN, kN);

    // A triangle without area, or so thin that its width is lost in single precision (the sine of the angle
    // between the edges below 1e-5): the nearest of its three edges.
    if (!(fDet > 1e-10f * A * Cc))
    {
        Best kBest;
        float u = 0.0f;
        float fSqr = PointSegment(kPoint, NiLineSegment{kTriangle.m_kOrigin, E0}, u);
        kBest.Offer(fSqr, u, 0.0f, 0.0f);
        fSqr = PointSegment(kPoint, NiLineSegment{kTriangle.m_kOrigin, E1}, u);
        kBest.Offer(fSqr, 0.0f, u, 0.0f);
        fSqr = PointSegment(kPoint, NiLineSegment{kTriangle.m_kOrigin + E0, E1 - E0}, u);
        kBest.Offer(fSqr, 1.0f - u, u, 0.0f);
        fA = kBest.afParam[0];
        fB = kBest.afParam[1];
        return kBest.fSqrDist;
    }

    const float s = NiVector3::Dot(kN, NiVector3::Cross(E1, w));
    const float t = NiVector3::Dot(kN, NiVector3::Cross(w, E0));
    float a = 0.0f;
    float b = 0.0f;
    const auto AlongE0 = [&]
    {
        b = 0.0f;
        a = FromGradient(d, A);
    };
    const auto AlongE1 = [&]
    {
        a = 0.0f;
        b = FromGradient(e, Cc);
    };
    // Past the far edge and beyond the vertex at the end of one edge: on the far edge (fFirst from its split) or
    // on that edge (fFirst = 0, fSecond from its gradient fGrad and square coefficient fSquare).
    const auto BeyondVertex = [&](float g0, float g1, float fGrad, float fSquare, float& fFirst, float& fSecond)
    {
        if (g1 > g0)
        {
            const float n = g1 - g0;
            const float m = A - 2.0f * B + Cc;
            fFirst = (n >= m) ? 1.0f : n / m;
            fSecond = 1.0f - fFirst;
        }
        else
        {
            fFirst = 0.0f;
            fSecond = (g1 <= 0.0f) ? 1.0f : (fGrad >= 0.0f) ? 0.0f : -fGrad / fSquare;
        }
    };
    if (s + t <= fDet)
    {
        if (s >= 0.0f && t >= 0.0f)
        {
            a = s / fDet;
            b = t / fDet;
        }
        else if (s >= 0.0f)
            AlongE0();
        else if (t < 0.0f)
            (d < 0.0f) ? AlongE0() : AlongE1();
        else
            AlongE1();
    }
    else if (s < 0.0f)
        BeyondVertex(B + d, Cc + e, e, Cc, a, b);
    else if (t < 0.0f)
        BeyondVertex(B + e, A + d, d, A, b, a);
    else
    {
        const float n = (Cc + e) - (B + d);
        if (n <= 0.0f)
        {
            a = 0.0f;
            b = 1.0f;
        }
        else
        {
            const float m = A - 2.0f * B + Cc;
            a = (n >= m) ? 1.0f : n / m;
            b = 1.0f - a;
        }
    }
    fA = a;
    fB = b;
    // The distance of the point the parameters rebuild.
    const NiVector3 kDiff = w + E0 * a + E1 * b;
    return NiVector3::Dot(kDiff, kDiff);
}

float NiProximity::PointParallelogram(const NiVector3& kPoint, const NiEdgeParallelogram& kShape, float& fA, float& fB)
{
    const NiVector3& F0 = kShape.m_kEdge0;
    const NiVector3& F1 = kShape.m_kEdge1;
    const NiVector3 w = kShape.m_kOrigin - kPoint;
    const float A00 = NiVector3::Dot(F0, F0);
    const float A01 = NiVector3::Dot(F0, F1);
    const float A11 = NiVector3::Dot(F1, F1);
    if (std::fabs(A00 * A11 - A01 * A01) >= 1e-5f)
        return MinimiseSquare(
            Quadratic{A00, A01, A11, NiVector3::Dot(F0, w), NiVector3::Dot(F1, w), NiVector3::Dot(w, w)}, fA, fB);
    if (A11 <= A00)
    {
        fB = 0.0f;
        return PointSegment(kPoint, NiLineSegment{kShape.m_kOrigin, F0}, fA);
    }
    fA = 0.0f;
    return PointSegment(kPoint, NiLineSegment{kShape.m_kOrigin, F1}, fB);
}

float NiProximity::SegmentTriangle(const NiLineSegment& kSegment, const NiEdgeTriangle& kTriangle, float& fU, float& fA,
                                   float& fB)
{
    const NiVector3& Q0 = kTriangle.m_kOrigin;
    const NiVector3& E0 = kTriangle.m_kEdge0;
    const NiVector3& E1 = kTriangle.m_kEdge1;
    Best kBest;
    const auto OfferEnd = [&](float u)
    {
        float a, b;
        const float fSqr = PointTriangle(kSegment.PointAt(u), kTriangle, a, b);
        kBest.Offer(fSqr, u, a, b);
    };
    const auto OfferEdgeB0 = [&]
    { OfferEdge(kSegment, Q0, E0, [&](float q, float u, float s) { kBest.Offer(q, u, s, 0.0f); }); };
    const auto OfferEdgeA0 = [&]
    { OfferEdge(kSegment, Q0, E1, [&](float q, float u, float s) { kBest.Offer(q, u, 0.0f, s); }); };
    const auto OfferEdgeAB1 = [&]
    { OfferEdge(kSegment, Q0 + E0, E1 - E0, [&](float q, float u, float s) { kBest.Offer(q, u, 1.0f - s, s); }); };

    float x[3];
    if (!IsParallelToPlane(kSegment, E0, E1) && SolvePlaneSystem(kSegment, Q0, E0, E1, 0.0f, x))
    {
        const bool bU0 = x[0] < 0.0f;
        const bool bU1 = x[0] > 1.0f;
        const bool bA = x[1] < 0.0f;
        const bool bB = x[2] < 0.0f;
        const bool bAB = x[1] + x[2] > 1.0f;
        if (!bU0 && !bU1 && !bA && !bB && !bAB)
        {
            fU = x[0];
            fA = x[1];
            fB = x[2];
            const NiVector3 kDiff = kSegment.PointAt(x[0]) - (Q0 + E0 * x[1] + E1 * x[2]);
            return kDiff.SqrLength();
        }
        if (bA)
            OfferEdgeA0();
        if (bB)
            OfferEdgeB0();
        if (bAB)
            OfferEdgeAB1();
        if (bU0)
            OfferEnd(0.0f);
        if (bU1)
            OfferEnd(1.0f);
    }
    else
    {
        OfferEdgeB0();
        OfferEdgeA0();
        OfferEdgeAB1();
        OfferEnd(0.0f);
        OfferEnd(1.0f);
    }
    fU = kBest.afParam[0];
    fA = kBest.afParam[1];
    fB = kBest.afParam[2];
    return kBest.fSqrDist;
}

float NiProximity::SegmentParallelogram(const NiLineSegment& kSegment, const NiEdgeParallelogram& kShape, float& fU,
                                        float& fA, float& fB)
{
    const NiVector3& Q = kShape.m_kOrigin;
    const NiVector3& F0 = kShape.m_kEdge0;
    const NiVector3& F1 = kShape.m_kEdge1;
    Best kBest;
    const auto OfferEnd = [&](float u)
    {
        float a, b;
        const float fSqr = PointParallelogram(kSegment.PointAt(u), kShape, a, b);
        kBest.Offer(fSqr, u, a, b);
    };
    const auto OfferA = [&](float a)
    { OfferEdge(kSegment, Q + F0 * a, F1, [&](float q, float u, float s) { kBest.Offer(q, u, a, s); }); };
    const auto OfferB = [&](float b)
    { OfferEdge(kSegment, Q + F1 * b, F0, [&](float q, float u, float s) { kBest.Offer(q, u, s, b); }); };

    float x[3];
    if (!IsParallelToPlane(kSegment, F0, F1) && SolvePlaneSystem(kSegment, Q, F0, F1, 1e-5f, x))
    {
        const bool bU0 = x[0] < 0.0f;
        const bool bU1 = x[0] > 1.0f;
        if (!bU0 && !bU1 && x[1] >= 0.0f && x[1] <= 1.0f && x[2] >= 0.0f && x[2] <= 1.0f)
        {
            fU = x[0];
            fA = x[1];
            fB = x[2];
            const NiVector3 kDiff = kSegment.PointAt(x[0]) - (Q + F0 * x[1] + F1 * x[2]);
            return kDiff.SqrLength();
        }
        if (x[1] < 0.0f)
            OfferA(0.0f);
        else if (x[1] > 1.0f)
            OfferA(1.0f);
        if (x[2] < 0.0f)
            OfferB(0.0f);
        else if (x[2] > 1.0f)
            OfferB(1.0f);
        if (bU0)
            OfferEnd(0.0f);
        else if (bU1)
            OfferEnd(1.0f);
    }
    else
    {
        OfferB(0.0f);
        OfferA(0.0f);
        OfferB(1.0f);
        OfferA(1.0f);
        OfferEnd(0.0f);
        OfferEnd(1.0f);
    }
    fU = kBest.afParam[0];
    fA = kBest.afParam[1];
    fB = kBest.afParam[2];
    return kBest.fSqrDist;
}

float NiProximity::ParallelogramTriangle(const NiEdgeTriangle& kTriangle, const NiEdgeParallelogram& kShape, float& fA,
                                         float& fB, float& fM, float& fN)
{
    Best kBest;
    float u = 0.0f, p0 = 0.0f, p1 = 0.0f;
    const NiVector3& Q0 = kTriangle.m_kOrigin;
    const NiVector3& E0 = kTriangle.m_kEdge0;
    const NiVector3& E1 = kTriangle.m_kEdge1;
    const NiVector3& Q = kShape.m_kOrigin;
    const NiVector3& F0 = kShape.m_kEdge0;
    const NiVector3& F1 = kShape.m_kEdge1;

    float fSqr = SegmentParallelogram(NiLineSegment{Q0, E0}, kShape, u, p0, p1);
    kBest.Offer(fSqr, u, 0.0f, p0, p1);
    fSqr = SegmentParallelogram(NiLineSegment{Q0, E1}, kShape, u, p0, p1);
    kBest.Offer(fSqr, 0.0f, u, p0, p1);
    fSqr = SegmentParallelogram(NiLineSegment{Q0 + E0, E1 - E0}, kShape, u, p0, p1);
    kBest.Offer(fSqr, 1.0f - u, u, p0, p1);

    fSqr = SegmentTriangle(NiLineSegment{Q, F0}, kTriangle, u, p0, p1);
    kBest.Offer(fSqr, p0, p1, u, 0.0f);
    fSqr = SegmentTriangle(NiLineSegment{Q, F1}, kTriangle, u, p0, p1);
    kBest.Offer(fSqr, p0, p1, 0.0f, u);
    fSqr = SegmentTriangle(NiLineSegment{Q + F1, F0}, kTriangle, u, p0, p1);
    kBest.Offer(fSqr, p0, p1, u, 1.0f);
    fSqr = SegmentTriangle(NiLineSegment{Q + F0, F1}, kTriangle, u, p0, p1);
    kBest.Offer(fSqr, p0, p1, 1.0f, u);

    fA = kBest.afParam[0];
    fB = kBest.afParam[1];
    fM = kBest.afParam[2];
    fN = kBest.afParam[3];
    return kBest.fSqrDist;
}
