#include "CAppClientItemUseLinks.h"
#include "CAppFuseOptionSystem.h"
#include "CAppFusionExtensionSystem.h"

#include "CAppItemChangeSystem.h"
#include "CAppItemResealSystem.h"
#include "CAppItemSealSystem.h"
#include "CAppItemUpgradeSystem.h"
#include "CAppPetCombineSystem.h"
#include "CAppUnansweredServices.h"

#include <cstring>
#include <string>

#include "AppGameAccessors.h"
#include "AppSkillTables.h"
#include "AppTextUtil.h"
#include "CAppAvatarActor.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppChattingSystem.h"
#include "CAppCommandManager.h"
#include "CAppEventSound.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemMsgProtocolManager.h"
#include "CAppItemSkillServices.h"
#include "CAppLinkMsgProtocolManager.h"
#include "CAppNetworkManager.h"
#include "CAppParamMsgProtocolManager.h"
#include "CAppPortraitSystem.h"
#include "CAppSkillList.h"
#include "CAppSkillUseChecker.h"
#include "CAppSkillWindow.h"
#include "CAppStringEntry.h"
#include "CAppStringTable.h"
#include "CAppUseMsgProtocolManager.h"
#include "CAppWordFilter.h"
#include "UIButton.h"
#include "UICenterSysMsgManager.h"
#include "UIEditMessageBox.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"
#include "windows.h"

namespace
{
CAppClientItemUseLinks s_kItemUseLinks;
// Message boxes of the item use open in the middle of the screen, not modal.
constexpr std::int32_t BOX_OK = 0;
constexpr std::int32_t BOX_OK_CANCEL = 1;
constexpr std::int32_t BOX_CENTRED = 1;

template <class Manager> Manager* Family()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<Manager*>(pkNetwork->GetProtocolManager(Manager::FAMILY)) : nullptr;
}

// The key's text, with "%s" (or the first parameter) replaced by the value when there is one.
std::string KeyText(const char* pcKey, const char* pcValue)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (!pkTable)
        return pcKey ? pcKey : "";
    const char* pcText = pcValue ? pkTable->FormatString(pcKey, pcValue) : pkTable->GetString(pcKey);
    return pcText ? pcText : "";
}
} // namespace

void CAppClientItemUseLinks::Install()
{
    CAppItemUseServices::Set(&s_kItemUseLinks);
}

void CAppClientItemUseLinks::Uninstall()
{
    if (&CAppItemUseServices::Get() == &s_kItemUseLinks)
        CAppItemUseServices::Set(nullptr);
}

void CAppClientItemUseLinks::ShowMessage(const char* pcKey, const char* pcArgument)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (!pkTable)
        return;
    if (!pcArgument)
    {
        CAppGameMessageDispatcher::GetInstance()->Dispatch(pkTable->GetEntry(pcKey));
        return;
    }
    const CAppStringEntry* pkEntry = pkTable->GetEntry(pcKey);
    CAppStringEntry kEntry(pcKey, KeyText(pcKey, pcArgument).c_str(),
                           pkEntry ? pkEntry->GetOutputType() : CAppStringEntry::eNormal);
    CAppGameMessageDispatcher::GetInstance()->Dispatch(&kEntry);
}

void CAppClientItemUseLinks::ShowCenterMessage(const char* pcKey)
{
    if (UICenterSysMsgManager* pkCentre = UICenterSysMsgManager::GetInstancePointer())
        pkCentre->AddMessage(KeyText(pcKey, nullptr).c_str());
}

void CAppClientItemUseLinks::ShowBox(const char* pcKey, const char* pcCaption)
{
    if (UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance())
        pkBoxes->ShowMessageBox(pcCaption ? pcCaption : "", KeyText(pcKey, nullptr).c_str(), BOX_OK, BOX_CENTRED,
                                false);
}

int32_t CAppClientItemUseLinks::OpenConfirmation(const char* pcKey, const char* pcValue, const char* pcCommand,
                                                 const char* pcArgument)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance();
    UIMessageBox* pkBox =
        pkBoxes ? pkBoxes->ShowMessageBox("", KeyText(pcKey, pcValue).c_str(), BOX_OK_CANCEL, BOX_CENTRED, false)
                : nullptr;
    if (!pkBox)
        return -1;
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    const std::int32_t iCommand = pcCommand && pkCommands ? pkCommands->GetCommandID(pcCommand) : -1;
    if (iCommand >= 0 && pkBox->m_pkLeftButton)
        pkBox->m_pkLeftButton->AddCommandLink(iCommand, pcArgument ? pcArgument : "");
    return pkBox->GetID();
}

