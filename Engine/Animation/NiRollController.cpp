/*
 * Applies an animated roll to a scene object by evaluating float keys at the scaled time and
 * multiplying the result into the object's rotation.
 */
#include "NiRollController.h"

#include "NiAVObject.h"
#include "NiDebugLines.h"
#include "NiTArray.h"

void NiRollController::Update(float fTime)
{
    auto* pkTarget = NiCastTo<NiAVObject>(m_pkTarget);
    std::uint32_t uiCount, uiKind;
    std::uint8_t ucSize;
    NiTimedKey* pkKeys = GetKeys(uiCount, uiKind, ucSize);
    // SkipUpdate stands last, so it is not called when the target or the keys are missing.
    if (!pkTarget || !pkKeys || uiCount == 0 || SkipUpdate(fTime))
        return;
    const float fAngle = NiEvalFloatKeys(GetScaledTime(), pkKeys, uiKind, uiCount, m_uiKeyHint, ucSize);
    NiMatrix3x3 kRoll;
    kRoll.MakeZRotation(-fAngle);
    // The product is stored back, so a constant key of 0.1 turns the target a further 0.1 at each
    // update.
    pkTarget->SetRotate(pkTarget->GetRotate() * kRoll);
}

bool NiRollController::HasRequiredTarget() const
{
    return NiIsKindOf(NiAVObject::ms_kTypeRecord, m_pkTarget);
}

NiObject* NiRollController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiRollController;
    CopyFloatMembers(pkClone, kCloning);
    return pkClone;
}

void NiRollController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiFloatController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiRollController"));
}
