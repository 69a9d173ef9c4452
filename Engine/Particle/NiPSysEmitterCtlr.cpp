#include "NiPSysEmitterCtlr.h"

#include "NiBlendValueInterpolators.h"
#include "NiBoolInterpolator.h"
#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiFloatInterpolator.h"
#include "NiObjectStream.h"
#include "NiPSysEmitter.h"
#include "NiParticleSystem.h"
#include "NiTArray.h"

#include <win32crt.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
constexpr const char* BIRTH_RATE_ID = "BirthRate";
constexpr const char* EMITTER_ACTIVE_ID = "EmitterActive";

// The key-based interpolator of type T behind pkInterp: itself, or the source of a blend interpolator's single or
// heaviest slot (with that slot's sample time in rfItemTime, and rbHasItemTime set).
template <class T>
NiKeyBasedInterpolator* FindKeySource(NiInterpolator* pkInterp, float& rfItemTime, bool& rbHasItemTime)
{
    rbHasItemTime = false;
    if (auto* pkKeyed = NiCastTo<T>(pkInterp))
        return pkKeyed;
    auto* pkBlend = NiCastTo<NiBlendInterpolator>(pkInterp);
    if (!pkBlend)
        return nullptr;
    std::uint8_t ucIndex = pkBlend->GetSingleIdx();
    if (ucIndex == NiBlendInterpolator::INVALID_INDEX)
        ucIndex = pkBlend->FindHeaviestEntry();
    const NiBlendInterpolator::NiBlendEntry* pkEntry = pkBlend->GetEntry(ucIndex);
    if (!pkEntry)
        return nullptr;
    auto* pkKeyed = NiCastTo<T>(pkEntry->m_spSource.Get());
    if (!pkKeyed)
        return nullptr;
    rfItemTime = pkBlend->GetEntrySampleTime(ucIndex);
    rbHasItemTime = true;
    return pkKeyed;
}

// The emission time of an update: the system's previous step time advanced by the controller time that passed. The
// schedule restarting (no last emission time) while the system has a real step time emits at S + now, so new
// particles never get far-future stamps.
float EmissionTime(float fPrevStep, float fNow, float fLast)
{
    if (fLast == -FLT_MAX && fPrevStep != -FLT_MAX)
        return fPrevStep + fNow;
    return fPrevStep + (fNow - fLast);
}

// A count from rate x span, bounded before the conversion (a float beyond the integer range is undefined to
// convert); NaN counts as 0.
std::int64_t BoundedCount(float fProduct)
{
    if (!(fProduct > 0.0f))
        return 0;
    return static_cast<std::int64_t>(std::min(fProduct, 1.0e12f));
}

bool EvaluateActive(NiKeyBasedInterpolator* pkActive, float fTime, NiObjectNET* pkTarget)
{
    bool bValue = false;
    return pkActive->EvaluateBool(fTime, pkTarget, bValue) && bValue;
}
} // namespace

// --- NiPSysEmitterCtlrData -----------------------------------------------------------------------------------------

NiPSysEmitterCtlrData::NiPSysEmitterCtlrData() : m_kBirthRateKeys(PAYLOAD_FLOAT), m_kActiveKeys(PAYLOAD_BOOL) {}

void NiPSysEmitterCtlrData::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    if (m_kBirthRateKeys.Read(kStream))
        m_kActiveKeys.Read(kStream);
}

void NiPSysEmitterCtlrData::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    m_kBirthRateKeys.Write(kStream);
    m_kActiveKeys.Write(kStream);
}

bool NiPSysEmitterCtlrData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysEmitterCtlrData*>(pkObject);
    return m_kBirthRateKeys.Equals(pkOther->m_kBirthRateKeys) && m_kActiveKeys.Equals(pkOther->m_kActiveKeys);
}

void NiPSysEmitterCtlrData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysEmitterCtlrData"));
    pkStrings->Add(NiDebugUIntLine("Num Birth Rate Keys", m_kBirthRateKeys.GetCount()));
    pkStrings->Add(NiDebugTextLine("Birth Rate Key Type", NiKeyKindName(m_kBirthRateKeys.GetKind())));
    pkStrings->Add(NiDebugUIntLine("Num Emitter Active Keys", m_kActiveKeys.GetCount()));
}

// --- NiPSysEmitterCtlr ---------------------------------------------------------------------------------------------

NiPSysEmitterCtlr::NiPSysEmitterCtlr() : m_fLastEmitTime(-FLT_MAX), m_bLastActive(false) {}

