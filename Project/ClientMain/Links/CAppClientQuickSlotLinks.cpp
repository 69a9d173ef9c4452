/*
 * Passes the quick-slot bar's requests on to the systems that own the data: placing and removing
 * go to the link protocol, skills to the skill window, items and ammunition to the inventory, pet
 * commands to the pet bar. The object keeps no state; each call finds its target system afresh.
 * Where a system is looked up by pointer and is absent, the request is dropped or answered with
 * null, false or a "none" value. Install makes the one static object the bar's services, and
 * Uninstall removes it if it is still the current one.
 */
#include "CAppClientQuickSlotLinks.h"

#include "CAppActionObjects.h"
#include "CAppBonusSkillQuizSystem.h"
#include "CAppPetCommandBar.h"

#include "CAppInventorySystem.h"
#include "CAppItemSkillServices.h"
#include "CAppLinkMsgProtocolManager.h"
#include "CAppNetworkManager.h"
#include "CAppSkillList.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillWindow.h"
#include "CAppTargetInfoSystem.h"
#include "CAppUIManager.h"
#include "UIIconArray.h"
#include "UITooltipManager.h"

namespace
{
CAppClientQuickSlotLinks s_kQuickSlotLinks;

// The manager is fetched by its family number, and that number is what justifies the unchecked
// cast: whatever is registered under it must be this class. The result is null without a network
// manager or a registered family.
CAppLinkMsgProtocolManager* LinkFamily()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppLinkMsgProtocolManager*>(
                           pkNetwork->GetProtocolManager(CAppLinkMsgProtocolManager::FAMILY))
                     : nullptr;
}

UIObjectBase* FindControl(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindObject(pcName) : nullptr;
}

// The kind is tested before the static cast, so a control of another type under the same name
// gives null instead of a wrongly typed pointer. Derived kinds pass too.
UIIconSet* FindIconSet(const char* pcName)
{
    UIObjectBase* pkObject = FindControl(pcName);
    return pkObject && NiIsKindOf(UIIconSet::ms_kTypeRecord, pkObject) ? static_cast<UIIconSet*>(pkObject) : nullptr;
}
} // namespace

void CAppClientQuickSlotLinks::Install()
{
    CAppQuickSlotServices::Set(&s_kQuickSlotLinks);
}

// Get returns a reference, so its address is compared. Services set by someone else are left
// alone.
void CAppClientQuickSlotLinks::Uninstall()
{
    if (&CAppQuickSlotServices::Get() == &s_kQuickSlotLinks)
        CAppQuickSlotServices::Set(nullptr);
}

// Only sends the request; nothing in the bar is changed here. Without the link family the request
// is lost, with no sign to the caller.
void CAppClientQuickSlotLinks::SendPlace(uint8_t ucKind, uint16_t usID, uint16_t usSlot)
{
    if (CAppLinkMsgProtocolManager* pkLink = LinkFamily())
        pkLink->SendQuickSlotSet(ucKind, usID, usSlot);
}

// Carries the slot alone, since a removal needs no kind or ID.
void CAppClientQuickSlotLinks::SendRemove(uint16_t usSlot)
{
    if (CAppLinkMsgProtocolManager* pkLink = LinkFamily())
        pkLink->SendQuickSlotLink(usSlot);
}

void CAppClientQuickSlotLinks::ShowMessage(const char* pcKey)
{
    GetItemSkillServices().ShowMessage(pcKey);
}

void CAppClientQuickSlotLinks::ShowControl(const char* pcName, bool bShow)
{
    if (UIObjectBase* pkControl = FindControl(pcName))
        pkControl->SetShow(bShow);
}

// SetTarget is called even when no control has the name; it then receives null instead of the call
// being skipped.
void CAppClientQuickSlotLinks::SetTooltipTarget(const char* pcName)
{
    if (UITooltipManager* pkTooltips = UITooltipManager::GetInstancePointer())
        pkTooltips->SetTarget(FindControl(pcName));
}

void CAppClientQuickSlotLinks::SetIconIndexOffset(const char* pcArray, int32_t iOffset)
{
    // The index offset belongs to UIIconArray, so this tests for that type itself rather than
    // going through FindIconSet, which checks for UIIconSet.
    UIObjectBase* pkObject = FindControl(pcArray);
    if (pkObject && NiIsKindOf(UIIconArray::ms_kTypeRecord, pkObject))
        static_cast<UIIconArray*>(pkObject)->SetIndexOffset(iOffset);
}

