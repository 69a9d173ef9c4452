/*
 * Connects the party board to the client's windows, chat, party and network. Incoming board
 * messages enter through the static Answer methods, which act on the board system if it exists.
 * The board system calls back through the registered instance for its form, list state, names and
 * outgoing requests. The instance has no state: each call looks up the singleton it needs, and a
 * missing one yields a neutral result such as -1, an empty string or no action.
 */
#include "CAppClientBalloonBoardLinks.h"

#include <vector>

#include "AppGameAccessors.h"
#include "AppTextUtil.h"
#include "CAppBalloonBoardSystem.h"
#include "CAppChatGameServices.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppChattingSystem.h"
#include "CAppClientSocialOutput.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommunitySystem.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppNetworkManager.h"
#include "CAppObjectBase.h"
#include "CAppPartyMsgProtocolManager.h"
#include "CAppPartySystem.h"
#include "CAppUIManager.h"
#include "UIForm.h"
#include "UIListControl.h"

namespace
{
CAppClientBalloonBoardLinks s_kBoardLinks;

constexpr const char* BOARD_FORM = "UID_PARTYBOARD_VIEW";
constexpr const char* BOARD_LIST = "UID_PARTYBOARDLIST_LISTCONTROL";

// Finds the list anew on each call, so no pointer outlives the form; a missing manager, form or
// child gives null.
UIListControl* BoardList()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIForm* pkForm = pkUI ? pkUI->FindForm(BOARD_FORM) : nullptr;
    UIObjectBase* pkList = pkForm ? pkForm->FindChildByUID(BOARD_LIST) : nullptr;
    // The child is found by name only, so its runtime type is checked before the static_cast.
    return pkList && NiIsKindOf(UIListControl::ms_kTypeRecord, pkList) ? static_cast<UIListControl*>(pkList) : nullptr;
}

CAppChatMsgProtocolManager* BoardChatFamily()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // The cast relies on the manager registered under FAMILY being of this class; a null result
    // stays null.
    return pkNetwork ? static_cast<CAppChatMsgProtocolManager*>(
                           pkNetwork->GetProtocolManager(CAppChatMsgProtocolManager::FAMILY))
                     : nullptr;
}
} // namespace

void CAppClientBalloonBoardLinks::Install()
{
    CAppBalloonBoardSystem::SetServices(&s_kBoardLinks);
}

void CAppClientBalloonBoardLinks::Uninstall()
{
    // Another service object installed in the meantime is left in place.
    if (CAppBalloonBoardSystem::GetServices() == &s_kBoardLinks)
        CAppBalloonBoardSystem::SetServices(nullptr);
}

void CAppClientBalloonBoardLinks::AnswerOpenBoard()
{
    if (CAppBalloonBoardSystem* pkBoard = CAppBalloonBoardSystem::GetInstancePointer())
        pkBoard->ShowBoard();
}

void CAppClientBalloonBoardLinks::AnswerClearBoard()
{
    if (CAppBalloonBoardSystem* pkBoard = CAppBalloonBoardSystem::GetInstancePointer())
        pkBoard->ResetBoard();
}

// Translates a received entry into a post of the board's own type; everything is copied into
// kPost, and the board decides by itself whether it adds or replaces.
void CAppClientBalloonBoardLinks::AnswerAddPost(const CAppPartyBoardEntryInfo& kEntry)
{
    CAppBalloonBoardSystem* pkBoard = CAppBalloonBoardSystem::GetInstancePointer();
    if (!pkBoard)
        return;
    CAppBalloonPost kPost;
    kPost.m_uiPosterID = kEntry.m_uiObjectID;
    kPost.m_uiSecondID = kEntry.m_usValue;
    // The name field is read within its 27 units; the reader leaves the last unit as the terminator.
    std::vector<WCHAR> kName(std::begin(kEntry.m_awcName), std::end(kEntry.m_awcName));
    // Overwriting the last unit guarantees a terminator for the conversion even if the received
    // name fills the field; a shorter name still ends at its own zero.
    kName.back() = 0;
    const char* pcName = ConvertToMultiByte(kName.data(), true);
    // Assigning a null char pointer to a std::string is undefined, so a failed conversion becomes
    // an empty name.
    kPost.m_kName = pcName ? pcName : "";
    // This method is static, so the lookup goes through the registered instance; an unknown map
    // code gives an empty name and the post is still added.
    kPost.m_kMapName = s_kBoardLinks.GetMapDisplayName(kEntry.m_acMapCode);
    kPost.m_uiFaceA = kEntry.m_uiPortraitA;
    kPost.m_uiFaceB = kEntry.m_uiPortraitB;
    kPost.m_ucValue3 = kEntry.m_ucColumn3;
    kPost.m_ucValue4 = kEntry.m_ucColumn4;
    kPost.m_ucValue8 = kEntry.m_ucColumn8;
    kPost.m_uiCategory = kEntry.m_uiTab;
    // strnlen stops at the field's size, so a text that fills the whole field without a terminator
    // is taken in full and nothing beyond it is read.
    kPost.m_kText.assign(kEntry.m_acText, strnlen(kEntry.m_acText, sizeof kEntry.m_acText));
    pkBoard->AddOrReplacePost(kPost);
}

