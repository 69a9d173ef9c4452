#include "CAppClientSkillLinks.h"

#include "AppClassRules.h"
#include "AppGameAccessors.h"
#include "AppItemTables.h"
#include "CAppActionRequestGate.h"
#include "CAppAvatarActor.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppInventorySystem.h"
#include "CAppItemSkillServices.h"
#include "CAppLinkObjectBase.h"
#include "CAppNetworkManager.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectReservationServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectSkillWindowServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppQuickSlotSystem.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillObjectBase.h"
#include "CAppStageManager.h"
#include "CAppTargetInfoSystem.h"
#include "NiNode.h"
#include "NiVector3.h"

#include <cstring>

namespace
{
CAppClientSkillLinks s_kSkillLinks;

bool SendFamily(uint8_t ucFamily, uint8_t ucSubtype, const uint8_t* pucPayload, uint16_t usLength)
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    if (!pkNetwork)
        return false;
    const BYTE aucHeader[2] = {ucFamily, ucSubtype};
    return pkNetwork->Send(0, 0, aucHeader, pucPayload, usLength);
}
} // namespace

void CAppClientSkillLinks::Install()
{
    CAppSkillServices::Set(&s_kSkillLinks);
}

void CAppClientSkillLinks::Uninstall()
{
    if (&CAppSkillServices::Get() == &s_kSkillLinks)
        CAppSkillServices::Set(nullptr);
}

bool CAppClientSkillLinks::HasAvatar()
{
    return GetAvatarActor() != nullptr;
}

bool CAppClientSkillLinks::RequestAvatarAction(CAppObjectBase* pkTarget, int32_t iActType, CAppSkillObjectBase* pkSkill,
                                               float fX, float fY, float fZ)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    return pkAvatar && pkSkill && pkAvatar->RequestAction(pkTarget, iActType, pkSkill->GetSkillIndex(), fX, fY, fZ);
}

bool CAppClientSkillLinks::GetAvatarPosition(float& fX, float& fY, float& fZ)
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkAvatar || !pkAvatar->GetNode())
        return false;
    const NiVector3& kAt = pkAvatar->GetNode()->GetTranslate();
    fX = kAt.x;
    fY = kAt.y;
    fZ = kAt.z;
    return true;
}

CAppObjectBase* CAppClientSkillLinks::GetAvatarObject()
{
    return GetAvatar();
}

CAppObjectBase* CAppClientSkillLinks::GetCurrentTarget()
{
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    return pkTarget ? pkTarget->GetTargetObject() : nullptr;
}

bool CAppClientSkillLinks::RequestCast(int32_t iActType, uint8_t ucSlot, const CAppObjectBase* pkTarget, float, float,
                                       float)
{
    return CAppActionRequestGate::GetInstance()->RequestSkill(iActType, ucSlot, pkTarget, 0, 0, 0);
}

bool CAppClientSkillLinks::RequestTargetSkill(int32_t iActType, uint32_t, uint32_t uiTargetID, float fX, float fY,
                                              float fZ, const std::vector<uint8_t>& kBullets, uint8_t ucSlot)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    const CAppObjectBase* pkTarget = pkRegistry ? pkRegistry->GetObject(uiTargetID) : nullptr;
    return CAppActionRequestGate::GetInstance()->RequestSkillAt(iActType, ucSlot, pkTarget, NiVector3(fX, fY, fZ),
                                                                static_cast<int32_t>(kBullets.size()));
}

bool CAppClientSkillLinks::RequestGroundSkill(int32_t iActType, float fX, float fY, float fZ,
                                              const std::vector<uint8_t>& kBullets, uint8_t ucSlot)
{
    return CAppActionRequestGate::GetInstance()->RequestAreaSkill(iActType, ucSlot, NiVector3(fX, fY, fZ),
                                                                  static_cast<int32_t>(kBullets.size()));
}

