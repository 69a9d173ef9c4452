/*
 * Answers the item use's questions and carries out its requests by forwarding each to the client
 * singleton concerned. Displayed text is looked up by key through KeyText, and requests to the
 * server find their protocol manager through Family. The object keeps no state of its own: a
 * confirmation is known afterwards only by the box ID that OpenConfirmation returns and CancelBox
 * takes. Where a window or manager is absent, questions get a neutral answer and requests are
 * dropped.
 */
#include "CAppClientItemUseLinks.h"

#include <string>

#include "CAppCharacterStatusWindow.h"
#include "CAppCommandManager.h"
#include "CAppEventSound.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemSkillServices.h"
#include "CAppLinkMsgProtocolManager.h"
#include "CAppNetworkManager.h"
#include "CAppSkillWindow.h"
#include "CAppStringEntry.h"
#include "CAppStringTable.h"
#include "CAppUseMsgProtocolManager.h"
#include "UIButton.h"
#include "UICenterSysMsgManager.h"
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
    // The cast is unchecked, so Manager::FAMILY must be the number under which that same class is
    // registered. Null means no network manager or no such family, and callers test for it.
    return pkNetwork ? static_cast<Manager*>(pkNetwork->GetProtocolManager(Manager::FAMILY)) : nullptr;
}

// The key's text, with "%s" (or the first parameter) replaced by the value when there is one.
std::string KeyText(const char* pcKey, const char* pcValue)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    // Without a table the key stands in for its text; with a table that has no text for the key,
    // the result is empty.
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
    // Get returns a reference, hence the comparison of addresses. Services installed by someone
    // else are left in place.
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
    // The formatted text needs an entry of its own, which takes over the output type of the
    // table's entry so that the message appears where the plain one would. Without such an entry
    // it is eNormal. This entry is a local, so the pointer given to Dispatch is valid only during
    // the call.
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
    // -1 tells the caller that no box was opened.
    if (!pkBox)
        return -1;
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    const std::int32_t iCommand = pcCommand && pkCommands ? pkCommands->GetCommandID(pcCommand) : -1;
    // The box opens even when the command is null or unknown: iCommand is then -1, the left button
    // gets no link, and the box ID is still returned. With a known command, pressing the left
    // button runs it with the argument, or with an empty one for null.
    if (iCommand >= 0 && pkBox->m_pkLeftButton)
        pkBox->m_pkLeftButton->AddCommandLink(iCommand, pcArgument ? pcArgument : "");
    return pkBox->GetID();
}

void CAppClientItemUseLinks::CancelBox(int32_t iBox)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    // The box is cancelled by firing its right button, so whatever is linked to that button runs
    // as if the player had pressed it. An ID that finds no box does nothing.
    if (UIMessageBox* pkBox = pkBoxes ? pkBoxes->GetMessageBox(iBox) : nullptr)
        pkBox->FireRightButton();
}

void CAppClientItemUseLinks::PlaySound(const char* pcName)
{
    if (CAppEventSound* pkSounds = CAppEventSound::GetInstancePointer())
        pkSounds->Play(pcName);
}

int32_t CAppClientItemUseLinks::GetWorld()
{
    CAppItemSkillServices& kWorld = GetItemSkillServices();
    // The order decides when more than one question is answered yes: a port that also counts as
    // sea or land is reported as WORLD_PORT.
    if (kWorld.IsPortWorld())
        return WORLD_PORT;
    if (kWorld.IsSeaWorld())
        return WORLD_SEA;
    return kWorld.IsLandWorld() ? WORLD_LAND : WORLD_OTHER;
}

std::string CAppClientItemUseLinks::GetMapCode()
{
    const char* pcCode = GetItemSkillServices().GetCurrentMapCode();
    // A std::string must not be built from null, so a missing map code becomes an empty string.
    return pcCode ? pcCode : "";
}

int32_t CAppClientItemUseLinks::GetMapType()
{
    return GetItemSkillServices().GetCurrentMapKind();
}

bool CAppClientItemUseLinks::IsCasting()
{
    const CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    // No skill window reads as not casting; IsInCombat treats a missing status window the same
    // way.
    return pkWindow && pkWindow->IsCasting();
}

bool CAppClientItemUseLinks::IsInCombat()
{
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    return pkWindow && pkWindow->IsInCombat();
}

uint32_t CAppClientItemUseLinks::GetTickCount()
{
    // The "::" picks the Windows function; without it the method would call itself forever. The
    // millisecond count wraps after about 49.7 days, so elapsed time needs unsigned subtraction:
    // from 4294967290 to 5 gives 11.
    return ::GetTickCount();
}

bool CAppClientItemUseLinks::IsShiftHeld()
{
    // The high bit means the key is down, while the low bit is only the toggle state. The mask
    // keeps them apart: 0x8001 counts as held, 0x0001 does not.
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

void CAppClientItemUseLinks::SendUseItem(uint8_t ucInvenIndex)
{
    // The request refuses an item whose usable flag is clear.
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // An index with no item behind it gives a false usable flag, and the request is still called
    // with it. The index goes by address of the parameter, so that pointer is good only for the
    // call.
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
    // The activate flag plays no part here; the inventory gets the same call either way.
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->UnequipSlot(iEquipSlot);
}