NiPSysEmitterCtlr::NiPSysEmitterCtlr(const char* pcEmitterName) : NiPSysEmitterCtlr()
{
    m_kTargetModifierName = pcEmitterName;
}

NiPSysEmitterCtlr::~NiPSysEmitterCtlr() = default;

bool NiPSysEmitterCtlr::ModifierFits(const NiPSysModifier* pkModifier) const
{
    return NiIsKindOf(NiPSysEmitter::ms_kTypeRecord, pkModifier);
}

void NiPSysEmitterCtlr::Stop()
{
    m_fLastEmitTime = -FLT_MAX;
    NiPSysModifierCtlr::Stop();
}

float NiPSysEmitterCtlr::RateAt(NiKeyBasedInterpolator* pkRate, float fTime) const
{
    float fRate = 0.0f;
    return pkRate->EvaluateFloat(fTime, m_pkTarget, fRate) ? fRate : 0.0f;
}

void NiPSysEmitterCtlr::EmitOverInterval(float fEmitTime, float fUpTo, float fFrom, float fRunStart, float fRunEnd,
                                         float fRate)
{
    if (!(fRate > 0.0f) || !(fRunStart < fRunEnd) || !(fUpTo > fRunStart) || !(fFrom < fRunEnd))
        return;
    auto* pkEmitter = static_cast<NiPSysEmitter*>(m_spTargetModifier.Get());
    if (!pkEmitter)
        return;
    const float fSpan = std::min(fUpTo, fRunEnd) - fRunStart;
    const std::int64_t iBefore = BoundedCount(fRate * std::max(fFrom - fRunStart, 0.0f));
    const std::int64_t iUpTo = BoundedCount(fRate * fSpan);
    // The count is a 16-bit quantity. The birth index is not: a run longer than 65,536 births would otherwise give
    // ages beyond any lifetime, and the emitter would stop.
    const std::uint16_t usCount = static_cast<std::uint16_t>(iUpTo - iBefore);
    if (usCount == 0)
        return;
    const float fInterval = 1.0f / fRate;
    m_kEmitAges.clear();
    for (std::uint32_t i = 1; i <= usCount; i++)
        m_kEmitAges.push_back(fSpan - static_cast<float>(iBefore + i) * fInterval);
    pkEmitter->LaunchParticles(fEmitTime, usCount, m_kEmitAges.data());
}

void NiPSysEmitterCtlr::Update(float fTime)
{
    if (m_fLastTime > fTime)
        m_fLastEmitTime = -FLT_MAX;
    NiParticleSystem* pkSystem = GetSystem();
    if (!pkSystem || !m_spTargetModifier || !m_spInterpolator || !m_spActiveInterpolator)
        return;
    if (GetManagerControlled())
        m_fScaledTime = -FLT_MAX;
    if (SkipUpdate(fTime))
        return;

    float fRateItemTime = -FLT_MAX;
    float fActiveItemTime = -FLT_MAX;
    bool bRateItem = false;
    bool bActiveItem = false;
    NiKeyBasedInterpolator* pkRate = FindKeySource<NiFloatInterpolator>(m_spInterpolator, fRateItemTime, bRateItem);
    NiKeyBasedInterpolator* pkActive =
        FindKeySource<NiBoolInterpolator>(m_spActiveInterpolator, fActiveItemTime, bActiveItem);
    if (!pkRate || !pkActive)
        return;
    float fNow = m_fScaledTime;
    if (bRateItem || bActiveItem)
        fNow = bRateItem ? fRateItemTime : -FLT_MAX;

    if (GetManagerControlled() && pkRate != m_spLastRateSource.Get())
    {
        // Another sequence took over: start its schedule here.
        m_fLastEmitTime = fNow;
        m_bLastActive = EvaluateActive(pkActive, fNow, m_pkTarget);
        m_spLastRateSource = pkRate;
        return;
    }
    m_spLastRateSource = pkRate;

    const bool bActivePosed = pkActive->HoldsPoseOnly(0);
    if (pkActive->CountChannelKeys(0) == 0 && !bActivePosed)
        return;
    const float fPrevStep = pkSystem->GetLastTime();
    if (bActivePosed)
    {
        if (!EvaluateActive(pkActive, 0.0f, m_pkTarget))
            return;
        EmitConstantActivity(pkRate, fNow, fPrevStep);
        return;
    }
    EmitKeyedActivity(pkRate, pkActive, fNow, EvaluateActive(pkActive, fNow, m_pkTarget), fPrevStep);
}