void CAppClientQuickSlotLinks::SetCallTimeVisible(const char* pcArray, bool bVisible)
{
    if (UIIconSet* pkSet = FindIconSet(pcArray))
        pkSet->SetCoolTimeVisible(bVisible);
}

// Looks the action up without running it; PerformPetCommand runs it. Both take the same command
// number.
CAppGameObjectBase* CAppClientQuickSlotLinks::GetPetCommand(int32_t iCommand)
{
    const CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstancePointer();
    return pkCommands ? pkCommands->GetAction(iCommand) : nullptr;
}

void CAppClientQuickSlotLinks::MapPetCommandSlot(int32_t iCommand, uint16_t usSlot)
{
    CAppPetCommandBar::GetInstance()->RememberQuickSlot(iCommand, usSlot);
}

void CAppClientQuickSlotLinks::PerformPetCommand(int32_t iCommand)
{
    if (CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstancePointer())
        pkCommands->UseAction(iCommand);
}

CAppGameObjectBase* CAppClientQuickSlotLinks::GetBonusSkill()
{
    const CAppBonusSkillQuizSystem* pkQuiz = CAppBonusSkillQuizSystem::GetInstancePointer();
    return pkQuiz ? pkQuiz->GetBonusSkillObject() : nullptr;
}

// Searches by the skill's slot number, unlike GetSkillAtListPosition, which counts within the list
// the window has current.
CAppSkillObjectBase* CAppClientQuickSlotLinks::FindSkill(uint8_t ucSlot)
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    return pkWindow ? pkWindow->FindSkill(ucSlot) : nullptr;
}

void CAppClientQuickSlotLinks::RefreshLinkedTimers(CAppSkillObjectBase* pkSkill)
{
    // The skill is tested along with the window because its list index is read here. The window
    // takes that index as a byte, so it has to stay within 0 to 255.
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer(); pkWindow && pkSkill)
        pkWindow->RefreshLinkedTimers(static_cast<uint8_t>(pkSkill->GetListIndex()));
}

// The answer depends on which list is current in the skill window, so the same position can give
// another skill after the list changes.
CAppSkillObjectBase* CAppClientQuickSlotLinks::GetSkillAtListPosition(int32_t iPosition)
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    CAppSkillList* pkList = pkWindow ? pkWindow->GetCurrentSkillList() : nullptr;
    return pkList ? pkList->GetAt(iPosition) : nullptr;
}

CAppSkillObjectBase* CAppClientQuickSlotLinks::GetSelectedSkill()
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    return pkWindow ? pkWindow->GetSelectedSkill() : nullptr;
}

// Without a skill window the answer is NO_SLOT, so the caller can treat a missing window like no
// armed skill.
uint8_t CAppClientQuickSlotLinks::GetArmedSkillIndex()
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    return pkWindow ? pkWindow->GetArmedSkillIndex() : CAppSkillWindow::NO_SLOT;
}

void CAppClientQuickSlotLinks::UseSkill(CAppSkillObjectBase* pkSkill, uint32_t uiTargetID)
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->UseSkill(pkSkill, uiTargetID);
}

uint32_t CAppClientQuickSlotLinks::GetTargetId()
{
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    // All bits set stands for no target system. A signed ID of -1 converts to the same value, so
    // one comparison covers both.
    return pkTarget ? static_cast<uint32_t>(pkTarget->GetTargetId()) : 0xFFFFFFFFu;
}

bool CAppClientQuickSlotLinks::CanUseItem(const CAppItemBase* pkItem)
{
    return GetItemSkillServices().CanUseItem(pkItem);
}

// True comes back even without an inventory, so the result does not tell whether any ammunition
// was linked.
bool CAppClientQuickSlotLinks::LinkAmmo(uint16_t usBagSlot, int32_t iTarget)
{
    // The inventory's own ammunition link (its target rules choose the slot).
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->LinkAmmo(usBagSlot, iTarget);
    return true;
}

// False covers both a missing inventory and a link the inventory did not use.
bool CAppClientQuickSlotLinks::UseConsumableLink(CAppLinkObjectBase* pkLink)
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return pkInven && pkInven->UseConsumableLink(pkLink);
}

// The flag selects between the inventory's two activation calls, and the chosen call's result is
// returned unchanged. Without an inventory nothing is activated and the result is false.
bool CAppClientQuickSlotLinks::ActivateLinkedItem(CAppLinkObjectBase* pkLink, bool bEx)
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (!pkInven)
        return false;
    return bEx ? pkInven->ActivateLinkedItemEx(pkLink) : pkInven->ActivateLinkedItem(pkLink);
}
