#include "NiLightColorController.h"

NiLightColorController::NiLightColorController() = default;

NiLightColorController::~NiLightColorController() = default;

void NiLightColorController::Update(float fTime)
{
    (void)fTime;
}

NiObject* NiLightColorController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiLightColorController;
    CopyMembers(pkClone, kCloning);
    pkClone->m_usColorTargetFlags = m_usColorTargetFlags;
    return pkClone;
}