void NiPSysEmitterCtlr::EmitConstantActivity(NiKeyBasedInterpolator* pkRate, float fNow, float fPrevStep)
{
    float fLast = m_fLastEmitTime;
    m_fLastEmitTime = fNow;
    if (pkRate->HoldsPoseOnly(0))
    {
        // Time went back: the run starts again at 0.
        const float fEmitTime = fLast > fNow ? fPrevStep + fNow : EmissionTime(fPrevStep, fNow, fLast);
        if (fLast > fNow)
            fLast = 0.0f;
        float fRate = 0.0f;
        if (pkRate->EvaluateFloat(0.0f, m_pkTarget, fRate))
            EmitOverInterval(fEmitTime, fNow, fLast, 0.0f, fNow, fRate);
        return;
    }
    float fFirst = 0.0f;
    float fLastKey = 0.0f;
    pkRate->ComputeTimeSpan(fFirst, fLastKey);
    float fWrapped = 0.0f;
    if (fLast > fNow)
    {
        // The animation wrapped: finish the cycle, then start again at the first key.
        const float fRate = RateAt(pkRate, fLast + (fLastKey - fLast) * 0.5f);
        EmitOverInterval(fPrevStep + (fLastKey - fLast), fLastKey, fLast, fFirst, fLastKey, fRate);
        fWrapped = fLastKey - fLast;
        fLast = fFirst;
    }
    const float fRate = RateAt(pkRate, fLast + (fNow - fLast) * 0.5f);
    EmitOverInterval(EmissionTime(fPrevStep, fNow, fLast) + fWrapped, fNow, fLast, fFirst, fNow, fRate);
}

void NiPSysEmitterCtlr::EmitKeyedActivity(NiKeyBasedInterpolator* pkRate, NiKeyBasedInterpolator* pkActive, float fNow,
                                          bool bActive, float fPrevStep)
{
    if (m_fLastEmitTime == -FLT_MAX)
    {
        // The first update only records where the schedule starts.
        m_fLastEmitTime = fNow;
        m_bLastActive = bActive;
        return;
    }
    float fLast = m_fLastEmitTime;
    bool bWasActive = m_bLastActive;
    m_fLastEmitTime = fNow;
    m_bLastActive = bActive;

    const std::uint32_t uiCount = pkActive->CountChannelKeys(0);
    const std::uint8_t ucSize = pkActive->GetChannelKeySize(0);
    const auto* pucKeys = reinterpret_cast<const std::uint8_t*>(pkActive->GetChannelKeys(0));
    if (uiCount == 0 || !pucKeys || ucSize < sizeof(NiTimedBool))
        return;
    auto KeyAt = [&](std::uint32_t i) { return reinterpret_cast<const NiTimedBool*>(pucKeys + i * ucSize); };
    const float fCycle = m_fHiKeyTime - m_fLoKeyTime;

    // Each pass emits one active run; the passes are bounded so that keys of any order end the loop.
    for (std::uint32_t uiPass = 0; uiPass <= 2 * uiCount + 2; uiPass++)
    {
        const bool bWrapped = fNow < fLast;
        std::uint32_t uiStart = uiCount;
        if (bWasActive)
        {
            uiStart = 0;
            for (std::uint32_t i = 0; i < uiCount; i++)
            {
                if (KeyAt(i)->m_fKeyTime <= fLast && !KeyAt(i)->m_bFlag)
                    uiStart = i + 1;
            }
        }
        else
        {
            for (std::uint32_t i = 0; i < uiCount && uiStart == uiCount; i++)
            {
                const NiTimedBool* pkKey = KeyAt(i);
                if (pkKey->m_bFlag && pkKey->m_fKeyTime > fLast && (bWrapped || pkKey->m_fKeyTime <= fNow))
                    uiStart = i;
            }
            if (uiStart == uiCount)
            {
                if (!bWrapped)
                    return;
                for (std::uint32_t i = 0; i < uiCount && uiStart == uiCount; i++)
                {
                    if (KeyAt(i)->m_bFlag && KeyAt(i)->m_fKeyTime < fNow)
                        uiStart = i;
                }
            }
        }
        if (uiStart >= uiCount)
            return;
        std::uint32_t uiEnd = uiCount - 1;
        for (std::uint32_t i = uiStart; i < uiCount; i++)
        {
            if (!KeyAt(i)->m_bFlag)
            {
                uiEnd = i;
                break;
            }
        }
        const float fRunStart = KeyAt(uiStart)->m_fKeyTime;
        const float fRunEnd = KeyAt(uiEnd)->m_fKeyTime;
        const float fEmitTime = fPrevStep + (fNow - fLast) + (bWrapped ? fCycle : 0.0f);
        float fUpTo = fNow;
        if (!bWrapped && fRunEnd < fNow)
        {
            fUpTo = fRunEnd;
            EmitOverInterval(fEmitTime, fUpTo, fLast, fRunStart, fRunEnd,
                             RateAt(pkRate, fRunStart + (fRunEnd - fRunStart) * 0.5f));
        }
        else if (!bWrapped)
        {
            EmitOverInterval(fEmitTime, fNow, fLast, fRunStart, fRunEnd, RateAt(pkRate, fNow));
        }
        else if (fRunEnd <= fLast)
        {
            const float fEnd = std::min(fNow, fRunEnd);
            EmitOverInterval(fEmitTime, fNow, KeyAt(0)->m_fKeyTime, fRunStart, fEnd,
                             RateAt(pkRate, fRunStart + (fEnd - fRunStart) * 0.5f));
        }
        else
        {
            fUpTo = KeyAt(uiCount - 1)->m_fKeyTime;
            EmitOverInterval(fEmitTime, fUpTo, fLast, fRunStart, fRunEnd,
                             RateAt(pkRate, fRunStart + (fRunEnd - fRunStart) * 0.5f));
        }
        if (fNow <= fRunEnd)
            return;
        fLast = fUpTo;
        bWasActive = EvaluateActive(pkActive, fLast, m_pkTarget);
    }
}

