/*
 * Carries out what the pet system asks of the rest of the client: it reads the avatar, target and
 * equipped pet item, updates windows and icons, and sends pet orders to the server. The object is
 * stateless and finds its singletons on each call. Orders to the server go through one helper that
 * finds the action message family, and they are dropped silently when there is none. Pet data
 * lives in the equipped inventory item, so record reads and writes both start from that item.
 * Install must run before the pet system relies on these answers.
 */
#include "CAppClientPetLinks.h"

#include "UIIconArray.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "AppItemTables.h"
#include "CAppActMsgProtocolManager.h"
#include "CAppActionRequestGate.h"
#include "CAppAvatarActor.h"
#include "CAppCallbackActor.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemSkillServices.h"
#include "CAppMessageArg.h"
#include "CAppNetworkManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectFishingServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppPartySystem.h"
#include "CAppPetCommandBar.h"
#include "CAppSkillList.h"
#include "CAppSkillServices.h"
#include "CAppSkillWindow.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "CAppUIManager.h"
#include "UICenterSysMsgManager.h"
#include "UIStateImage.h"

namespace
{
CAppClientPetLinks s_kPetLinks;
// The motion of the pet's own social action.
constexpr std::uint32_t PET_ACTION_MOTION = 80;

// The static_cast is unchecked and relies on the manager registered under FAMILY being of this
// class. Callers must test for null, which is returned while there is no network manager or no
// such family.
CAppActMsgProtocolManager* ActFamily()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppActMsgProtocolManager*>(
                           pkNetwork->GetProtocolManager(CAppActMsgProtocolManager::FAMILY))
                     : nullptr;
}
} // namespace

void CAppClientPetLinks::Install()
{
    CAppPetServices::Set(&s_kPetLinks);
}

void CAppClientPetLinks::Uninstall()
{
    // Get returns a reference, so addresses are compared; the slot is cleared only if this object
    // is still the one installed.
    if (&CAppPetServices::Get() == &s_kPetLinks)
        CAppPetServices::Set(nullptr);
}

bool CAppClientPetLinks::HasAvatar()
{
    return GetAvatar() != nullptr;
}

const std::uint8_t* CAppClientPetLinks::GetEquippedPetRecord()
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkPet = pkInven ? pkInven->GetEquippedPetItem() : nullptr;
    // Hands out the pointer the item gives, not a copy of the record. Callers should not keep it
    // across a change of pet or a record write.
    return pkPet ? pkPet->GetPetRecord() : nullptr;
}

bool CAppClientPetLinks::GetTarget(std::int32_t& iTableType, std::uint32_t& uiSecondID, bool& bSelf)
{
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    const CAppObjectBase* pkTarget = pkTargets ? pkTargets->GetTargetObject() : nullptr;
    // Without a target the three outputs stay as the caller left them, so they may be read only
    // after true.
    if (!pkTarget)
        return false;
    iTableType = pkTarget->GetObjectTableType();
    uiSecondID = pkTarget->GetSecondID();
    // The avatar counts as its own target by object identity, not by comparing ids.
    bSelf = pkTarget == GetAvatar();
    return true;
}

std::int32_t CAppClientPetLinks::GetWorldType()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages ? pkStages->GetWorldType() : -1;
}

void CAppClientPetLinks::ShowCenterMessage(const char* pcKey)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    UICenterSysMsgManager* pkCentre = UICenterSysMsgManager::GetInstancePointer();
    // Without a string table the key itself is shown, so the message is still recognisable; a null
    // text becomes an empty one.
    const char* pcText = pkStrings ? pkStrings->GetString(pcKey) : pcKey;
    if (pkCentre)
        pkCentre->AddMessage(pcText ? pcText : "");
}

void CAppClientPetLinks::SetModeImage(const char* /*pcTextKey*/, std::int32_t iState)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // The cast yields null if the named object is missing or is not a state image, and the call
    // then does nothing. The text key is not used here; the state number alone selects the
    // picture.
    if (UIStateImage* pkImage = pkUI ? NiCastTo<UIStateImage>(pkUI->FindObject("UID_PET_MV_STATE")) : nullptr)
        pkImage->SetState(static_cast<std::uint32_t>(iState));
}

void CAppClientPetLinks::SetIconArrayStart(const char* pcArray, std::int32_t iFirst)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (auto* pkArray = pkUI ? NiCastTo<UIIconArray>(pkUI->FindObject(pcArray)) : nullptr)
        pkArray->SetStartIndex(iFirst);
}

