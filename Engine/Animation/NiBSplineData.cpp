/*
 * Stores B-spline control points as floats and as 16-bit values and evaluates channels of them. A
 * lookup first checks with ChannelFits that the channel lies inside its array, then has the basis
 * compute four weights and sums the four matching control points; the two lookups differ only in
 * their array and in how a value is decoded. Each count is nonzero only while its array exists,
 * which the bounds check relies on.
 */
#include "NiBSplineData.h"

#include "NiBSplineBasisData.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

#include <cstring>

namespace
{
// A null source gives an array of zeros, which ReadFromStream uses as storage to fill. Null comes
// back both for a count of zero and for a failed allocation; the setters tell the two apart by the
// count.
template <class T> T* CopyArray(const T* pkValues, std::uint32_t uiCount)
{
    if (uiCount == 0)
        return nullptr;
    auto* pkCopy = static_cast<T*>(NiEngineAlloc(std::size_t(uiCount) * sizeof(T)));
    if (pkCopy && pkValues)
        std::memcpy(pkCopy, pkValues, std::size_t(uiCount) * sizeof(T));
    else if (pkCopy)
        std::memset(pkCopy, 0, std::size_t(uiCount) * sizeof(T));
    return pkCopy;
}

// pfOut = the weighted sum of four consecutive control points of DIMENSION values each, decoded one by one.
template <std::uint32_t DIMENSION, class T, class TDecode>
void WeightedSum(const float* pfWeights, const T* pkPoints, float* pfOut, TDecode Decode)
{
    float afSum[DIMENSION];
    for (std::uint32_t k = 0; k < DIMENSION; k++)
        afSum[k] = pfWeights[0] * Decode(pkPoints[k]);
    for (std::uint32_t j = 1; j < 4; j++)
    {
        // The values of one control point lie side by side: with DIMENSION 3, the second component
        // (k = 1) is summed from pkPoints[1], [4], [7] and [10].
        for (std::uint32_t k = 0; k < DIMENSION; k++)
            afSum[k] += pfWeights[j] * Decode(pkPoints[j * DIMENSION + k]);
    }
    for (std::uint32_t k = 0; k < DIMENSION; k++)
        pfOut[k] = afSum[k];
}

template <class T, class TDecode>
void DispatchSum(const float* pfWeights, const T* pkPoints, std::uint32_t uiDimension, float* pfOut, TDecode Decode)
{
    switch (uiDimension)
    {
    case 1:
        return WeightedSum<1>(pfWeights, pkPoints, pfOut, Decode);
    case 2:
        return WeightedSum<2>(pfWeights, pkPoints, pfOut, Decode);
    case 3:
        return WeightedSum<3>(pfWeights, pkPoints, pfOut, Decode);
    // ChannelFits admits only dimensions 1 to 4, so this case stands for 4.
    default:
        return WeightedSum<4>(pfWeights, pkPoints, pfOut, Decode);
    }
}
} // namespace

NiBSplineData::~NiBSplineData()
{
    NiEngineFree(m_pfControlPoints);
    NiEngineFree(m_psCompactControlPoints);
}

bool NiBSplineData::SetControlPoints(const float* pfValues, std::uint32_t uiCount)
{
    // The old array is freed before the copy, so pfValues must not point into it. A count of zero
    // empties the array and counts as success.
    NiEngineFree(m_pfControlPoints);
    m_pfControlPoints = CopyArray(pfValues, uiCount);
    m_uiControlPointCount = m_pfControlPoints ? uiCount : 0;
    return m_uiControlPointCount == uiCount;
}

bool NiBSplineData::SetCompactControlPoints(const std::int16_t* psValues, std::uint32_t uiCount)
{
    NiEngineFree(m_psCompactControlPoints);
    m_psCompactControlPoints = CopyArray(psValues, uiCount);
    m_uiCompactControlPointCount = m_psCompactControlPoints ? uiCount : 0;
    return m_uiCompactControlPointCount == uiCount;
}

bool NiBSplineData::ChannelFits(std::uint32_t uiHandle, std::uint32_t uiDimension, const NiBSplineBasisData* pkBasis,
                                std::uint32_t uiArrayCount)
{
    if (uiHandle == INVALID_HANDLE || !pkBasis || !pkBasis->IsUsable() || uiDimension == 0 || uiDimension > 4)
        return false;
    // The sum is taken in 64 bits so that large counts cannot wrap. Handle 10 with 6 control
    // points of dimension 3 needs 10 + 18 = 28 values, which fits an array of 28 but not one of
    // 27.
    return std::uint64_t(uiHandle) + std::uint64_t(pkBasis->GetNumControlPoints()) * uiDimension <= uiArrayCount;
}

