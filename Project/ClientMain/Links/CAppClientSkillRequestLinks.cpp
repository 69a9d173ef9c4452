/*
 * Turns skill requests into calls of the action request gate, which is where they are accepted or
 * refused; the gate's answer is returned unchanged. The methods adapt arguments: target ids become
 * objects, three floats become one vector, and bullet lists shrink to their count. The pending
 * flag also belongs to the gate, while the reservation is cleared through a separate service.
 */
#include "CAppClientSkillRequestLinks.h"

#include "CAppActionRequestGate.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectReservationServices.h"
#include "CAppSkillAvatarServices.h"
#include "NiVector3.h"

bool CAppClientSkillRequestLinks::RequestCast(int32_t iActType, uint8_t ucSlot, const CAppObjectBase* pkTarget, float,
                                              float, float)
{
    // The three floats of the interface are not used; the gate gets zeros in their place.
    return CAppActionRequestGate::GetInstance()->RequestSkill(iActType, ucSlot, pkTarget, 0, 0, 0);
}

bool CAppClientSkillRequestLinks::RequestTargetSkill(int32_t iActType, uint32_t, uint32_t uiTargetID, float fX,
                                                     float fY, float fZ, const std::vector<uint8_t>& kBullets,
                                                     uint8_t ucSlot)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    // An id the registry cannot resolve does not stop the request: it goes on with whatever the
    // lookup gave, or null without a registry, beside the position.
    const CAppObjectBase* pkTarget = pkRegistry ? pkRegistry->GetObject(uiTargetID) : nullptr;
    // Only the number of bullets is passed on, not their values: a list of three entries arrives
    // as 3.
    return CAppActionRequestGate::GetInstance()->RequestSkillAt(iActType, ucSlot, pkTarget, NiVector3(fX, fY, fZ),
                                                                static_cast<int32_t>(kBullets.size()));
}

bool CAppClientSkillRequestLinks::RequestGroundSkill(int32_t iActType, float fX, float fY, float fZ,
                                                     const std::vector<uint8_t>& kBullets, uint8_t ucSlot)
{
    return CAppActionRequestGate::GetInstance()->RequestAreaSkill(iActType, ucSlot, NiVector3(fX, fY, fZ),
                                                                  static_cast<int32_t>(kBullets.size()));
}

bool CAppClientSkillRequestLinks::RequestNavalPosition(float fX, float fY, float fZ, int32_t iActType, int32_t,
                                                       const std::vector<uint8_t>&, uint8_t ucSlot)
{
    // Aims at a point, so the target is null. The weapon and shell list are ignored.
    return CAppActionRequestGate::GetInstance()->RequestCannonSlot(iActType, ucSlot, nullptr, NiVector3(fX, fY, fZ));
}

bool CAppClientSkillRequestLinks::RequestNavalSkill(int32_t iActType, uint8_t ucSlot, int32_t iMode,
                                                    uint32_t uiTargetID)
{
    // The id works only as a switch: 0 means no target, and any other value takes the avatar's
    // current target without looking the id up.
    const CAppObjectBase* pkTarget = uiTargetID != 0 ? CAppSkillAvatarServices::Get().GetCurrentTarget() : nullptr;
    return CAppActionRequestGate::GetInstance()->RequestShipSkillSlot(iActType, ucSlot, pkTarget,
                                                                      NiVector3(0.0f, 0.0f, 0.0f), iMode);
}

// Without a gate nothing counts as pending. This and ClearActPending use the pointer getter and
// test it for null.
bool CAppClientSkillRequestLinks::IsActPending()
{
    const CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstancePointer();
    return pkGate && pkGate->IsActPending();
}

void CAppClientSkillRequestLinks::ClearActPending()
{
    if (CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstancePointer())
        pkGate->SetActPending(false);
}

void CAppClientSkillRequestLinks::ClearReservation()
{
    CAppObjectReservationServices::Get().ReservationClear();
}