bool CAppClientPetLinks::WriteEquippedPetRecord(std::uint32_t uiOffset, const void* pvData, std::uint32_t uiSize)
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    CAppItemBase* pkPet = pkInven ? pkInven->GetEquippedPetItem() : nullptr;
    const std::uint8_t* pucRecord = pkPet ? pkPet->GetPetRecord() : nullptr;
    // The offset is tested first so that the subtraction cannot wrap. With a record of 100 bytes,
    // offset 96 leaves 4, so size 4 passes and 5 fails; offset 101 would otherwise leave a huge
    // unsigned remainder and let the copy run past the buffer.
    if (!pucRecord || !pvData || uiOffset > CAppItemBase::PET_RECORD_SIZE ||
        uiSize > CAppItemBase::PET_RECORD_SIZE - uiOffset)
        return false;
    // The item's record is readable only through a const pointer, so a change is made on a full
    // local copy and handed back whole through SetPetRecord. Bytes outside the given range keep
    // their values.
    std::uint8_t aucRecord[CAppItemBase::PET_RECORD_SIZE];
    std::memcpy(aucRecord, pucRecord, sizeof aucRecord);
    std::memcpy(aucRecord + uiOffset, pvData, uiSize);
    pkPet->SetPetRecord(aucRecord);
    return true;
}

void CAppClientPetLinks::RefreshPetItem()
{
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->RefreshEquipSlots();
}

void CAppClientPetLinks::RefreshPetSkills()
{
    // The skill window's pet part takes the record's slots (the pet list learns them), the face, the slot buttons
    // and the icons, and has the command bar rebuild its pet-skill icons from the same list.
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->RefreshPetView();
    else if (CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstancePointer())
        pkCommands->RefreshSkillIcons();
}

void CAppClientPetLinks::ShowMiniView(bool bShow)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // The form's visibility is set before the party layout runs, because that layout depends on
    // whether the pet's view is showing.
    if (UIObjectBase* pkForm = pkUI ? pkUI->FindObject("UID_PET_MINIVIEW_FORM") : nullptr)
        pkForm->SetShow(bShow);
    // The party's mini views stand below the pet's while it shows.
    if (CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer())
        pkParty->LayoutMiniViews();
}

void CAppClientPetLinks::SetCommandBarCooldown(std::uint32_t uiMilliseconds)
{
    if (CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstancePointer())
        pkCommands->SetManagerCooldown(uiMilliseconds);
}

void CAppClientPetLinks::PlayPetAction(std::uint32_t uiObjectID)
{
    const CAppObjectRegistry* pkObjects = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkObjects ? pkObjects->GetObject(uiObjectID) : nullptr;
    // The id may belong to some other kind of object, so the type is checked before the
    // static_cast; other kinds and unknown ids are ignored.
    if (pkObject && NiIsKindOf(CAppCallbackActor::ms_kTypeRecord, pkObject))
        static_cast<CAppCallbackActor*>(pkObject)->StartSocialAction(PET_ACTION_MOTION);
}

void CAppClientPetLinks::DispatchMessage(const char* pcKey, const char* pcArgument)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (!pkTable || !pcKey)
        return;
    CAppMessageArg kArg(pcArgument ? pcArgument : "");
    // Null and empty arguments differ: null dispatches the plain entry, while "" still goes
    // through formatting with one empty argument. kArg is a local that stays alive until Dispatch
    // returns.
    CAppGameMessageDispatcher::GetInstance()->Dispatch(pcArgument ? pkTable->FormatEntryArgs(pcKey, &kArg, 1)
                                                                  : pkTable->GetEntry(pcKey));
}

void CAppClientPetLinks::UsePetSkill(std::int32_t iListPosition)
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    // The position refers to the skill window's pet list, so without that window no pet skill can
    // be used from here.
    CAppSkillObjectBase* pkSkill = pkWindow ? pkWindow->GetPetList()->GetAt(iListPosition) : nullptr;
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    // A missing target does not stop the skill; null is passed on and the skill window has to deal
    // with it.
    if (pkSkill)
        pkWindow->UsePetSkill(pkSkill, pkTargets ? pkTargets->GetTargetObject() : nullptr);
}

void CAppClientPetLinks::PostCommand(const char* pcName)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    CAppCommandBase* pkCommand = pkCommands ? pkCommands->CreateCommand(pcName) : nullptr;
    if (!pkCommand)
        return;
    // The argument is set before posting, so the command is complete by the time the queue has it.
    pkCommand->SetArgument("0");
    CAppCommandQueue::GetInstance()->Post(0, pkCommand);
}

