#include "CAppClientInventoryLinks.h"

#include "CAppCashItemExpirySystem.h"

#include <algorithm>
#include <string>

#include "CAppCharacterStatusWindow.h"
#include "CAppCommandManager.h"
#include "CAppEquipAppearanceManager.h"
#include "CAppEventSound.h"
#include "CAppFishingSystem.h"
#include "CAppGameOptions.h"
#include "CAppGroundMsgProtocolManager.h"
#include "CAppItemBase.h"
#include "CAppItemMsgProtocolManager.h"
#include "CAppItemNetServices.h"
#include "CAppLinkMsgProtocolManager.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "UIButton.h"
#include "UICalculator.h"
#include "UIListControl.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"
#include "UIScrollBar.h"
#include "winuser.h"

namespace
{
CAppClientInventoryLinks s_kInventoryLinks;

CAppItemMsgProtocolManager::EquipPlace ToPlace(const CAppEquipMoveRecord& kRecord)
{
    CAppItemMsgProtocolManager::EquipPlace kPlace;
    kPlace.m_iStorage = kRecord.m_iStorage;
    kPlace.m_usSlot = kRecord.m_usSlot;
    kPlace.m_ucKind = kRecord.m_ucKind;
    kPlace.m_usIndex = kRecord.m_usIndex;
    kPlace.m_usSerial = kRecord.m_usSerial;
    return kPlace;
}

void LinkButton(UIButton* pkButton, const std::string& kCommand, const std::string& kArgument)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    const int32_t iCommand =
        pkButton && pkCommands && !kCommand.empty() ? pkCommands->GetCommandID(kCommand.c_str()) : -1;
    if (iCommand >= 0)
        pkButton->AddCommandLink(iCommand, kArgument.c_str());
}

UIListControl* FindList(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIObjectBase* pkObject = pkUI && pcName ? pkUI->FindObject(pcName) : nullptr;
    return pkObject && NiIsKindOf(UIListControl::ms_kTypeRecord, pkObject) ? static_cast<UIListControl*>(pkObject)
                                                                           : nullptr;
}
} // namespace

void CAppClientInventoryLinks::Install()
{
    CAppInventoryServices::Set(&s_kInventoryLinks);
}

void CAppClientInventoryLinks::Uninstall()
{
    if (&CAppInventoryServices::Get() == &s_kInventoryLinks)
        CAppInventoryServices::Set(nullptr);
}

bool CAppClientInventoryLinks::SendItemPosition(int32_t iStorage, uint16_t usSlot, uint8_t ucKind, uint16_t usIndex,
                                                uint16_t usSerial)
{
    CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get();
    return pkItems && pkItems->SendItemInfo(static_cast<uint32_t>(iStorage), usSlot, ucKind, usIndex, usSerial);
}

bool CAppClientInventoryLinks::SendEquipMove(const CAppEquipMoveRecord& kFrom, const CAppEquipMoveRecord& kTo)
{
    CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get();
    return pkItems && pkItems->SendEquipMove(ToPlace(kFrom), ToPlace(kTo));
}

bool CAppClientInventoryLinks::SendMergeStacks(uint16_t usFirst, uint16_t usSecond)
{
    CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get();
    return pkItems && pkItems->SendItemDivide(usFirst, usSecond, 0);
}

bool CAppClientInventoryLinks::SendSwapWeaponSlots(uint8_t ucA, uint8_t ucB)
{
    CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get();
    return pkItems && pkItems->SendItemSlotPair(ucA, ucB);
}

bool CAppClientInventoryLinks::SendLink(uint8_t ucSet, uint16_t usIndex, int32_t iKind)
{
    CAppLinkMsgProtocolManager* pkLinks = CAppLinkMsgProtocolManager::Get();
    return pkLinks && pkLinks->SendLinkItem(ucSet, usIndex, static_cast<uint32_t>(iKind));
}

bool CAppClientInventoryLinks::SendDropItem(const CAppItemBase& kItem, uint16_t usAmount)
{
    CAppGroundMsgProtocolManager* pkGround = CAppGroundMsgProtocolManager::Get();
    if (!pkGround)
        return false;
    CAppNetItem kNetItem;
    kNetItem.m_ucType = static_cast<uint8_t>(kItem.GetItemType());
    kNetItem.m_usIndex = kItem.GetItemIndex();
    kNetItem.m_usAmount = kItem.GetAmount();
    kNetItem.m_ucStorage = static_cast<uint8_t>(kItem.GetStorage());
    kNetItem.m_usPosition = kItem.GetSlot();
    kNetItem.m_usSerial = kItem.GetSerial();
    kNetItem.m_ucInvenIndex = kItem.GetInvenIndex();
    return pkGround->SendDropItem(kNetItem, usAmount);
}

bool CAppClientInventoryLinks::SendSplitItem(uint16_t usSerial, int32_t iTarget, uint16_t usAmount)
{
    CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get();
    return pkItems && usAmount != 0 &&
           pkItems->SendItemReq184(usSerial, static_cast<uint16_t>(iTarget < 0 ? 255 : iTarget), usAmount);
}

void CAppClientInventoryLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppItemNetMessageServices::Get().ShowMessage(pcKey, kArgs);
}

