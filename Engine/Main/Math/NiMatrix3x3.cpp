/*
 * Builds rotation matrices from angles or an axis, takes them apart again, and supplies the matrix
 * arithmetic, inversion, streaming and text output. The builders and the two extraction methods
 * share one sign convention for the sines, so a sign changed in one must change in the others.
 * Saving alters the matrix first, by snapping tiny entries to zero, while loading replaces the
 * entries only after a full read.
 */
#include "NiMatrix3x3.h"

#include "NiByteStream.h"
#include "NiMath.h"

#include <cmath>
#include <cstring>

static_assert(sizeof(NiMatrix3x3) == 36, "NiMatrix3x3 is nine packed floats");

void NiMatrix3x3::MakeDiagonal(float fD0, float fD1, float fD2)
{
    *this = NiMatrix3x3(fD0, 0.0f, 0.0f, 0.0f, fD1, 0.0f, 0.0f, 0.0f, fD2);
}

void NiMatrix3x3::SetColumns(const NiVector3& kC0, const NiVector3& kC1, const NiVector3& kC2)
{
    *this = NiMatrix3x3(kC0.x, kC1.x, kC2.x, kC0.y, kC1.y, kC2.y, kC0.z, kC1.z, kC2.z);
}

// The sine signs here and in the Y and Z versions equal those of MakeRotation with the matching
// unit axis.
void NiMatrix3x3::MakeXRotation(float fAngle)
{
    const float fC = std::cos(fAngle);
    const float fS = std::sin(fAngle);
    *this = NiMatrix3x3(1.0f, 0.0f, 0.0f, 0.0f, fC, fS, 0.0f, -fS, fC);
}

void NiMatrix3x3::MakeYRotation(float fAngle)
{
    const float fC = std::cos(fAngle);
    const float fS = std::sin(fAngle);
    *this = NiMatrix3x3(fC, 0.0f, -fS, 0.0f, 1.0f, 0.0f, fS, 0.0f, fC);
}

void NiMatrix3x3::MakeZRotation(float fAngle)
{
    const float fC = std::cos(fAngle);
    const float fS = std::sin(fAngle);
    *this = NiMatrix3x3(fC, fS, 0.0f, -fS, fC, 0.0f, 0.0f, 0.0f, 1.0f);
}

// The axis (fX, fY, fZ) must have unit length and is not normalised here. Otherwise the diagonal
// no longer sums to 1 + 2 * cos(fAngle), which ExtractAngleAndAxis relies on.
void NiMatrix3x3::MakeRotation(float fAngle, float fX, float fY, float fZ)
{
    const float fC = std::cos(fAngle);
    const float fS = std::sin(fAngle);
    const float fT = 1.0f - fC;
    *this = NiMatrix3x3(fT * fX * fX + fC, fT * fX * fY + fS * fZ, fT * fX * fZ - fS * fY, //
                        fT * fX * fY - fS * fZ, fT * fY * fY + fC, fT * fY * fZ + fS * fX, //
                        fT * fX * fZ + fS * fY, fT * fY * fZ - fS * fX, fT * fZ * fZ + fC);
}

// ToEulerAnglesXYZ inverts exactly this product order; another order would move -sin(fY) out of
// entry [0][2].
void NiMatrix3x3::FromEulerAnglesXYZ(float fX, float fY, float fZ)
{
    NiMatrix3x3 kX, kY, kZ;
    kX.MakeXRotation(fX);
    kY.MakeYRotation(fY);
    kZ.MakeZRotation(fZ);
    *this = kX * (kY * kZ);
}

