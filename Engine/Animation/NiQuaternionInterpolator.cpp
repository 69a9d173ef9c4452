/*
 * Ties the shared key template to rotations: evaluation, cloning and debug output hand over to
 * template helpers, and this code supplies the value type, class name and field labels.
 */
#include "NiQuaternionInterpolator.h"

NiQuaternionInterpolator::NiQuaternionInterpolator() : NiTKeyInterpolator(INVALID_ROTATION, nullptr) {}

NiQuaternionInterpolator::NiQuaternionInterpolator(NiRotData* pkData) : NiTKeyInterpolator(INVALID_ROTATION, pkData) {}

NiQuaternionInterpolator::NiQuaternionInterpolator(const NiQuat& kPose) : NiTKeyInterpolator(kPose, nullptr) {}

bool NiQuaternionInterpolator::EvaluateQuaternion(float fTime, NiObjectNET*, NiQuat& kOut)
{
    return EvaluateValue(fTime, kOut);
}

NiObject* NiQuaternionInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    // Starts without key data and with the invalid pose, so the copy step below must fill it in.
    auto* pkClone = new NiQuaternionInterpolator;
    CopyMembersTo(pkClone, kCloning);
    return pkClone;
}

void NiQuaternionInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddValueDebugStrings(pkStrings, "NiQuaternionInterpolator", "m_kQuaternionValue", "m_spQuaternionData");
}
