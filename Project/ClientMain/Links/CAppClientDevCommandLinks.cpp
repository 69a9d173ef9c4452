/*
 * Carries developer commands out on the developer panels and the effect tool. The panels are
 * looked up at each call and nothing is kept between calls; when one is absent, setters do nothing
 * and queries return false or -1. Equipping takes two steps: the item panel fills an EquipOrder
 * from its selection, then PostEquip turns that order into a background command on a queue. The
 * play and key-time commands reach the tool through CurrentEffectTool, so they work only while its
 * state is the current one.
 */
#include "CAppClientDevCommandLinks.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppCommandQueue.h"
#include "CAppDevActorPanel.h"
#include "CAppDevItemPanel.h"
#include "CAppDevSkillPanel.h"
#include "CAppEffectKeyDialog.h"
#include "CAppEffectToolState.h"
#include "CAppObjectCommandQueue.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CmdBackGround.h"
#include "NiApplication.h"
#include "commdlg.h"

namespace
{
constexpr const char* NPC_BATCH_TITLE = "NPC 더미 정보 저장";
constexpr const char* NPC_BATCH_PROPOSAL = "NPC더미.txt";
// Size in bytes with the terminator, so the longest path the dialog can return has 1023 bytes.
constexpr DWORD NPC_BATCH_NAME_SIZE = 1024;

// The equip command of the order: the local player's goes to lane 0 of the command queue, any other avatar's to
// the loader queue's low lane. A weapon first switches the avatar to its weapon set.
void PostEquip(const CAppDevItemPanel::EquipOrder& kOrder)
{
    // The order names the actor it was made for. It is dropped when there is no avatar, or when
    // the avatar is a different actor by now.
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    if (!pkAvatar || pkAvatar->GetObjectID() != kOrder.m_uiActorID)
        return;
    if (kOrder.m_bWeapon)
        pkAvatar->SelectWeaponSet(CAppDevItemPanel::WEAPON_SET_SLOT);
    // The queue receives the raw pointer and this function does not delete it, so the command must
    // not be used here after posting.
    auto* pkCommand = new CmdBackGroundEquipItem;
    pkCommand->SetFields(kOrder.m_uiActorID, kOrder.m_iItemKind, kOrder.m_iItemIndex, kOrder.m_iClass, kOrder.m_iSex,
                         kOrder.m_iSlot, 0);
    if (kOrder.m_uiActorID == GetAvatarObjectID())
        CAppCommandQueue::GetInstance()->Post(0, pkCommand);
    else
        CAppObjectCommandQueue::GetInstance()->PostLow(pkCommand);
}

// The current state when it is the tool stage's effect tool; null otherwise.
CAppEffectToolState* CurrentEffectTool()
{
    // Null is passed down the chain: without a manager there is no stage, without a stage no
    // state, and the callers need only one check.
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    const CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    CAppStageStateBase* pkState = pkStage ? pkStage->GetCurrentState() : nullptr;
    return pkState ? NiCastTo<CAppEffectToolState>(pkState) : nullptr;
}
} // namespace

void CAppClientDevCommandLinks::SetLinkItemKind(std::int32_t iKind)
{
    if (CAppDevItemPanel* pkPanel = CAppDevItemPanel::GetInstance())
        pkPanel->SetLinkItemType(iKind);
}

void CAppClientDevCommandLinks::SelectLinkItem(std::int32_t iIndex)
{
    if (CAppDevItemPanel* pkPanel = CAppDevItemPanel::GetInstance())
        pkPanel->SelectLinkItem(iIndex);
}

void CAppClientDevCommandLinks::LinkSelectedItem()
{
    CAppDevItemPanel* pkPanel = CAppDevItemPanel::GetInstance();
    CAppDevItemPanel::EquipOrder kOrder;
    // The order is used only when the panel reports that it filled it; otherwise nothing is
    // posted.
    if (pkPanel && pkPanel->GetLinkEquip(kOrder))
        PostEquip(kOrder);
}