bool NiBSplineData::GetValue(float fT, float* pfOut, std::uint32_t uiDimension, NiBSplineBasisData* pkBasis,
                             std::uint32_t uiHandle) const
{
    if (!ChannelFits(uiHandle, uiDimension, pkBasis, m_uiControlPointCount))
        return false;
    // This call must come before GetWeights, which returns the weights stored in the basis. With
    // handle 10, dimension 3 and first index 2, the sum starts at value 16 and reads 12 values, up
    // to 27.
    const std::uint32_t uiFirst = pkBasis->ComputeWeights(fT);
    const float* pfPoints = m_pfControlPoints + uiHandle + uiFirst * uiDimension;
    const auto Decode = [](float fValue) { return fValue; };
    DispatchSum(pkBasis->GetWeights(), pfPoints, uiDimension, pfOut, Decode);
    return true;
}

bool NiBSplineData::GetCompactValue(float fT, float* pfOut, std::uint32_t uiDimension, NiBSplineBasisData* pkBasis,
                                    std::uint32_t uiHandle, float fOffset, float fHalfRange) const
{
    if (!ChannelFits(uiHandle, uiDimension, pkBasis, m_uiCompactControlPointCount))
        return false;
    const std::uint32_t uiFirst = pkBasis->ComputeWeights(fT);
    const std::int16_t* psPoints = m_psCompactControlPoints + uiHandle + uiFirst * uiDimension;
    // With offset 10 and half range 4, the value 32767 decodes to about 14, 0 to 10 and -32767 to
    // about 6.
    const auto Decode = [fOffset, fHalfRange](std::int16_t sValue)
    { return fOffset + fHalfRange * (static_cast<float>(sValue) * COMPACT_FACTOR); };
    DispatchSum(pkBasis->GetWeights(), psPoints, uiDimension, pfOut, Decode);
    return true;
}

NiObject* NiBSplineData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBSplineData;
    CopyMembers(pkClone, kCloning);
    // The clone gets its own copies, since each object's destructor frees its arrays.
    pkClone->SetControlPoints(m_pfControlPoints, m_uiControlPointCount);
    pkClone->SetCompactControlPoints(m_psCompactControlPoints, m_uiCompactControlPointCount);
    return pkClone;
}

void NiBSplineData::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    // Both arrays are emptied first, so an early return below leaves no old points behind.
    SetControlPoints(nullptr, 0);
    SetCompactControlPoints(nullptr, 0);
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    if (uiCount)
    {
        m_pfControlPoints = kStream.ReadNewFloatArray(uiCount);
        if (!m_pfControlPoints)
            return;
        m_uiControlPointCount = uiCount;
    }
    kStream.ReadValue(uiCount);
    // The input is asked for two bytes per value before any memory is taken for the count the file
    // gives.
    if (uiCount == 0 || kStream.IsMalformed() || !kStream.CheckInputHolds(std::uint64_t(uiCount) * 2))
        return;
    m_psCompactControlPoints = CopyArray<std::int16_t>(nullptr, uiCount);
    if (!m_psCompactControlPoints)
    {
        kStream.SetMalformed();
        return;
    }
    m_uiCompactControlPointCount = uiCount;
    kStream.ReadArray(m_psCompactControlPoints, uiCount);
}

void NiBSplineData::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteValue(m_uiControlPointCount);
    // An empty array writes only its count, which is what ReadFromStream expects.
    if (m_uiControlPointCount)
        kStream.WriteArray(m_pfControlPoints, m_uiControlPointCount);
    kStream.WriteValue(m_uiCompactControlPointCount);
    if (m_uiCompactControlPointCount)
        kStream.WriteArray(m_psCompactControlPoints, m_uiCompactControlPointCount);
}

bool NiBSplineData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiBSplineData*>(pkObject);
    return m_uiControlPointCount == pkOther->m_uiControlPointCount &&
           m_uiCompactControlPointCount == pkOther->m_uiCompactControlPointCount;
}

void NiBSplineData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBSplineData"));
    pkStrings->Add(NiDebugUIntLine("m_uiControlPointCount", m_uiControlPointCount));
    pkStrings->Add(NiDebugUIntLine("m_uiCompactControlPointCount", m_uiCompactControlPointCount));
}
