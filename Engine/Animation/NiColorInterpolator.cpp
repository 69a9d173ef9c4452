/*
 * Leaves the colour lookup to the shared key interpolator and adds the colour type's constructors,
 * cloning and debug lines.
 */
#include "NiColorInterpolator.h"

NiColorInterpolator::NiColorInterpolator() : NiTKeyInterpolator(INVALID_COLOR, nullptr) {}

NiColorInterpolator::NiColorInterpolator(NiColorData* pkData) : NiTKeyInterpolator(INVALID_COLOR, pkData) {}

NiColorInterpolator::NiColorInterpolator(const NiColorA& kPose) : NiTKeyInterpolator(kPose, nullptr) {}

// The target is unused, since the colour comes from the keys or the stored pose alone.
bool NiColorInterpolator::EvaluateColor(float fTime, NiObjectNET*, NiColorA& kOut)
{
    return EvaluateValue(fTime, kOut);
}

NiObject* NiColorInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiColorInterpolator;
    CopyMembersTo(pkClone, kCloning);
    return pkClone;
}

void NiColorInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddValueDebugStrings(pkStrings, "NiColorInterpolator", "m_kColorValue", "m_spColorData");
}
