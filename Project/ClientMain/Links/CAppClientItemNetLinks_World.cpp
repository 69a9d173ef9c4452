// CAppClientItemNetLinks: the pet system, the closest-enemy cycle, the tutorials' level lists and the effects the
// item families start on world objects; what they ask of systems not built yet.
#include "CAppClientItemNetLinks.h"

#include "AppActorNames.h"
#include "CAppActionRequestGate.h"
#include "CAppActorBase.h"
#include "CAppCallbackActor.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppClosestEnemyTargeting.h"
#include "CAppEffectManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectWorldServices.h"
#include "CAppPetSystem.h"
#include "CAppShipStatusWindow.h"
#include "CAppTutorialSystem.h"
#include "CAppUnansweredServices.h"
#include "NiNode.h"

namespace
{
// The action state of a pet carrying out an order.
constexpr std::int32_t PET_BUSY_STATE = 12;
// An HP potion drunk by another actor.
const char* const POTION_EFFECT = "item_potion_c0001.nif";
const char* const POTION_SOUND = "hcc_skill_9003.mp3";
} // namespace

// The families' "no pet" is 0.
std::uint32_t CAppClientItemNetPetLinks::GetOwnPetID()
{
    return CAppPetSystem::HasSummonedPet() ? CAppPetSystem::GetInstancePointer()->GetPetID() : 0;
}

bool CAppClientItemNetPetLinks::HasSummonedPet()
{
    return GetOwnPetID() != 0;
}

bool CAppClientItemNetPetLinks::IsPetBusy()
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    const std::uint32_t uiPet = GetOwnPetID();
    CAppObjectBase* pkPet = pkRegistry && uiPet != 0 ? pkRegistry->GetObject(uiPet) : nullptr;
    return pkPet && NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkPet) &&
           static_cast<const CAppActorBase*>(pkPet)->GetActionState() == PET_BUSY_STATE;
}

void CAppClientItemNetCharacterLinks::ResetClosestEnemyCycle()
{
    CAppClosestEnemyTargeting::GetInstance()->ResetCycle();
}

// The tutorials the character's land and sea levels admit.
void CAppClientItemNetCharacterLinks::RefreshQuestLevelLists()
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer();
    if (pkStatus && pkTutorial)
        pkTutorial->RebuildEligible(pkStatus->GetLevel(0), pkStatus->GetLevel(1));
}

void CAppClientItemNetWorldLinks::PlayObjectEffect(std::uint32_t uiObjectID, const char* pcFile)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (pkObject && pkObject->GetNode() && pkEffects && pcFile)
        pkEffects->CreateEffectOnNode(pcFile, pkObject->GetNode(), false, uiObjectID, false, false, true);
}

void CAppClientItemNetWorldLinks::SetObjectLevel(std::uint32_t, std::uint8_t, std::uint8_t)
{
    ReportNotBuilt(CAppUnanswered::eWorldObjectValues);
}

void CAppClientItemNetWorldLinks::SetPetActorValue(std::uint32_t, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eWorldObjectValues);
}

void CAppClientItemNetWorldLinks::SetActorEquipValue(std::uint32_t, std::int16_t)
{
    ReportNotBuilt(CAppUnanswered::eWorldObjectValues);
}

void CAppClientItemNetWorldLinks::SetActorClassValues(std::uint32_t, const std::uint8_t (&)[4])
{
    ReportNotBuilt(CAppUnanswered::eWorldObjectValues);
}

void CAppClientItemNetWorldLinks::SetShipNameValue(std::uint32_t, const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eWorldObjectValues);
}

void CAppClientItemNetWorldLinks::SetGroundObjectValue(std::uint32_t, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eWorldObjectValues);
}

// Every part is taken while no part list is kept.
bool CAppClientItemNetWorldLinks::RecordActorPart(std::uint32_t, std::uint32_t, std::uint8_t)
{
    ReportNotBuilt(CAppUnanswered::eActorPartList);
    return true;
}

void CAppClientItemNetWorldLinks::SetLinkAppearance(std::uint32_t, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eActorPartList);
}

void CAppClientItemNetWorldLinks::RefreshEquipAppearance(std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eActorPartList);
}

// An HP potion's effect on the drinker's "center" dummy and its sound where the actor stands; nothing for an object
// that is not a callback actor or has no such dummy.
void CAppClientItemNetWorldLinks::PlayPotionEffect(std::uint32_t uiObjectID)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    auto* pkActor = NiCastTo<CAppCallbackActor>(pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr);
    NiNode* pkCenter = pkActor ? pkActor->GetAttachNode(DUMMY_CENTER) : nullptr;
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (!pkCenter || !pkEffects)
        return;
    pkEffects->CreateEffectOnNode(POTION_EFFECT, pkCenter, false, uiObjectID, false, false, true);
    if (pkActor->GetNode())
        CAppObjectWorldServices::Get().PlaySoundAt(POTION_SOUND, pkActor->GetNode()->GetWorldTranslate());
}

bool CAppClientItemNetBuffLinks::FindBuffRow(std::uint8_t, std::int16_t, CAppStatModSlot (&)[3])
{
    ReportNotBuilt(CAppUnanswered::eBuffTableRows);
    return false;
}

void CAppClientItemNetBuffLinks::AddStatModifier(bool bMultiplier, std::int32_t iIndex, float fAmount)
{
    CAppCharacterStatusWindow::GetInstance()->AddStatModifier(bMultiplier, iIndex, fAmount);
}

void CAppClientItemNetBuffLinks::UpdateBuffTime(std::uint32_t, std::uint32_t, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eHudBuffTime);
}

// A sea level-up's value is the slot's durability; the window shows it when the slot is the selected one.
void CAppClientItemNetShipLinks::SetShipDurability(std::int32_t iSlot, std::uint32_t uiValue)
{
    CAppShipStatusWindow::GetInstance()->SetDurability(iSlot, static_cast<std::int32_t>(uiValue));
}

void CAppClientItemNetPetLinks::OpenPetSkillSlots(std::uint32_t, std::uint8_t)
{
    ReportNotBuilt(CAppUnanswered::ePetSkillSlotOpening);
}

// The own link answer ends the pending act request as the act family's results do.
void CAppClientItemNetPanelLinks::ClearPanelPending()
{
    if (CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstancePointer())
        pkGate->SetActPending(false);
}
