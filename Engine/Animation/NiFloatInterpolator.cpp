/*
 * Binds the keyed interpolator template to floats: the constructors pick the starting pose and
 * data, and the overrides forward to the template's helpers.
 */
#include "NiFloatInterpolator.h"

NiFloatInterpolator::NiFloatInterpolator() : NiTKeyInterpolator(INVALID_FLOAT, nullptr) {}

NiFloatInterpolator::NiFloatInterpolator(NiFloatData* pkData) : NiTKeyInterpolator(INVALID_FLOAT, pkData) {}

NiFloatInterpolator::NiFloatInterpolator(const float& kPose) : NiTKeyInterpolator(kPose, nullptr) {}

// The target is unnamed because the result depends only on the time and the interpolator's own
// state.
bool NiFloatInterpolator::EvaluateFloat(float fTime, NiObjectNET*, float& kOut)
{
    return EvaluateValue(fTime, kOut);
}

NiObject* NiFloatInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiFloatInterpolator;
    CopyMembersTo(pkClone, kCloning);
    return pkClone;
}

void NiFloatInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddValueDebugStrings(pkStrings, "NiFloatInterpolator", "m_fFloatValue", "m_spFloatData");
}
