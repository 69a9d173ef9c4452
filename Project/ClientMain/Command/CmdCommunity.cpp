/*
 * Runs the friend-list and block-list commands and keeps track of the one box they may have open.
 * Adding and deleting take two commands: the first opens a name box or a question and links its
 * buttons to command ids, the second runs when a button is pressed and hands the work to the
 * community system. Between the two, the box id and a kept name live in one shared state. An
 * answering command therefore has to take the name before it resets the box id.
 */
#include "CmdCommunity.h"

#include <string>
#include <vector>

#include "CAppCommandManager.h"
#include "CAppCommunitySystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPartySystem.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "CmdUIDialogToggleVisible.h"
#include "FriendCommandTarget.h"
#include "ShellCommandTarget.h"
#include "UICommandTarget.h"

namespace
{
constexpr const char* COMMUNITY_WINDOW = "UID_COMMUNITYVIEW";
constexpr std::int32_t COMMUNITY_QUESTION_BOX = 1;
constexpr std::int32_t COMMUNITY_NEAR_TOP = 0;
// Marks that no box is tracked. AskCommunityQuestion accepts ids from 0 up, so a box with id 0
// stays distinct from this value.
constexpr std::int32_t COMMUNITY_NO_BOX = -1;

// The community window's one open box (an input or a question) and the name kept between a question and its
// answer; a box closed by its own button leaves a stale id, which closes nothing.
struct CommunityBoxes
{
    std::int32_t m_iBox = COMMUNITY_NO_BOX;
    std::string m_kPendingName;
};

// Built on the first call and kept for the rest of the run, so the state outlives the command that
// asked and is there for the one that answers.
CommunityBoxes& CommunityBoxState()
{
    static CommunityBoxes s_kBoxes;
    return s_kBoxes;
}

// The handlers use the result without a null test, so this must not return null.
CAppCommunitySystem* CommunitySystem()
{
    return CAppCommunitySystem::GetInstance();
}

void CommunitySound(const char* pcName)
{
    if (ShellCommandTarget* pkShell = ShellCommandTarget::Get())
        pkShell->PlayEventSound(pcName);
}

// Also false without a UI target or when the window is not found; the toggle then takes the
// opening path.
bool IsCommunityShown()
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    UIObjectBase* pkWindow = pkUI ? pkUI->FindObject(COMMUNITY_WINDOW) : nullptr;
    return pkWindow && pkUI->IsShown(pkWindow);
}

// The window on the friend list, raised, with the friends removed while away reported.
void OpenCommunity()
{
    CAppCommunitySystem* pkCommunity = CommunitySystem();
    // Tab 0 is the friend list, the value SelectedCommunityEntry tests for. It is set before the
    // window shows, and stays set if showing fails.
    pkCommunity->SetTab(0);
    if (ShowDialogByNameWithSound(COMMUNITY_WINDOW, true))
        pkCommunity->OnWindowOpened();
}

void CloseCommunity()
{
    ShowDialogByNameWithSound(COMMUNITY_WINDOW, false);
}

// Message box buttons are linked by command id, so names are resolved here; -1 without a command
// manager.
std::int32_t CommunityCommandID(const char* pcName)
{
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    return pkCommands ? pkCommands->GetCommandID(pcName) : -1;
}

// With a name the text is formatted around it, with null it is looked up plainly. If the table is
// absent or returns null, the key itself becomes the text.
std::string CommunityKeyText(const char* pcKey, const std::string* pkName)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = !pkStrings ? nullptr
                         : pkName   ? pkStrings->FormatString(pcKey, *pkName)
                                    : pkStrings->GetString(pcKey);
    return pcText ? pcText : pcKey;
}

void CloseCommunityBox()
{
    CommunityBoxes& kBoxes = CommunityBoxState();
    if (kBoxes.m_iBox != COMMUNITY_NO_BOX)
        if (UICommandTarget* pkUI = UICommandTarget::Get())
            pkUI->CloseMessageBox(kBoxes.m_iBox);
    // Reset even without a UI target; otherwise the old id would keep AskCommunityName from
    // opening another box.
    kBoxes.m_iBox = COMMUNITY_NO_BOX;
}