bool CAppClientSkillLinks::RequestNavalPosition(float fX, float fY, float fZ, int32_t iActType, int32_t,
                                                const std::vector<uint8_t>&, uint8_t ucSlot)
{
    return CAppActionRequestGate::GetInstance()->RequestCannonSlot(iActType, ucSlot, nullptr, NiVector3(fX, fY, fZ));
}

bool CAppClientSkillLinks::RequestNavalSkill(int32_t iActType, uint8_t ucSlot, int32_t iMode, uint32_t uiTargetID)
{
    const CAppObjectBase* pkTarget = uiTargetID != 0 ? GetCurrentTarget() : nullptr;
    return CAppActionRequestGate::GetInstance()->RequestShipSkillSlot(iActType, ucSlot, pkTarget,
                                                                      NiVector3(0.0f, 0.0f, 0.0f), iMode);
}

bool CAppClientSkillLinks::IsLandWorld()
{
    return GetItemSkillServices().IsLandWorld();
}

bool CAppClientSkillLinks::IsDockOrPortWorld()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && (pkStages->IsDockWorld() || pkStages->IsPortWorld());
}

bool CAppClientSkillLinks::IsActPending()
{
    const CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstancePointer();
    return pkGate && pkGate->IsActPending();
}

void CAppClientSkillLinks::SendStandUp()
{
    GetItemSkillServices().SendSitState(0);
}

void CAppClientSkillLinks::ShowMessage(const char* pcKey)
{
    GetItemSkillServices().ShowMessage(pcKey);
}

float CAppClientSkillLinks::GetGlobalTime()
{
    return CAppObjectWorldServices::Get().GetGlobalTime();
}

void CAppClientSkillLinks::ClearReservation()
{
    CAppObjectReservationServices::Get().ReservationClear();
}

void CAppClientSkillLinks::ClearActPending()
{
    if (CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstancePointer())
        pkGate->SetActPending(false);
}

void CAppClientSkillLinks::SetAreaCursor(bool bOn, float)
{
    CAppObjectSkillWindowServices::Get().SetAreaSkillTargeting(bOn);
}

bool CAppClientSkillLinks::SendLevelUp(uint8_t ucSlot, uint8_t ucActType, uint16_t usRow)
{
    uint8_t aucPayload[4] = {ucSlot, ucActType, 0, 0};
    std::memcpy(aucPayload + 2, &usRow, sizeof usRow);
    return SendFamily(8, 41, aucPayload, sizeof aucPayload);
}

bool CAppClientSkillLinks::SendDropPetSkill(uint8_t ucSlot, uint16_t usPosition)
{
    uint8_t aucPayload[3] = {ucSlot, 0, 0};
    std::memcpy(aucPayload + 1, &usPosition, sizeof usPosition);
    return SendFamily(8, 46, aucPayload, sizeof aucPayload);
}

bool CAppClientSkillLinks::SendSkillReset(uint8_t ucSide)
{
    return SendFamily(8, 36, &ucSide, 1);
}

bool CAppClientSkillLinks::SendCastCancel()
{
    const uint8_t ucZero = 0;
    return SendFamily(6, 6, &ucZero, 1);
}

bool CAppClientSkillLinks::SendToggleOff(uint8_t ucSlot)
{
    return SendFamily(6, 45, &ucSlot, 1);
}

bool CAppClientSkillLinks::SendBonusAnswers(uint8_t ucAnswered, const uint8_t* pucFaces, uint32_t uiCount)
{
    uint8_t aucPayload[2 + 6] = {ucAnswered, 0};
    if (uiCount > 6 || (uiCount && !pucFaces))
        return false;
    aucPayload[1] = uint8_t(uiCount);
    if (uiCount)
        std::memcpy(aucPayload + 2, pucFaces, uiCount);
    return SendFamily(6, 78, aucPayload, uint16_t(2 + uiCount));
}

bool CAppClientSkillLinks::SendBonusCancel()
{
    const uint8_t ucZero = 0;
    return SendFamily(6, 80, &ucZero, 1);
}