void CAppClientInventoryLinks::ShowCenterMessage(const char* pcKey)
{
    // The key's entry names the centre line as its output.
    CAppItemNetMessageServices::Get().ShowMessage(pcKey, {});
}

void CAppClientInventoryLinks::PlaySound(const char* pcName)
{
    if (CAppEventSound* pkSound = CAppEventSound::GetInstancePointer())
        pkSound->Play(pcName);
}

void CAppClientInventoryLinks::OpenAmountDialog(const CAppAmountDialog& kDialog)
{
    UICalculator* pkCalculator = UICalculator::GetInstancePointer();
    if (!pkCalculator)
        return;
    pkCalculator->Open(GetText(kDialog.m_pcTitle).c_str(), kDialog.m_pcOkCommand, kDialog.m_pcCancelCommand,
                       kDialog.m_pcAllCommand, kDialog.m_iMode);
    if (!kDialog.m_kPreset.empty())
        pkCalculator->SetEditText(kDialog.m_kPreset.c_str());
}

void CAppClientInventoryLinks::SetAmountText(const char* pcText)
{
    if (UICalculator* pkCalculator = UICalculator::GetInstancePointer())
        pkCalculator->SetEditText(pcText);
}

int32_t CAppClientInventoryLinks::OpenMessageBox(int32_t iType, const std::string& kCaption, const std::string& kText,
                                                 const std::string& kOkCommand, const std::string& kOkArgument,
                                                 const std::string& kCancelCommand)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    UIMessageBox* pkBox = pkBoxes ? pkBoxes->ShowMessageBox(kCaption.c_str(), kText.c_str(), iType, 1, false) : nullptr;
    if (!pkBox)
        return -1;
    const int32_t iID = pkBox->GetID();
    LinkButton(pkBox->m_pkLeftButton, kOkCommand, kOkArgument);
    LinkButton(pkBox->m_pkRightButton, kCancelCommand, std::to_string(iID));
    return iID;
}

std::string CAppClientInventoryLinks::GetText(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    return pkTable && pcKey ? std::string(pkTable->GetString(pcKey)) : std::string(pcKey ? pcKey : "");
}

bool CAppClientInventoryLinks::IsShiftDown()
{
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

bool CAppClientInventoryLinks::IsItemLootingShown()
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return !pkOptions || pkOptions->IsItemLootingShown();
}

void CAppClientInventoryLinks::SetListRows(const char* pcList, int32_t iRows)
{
    if (UIListControl* pkList = FindList(pcList))
        pkList->SetRowCount(iRows);
}

void CAppClientInventoryLinks::SelectListRow(const char* pcList, int32_t iRow, int32_t iCount)
{
    UIListControl* pkList = FindList(pcList);
    if (!pkList)
        return;
    pkList->ScrollToStart();
    pkList->SetCurrentRow(iRow);
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIObjectBase* pkBar = pkUI ? pkUI->FindObject((std::string(pcList) + "_SCROLLBAR").c_str()) : nullptr;
    if (pkBar && NiIsKindOf(UIScrollBar::ms_kTypeRecord, pkBar))
        static_cast<UIScrollBar*>(pkBar)->SetRange(1.0, static_cast<double>(std::max(1, iCount)), 1.0);
}

int32_t CAppClientInventoryLinks::GetSexType()
{
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    return pkWindow ? pkWindow->GetSexType() : 0;
}

int32_t CAppClientInventoryLinks::GetClassType()
{
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    return pkWindow ? pkWindow->GetClassType() : 0;
}

bool CAppClientInventoryLinks::IsFishing()
{
    const CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer();
    return pkFishing && pkFishing->IsFishing();
}

void CAppClientInventoryLinks::ToggleFishing()
{
    CAppFishingSystem::GetInstance()->ToggleFishing();
}

void CAppClientInventoryLinks::StopFishing()
{
    CAppFishingSystem::GetInstance()->CancelFishing();
}

int32_t CAppClientInventoryLinks::GetLevel(int32_t iKind)
{
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    return pkWindow ? pkWindow->GetLevel(iKind) : 0;
}

bool CAppClientInventoryLinks::IsDockWorld()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsDockWorld();
}

int32_t CAppClientInventoryLinks::GetWorldType()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages ? pkStages->GetWorldType() : 0;
}

bool CAppClientInventoryLinks::PutShipPart(CAppUserShip& kShip, int32_t iSlot, uint16_t usIndex)
{
    CAppEquipAppearanceManager* pkAppearance = CAppEquipAppearanceManager::GetInstancePointer();
    return pkAppearance && pkAppearance->ChangePart(&kShip, iSlot, usIndex);
}

void CAppClientInventoryLinks::ForgetExpiry(int32_t iStorage, uint16_t usSlot)
{
    if (CAppCashItemExpirySystem* pkExpiry = CAppCashItemExpirySystem::GetInstancePointer())
        pkExpiry->CancelWarning(iStorage, usSlot);
}

void CAppClientInventoryLinks::LearnExpiry(int32_t iStorage, uint16_t usSlot, const CAppItemBase& kItem)
{
    CAppCashItemExpirySystem* pkExpiry = CAppCashItemExpirySystem::GetInstancePointer();
    if (pkExpiry && kItem.GetExpiryState() == 1)
        pkExpiry->ScheduleWarning(iStorage, usSlot);
}