const char* NiPSysEmitterCtlr::InterpolatorIdAt(std::uint16_t usIndex) const
{
    return usIndex == 0 ? BIRTH_RATE_ID : (usIndex == 1 ? EMITTER_ACTIVE_ID : nullptr);
}

std::uint16_t NiPSysEmitterCtlr::IndexOfInterpolatorId(const char* pcId) const
{
    if (!pcId)
        return INVALID_INDEX;
    if (_stricmp(pcId, BIRTH_RATE_ID) == 0)
        return 0;
    if (_stricmp(pcId, EMITTER_ACTIVE_ID) == 0)
        return 1;
    return INVALID_INDEX;
}

NiInterpolator* NiPSysEmitterCtlr::InterpolatorAt(std::uint16_t usIndex) const
{
    return usIndex == 0 ? m_spInterpolator.Get() : (usIndex == 1 ? m_spActiveInterpolator.Get() : nullptr);
}

void NiPSysEmitterCtlr::PutInterpolatorAt(NiInterpolator* pkInterp, std::uint16_t usIndex)
{
    if (usIndex == 0)
        m_spInterpolator = pkInterp;
    else if (usIndex == 1)
        m_spActiveInterpolator = pkInterp;
}

void NiPSysEmitterCtlr::RecomputeKeyTimeRange()
{
    if (GetManagerControlled())
        return;
    NiSingleInterpController::RecomputeKeyTimeRange();
    if (!m_spActiveInterpolator)
        return;
    float fBegin = 0.0f;
    float fEnd = 0.0f;
    m_spActiveInterpolator->ComputeTimeSpan(fBegin, fEnd);
    m_fLoKeyTime = std::min(m_fLoKeyTime, fBegin);
    m_fHiKeyTime = std::max(m_fHiKeyTime, fEnd);
}

void NiPSysEmitterCtlr::CoverInterpolatorSpans(float fBegin, float fEnd)
{
    NiSingleInterpController::CoverInterpolatorSpans(fBegin, fEnd);
    if (m_spActiveInterpolator)
        m_spActiveInterpolator->CoverTimeSpan(fBegin, fEnd);
}

NiRefPtr<NiInterpolator> NiPSysEmitterCtlr::MakePoseInterpolator(std::uint16_t usIndex)
{
    if (usIndex == 0)
        return NiRefPtr<NiInterpolator>(new NiFloatInterpolator);
    if (usIndex == 1)
        return NiRefPtr<NiInterpolator>(new NiBoolInterpolator);
    return nullptr;
}

void NiPSysEmitterCtlr::RefreshPoseInterpolator(NiInterpolator*, std::uint16_t) {}

NiRefPtr<NiBlendInterpolator> NiPSysEmitterCtlr::MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                                       bool, float fWeightThreshold,
                                                                       std::uint8_t ucArraySize)
{
    if (usIndex == 0)
        return NiRefPtr<NiBlendInterpolator>(
            new NiBlendFloatInterpolator(bManagerControlled, fWeightThreshold, ucArraySize));
    if (usIndex == 1)
        return NiRefPtr<NiBlendInterpolator>(
            new NiBlendBoolInterpolator(bManagerControlled, fWeightThreshold, ucArraySize));
    return nullptr;
}