int32_t CAppClientSkillLinks::FindQuickSlotOf(const CAppSkillObjectBase* pkSkill)
{
    const CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    const uint16_t usSlot = pkBar ? pkBar->FindSkillSlot(pkSkill) : CAppQuickSlotSystem::NO_SLOT;
    return usSlot == CAppQuickSlotSystem::NO_SLOT ? NO_QUICK_SLOT : usSlot;
}

// The skill list takes its links off while it rebuilds a skill and puts them back after: no requests.
void CAppClientSkillLinks::ClearQuickSlot(int32_t iSlot)
{
    if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer(); pkBar && iSlot >= 0)
        pkBar->SetSlot(static_cast<uint16_t>(iSlot), nullptr);
}

void CAppClientSkillLinks::LinkQuickSlot(int32_t iSlot, CAppSkillObjectBase* pkSkill)
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    if (pkBar && pkSkill && iSlot >= 0 && iSlot < CAppQuickSlotSystem::SLOT_CNT)
        pkBar->SetSlot(static_cast<uint16_t>(iSlot), pkSkill->CreateAndAddLink());
}

bool CAppClientSkillLinks::SendPetSkillOnTarget(uint32_t uiSecondID, uint8_t ucPosition)
{
    uint8_t aucPayload[5];
    std::memcpy(aucPayload, &uiSecondID, 4);
    aucPayload[4] = ucPosition;
    return SendFamily(6, 120, aucPayload, sizeof aucPayload);
}

bool CAppClientSkillLinks::SendPetSkillAtPosition(float fX, float fY, float fZ, uint8_t ucPosition)
{
    uint8_t aucPayload[13];
    std::memcpy(aucPayload, &fX, 4);
    std::memcpy(aucPayload + 4, &fY, 4);
    std::memcpy(aucPayload + 8, &fZ, 4);
    aucPayload[12] = ucPosition;
    return SendFamily(6, 121, aucPayload, sizeof aucPayload);
}

void CAppClientSkillLinks::RefreshInventoryAndQuickSlots()
{
    // The inventory refreshes once at the next frame however many skills a message batch teaches.
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->RequestRefreshAll();
    if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
        pkBar->RefreshSlots();
}

void CAppClientSkillLinks::RefreshQuickSlotTints()
{
    if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
        pkBar->RefreshSkillColors();
}

void CAppClientSkillLinks::ShowSkillOnQuickSlots(QuickSlotSkillState eState, const CAppSkillObjectBase* pkSkill,
                                                 bool bOn, float fTotal)
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    if (!pkBar)
        return;
    switch (eState)
    {
    case QuickSlotSkillState::eCooldown:
        pkBar->SetSkillCooldown(pkSkill);
        break;
    case QuickSlotSkillState::eCooldownAll:
        pkBar->SetSkillCooldownAll(fTotal);
        break;
    case QuickSlotSkillState::eToggled:
        pkBar->SetSkillToggled(pkSkill, bOn);
        break;
    case QuickSlotSkillState::eSelected:
        pkBar->SetSkillSelected(pkSkill, bOn);
        break;
    case QuickSlotSkillState::eUsable:
        pkBar->SetSkillUsable(pkSkill);
        break;
    }
}

int32_t CAppClientSkillLinks::GetCharacterClass()
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus ? pkStatus->GetClassType() : -1;
}

std::string CAppClientSkillLinks::GetCurrentShipClassName()
{
    return CurrentShipClassName();
}

std::string CAppClientSkillLinks::CurrentShipClassName()
{
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkShip = pkFleet ? pkFleet->GetCurrentShip() : nullptr;
    // Part slot 0 holds the hull, whose record names the ship class.
    const CAppShipItemRecord* pkHull = pkShip ? pkShip->GetPartRecord(0) : nullptr;
    if (!pkHull)
        return std::string();
    const std::string kClass(pkHull->m_acClass, strnlen(pkHull->m_acClass, sizeof pkHull->m_acClass));
    return GetShipClassName(kClass.c_str());
}