void CAppClientItemUseLinks::CancelBox(int32_t iBox)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    if (UIMessageBox* pkBox = pkBoxes ? pkBoxes->GetMessageBox(iBox) : nullptr)
        pkBox->FireRightButton();
}

void CAppClientItemUseLinks::PlaySound(const char* pcName)
{
    if (CAppEventSound* pkSounds = CAppEventSound::GetInstancePointer())
        pkSounds->Play(pcName);
}

void CAppClientItemUseLinks::HandToService(int32_t iService, uint16_t usBagSlot)
{
    // The inventory's own hand-overs take the shop sale, the player trade, the personal market and the bank; the
    // item service windows their slot. A window not made yet takes nothing.
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    switch (iService)
    {
    case 0:
        if (pkInven)
            pkInven->SellBagItem(usBagSlot);
        break;
    case 1:
        if (pkInven)
            pkInven->AddBagItemToTrade(usBagSlot);
        break;
    case 2:
        if (pkInven)
            pkInven->AddBagItemToMarket(usBagSlot);
        break;
    case 7:
        if (pkInven)
            pkInven->DepositBagItem(usBagSlot);
        break;
    case CAppItemChangeSystem::SERVICE:
        if (CAppItemChangeSystem* pkChange = CAppItemChangeSystem::GetInstancePointer())
            pkChange->PlaceFromBag(usBagSlot);
        break;
    case CAppItemUpgradeSystem::SERVICE:
        if (CAppItemUpgradeSystem* pkUpgrade = CAppItemUpgradeSystem::GetInstancePointer())
            pkUpgrade->PlaceFromBag(usBagSlot, CAppItemUpgradeSystem::ANY_SLOT);
        break;
    case CAppItemSealSystem::SERVICE:
        if (CAppItemSealSystem* pkSeal = CAppItemSealSystem::GetInstancePointer())
            pkSeal->PlaceFromBag(usBagSlot, CAppItemSealSystem::ANY_SLOT);
        break;
    case CAppItemResealSystem::SERVICE:
        CAppItemResealSystem::GetInstance()->PlaceFromBag(usBagSlot, CAppItemResealSystem::ANY_SLOT);
        break;
    case CAppFuseOptionSystem::SERVICE:
        CAppFuseOptionSystem::GetInstance()->PlaceFromBag(usBagSlot, CAppFuseOptionSystem::ANY_SLOT, true);
        break;
    case CAppFusionExtensionSystem::SERVICE:
        CAppFusionExtensionSystem::GetInstance()->PlaceFromBag(usBagSlot, CAppFusionExtensionSystem::ANY_SLOT, true);
        break;
    case CAppPetCombineSystem::SERVICE:
        if (CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstancePointer())
            pkCombine->PlaceFromBag(usBagSlot, CAppPetCombineSystem::ANY_SLOT);
        break;
    default:
        break; // service 3 (the market list) takes nothing; no other service exists
    }
}

bool CAppClientItemUseLinks::IsNpcDialogOpen()
{
    const CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    return pkPortrait && pkPortrait->IsShown();
}

void CAppClientItemUseLinks::OpenFusionExtension(uint16_t usBagSlot)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (const CAppItemBase* pkTicket = pkInventory ? pkInventory->GetBagItem(usBagSlot) : nullptr)
        CAppFusionExtensionSystem::GetInstance()->Open(*pkTicket);
}

int32_t CAppClientItemUseLinks::GetWorld()
{
    CAppItemSkillServices& kWorld = GetItemSkillServices();
    if (kWorld.IsPortWorld())
        return WORLD_PORT;
    if (kWorld.IsSeaWorld())
        return WORLD_SEA;
    return kWorld.IsLandWorld() ? WORLD_LAND : WORLD_OTHER;
}

std::string CAppClientItemUseLinks::GetMapCode()
{
    const char* pcCode = GetItemSkillServices().GetCurrentMapCode();
    return pcCode ? pcCode : "";
}

int32_t CAppClientItemUseLinks::GetMapType()
{
    return GetItemSkillServices().GetCurrentMapKind();
}

bool CAppClientItemUseLinks::IsCasting()
{
    const CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    return pkWindow && pkWindow->IsCasting();
}

bool CAppClientItemUseLinks::IsInCombat()
{
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    return pkWindow && pkWindow->IsInCombat();
}

uint32_t CAppClientItemUseLinks::GetTickCount()
{
    return ::GetTickCount();
}

