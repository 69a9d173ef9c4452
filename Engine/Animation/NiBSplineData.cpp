#include "NiBSplineData.h"

#include "NiBSplineBasisData.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

#include <cstring>

namespace
{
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
} // namespace

NiBSplineData::~NiBSplineData()
{
    NiEngineFree(m_pfControlPoints);
    NiEngineFree(m_psCompactControlPoints);
}

bool NiBSplineData::SetControlPoints(const float* pfValues, std::uint32_t uiCount)
{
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
    return std::uint64_t(uiHandle) + std::uint64_t(pkBasis->GetNumControlPoints()) * uiDimension <= uiArrayCount;
}

bool NiBSplineData::GetValue(float fT, float* pfOut, std::uint32_t uiDimension, NiBSplineBasisData* pkBasis,
                             std::uint32_t uiHandle) const
{
    if (!ChannelFits(uiHandle, uiDimension, pkBasis, m_uiControlPointCount))
        return false;
    const std::uint32_t uiFirst = pkBasis->ComputeWeights(fT);
    const float* pfWeights = pkBasis->GetWeights();
    const float* pfPoint = m_pfControlPoints + uiHandle + uiFirst * uiDimension;
    for (std::uint32_t k = 0; k < uiDimension; k++)
        pfOut[k] = pfWeights[0] * pfPoint[k];
    for (std::uint32_t j = 1; j < 4; j++)
    {
        pfPoint += uiDimension;
        for (std::uint32_t k = 0; k < uiDimension; k++)
            pfOut[k] += pfWeights[j] * pfPoint[k];
    }
    return true;
}

bool NiBSplineData::GetCompactValue(float fT, float* pfOut, std::uint32_t uiDimension, NiBSplineBasisData* pkBasis,
                                    std::uint32_t uiHandle, float fOffset, float fHalfRange) const
{
    if (!ChannelFits(uiHandle, uiDimension, pkBasis, m_uiCompactControlPointCount))
        return false;
    const std::uint32_t uiFirst = pkBasis->ComputeWeights(fT);
    const float* pfWeights = pkBasis->GetWeights();
    const std::int16_t* psPoint = m_psCompactControlPoints + uiHandle + uiFirst * uiDimension;
    float afPoints[16];
    for (std::uint32_t i = 0; i < 4 * uiDimension; i++)
        afPoints[i] = fOffset + fHalfRange * (static_cast<float>(psPoint[i]) * COMPACT_FACTOR);
    for (std::uint32_t k = 0; k < uiDimension; k++)
        pfOut[k] = pfWeights[0] * afPoints[k];
    for (std::uint32_t j = 1; j < 4; j++)
    {
        for (std::uint32_t k = 0; k < uiDimension; k++)
            pfOut[k] += pfWeights[j] * afPoints[j * uiDimension + k];
    }
    return true;
}

NiObject* NiBSplineData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBSplineData;
    CopyMembers(pkClone, kCloning);
    pkClone->SetControlPoints(m_pfControlPoints, m_uiControlPointCount);
    pkClone->SetCompactControlPoints(m_psCompactControlPoints, m_uiCompactControlPointCount);
    return pkClone;
}

void NiBSplineData::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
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
