/*
 * Looks up a bool in the keys of the data object's first channel, or keeps the stored byte when
 * there are none. Evaluation ends in FinishEvaluation, which the timeline subclass shares and
 * which turns the byte into the result.
 */
#include "NiBoolInterpolator.h"

NiBoolInterpolator::NiBoolInterpolator() : NiTKeyInterpolator(INVALID_BOOL, nullptr) {}

NiBoolInterpolator::NiBoolInterpolator(NiBoolData* pkData) : NiTKeyInterpolator(INVALID_BOOL, pkData) {}

NiBoolInterpolator::NiBoolInterpolator(bool bPose) : NiTKeyInterpolator(bPose ? 1 : 0, nullptr) {}

bool NiBoolInterpolator::EvaluateBool(float fTime, NiObjectNET*, bool& bOut)
{
    const bool bNewTime = fTime != m_fCachedTime;
    if (bNewTime && m_spData && m_spData->GetChannel(0).GetCount() > 0)
    {
        const NiKeyChannel& kChannel = m_spData->GetChannel(0);
        m_kValue = NiEvalBoolKeys(fTime, kChannel.GetKeys(), kChannel.GetKind(), kChannel.GetCount(), m_uiLastIdx,
                                  kChannel.GetSize())
                       ? 1
                       : 0;
    }
    return FinishEvaluation(fTime, bNewTime, bOut);
}

bool NiBoolInterpolator::FinishEvaluation(float fTime, bool bNewTime, bool& bOut)
{
    // On an invalid byte the time is not stored, so a repeated call at that time still counts as
    // new and looks for keys again.
    if (m_kValue == INVALID_BOOL)
    {
        bOut = false;
        return false;
    }
    bOut = m_kValue != 0;
    if (bNewTime)
        m_fCachedTime = fTime;
    return true;
}

NiObject* NiBoolInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBoolInterpolator;
    CopyMembersTo(pkClone, kCloning);
    return pkClone;
}

void NiBoolInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddValueDebugStrings(pkStrings, "NiBoolInterpolator", "m_bBoolValue", "m_spBoolData");
}