void CAppClientPetLinks::RequestWeaponSet(std::int32_t iSet)
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    // Both a missing and a dead avatar end the request here, before it reaches the action gate.
    if (pkAvatar && !CAppObjectBase::IsDead(pkAvatar))
        CAppActionRequestGate::GetInstance()->RequestWeaponSet(iSet);
}

void CAppClientPetLinks::ToggleSit()
{
    // Sit down from standing still (action state 0 or 7, not stunned); stand up again, or sit back down when the
    // seated avatar was drawn out of its sitting action.
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    if (!pkAvatar || CAppObjectBase::IsDead(pkAvatar))
        return;
    const std::int32_t iState = pkAvatar->GetActionState();
    // The value 1 means sit down and 0 means stand up. Standing in state 0 or 7 gives 1; seated in
    // state 11 gives 0; seated but in state 3, say, gives 1 and so restores the sitting action.
    // Standing in state 3 returns without sending anything.
    std::uint8_t ucValue = 1;
    if (!pkAvatar->IsSeated())
    {
        if (pkAvatar->IsStunned() || (iState != 0 && iState != 7))
            return;
    }
    else
        ucValue = iState != 11 ? 1 : 0;
    // The same value chooses both the message and the local motion, 0x10032 for 1 and 0x10046 for
    // 0, so server and display are told the same thing. The avatar changes at once, without
    // waiting for a reply.
    GetItemSkillServices().SendSitState(ucValue);
    pkAvatar->ChangeActionState(11, ucValue ? 0x10032 : 0x10046, 0);
}

void CAppClientPetLinks::ToggleFishing()
{
    CAppObjectFishingServices::Get().ToggleFishing();
}

void CAppClientPetLinks::SendSummon()
{
    if (CAppActMsgProtocolManager* pkAct = ActFamily())
        pkAct->SendPetSummon();
}

void CAppClientPetLinks::SendSeal()
{
    if (CAppActMsgProtocolManager* pkAct = ActFamily())
        pkAct->SendPetUnsummon();
}

void CAppClientPetLinks::SendAttack(std::uint32_t uiSecondID)
{
    // The target is named by its second id, the one GetTarget returns, not by the object id that
    // PlayPetAction takes.
    if (CAppActMsgProtocolManager* pkAct = ActFamily())
        pkAct->SendPetAct(uiSecondID);
}

void CAppClientPetLinks::SendStandBy()
{
    if (CAppActMsgProtocolManager* pkAct = ActFamily())
        pkAct->SendPetOrderA();
}

void CAppClientPetLinks::SendPullOut()
{
    if (CAppActMsgProtocolManager* pkAct = ActFamily())
        pkAct->SendPetOrderB();
}

void CAppClientPetLinks::SendAIMode(std::int32_t iMode)
{
    // The AI mode travels as the value of SendPetSkill, despite that name; using a skill goes
    // through UsePetSkill and the skill window instead. The cast keeps the bits, so a negative
    // mode would arrive as a large unsigned number.
    if (CAppActMsgProtocolManager* pkAct = ActFamily())
        pkAct->SendPetSkill(static_cast<std::uint32_t>(iMode));
}

bool CAppClientPetLinks::GetEquippedPetKind(std::int32_t& iForm, std::int32_t& iAttackKind)
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkPet = pkInven ? pkInven->GetEquippedPetItem() : nullptr;
    // The item data is reinterpreted as a pet row without a check. This holds only as long as the
    // equipped pet slot contains items from the pet table.
    const auto* pkRow = pkPet ? reinterpret_cast<const CAppPetItemRecord*>(pkPet->GetItemData()) : nullptr;
    if (!pkRow)
        return false;
    iForm = pkRow->m_iType;
    iAttackKind = pkRow->m_iAttackType;
    return true;
}

void CAppClientPetLinks::CancelAreaCursor()
{
    // An area cursor that is already off is left alone, so SetAreaCursor is called only for a real
    // change.
    if (CAppSkillCursorServices::Get().IsAreaCursorOn())
        CAppSkillCursorServices::Get().SetAreaCursor(false, 0.0f);
}

void CAppClientPetLinks::SendNpcRequest(std::uint32_t uiNpcSecondID)
{
    // The NPC's second id goes out as the plain value of SendPetValue, and like the other orders
    // it is dropped when the action family is missing.
    if (CAppActMsgProtocolManager* pkAct = ActFamily())
        pkAct->SendPetValue(uiNpcSecondID);
}