bool NiPSysEmitterCtlr::InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t usIndex) const
{
    if (usIndex == 0)
        return NiIsKindOf(NiFloatInterpolator::ms_kTypeRecord, pkInterp) ||
               NiIsKindOf(NiBlendFloatInterpolator::ms_kTypeRecord, pkInterp);
    if (usIndex == 1)
        return NiIsKindOf(NiBoolInterpolator::ms_kTypeRecord, pkInterp) ||
               NiIsKindOf(NiBlendBoolInterpolator::ms_kTypeRecord, pkInterp);
    return false;
}

NiObject* NiPSysEmitterCtlr::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysEmitterCtlr;
    CopyMembers(pkClone, kCloning);
    if (m_spActiveInterpolator)
        pkClone->m_spActiveInterpolator = static_cast<NiInterpolator*>(m_spActiveInterpolator->CloneOnce(kCloning));
    return pkClone;
}

void NiPSysEmitterCtlr::FinishClone(NiCloningProcess& kCloning)
{
    NiPSysModifierCtlr::FinishClone(kCloning);
    if (m_spActiveInterpolator)
        m_spActiveInterpolator->FinishClone(kCloning);
}

void NiPSysEmitterCtlr::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysModifierCtlr::ReadFromStream(kStream);
    kStream.ReadLinkId();
}

void NiPSysEmitterCtlr::ResolveLinks(NiObjectStream& kStream)
{
    NiPSysModifierCtlr::ResolveLinks(kStream);
    if (kStream.GetFileVersion() >= INTERPOLATOR_LINK_VERSION)
    {
        m_spActiveInterpolator = kStream.GetNextLinkedObjectAs<NiInterpolator>();
        return;
    }
    // Older files: the keys move from the data object into two new interpolators; the data is dropped.
    NiPSysEmitterCtlrData* pkData = kStream.GetNextLinkedObjectAs<NiPSysEmitterCtlrData>();
    if (!pkData)
        return;
    std::uint32_t uiCount = 0;
    std::uint32_t uiKind = 0;
    std::uint8_t ucSize = 0;
    auto* pkRate = new NiFloatInterpolator;
    NiKeyChannel& kRateKeys = pkData->GetBirthRateKeys();
    if (NiTimedKey* pkKeys = kRateKeys.GetKeys(uiCount, uiKind, ucSize))
    {
        kRateKeys.Attach(nullptr, 0, 0);
        pkRate->SetKeys(pkKeys, uiCount, uiKind);
    }
    auto* pkActive = new NiBoolInterpolator;
    NiKeyChannel& kActiveKeys = pkData->GetActiveKeys();
    if (NiTimedKey* pkKeys = kActiveKeys.GetKeys(uiCount, uiKind, ucSize))
    {
        kActiveKeys.Attach(nullptr, 0, 0);
        pkActive->SetKeys(pkKeys, uiCount, uiKind);
    }
    m_spInterpolator = pkRate;
    m_spActiveInterpolator = pkActive;
}

bool NiPSysEmitterCtlr::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiPSysModifierCtlr::RegisterWithStream(kStream))
        return false;
    if (m_spActiveInterpolator)
        m_spActiveInterpolator->RegisterWithStream(kStream);
    return true;
}

void NiPSysEmitterCtlr::WriteToStream(NiObjectStream& kStream)
{
    NiPSysModifierCtlr::WriteToStream(kStream);
    kStream.WriteLinkId(m_spActiveInterpolator);
}

bool NiPSysEmitterCtlr::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysModifierCtlr::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysEmitterCtlr*>(pkObject);
    if (!m_spActiveInterpolator || !pkOther->m_spActiveInterpolator)
        return !m_spActiveInterpolator && !pkOther->m_spActiveInterpolator;
    return m_spActiveInterpolator->EqualsObject(pkOther->m_spActiveInterpolator);
}

void NiPSysEmitterCtlr::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifierCtlr::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysEmitterCtlr"));
    if (m_spActiveInterpolator)
        m_spActiveInterpolator->AddDebugStrings(pkStrings);
}

void NiPSysEmitterCtlr::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiPSysModifierCtlr::VisitHeldLinks(kVisitor);
    if (m_spActiveInterpolator)
        kVisitor.Visit(m_spActiveInterpolator);
}

void NiPSysEmitterCtlr::DropHeldLinks()
{
    NiPSysModifierCtlr::DropHeldLinks();
    m_spActiveInterpolator = nullptr;
    m_spLastRateSource = nullptr;
}