void CAppClientBalloonBoardLinks::AnswerRemovePost(std::uint32_t uiPosterID)
{
    if (CAppBalloonBoardSystem* pkBoard = CAppBalloonBoardSystem::GetInstancePointer())
        pkBoard->RemovePost(uiPosterID);
}

void CAppClientBalloonBoardLinks::ShowBoardForm(bool bShow)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIForm* pkForm = pkUI ? pkUI->FindForm(BOARD_FORM) : nullptr;
    if (!pkForm)
        return;
    // Showing and hiding share this call; only a form being shown goes on to be aligned.
    pkForm->SetShow(bShow);
    if (!bShow)
        return;
    // Centred at once, as the align command does it.
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    // The command created here belongs to this method, which runs it directly and then deletes it;
    // without a command the form simply stays where it is.
    if (CAppCommandBase* pkAlign = pkCommands ? pkCommands->CreateCommand("CID_UISETALIGNPOSITION") : nullptr)
    {
        pkAlign->SetArgument("UID_PARTYBOARD_VIEW,CENTER,CENTER,0,0");
        pkAlign->Execute();
        delete pkAlign;
    }
}

std::int32_t CAppClientBalloonBoardLinks::GetBoardListRows()
{
    const UIListControl* pkList = BoardList();
    // -1 means there is no list, which keeps it distinct from an existing list with 0 rows.
    return pkList ? pkList->GetRowCount() : -1;
}

std::int32_t CAppClientBalloonBoardLinks::GetSelectedBoardRow()
{
    const UIListControl* pkList = BoardList();
    return pkList ? pkList->GetSelectedIndex() : -1;
}

void CAppClientBalloonBoardLinks::ClearBoardSelection()
{
    if (UIListControl* pkList = BoardList())
        pkList->SelectRow(pkList->GetSelectedRow(), -1);
}

void CAppClientBalloonBoardLinks::RefreshBoardScroll()
{
    if (UIListControl* pkList = BoardList())
        pkList->SetScrollPos(0.0);
}

std::string CAppClientBalloonBoardLinks::GetPlayerName()
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    return pkAvatar ? pkAvatar->GetName() : std::string();
}

bool CAppClientBalloonBoardLinks::IsRefused(const char* pcName)
{
    const CAppCommunitySystem* pkCommunity = CAppCommunitySystem::GetInstancePointer();
    // A null name or a missing community system counts as not refused.
    return pcName && pkCommunity && pkCommunity->IsRefused(pcName);
}

bool CAppClientBalloonBoardLinks::HasPartyMembers()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->HasMembers();
}

void CAppClientBalloonBoardLinks::StartWhisper(const char* pcName)
{
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
    {
        // The target is set before the input mode changes to 5, so the whisper name is already in
        // place when the mode switches.
        pkChat->SetWhisperTarget(pcName);
        pkChat->SetInputMode(5, true);
    }
}

std::string CAppClientBalloonBoardLinks::GetMapDisplayName(const char* pcMapCode)
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    if (!pkMaps || !pcMapCode || !*pcMapCode)
        return "";
    // Table names carry a prefix the code lacks: a code "a01" is looked up as "map_a01".
    const CAppMapInfo* pkMap = pkMaps->FindByName((std::string("map_") + pcMapCode).c_str());
    // A map without a display name of its own gives an empty string, the same as a map that isn't
    // found.
    return pkMap && pkMap->HasOwnDisplayName() ? pkMap->GetDisplayName() : "";
}

void CAppClientBalloonBoardLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowMessage(pcKey, kArgs);
}

void CAppClientBalloonBoardLinks::SendBoardOpen()
{
    // With no network or chat manager the request is dropped silently; the close request behaves
    // the same way.
    if (CAppChatMsgProtocolManager* pkChat = BoardChatFamily())
        pkChat->SendPartyBoardOpen();
}

void CAppClientBalloonBoardLinks::SendBoardClose()
{
    if (CAppChatMsgProtocolManager* pkChat = BoardChatFamily())
        pkChat->SendPartyBoardClose();
}

void CAppClientBalloonBoardLinks::SendPartyInvite(std::uint32_t uiSecondID, std::uint32_t uiPosterID)
{
    if (const CAppPartyMsgProtocolManager* pkParty = CAppPartyMsgProtocolManager::Get())
        pkParty->SendPartyInvite(uiSecondID, uiPosterID);
}

void CAppClientBalloonBoardLinks::SendPartyJoin(std::uint32_t uiSecondID, std::uint32_t uiPosterID)
{
    // Joining goes out as a party-make request with 1 as its last argument, while the invitation
    // above has a request of its own.
    if (const CAppPartyMsgProtocolManager* pkParty = CAppPartyMsgProtocolManager::Get())
        pkParty->SendPartyMake(uiSecondID, uiPosterID, 1);
}