// A name-input box unless one is open.
void AskCommunityName(const char* pcKey, const char* pcName, const char* pcOK)
{
    CommunityBoxes& kBoxes = CommunityBoxState();
    FriendCommandTarget* pkTarget = FriendCommandTarget::Get();
    if (kBoxes.m_iBox != COMMUNITY_NO_BOX || !pkTarget)
        return;
    // A result of -1 equals the no-box mark, so a later request can try again.
    kBoxes.m_iBox = pkTarget->ShowNameBox(CommunityKeyText(pcKey, nullptr).c_str(), pcName, pcOK, "CID_BUTTONMBCANCEL");
}

// A two-button question near the top with the name in its text; the left button fires the command, the right one
// cancels.
void AskCommunityQuestion(const char* pcKey, const std::string& kName, const char* pcLeft)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI)
        return;
    // Closes a name box as well as a question, since only one id is tracked. The kept name must
    // survive this call: CmdFriendAdd_TargetPlayer stores it first and passes kName as a reference
    // to it.
    CloseCommunityBox();
    const std::int32_t iBox = pkUI->ShowMessageBox(" ", CommunityKeyText(pcKey, &kName).c_str(), COMMUNITY_QUESTION_BOX,
                                                   COMMUNITY_NEAR_TOP, false);
    if (iBox < 0)
        return;
    CommunityBoxState().m_iBox = iBox;
    pkUI->LinkMessageBoxButton(iBox, true, CommunityCommandID(pcLeft), "");
    pkUI->LinkMessageBoxButton(iBox, false, CommunityCommandID("CID_BUTTONMBCANCEL"), "");
}

// The typed name of the open input box, or the kept name without one.
std::string TakeCommunityName()
{
    CommunityBoxes& kBoxes = CommunityBoxState();
    FriendCommandTarget* pkTarget = FriendCommandTarget::Get();
    std::string kName = kBoxes.m_iBox != COMMUNITY_NO_BOX && pkTarget ? pkTarget->GetNameBoxText(kBoxes.m_iBox) : "";
    // An empty box text falls back to the kept name. If the target question kept "Rook" and the
    // box yields no text, "Rook" is returned; with nothing kept, the result is empty.
    if (kName.empty())
        kName = kBoxes.m_kPendingName;
    // Forgotten even when the typed text was used, so a later empty box cannot pick up an old
    // name.
    kBoxes.m_kPendingName.clear();
    return kName;
}

// The selected row's entry of the shown list, or null.
const CAppFriendEntry* SelectedCommunityEntry(bool bFriends)
{
    const CAppCommunitySystem* pkCommunity = CommunitySystem();
    // The selected row counts within the shown list, so asking for the other list has to give
    // null.
    if ((pkCommunity->GetTab() == 0) != bFriends)
        return nullptr;
    const std::vector<CAppFriendEntry>& kList = bFriends ? pkCommunity->GetFriends() : pkCommunity->GetRefused();
    const std::int32_t iRow = pkCommunity->GetSelectedRow();
    // With 3 entries, rows 0 to 2 give an entry, while -1 and 3 give null. The pointer refers into
    // the list, so use it before the list can change.
    return iRow >= 0 && static_cast<std::size_t>(iRow) < kList.size() ? &kList[static_cast<std::size_t>(iRow)]
                                                                      : nullptr;
}
} // namespace

std::int32_t CmdFriendOpen::Execute()
{
    OpenCommunity();
    CommunitySound("uiopen");
    return 0;
}

std::int32_t CmdFriendToggle::Execute()
{
    // Asks the window itself instead of keeping a flag, so the toggle stays right when the window
    // was closed another way.
    if (IsCommunityShown())
        CloseCommunity();
    else
        OpenCommunity();
    // The close sound whichever way the window went.
    CommunitySound("uiclose");
    return 0;
}

std::int32_t CmdFriendClose::Execute()
{
    CloseCommunity();
    return 0;
}