bool NiMatrix3x3::ToEulerAnglesXYZ(float& fX, float& fY, float& fZ) const
{
    // Entry [0][2] is -sin(y). The range checks keep std::asin from returning NaN when rounding
    // carries the entry past 1 or -1.
    const float fM02 = m_aafEntry[0][2];
    float fA;
    if (fM02 <= -1.0f)
        fA = -NI_HALF_PI;
    else if (fM02 >= 1.0f)
        fA = NI_HALF_PI;
    else
        fA = std::asin(fM02);
    fY = -fA;

    if (fY > -NI_HALF_PI && fY < NI_HALF_PI)
    {
        // Both arguments carry the factor cos(y), which is positive in this range and cancels in
        // the ratio. Because of the outer negation, a half turn with sine exactly 0 comes out as
        // -pi, not pi.
        fX = -NiFastAtan2(-m_aafEntry[1][2], m_aafEntry[2][2]);
        fZ = -NiFastAtan2(-m_aafEntry[0][1], m_aafEntry[0][0]);
        return true;
    }
    // Gimbal lock: only x - z (y = half pi) or x + z (y = -half pi) is determined; z is set to 0 and row 1,
    // (sin(x -+ z), cos(x -+ z), 0) up to the sign of its first entry, gives x.
    if (fY <= -NI_HALF_PI)
        fX = -NiFastAtan2(m_aafEntry[1][0], m_aafEntry[1][1]);
    else
        fX = NiFastAtan2(m_aafEntry[1][0], m_aafEntry[1][1]);
    fZ = 0.0f;
    return false;
}

void NiMatrix3x3::ExtractAngleAndAxis(float& fAngle, float& fX, float& fY, float& fZ) const
{
    // The trace of a rotation is 1 + 2 * cos(angle): the identity has trace 3 and angle 0, a half
    // turn has trace -1 and angle pi.
    const float fCos = (m_aafEntry[0][0] + m_aafEntry[1][1] + m_aafEntry[2][2] - 1.0f) * 0.5f;
    fAngle = NiClampedACos(fCos);

    // These differences equal 2 * sin(angle) times the axis, so they vanish near both 0 and pi,
    // and the two cases need separate fallbacks.
    NiVector3 kAxis(m_aafEntry[1][2] - m_aafEntry[2][1], m_aafEntry[2][0] - m_aafEntry[0][2],
                    m_aafEntry[0][1] - m_aafEntry[1][0]);
    const float fLength = kAxis.Length();
    if (fLength > NI_MATH_EPSILON)
    {
        kAxis = kAxis * (1.0f / fLength);
    }
    else if (fAngle <= 1.0f)
    {
        // With almost no rotation every axis fits, so a fixed one is returned.
        kAxis = NiVector3::UNIT_X;
    }
    else
    {
        // Angle near pi: the matrix is nearly symmetric and the axis magnitudes come from the diagonal; their
        // signs are found by testing which candidate the matrix leaves fixed. Rounding can push a diagonal entry
        // just below -1, so the roots' arguments are clamped at 0.
        const float fAX = std::sqrt(NiMaxFloat((m_aafEntry[0][0] + 1.0f) * 0.5f, 0.0f));
        // At a half turn a diagonal entry is 2 * a * a - 1 for axis component a: an entry of -0.28
        // gives the root of 0.36, which is 0.6.
        const float fAY = std::sqrt(NiMaxFloat((m_aafEntry[1][1] + 1.0f) * 0.5f, 0.0f));
        const float fAZ = std::sqrt(NiMaxFloat((m_aafEntry[2][2] + 1.0f) * 0.5f, 0.0f));
        // An axis and its negative describe the same half turn, so x can stay non-negative and
        // four sign choices cover all cases.
        const NiVector3 akCandidates[4] = {NiVector3(fAX, fAY, fAZ), NiVector3(fAX, fAY, -fAZ),
                                           NiVector3(fAX, -fAY, -fAZ), NiVector3(fAX, -fAY, fAZ)};
        float fBestError = 0.0f;
        for (uint32_t i = 0; i < 4; i++)
        {
            const float fError = ((*this) * akCandidates[i] - akCandidates[i]).SqrLength();
            // The best candidate so far is kept, so an axis is still chosen when none passes the
            // threshold below.
            if (i == 0 || fError < fBestError)
            {
                fBestError = fError;
                kAxis = akCandidates[i];
            }
            if (fError < NI_MATH_EPSILON)
            {
                kAxis = akCandidates[i];
                break;
            }
        }
    }
    fX = kAxis.x;
    fY = kAxis.y;
    fZ = kAxis.z;
}

