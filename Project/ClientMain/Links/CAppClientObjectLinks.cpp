/*
 * Holds one link object per service topic and hands their addresses to the matching service
 * classes in Install; Uninstall sets the same services back to null. World objects then reach the
 * client through those service pointers, so they get answers from these links only between the two
 * calls.
 */
#include "CAppClientObjectLinks.h"

#include "CAppClientObjectCombatLinks.h"
#include "CAppClientObjectEffectLinks.h"
#include "CAppClientObjectEquipmentLinks.h"
#include "CAppClientObjectFishingLinks.h"
#include "CAppClientObjectHudLinks.h"
#include "CAppClientObjectInputLinks.h"
#include "CAppClientObjectLootLinks.h"
#include "CAppClientObjectNpcLinks.h"
#include "CAppClientObjectOptionLinks.h"
#include "CAppClientObjectPetLinks.h"
#include "CAppClientObjectRadarLinks.h"
#include "CAppClientObjectReservationLinks.h"
#include "CAppClientObjectResourceLinks.h"
#include "CAppClientObjectSkillWindowLinks.h"
#include "CAppClientObjectTargetLinks.h"
#include "CAppClientObjectWorldLinks.h"

namespace
{
// The links have static storage, so the addresses given out stay valid until the program's statics
// are destroyed, and nobody has to delete them. They are visible in this file only; other code
// reaches them through the service interfaces.
CAppClientObjectTargetLinks s_kTargets;
CAppClientObjectLootLinks s_kLoot;
CAppClientObjectRadarLinks s_kRadar;
CAppClientObjectFishingLinks s_kFishing;
CAppClientObjectPetLinks s_kPet;
CAppClientObjectNpcLinks s_kNpc;
CAppClientObjectHudLinks s_kHud;
CAppClientObjectOptionLinks s_kOption;
CAppClientObjectEffectLinks s_kEffect;
CAppClientObjectSkillWindowLinks s_kSkillWindow;
CAppClientObjectReservationLinks s_kReservation;
CAppClientObjectEquipmentLinks s_kEquipment;
CAppClientObjectInputLinks s_kInput;
CAppClientObjectResourceLinks s_kResource;
CAppClientObjectWorldLinks s_kWorld;
CAppClientObjectCombatLinks s_kCombat;
} // namespace

void CAppClientObjectLinks::Install()
{
    // Each Set takes the link as a pointer to its service base, so a link that doesn't derive from
    // that topic's interface fails to compile. A new topic needs its object above, its Set here
    // and its null Set in Uninstall.
    CAppObjectTargetServices::Set(&s_kTargets);
    CAppObjectLootServices::Set(&s_kLoot);
    CAppObjectRadarServices::Set(&s_kRadar);
    CAppObjectFishingServices::Set(&s_kFishing);
    CAppObjectPetServices::Set(&s_kPet);
    CAppObjectNpcServices::Set(&s_kNpc);
    CAppObjectHudServices::Set(&s_kHud);
    CAppObjectOptionServices::Set(&s_kOption);
    CAppObjectEffectServices::Set(&s_kEffect);
    CAppObjectSkillWindowServices::Set(&s_kSkillWindow);
    CAppObjectReservationServices::Set(&s_kReservation);
    CAppObjectEquipmentServices::Set(&s_kEquipment);
    CAppObjectInputServices::Set(&s_kInput);
    CAppObjectResourceServices::Set(&s_kResource);
    CAppObjectWorldServices::Set(&s_kWorld);
    CAppObjectCombatServices::Set(&s_kCombat);
}

void CAppClientObjectLinks::Uninstall()
{
    // Only the pointers are cleared; the link objects live on, so a later Install can hand out the
    // same ones again. A topic left out here would keep answering after its systems are gone.
    CAppObjectTargetServices::Set(nullptr);
    CAppObjectLootServices::Set(nullptr);
    CAppObjectRadarServices::Set(nullptr);
    CAppObjectFishingServices::Set(nullptr);
    CAppObjectPetServices::Set(nullptr);
    CAppObjectNpcServices::Set(nullptr);
    CAppObjectHudServices::Set(nullptr);
    CAppObjectOptionServices::Set(nullptr);
    CAppObjectEffectServices::Set(nullptr);
    CAppObjectSkillWindowServices::Set(nullptr);
    CAppObjectReservationServices::Set(nullptr);
    CAppObjectEquipmentServices::Set(nullptr);
    CAppObjectInputServices::Set(nullptr);
    CAppObjectResourceServices::Set(nullptr);
    CAppObjectWorldServices::Set(nullptr);
    CAppObjectCombatServices::Set(nullptr);
}
