/*
 * Passes guild requests made through CAppGuildServices on to the client's guild systems. Install
 * registers one static object; a call through the services pointer then lands in an override here,
 * which fetches its target anew and hands over the arguments without storing them. Four helpers
 * choose among the guild, member, candidate and list systems. Their pointers are used without a
 * null test, so these systems must be obtainable while the object is registered. The head display
 * and the NPC dialog are reached through pointers that may be null, where a missing target means
 * no action or the answer false.
 */
#include "CAppClientGuildLinks.h"

#include "CAppActorHeadInfo.h"
#include "CAppGuildCandidateSystem.h"
#include "CAppGuildInfo.h"
#include "CAppGuildListSystem.h"
#include "CAppGuildMemberInfoSystem.h"
#include "CAppGuildSystem.h"
#include "CAppGuildWorld.h"
#include "CAppObjectRegistry.h"
#include "CAppUserActor.h"

namespace
{
// Static storage keeps the registered pointer valid without an allocation, so Uninstall only
// unregisters the object and has nothing to delete.
CAppClientGuildLinks s_kGuildLinks;

CAppGuildSystem* GuildLinkSystem()
{
    return CAppGuildSystem::GetInstance();
}

CAppGuildMemberInfoSystem* GuildLinkMembers()
{
    // Called for its order alone, with the result dropped: the guild system's GetInstance runs
    // before the member system's, whichever override is called first. The candidate and list
    // helpers keep the same order.
    GuildLinkSystem();
    return CAppGuildMemberInfoSystem::GetInstance();
}

CAppGuildCandidateSystem* GuildLinkCandidates()
{
    GuildLinkSystem();
    return CAppGuildCandidateSystem::GetInstance();
}

CAppGuildListSystem* GuildLinkList()
{
    GuildLinkSystem();
    return CAppGuildListSystem::GetInstance();
}
} // namespace

void CAppClientGuildLinks::Install()
{
    CAppGuildServices::Set(&s_kGuildLinks);
}

void CAppClientGuildLinks::Uninstall()
{
    // Clears the slot only while it still holds this object, so services registered later by other
    // code survive a late Uninstall, and a repeated call changes nothing.
    if (CAppGuildServices::Get() == &s_kGuildLinks)
        CAppGuildServices::Set(nullptr);
}

void CAppClientGuildLinks::HideGuildDisplay(std::uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    // SetNameVisible takes two flags at once. The first is read back from the head display, so a
    // name that was hidden stays hidden and only the second flag is turned off.
    CAppUserActor* pkActor = pkObject ? NiCastTo<CAppUserActor>(pkObject) : nullptr;
    if (CAppActorHeadInfo* pkHead = pkActor ? pkActor->GetHeadInfo() : nullptr)
        pkHead->SetNameVisible(pkHead->IsNameShown(), false);
}

void CAppClientGuildLinks::OnCreateGuildResult(const char* pMsg, std::uint32_t uiLength)
{
    GuildLinkSystem()->OnCreateResult(pMsg, uiLength);
}

void CAppClientGuildLinks::ResetGuild()
{
    GuildLinkSystem()->ResetAll();
}

void CAppClientGuildLinks::SetLeaveLock(bool bLocked)
{
    GuildLinkSystem()->SetLock(bLocked);
}

void CAppClientGuildLinks::ApplySelectedEmblem()
{
    GuildLinkSystem()->ApplyEmblem();
}

void CAppClientGuildLinks::OnJoinAskSent()
{
    // The notice of a sent request ends in the operation named for an accepted one; look for both
    // names when tracing a join.
    GuildLinkSystem()->OnJoinAskAccepted();
}

void CAppClientGuildLinks::ShowInviteAsk(std::uint32_t uiFirstID, std::uint32_t uiSecondID, const std::string& kInviter,
                                         const std::string& kGuild)
{
    GuildLinkSystem()->ShowInvitation(uiFirstID, uiSecondID, kInviter, kGuild);
}

void CAppClientGuildLinks::OnInviteResult(std::uint32_t uiResult, const std::string& kName)
{
    GuildLinkSystem()->OnInviteResult(uiResult, kName);
}

void CAppClientGuildLinks::ShowTransferAsk(const std::string& kRequester)
{
    GuildLinkSystem()->ShowTransferAsk(kRequester);
}

void CAppClientGuildLinks::ShowGuildIntroduce(std::uint32_t uiGuildID, const std::string& kText)
{
    GuildLinkSystem()->OnIntroChanged(uiGuildID, kText);
}

void CAppClientGuildLinks::RefreshGuildView()
{
    GuildLinkSystem()->Refresh();
}

void CAppClientGuildLinks::ShowGuildView(bool bShow)
{
    GuildLinkSystem()->ShowGuildForm(bShow);
}

void CAppClientGuildLinks::ReleaseAll()
{
    // Only the guild system is called here; the member, candidate and list systems get no release
    // call from this override.
    GuildLinkSystem()->ReleaseUI();
}

