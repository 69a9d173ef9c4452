#include "CAppClientGuildLinks.h"

#include "CAppActorHeadInfo.h"
#include "CAppObjectRegistry.h"
#include "CAppUnansweredServices.h"
#include "CAppUserActor.h"

namespace
{
CAppClientGuildLinks s_kGuildLinks;
} // namespace

void CAppClientGuildLinks::Install()
{
    CAppGuildServices::Set(&s_kGuildLinks);
}

void CAppClientGuildLinks::Uninstall()
{
    if (CAppGuildServices::Get() == &s_kGuildLinks)
        CAppGuildServices::Set(nullptr);
}

void CAppClientGuildLinks::HideGuildDisplay(std::uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    CAppUserActor* pkActor = pkObject ? NiCastTo<CAppUserActor>(pkObject) : nullptr;
    if (CAppActorHeadInfo* pkHead = pkActor ? pkActor->GetHeadInfo() : nullptr)
        pkHead->SetNameVisible(pkHead->IsNameShown(), false);
}

void CAppClientGuildLinks::OnCreateGuildResult(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::ResetGuild()
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::SetLeaveLock(bool)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::ApplySelectedEmblem()
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::OnJoinAskSent()
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::ShowInviteAsk(std::uint32_t, std::uint32_t, const std::string&, const std::string&)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::OnInviteResult(std::uint32_t, const std::string&)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::ShowTransferAsk(const std::string&)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::ShowGuildIntroduce(std::uint32_t, const std::string&)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::RefreshGuildView()
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::ShowGuildView(bool)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::ReleaseAll()
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::OnUpgraded()
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

bool CAppClientGuildLinks::IsNpcDialogOpen()
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
    return false;
}

void CAppClientGuildLinks::SetNpcDialogScript(std::int32_t, const char*)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::AddListEntry(const CAppGuildListEntry&)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::RemoveListEntry(std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

CAppGuildMember* CAppClientGuildLinks::FindMember(std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
    return nullptr;
}

void CAppClientGuildLinks::AddMember(const CAppGuildMember&)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::RemoveMember(std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::ClearMembers()
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::RefreshMemberList()
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::RequestMemberList()
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::CloseMemberWindows()
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

bool CAppClientGuildLinks::IsMemberShown(std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
    return false;
}

void CAppClientGuildLinks::ShowMemberInfo(std::uint32_t, const std::string&)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::ShowChannelError()
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

CAppGuildCandidate* CAppClientGuildLinks::FindCandidate(std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
    return nullptr;
}

void CAppClientGuildLinks::AddCandidate(const CAppGuildCandidate&)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::RemoveCandidate(std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::ClearCandidates()
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::RequestCandidateList()
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}

void CAppClientGuildLinks::ShowCandidateText(std::uint32_t, const std::string&)
{
    ReportNotBuilt(CAppUnanswered::eGuildSystems);
}
