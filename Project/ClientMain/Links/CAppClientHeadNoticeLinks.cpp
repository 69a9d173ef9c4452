/*
 * Joins the head notice board to the chat protocol, the party, the word filter and the head
 * displays over players and their ships. Incoming chat messages enter through the static handlers,
 * which pass them to the board; the board in turn calls back through the services interface to
 * draw balloons or send requests. Install must come before the board needs those services. Objects
 * are looked up by ID on each call, so one that has gone is reported as false and no stale pointer
 * is kept.
 */
#include "CAppClientHeadNoticeLinks.h"

#include "AppGameAccessors.h"
#include "CAppActorHeadInfo.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppClientSocialOutput.h"
#include "CAppHeadNoticeBoardSystem.h"
#include "CAppNetworkManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPartySystem.h"
#include "CAppUIManager.h"
#include "CAppUserActor.h"
#include "CAppUserShip.h"
#include "CAppWordFilter.h"
#include "UIObjectBase.h"

namespace
{
CAppClientHeadNoticeLinks s_kHeadNoticeLinks;

// Null when the network manager or the chat family is absent. The cast is unchecked and depends on
// FAMILY being registered with this class.
CAppChatMsgProtocolManager* HeadNoticeChatFamily()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppChatMsgProtocolManager*>(
                           pkNetwork->GetProtocolManager(CAppChatMsgProtocolManager::FAMILY))
                     : nullptr;
}

// The head display of a player on land or a player's ship; null for any other object.
CAppActorHeadInfo* NoticeHead(CAppObjectBase* pkObject)
{
    // The type test limits balloons to these two classes even if other objects also have a head
    // display. It accepts null, so callers can pass a failed lookup straight in.
    if (!pkObject ||
        !(NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkObject) || NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkObject)))
        return nullptr;
    return pkObject->GetHeadInfo();
}

CAppObjectBase* NoticeObject(std::uint32_t uiObjectID)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(AppObjectID(uiObjectID)) : nullptr;
}
} // namespace

void CAppClientHeadNoticeLinks::Install()
{
    CAppHeadNoticeBoardSystem::GetInstance()->SetServices(&s_kHeadNoticeLinks);
}

void CAppClientHeadNoticeLinks::Uninstall()
{
    // Uses the pointer accessor, unlike Install, because the board may already be gone at
    // shutdown; then there is nothing to detach from.
    if (CAppHeadNoticeBoardSystem* pkBoard = CAppHeadNoticeBoardSystem::GetInstancePointer())
        pkBoard->SetServices(nullptr);
}

void CAppClientHeadNoticeLinks::OnAccepted()
{
    CAppHeadNoticeBoardSystem::GetInstance()->ShowOwnNotice();
}

void CAppClientHeadNoticeLinks::OnShow(std::uint8_t ucType, std::uint32_t uiObjectID, const char* pcText)
{
    // A null text becomes an empty one, so the board always receives a valid string.
    CAppHeadNoticeBoardSystem::GetInstance()->ShowNotice(ucType, uiObjectID, pcText ? pcText : "");
}

void CAppClientHeadNoticeLinks::OnHide(std::uint32_t uiObjectID)
{
    CAppHeadNoticeBoardSystem::GetInstance()->RemoveNotice(uiObjectID);
}

void CAppClientHeadNoticeLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowMessage(pcKey, kArgs);
}

bool CAppClientHeadNoticeLinks::PartyHasMembers()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->HasMembers();
}

bool CAppClientHeadNoticeLinks::IsPartyLeader()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->IsLeader();
}

bool CAppClientHeadNoticeLinks::IsFilteredText(const std::string& kText)
{
    return CAppWordFilter::KeywordFilterMatches(kText.c_str());
}

bool CAppClientHeadNoticeLinks::SendNotice(std::uint8_t ucType, const std::string& kText)
{
    CAppChatMsgProtocolManager* pkChat = HeadNoticeChatFamily();
    return pkChat && pkChat->SendHeadNotice(ucType, kText.c_str());
}

bool CAppClientHeadNoticeLinks::SendCloseNotice()
{
    CAppChatMsgProtocolManager* pkChat = HeadNoticeChatFamily();
    return pkChat && pkChat->SendHeadNoticeClose();
}

std::uint32_t CAppClientHeadNoticeLinks::GetAvatarID()
{
    // 0 stands for no avatar; the avatar is tested before its ID is read.
    return GetAvatar() ? GetAvatarObjectID() : 0;
}

// Returns false when the object is unknown, is neither a player nor a player's ship, or has no
// head display. The caller can use this to learn that nothing was drawn.
bool CAppClientHeadNoticeLinks::ShowBalloon(std::uint32_t uiObjectID, const std::string& kText, std::int32_t iType,
                                            bool bFolded)
{
    CAppObjectBase* pkObject = NoticeObject(uiObjectID);
    CAppActorHeadInfo* pkHead = NoticeHead(pkObject);
    if (!pkHead)
        return false;
    // The notice is stored on the object as well as on its head display. pkObject needs no test of
    // its own, since NoticeHead gives null for a null object.
    pkObject->SetHeadNotice(iType, kText.c_str());
    pkHead->SetBoardCompact(bFolded);
    pkHead->SetBoardTitle(kText.c_str());
    pkHead->SetBoardIcon(iType);
    // Shown last, after fold state, title and icon are set, so the board does not appear with the
    // contents of an earlier notice.
    pkHead->ShowBoard(true);
    return true;
}

bool CAppClientHeadNoticeLinks::HideBalloon(std::uint32_t uiObjectID)
{
    CAppObjectBase* pkObject = NoticeObject(uiObjectID);
    CAppActorHeadInfo* pkHead = NoticeHead(pkObject);
    if (!pkHead)
        return false;
    pkHead->ShowBoard(false);
    return true;
}

// Flips each shown balloon from its own current state, not to one common state: if one is folded
// and another open, they swap. Calling it twice restores both. Hidden boards are left as they are.
void CAppClientHeadNoticeLinks::RefoldShownBalloons()
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (!pkRegistry)
        return;
    pkRegistry->ForEach(
        [](CAppObjectBase* pkObject)
        {
            CAppActorHeadInfo* pkHead = NoticeHead(pkObject);
            if (pkHead && pkHead->IsBoardShown())
            {
                pkHead->SetBoardCompact(!pkHead->IsBoardCompact());
                // The board is already visible here; it is shown again after the fold state has
                // changed.
                pkHead->ShowBoard(true);
            }
            return false;
        });
}

void CAppClientHeadNoticeLinks::ShowEditor(bool bShow)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // The editor is found by its UI name on every call, so nothing happens while that window does
    // not exist.
    if (UIObjectBase* pkEditor = pkUI ? pkUI->FindObject("UID_HEADBOARDEDIT_VIEW") : nullptr)
        pkEditor->SetShow(bShow);
}
