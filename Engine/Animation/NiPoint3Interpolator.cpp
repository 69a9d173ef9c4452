/*
 * Gives a position interpolator its three starting forms and hands evaluation, copying and debug
 * output to the shared NiTKeyInterpolator base.
 */
#include "NiPoint3Interpolator.h"

NiPoint3Interpolator::NiPoint3Interpolator() : NiTKeyInterpolator(INVALID_POINT3, nullptr) {}

NiPoint3Interpolator::NiPoint3Interpolator(NiPosData* pkData) : NiTKeyInterpolator(INVALID_POINT3, pkData) {}

NiPoint3Interpolator::NiPoint3Interpolator(const NiVector3& kPose) : NiTKeyInterpolator(kPose, nullptr) {}

// The target stays unnamed because only the time is passed on; the bool returned is
// EvaluateValue's own.
bool NiPoint3Interpolator::EvaluatePoint3(float fTime, NiObjectNET*, NiVector3& kOut)
{
    return EvaluateValue(fTime, kOut);
}

NiObject* NiPoint3Interpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    // The clone starts with an invalid pose and no data, then CopyMembersTo fills it.
    auto* pkClone = new NiPoint3Interpolator;
    CopyMembersTo(pkClone, kCloning);
    return pkClone;
}

void NiPoint3Interpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddValueDebugStrings(pkStrings, "NiPoint3Interpolator", "m_kPoint3Value", "m_spPoint3Data");
}