void CAppClientDevCommandLinks::SetPartsItemKind(std::int32_t iKind)
{
    if (CAppDevItemPanel* pkPanel = CAppDevItemPanel::GetInstance())
        pkPanel->SetPartsItemType(iKind);
}

void CAppClientDevCommandLinks::SelectPartsItem(std::int32_t iIndex)
{
    if (CAppDevItemPanel* pkPanel = CAppDevItemPanel::GetInstance())
        pkPanel->SelectPartsItem(iIndex);
}

// Follows the same path as LinkSelectedItem, but takes the order from the parts list instead of
// the link list.
void CAppClientDevCommandLinks::EquipSelectedItem()
{
    CAppDevItemPanel* pkPanel = CAppDevItemPanel::GetInstance();
    CAppDevItemPanel::EquipOrder kOrder;
    if (pkPanel && pkPanel->GetPartsEquip(kOrder))
        PostEquip(kOrder);
}

void CAppClientDevCommandLinks::SelectSkillAct(std::int32_t iIndex)
{
    if (CAppDevSkillPanel* pkPanel = CAppDevSkillPanel::GetInstancePointer())
        pkPanel->SelectSkill(iIndex);
}

// Blocks until the user closes the dialog. On true kPath holds the chosen path, ready for
// SaveNPCBatch; nothing is written here.
bool CAppClientDevCommandLinks::AskNPCBatchFile(std::string& kPath)
{
    char acName[NPC_BATCH_NAME_SIZE] = {};
    // The buffer is zeroed and the copy stops one byte short of its end, so the proposed name is
    // always terminated, as the dialog requires of its initial text.
    std::strncpy(acName, NPC_BATCH_PROPOSAL, sizeof(acName) - 1);
    OPENFILENAMEA kOfn = {};
    kOfn.lStructSize = sizeof(kOfn);
    const NiApplication* pkApp = NiApplication::ms_pkCurrentApp;
    // The dialog accepts a null owner, so it still opens when no application object exists.
    kOfn.hwndOwner = pkApp ? pkApp->GetWindowHandle() : nullptr;
    kOfn.lpstrFile = acName;
    kOfn.nMaxFile = sizeof(acName);
    kOfn.lpstrTitle = NPC_BATCH_TITLE;
    // The dialog itself asks before an existing file is chosen, so the caller need not.
    kOfn.Flags = OFN_OVERWRITEPROMPT;
    kPath.clear();
    // The call returns zero both on cancel and on a dialog error; either way the caller gets false
    // and an empty path.
    if (!GetSaveFileNameA(&kOfn))
        return false;
    kPath = acName;
    return true;
}

bool CAppClientDevCommandLinks::SaveNPCBatch(const char* pcPath)
{
    const CAppDevActorPanel* pkPanel = CAppDevActorPanel::GetInstance();
    return pkPanel && pkPanel->WriteNPCBatchFile(pcPath);
}

bool CAppClientDevCommandLinks::IsToolPlaying()
{
    const CAppEffectToolState* pkState = CurrentEffectTool();
    return pkState && pkState->IsPlaying();
}

void CAppClientDevCommandLinks::ToggleToolPlay()
{
    if (CAppEffectToolState* pkState = CurrentEffectTool())
        pkState->TogglePlayback();
}

// Moves the key selected in the tool's dialog by fStep and returns the dialog's result; -1 stands
// for no active effect tool.
float CAppClientDevCommandLinks::ShiftTextKeyTime(float fStep)
{
    CAppEffectToolState* pkState = CurrentEffectTool();
    return pkState ? pkState->GetDialog()->MoveSelectedKeyTime(fStep) : -1.0f;
}

// Changes the tool's play time through SetPlayTime; moving the selected key itself is left to
// ShiftTextKeyTime.
void CAppClientDevCommandLinks::SetToolKeyTime(float fTime)
{
    if (CAppEffectToolState* pkState = CurrentEffectTool())
        pkState->SetPlayTime(fTime);
}