NiMatrix3x3 NiMatrix3x3::operator*(float fS) const
{
    NiMatrix3x3 kR;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            kR.m_aafEntry[i][j] = m_aafEntry[i][j] * fS;
    return kR;
}

NiMatrix3x3 NiMatrix3x3::operator+(const NiMatrix3x3& kB) const
{
    NiMatrix3x3 kR;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            kR.m_aafEntry[i][j] = m_aafEntry[i][j] + kB.m_aafEntry[i][j];
    return kR;
}

NiMatrix3x3 NiMatrix3x3::operator-(const NiMatrix3x3& kB) const
{
    NiMatrix3x3 kR;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            kR.m_aafEntry[i][j] = m_aafEntry[i][j] - kB.m_aafEntry[i][j];
    return kR;
}

NiVector3 operator*(const NiVector3& kV, const NiMatrix3x3& kM)
{
    // A row vector times a matrix equals the transposed matrix times that vector as a column.
    return kM.Transpose() * kV;
}

NiMatrix3x3 NiMatrix3x3::TransposeTimes(const NiMatrix3x3& kB) const
{
    return Transpose() * kB;
}

// Writes the adjugate into kOut, then divides it by the determinant. kOut must not be this matrix,
// because its entries are written while m is still being read. On false, kOut holds the undivided
// adjugate.
bool NiMatrix3x3::Inverse(NiMatrix3x3& kOut) const
{
    const float(&m)[3][3] = m_aafEntry;
    kOut.m_aafEntry[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    kOut.m_aafEntry[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
    kOut.m_aafEntry[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    kOut.m_aafEntry[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    kOut.m_aafEntry[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    kOut.m_aafEntry[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    kOut.m_aafEntry[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    kOut.m_aafEntry[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
    kOut.m_aafEntry[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];

    const float fDet =
        m[0][0] * kOut.m_aafEntry[0][0] + m[0][1] * kOut.m_aafEntry[1][0] + m[0][2] * kOut.m_aafEntry[2][0];
    // The limit is absolute, so small scales count as singular too: a uniform scale of 0.005 has
    // determinant 1.25e-7 and is rejected.
    if (std::fabs(fDet) <= NI_MATH_EPSILON)
        return false;

    const float fInvDet = 1.0f / fDet;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            kOut.m_aafEntry[i][j] *= fInvDet;
    return true;
}

NiMatrix3x3 NiMatrix3x3::Inverse() const
{
    NiMatrix3x3 kOut;
    // ZERO is never a real inverse, so callers can recognise failure by it.
    if (!Inverse(kOut))
        return ZERO;
    return kOut;
}

// Exact comparison: 0.0 equals -0.0, and a NaN entry makes a matrix unequal even to itself.
bool NiMatrix3x3::operator==(const NiMatrix3x3& kB) const
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            if (m_aafEntry[i][j] != kB.m_aafEntry[i][j])
                return false;
    return true;
}

void NiMatrix3x3::SnapToZero()
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            NiSnapToZero(m_aafEntry[i][j]);
}

bool NiMatrix3x3::LoadBinary(NiByteStream& kStream)
{
    float afValues[9];
    if (!kStream.ReadArray(afValues, 9))
        return false;
    std::memcpy(m_aafEntry, afValues, sizeof(afValues));
    return true;
}

bool NiMatrix3x3::SaveBinary(NiByteStream& kStream)
{
    // This changes the matrix in memory as well, which is why the method is not const.
    SnapToZero();
    return kStream.WriteArray(&m_aafEntry[0][0], 9);
}

char* NiMatrix3x3::GetViewerString(const char* pcLabel) const
{
    const float(&m)[3][3] = m_aafEntry;
    // Punctuation and terminator take 20 bytes, leaving 108, or 12 for each of nine numbers; the
    // longest usual %g text, such as -1.17549e-38, has 12 characters.
    return NiMathFormatLine(std::strlen(pcLabel) + 128, "%s = ((%g,%g,%g),(%g,%g,%g),(%g,%g,%g))", pcLabel, m[0][0],
                            m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
}