bool CAppClientItemUseLinks::IsShiftHeld()
{
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

void CAppClientItemUseLinks::SendUseItem(uint8_t ucInvenIndex)
{
    // The request refuses an item whose usable flag is clear.
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkItem = pkInven ? pkInven->FindItemByInvenIndex(ucInvenIndex) : nullptr;
    if (CAppUseMsgProtocolManager* pkUse = Family<CAppUseMsgProtocolManager>())
        pkUse->SendUseItem(&ucInvenIndex, pkItem && pkItem->IsUsable());
}

void CAppClientItemUseLinks::SendLinkUse(uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex)
{
    if (CAppLinkMsgProtocolManager* pkLink = Family<CAppLinkMsgProtocolManager>())
        pkLink->SendLinkSlot(ucInvenIndex, static_cast<uint32_t>(iItemType), usItemIndex);
}

void CAppClientItemUseLinks::EquipFromBag(uint16_t usBagSlot, int32_t iTarget)
{
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->EquipFromBag(usBagSlot, iTarget);
}

void CAppClientItemUseLinks::LinkAmmo(uint16_t usBagSlot, int32_t iTarget)
{
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->LinkAmmo(usBagSlot, iTarget);
}

void CAppClientItemUseLinks::UnequipSlot(int32_t iEquipSlot, bool /*bActivate*/)
{
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->UnequipSlot(iEquipSlot);
}

std::string CAppClientItemUseLinks::GetText(const char* pcKey)
{
    return KeyText(pcKey, nullptr);
}

void CAppClientItemUseLinks::OpenNameInput(const char* pcKey, const char* pcCommand, const char* pcArgument)
{
    CloseNameInput();
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance();
    UIEditMessageBox* pkBox =
        pkBoxes ? pkBoxes->ShowEditMessageBox(KeyText(pcKey, nullptr).c_str(), BOX_OK_CANCEL, BOX_CENTRED, false)
                : nullptr;
    if (!pkBox)
        return;
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    const std::int32_t iOk = pcCommand && pkCommands ? pkCommands->GetCommandID(pcCommand) : -1;
    if (iOk >= 0 && pkBox->m_pkLeftButton)
        pkBox->m_pkLeftButton->AddCommandLink(iOk, pcArgument ? pcArgument : "");
    // Both buttons then get the box's close command with its id, after the OK command.
    pkBox->SetupButtons();
    m_iNameBox = pkBox->GetID();
    m_pkNameBox = pkBox;
}

bool CAppClientItemUseLinks::GetNameInputText(std::string& kText)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    if (!pkBoxes || m_iNameBox < 0 || pkBoxes->GetMessageBox(m_iNameBox) != m_pkNameBox || !m_pkNameBox)
        return false;
    kText = m_pkNameBox->GetEditText().GetText();
    return true;
}

void CAppClientItemUseLinks::CloseNameInput()
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    if (pkBoxes && m_iNameBox >= 0 && pkBoxes->GetMessageBox(m_iNameBox) == m_pkNameBox)
        pkBoxes->CloseMessageBox(m_iNameBox);
    m_iNameBox = -1;
    m_pkNameBox = nullptr;
}

bool CAppClientItemUseLinks::IsFilteredText(const std::string& kText)
{
    const CAppWordFilter* pkFilter = CAppWordFilter::GetKeywordFilter();
    if (!pkFilter)
        return false;
    std::u16string kWide;
    for (const WCHAR* pwc = ConvertToWide(kText.c_str(), false); pwc && *pwc; ++pwc)
        kWide.push_back(static_cast<char16_t>(*pwc));
    return pkFilter->ContainsForbiddenWord(kWide) || pkFilter->ReplaceForbiddenWords(kWide) != kWide;
}

bool CAppClientItemUseLinks::OpenSpeakerBox(uint8_t ucInvenIndex)
{
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer();
    return pkChat && pkChat->ShowSpeakerInput(ucInvenIndex);
}

bool CAppClientItemUseLinks::GetSpeakerText(std::string& kText)
{
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer();
    return pkChat && pkChat->GetSpeakerText(kText);
}

void CAppClientItemUseLinks::HideSpeakerBox(bool bClearText)
{
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
        pkChat->HideSpeakerInput(!bClearText);
}

void CAppClientItemUseLinks::SetChatInputMode(int32_t iMode)
{
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
        pkChat->SetInputMode(iMode, false);
}

bool CAppClientItemUseLinks::SendSpeaker(const char* pcText, uint8_t ucInvenIndex)
{
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer();
    return pkChat && pkChat->SendChatMessage(pcText, ucInvenIndex);
}

int32_t CAppClientItemUseLinks::GetLevel(int32_t iKind)
{
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    return pkWindow ? pkWindow->GetLevel(iKind) : 0;
}

