/*
 * Connects the item service windows with the rest of the client in both directions. Outwards, the
 * windows call the installed host object, whose methods pass requests to the message managers or
 * the network and reach texts, chat, sounds and player looks through their singletons. Inwards,
 * RouteAnswer picks the window for a server message by family and subtype and reports whether it
 * was taken. Where a singleton is fetched with a pointer that may be null, the method falls back
 * to doing nothing or to a neutral result such as false, 0 or a plain text.
 */
#include "CAppClientItemServiceLinks.h"

#include <cstdlib>
#include <cstring>

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppChattingSystem.h"
#include "CAppDataTableManager.h"
#include "CAppEquipAppearance.h"
#include "CAppEquipAppearanceManager.h"
#include "CAppEventSound.h"
#include "CAppFusionMsgProtocolManager.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppIconData.h"
#include "CAppInputController.h"
#include "CAppInventorySystem.h"
#include "CAppItemChangeSystem.h"
#include "CAppItemResealSystem.h"
#include "CAppItemSealSystem.h"
#include "CAppItemUpgradeSystem.h"
#include "CAppNetworkManager.h"
#include "CAppObjectRegistry.h"
#include "CAppPetCombineSystem.h"
#include "CAppPortraitSystem.h"
#include "CAppQuickSlotSystem.h"
#include "CAppStringTable.h"
#include "CAppUnansweredServices.h"
#include "CAppUseMsgProtocolManager.h"
#include "CAppUserActor.h"
#include "UIIconExplainHandler.h"
#include "UIMessageBoxManager.h"

namespace
{
// The one host object. It is static, so the pointer handed to CAppItemServiceHost stays valid
// between Install and Uninstall without anyone owning it.
CAppClientItemServiceLinks s_kItemServiceLinks;

// Keeps number and order of the strings, so the first string fills the first argument of the
// formatted text.
std::vector<CAppMessageArg> ServiceArgs(const std::vector<std::string>& kArgs)
{
    std::vector<CAppMessageArg> kValues;
    for (const std::string& kArg : kArgs)
        kValues.emplace_back(kArg);
    return kValues;
}

// Null for a missing registry, an unknown id or an object that is not a CAppUserActor; callers
// treat the three cases the same way.
CAppUserActor* FindServiceActor(std::uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    return pkObject ? NiCastTo<CAppUserActor>(pkObject) : nullptr;
}
} // namespace

void CAppClientItemServiceLinks::Install()
{
    CAppItemServiceHost::Set(&s_kItemServiceLinks);
}

void CAppClientItemServiceLinks::Uninstall()
{
    // Clears the host only while it is still this object, so a host that was set later by someone
    // else stays in place.
    if (CAppItemServiceHost::Get() == &s_kItemServiceLinks)
        CAppItemServiceHost::Set(nullptr);
}

