/*
 * Supplies what the B-spline interpolators share: mapping a time to the basis parameter,
 * evaluating one channel, and cloning, streaming and comparing the time range and the two spline
 * objects. A derived evaluation calls NormalizedTime, then ComputeChannel for its channels, and
 * marks its result with m_fCachedTime. Loading takes two steps: ReadFromStream reads times and
 * link ids, and ResolveLinks later fetches the objects in the same order.
 */
#include "NiBSplineInterpolator.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

#include <cmath>

void NiBSplineInterpolator::SetTimeRange(float fStart, float fEnd)
{
    m_fStartTime = fStart;
    m_fEndTime = fEnd;
    // -FLT_MAX marks the cache as empty. The same time maps to another parameter once the range
    // moves, so a kept result would belong to the old range.
    m_fCachedTime = -FLT_MAX;
}

std::uint32_t NiBSplineInterpolator::CountControlPoints(std::uint16_t usChannel) const
{
    if (usChannel >= CountKeyChannels() || !m_spData || !m_spBasis || GetControlHandle(usChannel) == INVALID_HANDLE)
        return 0;
    return m_spBasis->GetNumControlPoints();
}

std::uint32_t NiBSplineInterpolator::GetChannelDegree(std::uint16_t usChannel) const
{
    return usChannel < CountKeyChannels() ? 3 : 0;
}

std::uint32_t NiBSplineInterpolator::GetChannelPointBytes(std::uint16_t usChannel) const
{
    // A channel of dimension 4 over 10 control points takes 4 * 10 * 4 = 160 bytes as floats and
    // 80 compact.
    return GetChannelDimension(usChannel) * CountControlPoints(usChannel) * (UsesCompactPoints() ? 2 : 4);
}

void NiBSplineInterpolator::ComputeTimeSpan(float& fBegin, float& fEnd) const
{
    if (m_fStartTime == FLT_MAX && m_fEndTime == -FLT_MAX)
    {
        fBegin = 0.0f;
        fEnd = 0.0f;
        return;
    }
    fBegin = m_fStartTime;
    fEnd = m_fEndTime;
}

NiRefPtr<NiInterpolator> NiBSplineInterpolator::MakeSubrangeCopy(float, float)
{
    return nullptr;
}

float NiBSplineInterpolator::NormalizedTime(float fTime) const
{
    // With start 2 and end 6, time 3 gives 1 / 4 = 0.25, and time 8 gives 1.5, which is passed on
    // unclamped.
    const float fSpan = m_fEndTime - m_fStartTime;
    if (fSpan == 0.0f)
        return 0.0f;
    const float fT = (fTime - m_fStartTime) / fSpan;
    if (std::isnan(fT))
        return 0.0f;
    if (std::isinf(fT))
        return fT > 0.0f ? 1.0f : 0.0f;
    return fT;
}

bool NiBSplineInterpolator::ComputeChannel(std::uint16_t, std::uint32_t uiHandle, std::uint32_t uiDimension, float fT,
                                           float* pfOut)
{
    // Callers may read pfOut only after true: without data nothing is written to it.
    return m_spData && m_spData->GetValue(fT, pfOut, uiDimension, m_spBasis, uiHandle);
}

void NiBSplineInterpolator::CopyBSplineMembers(NiBSplineInterpolator* pkClone, NiCloningProcess& kCloning)
{
    CopyMembers(pkClone, kCloning);
    pkClone->m_fStartTime = m_fStartTime;
    pkClone->m_fEndTime = m_fEndTime;
    pkClone->m_spData = m_spData;
    // pkClone should be freshly built, because a null basis here leaves the clone's own pointer as
    // it was.
    if (m_spBasis)
        pkClone->m_spBasis = new NiBSplineBasisData(*m_spBasis);
}

void NiBSplineInterpolator::ReadFromStream(NiObjectStream& kStream)
{
    NiInterpolator::ReadFromStream(kStream);
    kStream.ReadValue(m_fStartTime);
    kStream.ReadValue(m_fEndTime);
    // Data first, then basis: ResolveLinks and WriteToStream depend on this order.
    kStream.ReadLinkId();
    kStream.ReadLinkId();
}

void NiBSplineInterpolator::ResolveLinks(NiObjectStream& kStream)
{
    NiInterpolator::ResolveLinks(kStream);
    m_spData = kStream.GetNextLinkedObjectAs<NiBSplineData>();
    m_spBasis = kStream.GetNextLinkedObjectAs<NiBSplineBasisData>();
}

bool NiBSplineInterpolator::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiInterpolator::RegisterWithStream(kStream))
        return false;
    if (m_spData)
        m_spData->RegisterWithStream(kStream);
    if (m_spBasis)
        m_spBasis->RegisterWithStream(kStream);
    return true;
}

void NiBSplineInterpolator::WriteToStream(NiObjectStream& kStream)
{
    NiInterpolator::WriteToStream(kStream);
    kStream.WriteValue(m_fStartTime);
    kStream.WriteValue(m_fEndTime);
    kStream.WriteLinkId(m_spData);
    kStream.WriteLinkId(m_spBasis);
}

bool NiBSplineInterpolator::EqualsObject(const NiObject* pkObject) const
{
    // This must come first: the cast below relies on the base to reject objects of another type.
    if (!NiInterpolator::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiBSplineInterpolator*>(pkObject);
    if (m_fStartTime != pkOther->m_fStartTime || m_fEndTime != pkOther->m_fEndTime)
        return false;
    // Compares through EqualsObject and not by address, since a clone holds its own basis object.
    // Two nulls are equal.
    const auto Same = [](const NiObject* pkA, const NiObject* pkB) { return pkA ? pkA->EqualsObject(pkB) : !pkB; };
    return Same(m_spData, pkOther->m_spData) && Same(m_spBasis, pkOther->m_spBasis);
}

void NiBSplineInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiInterpolator::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBSplineInterpolator"));
    pkStrings->Add(NiDebugFloatLine("m_fStartTime", m_fStartTime));
    pkStrings->Add(NiDebugFloatLine("m_fEndTime", m_fEndTime));
    if (m_spData)
        m_spData->AddDebugStrings(pkStrings);
    if (m_spBasis)
        m_spBasis->AddDebugStrings(pkStrings);
}
