/*
 * Turns quest, pet and NPC dialog commands into calls on the quest, portrait, pet and tutorial
 * systems. The class keeps no data of its own: each call looks its target system up anew. Commands
 * that carry a row pass it on for the quest system to resolve, while giving up and sharing act on
 * the slot selected in the quest tree. Giving up sends nothing from here; it opens a box whose
 * link carries the slot.
 */
#include "CAppClientQuestCommandLinks.h"

#include "CAppClientPortraitLinks.h"
#include "CAppNetMessageBox.h"
#include "CAppPetSystem.h"
#include "CAppPortraitSystem.h"
#include "CAppQuestSystem.h"
#include "CAppQuestWindowServices.h"
#include "CAppStringTable.h"
#include "CAppTutorialSystem.h"
#include "UIObjectBase.h"

#include <string>

bool CAppClientQuestCommandLinks::GetTalkNPC(CmdTalkNPC& kNpc)
{
    // Cleared first, so a caller that ignores a false result reads default values and not the NPC
    // of an earlier talk.
    kNpc = CmdTalkNPC();
    const CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    if (!pkPortrait || !pkPortrait->IsTalking())
        return false;
    const CAppPortraitNpc& kTalk = pkPortrait->GetTalkNPC();
    kNpc.m_iSecondID = static_cast<std::int32_t>(kTalk.m_uiSecondID);
    kNpc.m_iObjectID = static_cast<std::int32_t>(kTalk.m_uiID);
    kNpc.m_iNpcType = kTalk.m_iOccupation;
    return true;
}

void CAppClientQuestCommandLinks::OnWindowOpened(UIObjectBase* pkWindow)
{
    // The tutorials' window event 1 (opened), keyed by the window's UI name.
    if (pkWindow)
        CAppTutorialSystem::GetInstance()->OnUIEvent(1, pkWindow->GetName().GetText());
}

void CAppClientQuestCommandLinks::ShowNpcQuests()
{
    CAppClientPortraitLinks::OpenNpcQuestList();
}

void CAppClientQuestCommandLinks::ShowPortCrewDialog()
{
    CAppPortraitSystem::GetInstance()->ShowPortCrewPortrait();
}

void CAppClientQuestCommandLinks::ShowPortRepairDialog()
{
    CAppPortraitSystem::GetInstance()->ShowPortRepairPortrait();
}

void CAppClientQuestCommandLinks::RefreshPetBuffIcons()
{
    // The pet id comes from the pet system itself, so the lists are rebuilt for the pet it holds
    // at this moment.
    if (CAppPetSystem* pkPets = CAppPetSystem::GetInstancePointer())
        pkPets->UpdateBuffLists(pkPets->GetPetID());
}

void CAppClientQuestCommandLinks::RequestPetResurrect(std::int32_t iNpcSecondID)
{
    // The cast keeps the bits, so it undoes the signed cast of GetTalkNPC: id 4000000000 is stored
    // there as -294967296 and becomes 4000000000 again here.
    if (CAppPetSystem* pkPets = CAppPetSystem::GetInstancePointer())
        pkPets->SendNpcRequest(static_cast<std::uint32_t>(iNpcSecondID));
}

bool CAppClientQuestCommandLinks::GetQuestTreeRows(std::int32_t& iSelected, std::int32_t& iFirstVisible)
{
    iSelected = iFirstVisible = -1;
    CAppQuestWindowServices* pkWindows = CAppQuestSystem::GetWindowServices();
    // GetTreeRows takes the first visible row before the selected one, the reverse of this
    // method's parameters. Without window services both rows stay -1 and the answer is false.
    return pkWindows && pkWindows->GetTreeRows("UID_PCQUEST_TREEFORM", iFirstVisible, iSelected);
}

void CAppClientQuestCommandLinks::ShowQuestDetails(std::int32_t iRow, std::int32_t /*iPage*/)
{
    CAppQuestSystem::GetInstance()->SelectQuestTreeRow(iRow);
}

void CAppClientQuestCommandLinks::AskGiveUpQuest()
{
    // The slot is read when the box opens and travels as text in its link, for example "3" for
    // slot 3. The box is not modal, so the tree selection may change while it is open without
    // changing which slot the link names.
    const std::uint16_t usSlot = CAppQuestSystem::GetInstance()->GetTreeSelectedSlot();
    if (usSlot == CAppQuestSystem::NO_SLOT)
        return;
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcTitle = pkTable ? pkTable->GetString("QUESTGIVEUP") : nullptr;
    const char* pcText = pkTable ? pkTable->GetString("QUEST_GIVEUPQUESTION_MSG1") : nullptr;
    CAppNetBoxLayout kLayout;
    // A missing table or text shows the key itself, so the box never gets a null string.
    kLayout.m_kTitle = pcTitle ? pcTitle : "QUESTGIVEUP";
    kLayout.m_kText = pcText ? pcText : "QUEST_GIVEUPQUESTION_MSG1";
    kLayout.m_iKind = 1;
    kLayout.m_iPosition = 0;
    kLayout.m_bModal = false;
    kLayout.m_kLeftLinks.emplace_back("CID_SENDQUESTGIVEUP", std::to_string(usSlot));
    CAppNetMessageBox::Get()->ShowLayout(kLayout);
}

void CAppClientQuestCommandLinks::JoinSelectedQuest()
{
    const std::uint16_t usSlot = CAppQuestSystem::GetInstance()->GetTreeSelectedSlot();
    // The comparison uses the full 16-bit value, before the cast to a byte: a NO_SLOT above 255
    // would lose its upper bits there and pass for a real slot.
    if (usSlot != CAppQuestSystem::NO_SLOT)
        CAppQuestSystem::GetInstance()->SendJoint(static_cast<std::uint8_t>(usSlot));
}

void CAppClientQuestCommandLinks::ToggleGoalRecord(std::int32_t iRow)
{
    CAppQuestSystem::GetInstance()->ToggleMiniViewRow(iRow);
}

void CAppClientQuestCommandLinks::AutoMoveToQuest(std::int32_t iRow)
{
    CAppQuestSystem::GetInstance()->AutoMoveToQuest(iRow);
}

void CAppClientQuestCommandLinks::SearchQuestIndexByLevel()
{
    CAppQuestSystem::GetInstance()->SearchByLevelEdits();
}

void CAppClientQuestCommandLinks::SearchQuestIndexAll()
{
    CAppQuestSystem::GetInstance()->SearchAllLevels();
}

void CAppClientQuestCommandLinks::ShowQuestIndexData(std::int32_t iRow)
{
    CAppQuestSystem::GetInstance()->ShowIndexDetails(iRow);
}

void CAppClientQuestCommandLinks::SwitchQuestListTab()
{
    CAppQuestSystem::GetInstance()->SwitchQuestListTab();
}
