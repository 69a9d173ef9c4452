#include "CAppClientObjectEquipmentLinks.h"

#include "CAppItemMsgProtocolManager.h"
#include "CAppUnansweredServices.h"
#include "CmdBackGround.h"

void CAppClientObjectEquipmentLinks::RequestEquipView(uint32_t uiSecondID, uint32_t uiObjectID)
{
    if (CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get())
        pkItems->SendAppearanceReq(uiSecondID, uiObjectID);
}

CAppCommandBase* CAppClientObjectEquipmentLinks::CreateEquipCommand(uint32_t uiActorID, int32_t iKind, int32_t iIndex,
                                                                    int32_t iSex, int32_t iClassIndex, int32_t iSlot,
                                                                    int16_t sState)
{
    auto* pkCommand = new CmdBackGroundEquipItem;
    pkCommand->SetFields(uiActorID, iKind, iIndex, iClassIndex, iSex, iSlot, sState);
    return pkCommand;
}

int32_t CAppClientObjectEquipmentLinks::GetEquipmentKnowledge(uint32_t, int16_t)
{
    ReportNotBuilt(CAppUnanswered::eStoredEquipment);
    return 0;
}

void CAppClientObjectEquipmentLinks::RequestEquipment(uint32_t, uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eStoredEquipment);
}

void CAppClientObjectEquipmentLinks::RequestWeaponSet(uint32_t, uint32_t, int16_t)
{
    ReportNotBuilt(CAppUnanswered::eStoredEquipment);
}

void CAppClientObjectEquipmentLinks::PutOnStoredEquipment(uint32_t, int16_t)
{
    ReportNotBuilt(CAppUnanswered::eStoredEquipment);
}

void CAppClientObjectEquipmentLinks::SetWeaponSet(uint32_t, int16_t)
{
    ReportNotBuilt(CAppUnanswered::eStoredEquipment);
}

void CAppClientObjectEquipmentLinks::ReequipSlot(uint32_t, int32_t)
{
    ReportNotBuilt(CAppUnanswered::eStoredEquipment);
}

int32_t CAppClientObjectEquipmentLinks::GetEquippedWeaponKind()
{
    ReportNotBuilt(CAppUnanswered::eAvatarWeaponKind);
    return -1;
}

bool CAppClientObjectEquipmentLinks::HasAmmunition()
{
    ReportNotBuilt(CAppUnanswered::eAvatarWeaponKind);
    return false;
}