// Tests family and subtype pair by pair and returns the verdict of the window that was asked; a
// pair that matches no branch gives false. A new answer needs its own branch here before a window
// can see it.
bool CAppClientItemServiceLinks::RouteAnswer(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg,
                                             std::uint32_t uiLength)
{
    if (iFamily == CAppUseMsgProtocolManager::FAMILY && (iSubtype == 13 || iSubtype == 14))
        return CAppItemUpgradeSystem::GetInstance()->OnAnswer(iSubtype, pcMsg, uiLength);
    if (iFamily == CAppUseMsgProtocolManager::FAMILY && (iSubtype == 6 || iSubtype == 7))
    {
        CAppItemSealSystem* pkSeal = CAppItemSealSystem::GetInstance();
        // The answer is handled before IsOpen is asked, so the test below sees the window's state
        // after the answer. The result is kept because the refresh must not change what the caller
        // is told.
        const bool bTaken = pkSeal->OnAnswer(iSubtype, pcMsg, uiLength);
        // The inventory shows the new options when the window is not there to.
        if (bTaken && !pkSeal->IsOpen())
            if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
                pkInven->RefreshAll();
        return bTaken;
    }
    if (iFamily == CAppUseMsgProtocolManager::FAMILY && (iSubtype == 51 || iSubtype == 52))
    {
        // Works like the seal branch: handle the answer first, then refresh the inventory only if
        // it was taken and the window is closed.
        CAppItemResealSystem* pkReseal = CAppItemResealSystem::GetInstance();
        const bool bTaken = pkReseal->OnAnswer(iSubtype, pcMsg, uiLength);
        if (bTaken && !pkReseal->IsOpen())
            if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
                pkInven->RefreshAll();
        return bTaken;
    }
    // The change window's answers are passed on without an inventory refresh from here.
    if (iFamily == CAppUseMsgProtocolManager::FAMILY && (iSubtype == 16 || iSubtype == 17))
        return CAppItemChangeSystem::GetInstance()->OnAnswer(iSubtype, pcMsg, uiLength);
    if (iFamily == CAppUseMsgProtocolManager::FAMILY && (iSubtype == 42 || iSubtype == 43))
    {
        // Both subtypes go to the combine window, but only a taken 43 can lead to the inventory
        // refresh; a taken 42 is just reported.
        CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstance();
        const bool bTaken = pkCombine->OnAnswer(iSubtype, pcMsg, uiLength);
        // The inventory shows the pet's new values when the window is not there to.
        if (bTaken && iSubtype == 43 && !pkCombine->IsOpen())
            if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
                pkInven->RefreshAll();
        return bTaken;
    }
    if (iFamily == 7 && iSubtype == 90)
    {
        // The removal record: u32 reason, u16 serial; the inventory still holds the item.
        std::uint16_t usSerial = 0;
        CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
        // Six bytes are the least that hold both fields, 4 for the reason and 2 for the serial; a
        // shorter message is refused before anything is read from it.
        if (!pcMsg || uiLength < 6 || !pkInven)
            return false;
        // Copied bytewise because the message buffer need not be aligned for a 16-bit read. On a
        // little-endian machine the bytes 34 12 at offsets 4 and 5 give serial 0x1234, which is
        // 4660.
        std::memcpy(&usSerial, pcMsg + 4, 2);
        // The upgrade window is told about the item itself, so this has to run while the serial
        // can still be found in the inventory. A serial that is not found still counts as a taken
        // message.
        if (const CAppItemBase* pkItem = pkInven->FindItemBySerial(usSerial))
            if (CAppItemUpgradeSystem* pkUpgrade = CAppItemUpgradeSystem::GetInstancePointer())
                pkUpgrade->OnItemConsumed(*pkItem);
        return true;
    }
    return false;
}

void CAppClientItemServiceLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (!pkTable || !pcKey)
        return;
    const std::vector<CAppMessageArg> kValues = ServiceArgs(kArgs);
    // Without arguments the table entry is dispatched as it stands; formatting is used only when
    // there is something to fill in.
    CAppGameMessageDispatcher::GetInstance()->Dispatch(
        kValues.empty() ? pkTable->GetEntry(pcKey) : pkTable->FormatEntryArgs(pcKey, kValues.data(), kValues.size()));
}

std::string CAppClientItemServiceLinks::GetText(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable && pcKey ? pkTable->GetString(pcKey) : nullptr;
    // Falls back from the text to the key and from the key to an empty text, so std::string is
    // never built from a null pointer, and a missing entry shows up as its key.
    return pcText ? pcText : (pcKey ? pcKey : "");
}

std::string CAppClientItemServiceLinks::FormatText(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    // Without a table the key stands in for the text; a null key gives an empty one.
    if (!pkTable || !pcKey)
        return pcKey ? pcKey : "";
    const std::vector<CAppMessageArg> kValues = ServiceArgs(kArgs);
    const char* pcText = pkTable->FormatStringArgs(pcKey, kValues.data(), kValues.size());
    // The key is known to be non-null here, so it can serve as the fallback when the table has no
    // text.
    return pcText ? pcText : pcKey;
}

void CAppClientItemServiceLinks::PlaySound(const char* pcName)
{
    if (CAppEventSound* pkSounds = CAppEventSound::GetInstancePointer())
        pkSounds->Play(pcName);
}