std::int32_t CmdFriendSelectCount::Execute()
{
    CommunitySystem()->SelectRow(GetSelectedIndex());
    return 0;
}

std::int32_t CmdFriendAdd::Execute()
{
    AskCommunityName("FRIENDRECORD_MSG1", GetName(), "CID_BUTTONMBFRIENDADD");
    return 0;
}

std::int32_t CmdUserCutAdd::Execute()
{
    AskCommunityName("PCREFUSERECORD_MSG1", GetName(), "CID_BUTTONMBUSERCUTADD");
    return 0;
}

std::int32_t CmdFriendAdd_TargetPlayer::Execute()
{
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    const CAppObjectBase* pkTarget = pkTargets ? pkTargets->GetTargetObject() : nullptr;
    // A current target is required even if the selected party member replaces it below; a member
    // the registry does not hold leaves the target in place.
    if (!pkTarget)
        return 0;
    // While the party has members, its selected member's world object is proposed instead of the target.
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (pkParty && pkParty->HasMembers() && pkParty->GetSelectedMember() >= 0 && pkRegistry)
    {
        if (const CAppObjectBase* pkMember =
                pkRegistry->GetObject(static_cast<AppObjectID>(pkParty->GetSelectedMember())))
            pkTarget = pkMember;
    }
    // The name is copied before asking, because the object may be gone by the time the question is
    // answered.
    CommunityBoxState().m_kPendingName = pkTarget->GetName();
    AskCommunityQuestion("FRIENDADDQUESTION_MSG", CommunityBoxState().m_kPendingName, "CID_BUTTONMBFRIENDADD");
    return 0;
}

std::int32_t CmdButtonMBFriendAdd::Execute()
{
    // The name comes first: it is read through the box id, which CloseCommunityBox resets.
    const std::string kName = TakeCommunityName();
    CloseCommunityBox();
    CommunitySystem()->OnAddFriendOK(kName);
    return 0;
}

std::int32_t CmdButtonMBCutAdd::Execute()
{
    const std::string kName = TakeCommunityName();
    // The box closes through its own button.
    CommunityBoxState().m_iBox = COMMUNITY_NO_BOX;
    CommunitySystem()->OnAddRefusedOK(kName);
    return 0;
}

std::int32_t CmdButtonFriendDelete::Execute()
{
    // The question shows the name, but only the selection carries over: CmdFriendDelete acts on
    // the row selected when it runs.
    if (const CAppFriendEntry* pkEntry = SelectedCommunityEntry(true))
        AskCommunityQuestion("FRIEND_DELETE_MSG1", pkEntry->m_kName, "CID_FRIENDDELETE");
    return 0;
}

std::int32_t CmdButtonUserCutDelete::Execute()
{
    if (const CAppFriendEntry* pkEntry = SelectedCommunityEntry(false))
        AskCommunityQuestion("FRIEND_DELETE_MSG1", pkEntry->m_kName, "CID_USERCUTDELETE");
    return 0;
}

std::int32_t CmdFriendDelete::Execute()
{
    // The question stays open when the system reports that nothing was deleted.
    if (CommunitySystem()->DeleteSelectedFriend())
        CloseCommunityBox();
    return 0;
}

std::int32_t CmdUserCutDelete::Execute()
{
    if (CommunitySystem()->DeleteSelectedRefused())
        CloseCommunityBox();
    return 0;
}

std::int32_t CmdButtonMBCancel::Execute()
{
    // Closing the box does not clear the kept name, so both steps are needed to drop a pending
    // request.
    CloseCommunityBox();
    CommunityBoxState().m_kPendingName.clear();
    return 0;
}

std::int32_t CmdWhisper::Execute()
{
    CommunitySystem()->WhisperToSelected();
    return 0;
}

std::int32_t CmdSendNote::Execute()
{
    CommunitySystem()->MailToSelected();
    return 0;
}

std::int32_t CmdFriendPartyInvite::Execute()
{
    CommunitySystem()->InviteSelectedToParty();
    return 0;
}
