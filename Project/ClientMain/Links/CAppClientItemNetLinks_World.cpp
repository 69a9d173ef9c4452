// CAppClientItemNetLinks: the pet system, the closest-enemy cycle, the tutorials' level lists and the effects the
// item families start on world objects; what they ask of systems not built yet.
#include "CAppClientItemNetLinks.h"

#include "CAppActionRequestGate.h"
#include "CAppActorBase.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppClosestEnemyTargeting.h"
#include "CAppEffectManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPetSystem.h"
#include "CAppTutorialSystem.h"
#include "CAppUnansweredServices.h"
#include "NiNode.h"

namespace
{
// The action state of a pet carrying out an order.
constexpr std::int32_t PET_BUSY_STATE = 12;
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

void CAppClientItemNetWorldLinks::PlayPotionEffect(std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::ePotionEffect);
}

bool CAppClientItemNetBuffLinks::FindBuffRow(std::uint8_t, std::int16_t, CAppStatModSlot (&)[3])
{
    ReportNotBuilt(CAppUnanswered::eBuffStatModifiers);
    return false;
}

void CAppClientItemNetBuffLinks::AddStatModifier(bool, std::int32_t, float)
{
    ReportNotBuilt(CAppUnanswered::eBuffStatModifiers);
}

void CAppClientItemNetBuffLinks::UpdateBuffTime(std::uint32_t, std::uint32_t, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eHudBuffTime);
}

void CAppClientItemNetShipLinks::SetShipLevel(std::int32_t, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eShipSlotLevel);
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