std::int32_t CAppClientItemServiceLinks::GetCombatLevel()
{
    CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    // 0 stands for a level that is not known because the status window does not exist.
    return pkStatus ? pkStatus->GetLevel(0) : 0;
}

void CAppClientItemServiceLinks::ResetPortraitStage()
{
    // A service window takes the NPC dialog back to its first stage while the NPC is still talked to.
    CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstance();
    if (pkPortrait->IsTalking())
        pkPortrait->ChangeStage(0);
}

// The parameter is a reference to an array of exactly 30 bytes, so a buffer of another size does
// not compile. The same holds for the other Send methods with their own sizes. False also covers a
// missing manager.
bool CAppClientItemServiceLinks::SendItemUpgrade(const std::uint8_t (&aucRequest)[30])
{
    CAppUseMsgProtocolManager* pkUse = CAppUseMsgProtocolManager::Get();
    return pkUse && pkUse->SendItemUpgrade(aucRequest);
}

bool CAppClientItemServiceLinks::SendItemSeal(const std::uint8_t (&aucRequest)[20])
{
    CAppUseMsgProtocolManager* pkUse = CAppUseMsgProtocolManager::Get();
    return pkUse && pkUse->SendItemSeal(aucRequest);
}

bool CAppClientItemServiceLinks::SendItemReseal(const std::uint8_t (&aucRequest)[11])
{
    CAppUseMsgProtocolManager* pkUse = CAppUseMsgProtocolManager::Get();
    return pkUse && pkUse->SendItemReseal(aucRequest);
}

bool CAppClientItemServiceLinks::SendItemChange(const std::uint8_t (&aucRequest)[6])
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // This request is built here instead of in the item-use manager: the header carries the family
    // and subtype 15, the payload the six request bytes. RouteAnswer gives subtypes 16 and 17 to
    // the change window.
    const BYTE aucHeader[2] = {CAppUseMsgProtocolManager::FAMILY, 15};
    // sizeof gives 6 because the parameter is an array reference; with a plain pointer it would
    // give the size of the pointer.
    return pkNetwork && pkNetwork->Send(0, 0, aucHeader, aucRequest, sizeof aucRequest);
}

std::string CAppClientItemServiceLinks::GetItemNameByCode(const char* pcCode)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const char* pcName = pkTables && pcCode ? pkTables->GetItemNameByCode(pcCode) : nullptr;
    // Unlike GetText, an unknown code gives an empty name and not the code itself.
    return pcName ? pcName : "";
}

void CAppClientItemServiceLinks::ShowSystemLine(const std::string& kText)
{
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
        pkChat->AddSystemLine(CAppChattingSystem::SYSTEM, kText.c_str());
}

void CAppClientItemServiceLinks::ShowBox(const char* pcKey, const std::vector<std::string>& kArgs)
{
    // Kind 0: a confirm button only; position 1: centred.
    if (UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance())
        pkBoxes->ShowMessageBox(" ", FormatText(pcKey, kArgs).c_str(), 0, 1, true);
}

void CAppClientItemServiceLinks::PlaySocialAction(std::int32_t iAction)
{
    // The action number is cut to 16 bits, so it has to lie between 0 and 65535; 65537 would start
    // action 1.
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->StartSocialAction(static_cast<std::uint16_t>(iAction));
}

std::string CAppClientItemServiceLinks::GetOptionStatName(std::int32_t iOptionID)
{
    return UIIconExplainHandler::GetStatName(iOptionID);
}

std::int32_t CAppClientItemServiceLinks::NextRandom()
{
    // Draws from the C library's generator, 0 to RAND_MAX, and so shares its sequence with other
    // callers of rand.
    return std::rand();
}

std::uint32_t CAppClientItemServiceLinks::GetAvatarID()
{
    return GetAvatarObjectID();
}

void CAppClientItemServiceLinks::PostItemNotice(std::int32_t iMode, const CAppIconItemInfo& kInfo)
{
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
        pkChat->PostItemNotice(iMode, &kInfo);
}

void CAppClientItemServiceLinks::RefreshQuickSlots()
{
    if (CAppQuickSlotSystem* pkSlots = CAppQuickSlotSystem::GetInstancePointer())
        pkSlots->RefreshSlots();
}