int32_t CAppClientItemUseLinks::CheckSkillParent(int32_t iActType, const CAppSkillActionRecord* pkParent)
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    const bool bLand = iActType == 2 || iActType == 3;
    if (!pkWindow || !pkParent || (!bLand && iActType != 4 && iActType != 5))
        return -1;
    CAppSkillList* pkList = bLand ? static_cast<CAppSkillList*>(pkWindow->GetCombatList())
                                  : static_cast<CAppSkillList*>(pkWindow->GetNavalList());
    char acCode[sizeof(pkParent->m_acPrototypeCode) + 1] = {};
    std::memcpy(acCode, pkParent->m_acPrototypeCode, sizeof(pkParent->m_acPrototypeCode));
    const std::int32_t iIndex = pkList->FindIndexByGroupCode(acCode);
    const CAppSkillObjectBase* pkSkill = iIndex >= 0 ? pkList->GetAt(iIndex) : nullptr;
    if (!pkSkill)
        return 0;
    return CAppSkillUseChecker::GetInstance()->CheckParentsLearnt(pkSkill, pkList) ? 1 : 0;
}

void CAppClientItemUseLinks::SendLearnSkillBook(uint16_t usSerial, uint16_t usSkillIndex, uint8_t ucActType)
{
    if (CAppParamMsgProtocolManager* pkParam = Family<CAppParamMsgProtocolManager>())
        pkParam->SendSkillBookLearn(usSerial, usSkillIndex, ucActType);
}

void CAppClientItemUseLinks::SendPetSkillStone(uint16_t usSerial, uint16_t usSkillIndex, uint8_t ucActType)
{
    if (CAppParamMsgProtocolManager* pkParam = Family<CAppParamMsgProtocolManager>())
        pkParam->SendSkillBookLearnB(usSerial, usSkillIndex, ucActType);
}

void CAppClientItemUseLinks::SendClassInit(uint16_t usValue)
{
    if (CAppParamMsgProtocolManager* pkParam = Family<CAppParamMsgProtocolManager>())
        pkParam->SendParam162(usValue);
}

void CAppClientItemUseLinks::SendCharRename(uint8_t ucInvenIndex, uint16_t usSerial, const char* pcName)
{
    if (CAppUseMsgProtocolManager* pkUse = Family<CAppUseMsgProtocolManager>())
        pkUse->SendCharRename(ucInvenIndex, usSerial, pcName);
}

void CAppClientItemUseLinks::SendPetRename(uint8_t ucInvenIndex, uint16_t usSerial, const char* pcName)
{
    if (CAppUseMsgProtocolManager* pkUse = Family<CAppUseMsgProtocolManager>())
        pkUse->SendPetRename(ucInvenIndex, usSerial, pcName);
}

void CAppClientItemUseLinks::SendOpenRandombox(const CAppItemBase& kItem)
{
    if (CAppItemMsgProtocolManager* pkItems = Family<CAppItemMsgProtocolManager>())
        pkItems->SendItemReq150(static_cast<uint32_t>(kItem.GetItemType()), kItem.GetItemIndex(), kItem.GetSerial(),
                                kItem.GetInvenIndex());
}

bool CAppClientItemUseLinks::CanUseItemCode(const char* pcItemCode)
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return !pkStatus || pkStatus->CanUseItemCode(pcItemCode);
}

void CAppClientItemUseLinks::SendSocialAction(uint16_t usAction)
{
    if (CAppChatMsgProtocolManager* pkChat = Family<CAppChatMsgProtocolManager>())
        pkChat->SendSocialAction(usAction);
}

void CAppClientItemUseLinks::PlayAvatarSocialAction(uint16_t usAction)
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->StartSocialAction(usAction);
}

void CAppClientItemUseLinks::SendUseRecipe(uint16_t usSerial, uint8_t ucInvenIndex)
{
    if (CAppUseMsgProtocolManager* pkUse = Family<CAppUseMsgProtocolManager>())
        pkUse->SendUseCommand30(usSerial, ucInvenIndex);
}

void CAppClientItemUseLinks::SendChangeSex(uint16_t usSerial, uint8_t ucInvenIndex, uint32_t uiValue)
{
    if (CAppUseMsgProtocolManager* pkUse = Family<CAppUseMsgProtocolManager>())
        pkUse->SendUseCommand22(ucInvenIndex, usSerial, uiValue);
}

void CAppClientItemUseLinks::SendChangeFace(uint16_t usSerial, uint8_t ucInvenIndex, uint32_t uiValue)
{
    if (CAppUseMsgProtocolManager* pkUse = Family<CAppUseMsgProtocolManager>())
        pkUse->SendUseCommand53(usSerial, ucInvenIndex, uiValue);
}
