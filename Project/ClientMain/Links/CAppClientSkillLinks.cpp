/*
 * Registers one link object for each skill topic and takes them out again. Install hands the
 * address of each static object to its topic's Set, after which callers reach the link through
 * that topic's Get. Uninstall goes through the same topics in the same order, testing each on its
 * own. A new topic therefore needs three entries here: an object, a Set call and a guarded
 * removal.
 */
#include "CAppClientSkillLinks.h"

#include "CAppClientSkillAvatarLinks.h"
#include "CAppClientSkillCharacterLinks.h"
#include "CAppClientSkillCursorLinks.h"
#include "CAppClientSkillEquipmentLinks.h"
#include "CAppClientSkillNetLinks.h"
#include "CAppClientSkillPetLinks.h"
#include "CAppClientSkillPetViewLinks.h"
#include "CAppClientSkillQuickSlotLinks.h"
#include "CAppClientSkillRequestLinks.h"
#include "CAppClientSkillShipLinks.h"
#include "CAppClientSkillWorldLinks.h"

namespace
{
// The topics keep the addresses of these objects, so they have static storage; a local object
// would leave a dangling pointer once Install returned.
CAppClientSkillAvatarLinks s_kSkillAvatar;
CAppClientSkillRequestLinks s_kSkillRequest;
CAppClientSkillNetLinks s_kSkillNet;
CAppClientSkillEquipmentLinks s_kSkillEquipment;
CAppClientSkillQuickSlotLinks s_kSkillQuickSlot;
CAppClientSkillWorldLinks s_kSkillWorld;
CAppClientSkillCharacterLinks s_kSkillCharacter;
CAppClientSkillShipLinks s_kSkillShip;
CAppClientSkillCursorLinks s_kSkillCursor;
CAppClientSkillPetLinks s_kSkillPet;
CAppClientSkillPetViewLinks s_kSkillPetView;
} // namespace

void CAppClientSkillLinks::Install()
{
    // Set is called without a check for an earlier link, so installing replaces whatever the topic
    // held. Calling Install again merely sets the same addresses.
    CAppSkillAvatarServices::Set(&s_kSkillAvatar);
    CAppSkillRequestServices::Set(&s_kSkillRequest);
    CAppSkillNetServices::Set(&s_kSkillNet);
    CAppSkillEquipmentServices::Set(&s_kSkillEquipment);
    CAppSkillQuickSlotServices::Set(&s_kSkillQuickSlot);
    CAppSkillWorldServices::Set(&s_kSkillWorld);
    CAppSkillCharacterServices::Set(&s_kSkillCharacter);
    CAppSkillShipServices::Set(&s_kSkillShip);
    CAppSkillCursorServices::Set(&s_kSkillCursor);
    CAppSkillPetServices::Set(&s_kSkillPet);
    CAppSkillPetViewServices::Set(&s_kSkillPetView);
}

// Each topic is removed only while its own link answers (a test may have installed a double since).
void CAppClientSkillLinks::Uninstall()
{
    // Get returns a reference and so cannot express an empty topic; IsInstalled is asked first,
    // and the && skips Get when nothing is set. The addresses are then compared, since identity
    // and not type decides whose link it is.
    if (CAppSkillAvatarServices::IsInstalled() && &CAppSkillAvatarServices::Get() == &s_kSkillAvatar)
        CAppSkillAvatarServices::Set(nullptr);
    if (CAppSkillRequestServices::IsInstalled() && &CAppSkillRequestServices::Get() == &s_kSkillRequest)
        CAppSkillRequestServices::Set(nullptr);
    if (CAppSkillNetServices::IsInstalled() && &CAppSkillNetServices::Get() == &s_kSkillNet)
        CAppSkillNetServices::Set(nullptr);
    if (CAppSkillEquipmentServices::IsInstalled() && &CAppSkillEquipmentServices::Get() == &s_kSkillEquipment)
        CAppSkillEquipmentServices::Set(nullptr);
    if (CAppSkillQuickSlotServices::IsInstalled() && &CAppSkillQuickSlotServices::Get() == &s_kSkillQuickSlot)
        CAppSkillQuickSlotServices::Set(nullptr);
    // The tests do not depend on each other: if another object answers for the world topic, its
    // address differs from s_kSkillWorld and it stays, while the other ten topics are still
    // cleared.
    if (CAppSkillWorldServices::IsInstalled() && &CAppSkillWorldServices::Get() == &s_kSkillWorld)
        CAppSkillWorldServices::Set(nullptr);
    if (CAppSkillCharacterServices::IsInstalled() && &CAppSkillCharacterServices::Get() == &s_kSkillCharacter)
        CAppSkillCharacterServices::Set(nullptr);
    if (CAppSkillShipServices::IsInstalled() && &CAppSkillShipServices::Get() == &s_kSkillShip)
        CAppSkillShipServices::Set(nullptr);
    if (CAppSkillCursorServices::IsInstalled() && &CAppSkillCursorServices::Get() == &s_kSkillCursor)
        CAppSkillCursorServices::Set(nullptr);
    if (CAppSkillPetServices::IsInstalled() && &CAppSkillPetServices::Get() == &s_kSkillPet)
        CAppSkillPetServices::Set(nullptr);
    if (CAppSkillPetViewServices::IsInstalled() && &CAppSkillPetViewServices::Get() == &s_kSkillPetView)
        CAppSkillPetViewServices::Set(nullptr);
}