bool CAppClientItemServiceLinks::ApplyEquipUpgrade(std::uint32_t uiObjectID, std::int32_t iPosition,
                                                   std::uint16_t usState)
{
    // The position is checked before the record or the actor is touched, so a bad one leaves both
    // unchanged.
    if (iPosition < 0 || iPosition >= CAppEquipAppearance::SLOT_COUNT)
        return false;
    // The record is written before the actor is looked for, so the state is kept for a player who
    // has no actor at the moment. The method then still returns false, which here means that no
    // visible actor was changed.
    if (CAppEquipAppearanceManager* pkLooks = CAppEquipAppearanceManager::GetInstancePointer())
        pkLooks->RecordEquipExtra(uiObjectID, iPosition, static_cast<std::int16_t>(usState));
    CAppUserActor* pkActor = FindServiceActor(uiObjectID);
    CAppEquipAppearance* pkAppearance = pkActor ? pkActor->GetEquipAppearance() : nullptr;
    if (!pkAppearance)
        return false;
    pkAppearance->SetSlotState(iPosition, usState);
    // The active weapon set is put on again: the weapon shows the glow of its new level (none below 4).
    const std::int32_t iSet = pkAppearance->GetActiveWeaponSet();
    // A weapon set covers two neighbouring slots: with iSet 2, positions 2 and 3 put the set on
    // again, while position 4 only stores its state. SetSlotState has to come first so that the
    // set is put on with the new state.
    if (iPosition == iSet || iPosition == iSet + 1)
        pkAppearance->SelectWeaponSet(iSet);
    return true;
}

void CAppClientItemServiceLinks::RemovePlayerPart(std::uint32_t uiObjectID, std::uint16_t /*usItemWord*/,
                                                  std::int32_t iPosition)
{
    // The part is taken from the kept record as well as from the living actor, and each step works
    // without the other. The position alone names the part, so the item word is not needed.
    if (CAppEquipAppearanceManager* pkLooks = CAppEquipAppearanceManager::GetInstancePointer())
        pkLooks->RemoveEquip(uiObjectID, iPosition);
    CAppUserActor* pkActor = FindServiceActor(uiObjectID);
    if (CAppEquipAppearance* pkAppearance = pkActor ? pkActor->GetEquipAppearance() : nullptr)
        pkAppearance->RemoveSlotItem(iPosition);
}

bool CAppClientItemServiceLinks::SendFusionCreate(const std::uint8_t (&aucRequest)[12])
{
    CAppFusionMsgProtocolManager* pkFusion = CAppFusionMsgProtocolManager::Get();
    // Fusion requests go through their own protocol manager, not the item-use one; without it the
    // request is not sent and the caller gets false.
    return pkFusion && pkFusion->SendFusionOptionCreate(aucRequest);
}

bool CAppClientItemServiceLinks::SendFusionDelete(const std::uint8_t (&aucRequest)[12])
{
    CAppFusionMsgProtocolManager* pkFusion = CAppFusionMsgProtocolManager::Get();
    return pkFusion && pkFusion->SendFusionOptionDelete(aucRequest);
}

bool CAppClientItemServiceLinks::SendFusionExtension(const std::uint8_t (&aucRequest)[8])
{
    CAppFusionMsgProtocolManager* pkFusion = CAppFusionMsgProtocolManager::Get();
    return pkFusion && pkFusion->SendFusionExtension(aucRequest);
}

bool CAppClientItemServiceLinks::SendPetCombine(const std::uint8_t (&aucRequest)[6])
{
    CAppUseMsgProtocolManager* pkUse = CAppUseMsgProtocolManager::Get();
    // RouteAnswer passes subtypes 42 and 43 of the same family to the combine window.
    return pkUse && pkUse->SendPetCombine(aucRequest);
}

void CAppClientItemServiceLinks::SetInputLock(bool bLocked)
{
    // Without an input controller the call is dropped; the wanted state is not kept here for
    // later.
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->SetInputLocked(bLocked);
}