void CAppClientGuildLinks::OnUpgraded()
{
    GuildLinkSystem()->OnUpgraded();
}

bool CAppClientGuildLinks::IsNpcDialogOpen()
{
    CAppGuildWorld* pkWorld = CAppGuildWorld::Get();
    // Without a guild world the dialog counts as closed.
    return pkWorld && pkWorld->IsNpcDialogOpen();
}

void CAppClientGuildLinks::SetNpcDialogScript(std::int32_t iStage, const char* pcKey)
{
    CAppGuildWorld* pkWorld = CAppGuildWorld::Get();
    if (!pkWorld)
        return;
    // A negative stage keeps the current one: -1 changes only the text, while 0 sets stage 0 first
    // and the text after it.
    if (iStage >= 0)
        pkWorld->SetNpcDialogStage(iStage);
    pkWorld->SetNpcDialogText(pcKey);
}

void CAppClientGuildLinks::AddListEntry(const CAppGuildListEntry& kEntry)
{
    GuildLinkList()->AddGuildEntry(kEntry);
}

void CAppClientGuildLinks::RemoveListEntry(std::uint32_t uiGuildID)
{
    GuildLinkList()->RemoveGuildEntry(uiGuildID);
}

void CAppClientGuildLinks::OnGuildListPageLoaded()
{
    GuildLinkList()->MarkPageLoaded();
}

bool CAppClientGuildLinks::LoadGuildRecord(const char* pMsg, std::uint32_t uiLength, bool bSendBlocked)
{
    return GuildLinkSystem()->LoadGuildRecord(pMsg, uiLength, bSendBlocked);
}

bool CAppClientGuildLinks::LoadMemberList(const char* pMsg, std::uint32_t uiLength)
{
    return GuildLinkMembers()->LoadMemberList(pMsg, uiLength);
}

bool CAppClientGuildLinks::LoadCandidateList(const char* pMsg, std::uint32_t uiLength)
{
    return GuildLinkCandidates()->LoadCandidateList(pMsg, uiLength);
}

CAppGuildMember* CAppClientGuildLinks::FindMember(std::uint32_t uiID)
{
    // The lookup's pointer is handed on as it comes, so a null result reaches the caller.
    return GuildLinkMembers()->FindMember(uiID);
}

void CAppClientGuildLinks::AddMember(const CAppGuildMember& kMember)
{
    GuildLinkMembers()->AddMember(kMember);
}

void CAppClientGuildLinks::RemoveMember(std::uint32_t uiID)
{
    GuildLinkMembers()->RemoveMember(uiID);
}

void CAppClientGuildLinks::ClearMembers()
{
    GuildLinkMembers()->ClearMembers();
}

void CAppClientGuildLinks::RefreshMemberList()
{
    GuildLinkMembers()->RefreshMemberList();
}

void CAppClientGuildLinks::RequestMemberList()
{
    GuildLinkMembers()->RequestMemberList();
}

void CAppClientGuildLinks::CloseMemberWindows()
{
    GuildLinkMembers()->CloseMemberViews();
}

bool CAppClientGuildLinks::IsMemberShown(std::uint32_t uiID)
{
    // The selected id is compared as a signed number, so the member id is cast first. Ids up to
    // 2147483647 keep their value, while 4294967295 compares as -1.
    return GuildLinkMembers()->GetSelectedMemberID() == static_cast<std::int32_t>(uiID);
}

void CAppClientGuildLinks::ShowMemberInfo(std::uint32_t uiID, const std::string& kText)
{
    GuildLinkMembers()->ShowMemberInfo(uiID, kText);
}

void CAppClientGuildLinks::ShowChannelError()
{
    GuildLinkMembers()->OnChannelError();
}

CAppGuildCandidate* CAppClientGuildLinks::FindCandidate(std::uint32_t uiID)
{
    return GuildLinkCandidates()->FindCandidate(uiID);
}

void CAppClientGuildLinks::AddCandidate(const CAppGuildCandidate& kCandidate)
{
    GuildLinkCandidates()->AddCandidate(kCandidate);
}

void CAppClientGuildLinks::RemoveCandidate(std::uint32_t uiID)
{
    GuildLinkCandidates()->RemoveCandidate(uiID);
}

void CAppClientGuildLinks::ClearCandidates()
{
    GuildLinkCandidates()->ClearCandidates();
}

void CAppClientGuildLinks::RequestCandidateList()
{
    GuildLinkCandidates()->RequestCandidateList();
}

void CAppClientGuildLinks::ShowCandidateText(std::uint32_t uiID, const std::string& kText)
{
    // The candidate system takes this id signed, unlike its find and remove calls, which get it
    // unsigned.
    GuildLinkCandidates()->SetCandidateInfo(static_cast<std::int32_t>(uiID), kText);
}
