/*
 * Passes the interpolated float to the target light's dimmer unchanged. The class adds no data of
 * its own, so CopyMembers is all a clone needs, and loading and saving stay with the base class.
 */
#include "NiLightDimmerController.h"

#include "NiDebugLines.h"
#include "NiLight.h"
#include "NiTArray.h"

void NiLightDimmerController::Update(float fTime)
{
    float fValue = 0.0f;
    if (!EvaluateUpdate(fTime, fValue))
        return;
    if (auto* pkLight = NiCastTo<NiLight>(m_pkTarget))
        pkLight->SetDimmer(fValue);
}

bool NiLightDimmerController::TargetFits(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiLight::ms_kTypeRecord, pkTarget);
}

void NiLightDimmerController::ReadTargetValue(float& fValue) const
{
    const auto* pkLight = NiCastTo<NiLight>(m_pkTarget);
    // A missing target, or one that is no light, reads as 0.
    fValue = pkLight ? pkLight->GetDimmer() : 0.0f;
}

NiObject* NiLightDimmerController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiLightDimmerController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiLightDimmerController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiFloatInterpController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiLightDimmerController"));
}
