#include "NiBSplineBasisData.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

#include <cstring>

namespace
{
// The cubic polynomials of the four non-zero basis functions on one segment, in s = u - segment (0 to 1), as
// coefficients of 1, s, s^2, s^3. On the clamped uniform knot vector 0, 0, 0, 0, 1, 2, ..., n - 3 (four times) a
// segment's polynomials depend only on how many segments lie before and after it, each counted up to 2; the rows
// are indexed [before][after]. n = 4 uses [0][0], n = 5 [0][1] and [1][0], n = 6 adds [1][1]; [2][2] is the
// uniform interior segment.
using Segment = float[4][4];
constexpr Segment SEGMENTS[3][3] = {
    {
        {{1.0f, -3.0f, 3.0f, -1.0f}, {0.0f, 3.0f, -6.0f, 3.0f}, {0.0f, 0.0f, 3.0f, -3.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
        {{1.0f, -3.0f, 3.0f, -1.0f},
         {0.0f, 3.0f, -9.0f / 2.0f, 7.0f / 4.0f},
         {0.0f, 0.0f, 3.0f / 2.0f, -1.0f},
         {0.0f, 0.0f, 0.0f, 1.0f / 4.0f}},
        {{1.0f, -3.0f, 3.0f, -1.0f},
         {0.0f, 3.0f, -9.0f / 2.0f, 7.0f / 4.0f},
         {0.0f, 0.0f, 3.0f / 2.0f, -11.0f / 12.0f},
         {0.0f, 0.0f, 0.0f, 1.0f / 6.0f}},
    },
    {
        {{1.0f / 4.0f, -3.0f / 4.0f, 3.0f / 4.0f, -1.0f / 4.0f},
         {1.0f / 2.0f, 0.0f, -3.0f / 2.0f, 1.0f},
         {1.0f / 4.0f, 3.0f / 4.0f, 3.0f / 4.0f, -7.0f / 4.0f},
         {0.0f, 0.0f, 0.0f, 1.0f}},
        {{1.0f / 4.0f, -3.0f / 4.0f, 3.0f / 4.0f, -1.0f / 4.0f},
         {7.0f / 12.0f, 1.0f / 4.0f, -5.0f / 4.0f, 7.0f / 12.0f},
         {1.0f / 6.0f, 1.0f / 2.0f, 1.0f / 2.0f, -7.0f / 12.0f},
         {0.0f, 0.0f, 0.0f, 1.0f / 4.0f}},
        {{1.0f / 4.0f, -3.0f / 4.0f, 3.0f / 4.0f, -1.0f / 4.0f},
         {7.0f / 12.0f, 1.0f / 4.0f, -5.0f / 4.0f, 7.0f / 12.0f},
         {1.0f / 6.0f, 1.0f / 2.0f, 1.0f / 2.0f, -1.0f / 2.0f},
         {0.0f, 0.0f, 0.0f, 1.0f / 6.0f}},
    },
    {
        {{1.0f / 6.0f, -1.0f / 2.0f, 1.0f / 2.0f, -1.0f / 6.0f},
         {7.0f / 12.0f, -1.0f / 4.0f, -5.0f / 4.0f, 11.0f / 12.0f},
         {1.0f / 4.0f, 3.0f / 4.0f, 3.0f / 4.0f, -7.0f / 4.0f},
         {0.0f, 0.0f, 0.0f, 1.0f}},
        {{1.0f / 6.0f, -1.0f / 2.0f, 1.0f / 2.0f, -1.0f / 6.0f},
         {2.0f / 3.0f, 0.0f, -1.0f, 1.0f / 2.0f},
         {1.0f / 6.0f, 1.0f / 2.0f, 1.0f / 2.0f, -7.0f / 12.0f},
         {0.0f, 0.0f, 0.0f, 1.0f / 4.0f}},
        {{1.0f / 6.0f, -1.0f / 2.0f, 1.0f / 2.0f, -1.0f / 6.0f},
         {2.0f / 3.0f, 0.0f, -1.0f, 1.0f / 2.0f},
         {1.0f / 6.0f, 1.0f / 2.0f, 1.0f / 2.0f, -1.0f / 2.0f},
         {0.0f, 0.0f, 0.0f, 1.0f / 6.0f}},
    },
};
} // namespace

NiBSplineBasisData::NiBSplineBasisData(const NiBSplineBasisData& kOther)
    : NiObject(), m_uiControlPoints(kOther.m_uiControlPoints), m_fLastT(kOther.m_fLastT),
      m_uiLastFirst(kOther.m_uiLastFirst), m_uiLastLast(kOther.m_uiLastLast)
{
    std::memcpy(m_afWeights, kOther.m_afWeights, sizeof(m_afWeights));
}

void NiBSplineBasisData::SetNumControlPoints(std::uint32_t uiControlPoints)
{
    m_uiControlPoints = uiControlPoints;
    m_fLastT = -1.0f;
    m_uiLastFirst = 0;
    m_uiLastLast = 3;
}

std::uint32_t NiBSplineBasisData::ComputeWeights(float fT)
{
    if (std::memcmp(&fT, &m_fLastT, sizeof(float)) == 0 || !IsUsable())
        return m_uiLastFirst;
    m_fLastT = fT;
    m_uiComputations++;
    // u runs over the n - 3 segments; earlier and later times extend the first and the last segment (the segment
    // is chosen in float, so that no time, NaN or rounding of t * (n - 3) up to n - 3 can pick one outside).
    const std::uint32_t uiSegments = m_uiControlPoints - 3;
    const float fU = fT * static_cast<float>(uiSegments);
    std::uint32_t uiSegment = uiSegments - 1;
    if (fT < 1.0f && fU < static_cast<float>(uiSegments))
        uiSegment = fU < 1.0f ? 0 : static_cast<std::uint32_t>(fU);
    if (uiSegment > uiSegments - 1)
        uiSegment = uiSegments - 1;
    m_uiLastFirst = uiSegment;
    m_uiLastLast = uiSegment + 3;

    const std::uint32_t uiBefore = uiSegment < 2 ? uiSegment : 2;
    const std::uint32_t uiAfterCount = uiSegments - 1 - uiSegment;
    const std::uint32_t uiAfter = uiAfterCount < 2 ? uiAfterCount : 2;
    const Segment& kPoly = SEGMENTS[uiBefore][uiAfter];
    const float fS = fU - static_cast<float>(uiSegment);
    for (int i = 0; i < 4; i++)
        m_afWeights[i] = ((kPoly[i][3] * fS + kPoly[i][2]) * fS + kPoly[i][1]) * fS + kPoly[i][0];
    return m_uiLastFirst;
}

NiObject* NiBSplineBasisData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBSplineBasisData(*this);
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiBSplineBasisData::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    SetNumControlPoints(uiCount);
}

void NiBSplineBasisData::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteValue(m_uiControlPoints);
}

bool NiBSplineBasisData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    return m_uiControlPoints == static_cast<const NiBSplineBasisData*>(pkObject)->m_uiControlPoints;
}

void NiBSplineBasisData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBSplineBasisData"));
}
