#include "CAppClientFriendLinks.h"

#include "CAppClientSocialOutput.h"
#include "CAppFriendMsgProtocolManager.h"
#include "CAppUnansweredServices.h"

namespace
{
CAppClientFriendLinks s_kFriendLinks;

void CommunityLists()
{
    ReportNotBuilt(CAppUnanswered::eCommunityLists);
}
} // namespace

void CAppClientFriendLinks::Install()
{
    CAppFriendMsgProtocolManager::SetServices(&s_kFriendLinks);
}

void CAppClientFriendLinks::Uninstall()
{
    if (CAppFriendMsgProtocolManager::GetServices() == &s_kFriendLinks)
        CAppFriendMsgProtocolManager::SetServices(nullptr);
}

void CAppClientFriendLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowMessage(pcKey, kArgs);
}

void CAppClientFriendLinks::ShowResult(std::uint32_t uiResult)
{
    if (const char* pcKey = CAppFriendMsgProtocolManager::GetResultKey(uiResult))
        CAppClientSocialOutput::ShowBox(pcKey, {});
}

void CAppClientFriendLinks::AddRequest(const CAppFriendRequest& kRequest)
{
    ShowMessage("FRIENDREQUEST_MSG1", {kRequest.m_kName});
    CommunityLists();
}

void CAppClientFriendLinks::AddFriend(const CAppFriendRecord&)
{
    CommunityLists();
}

void CAppClientFriendLinks::RemoveFriend(std::uint8_t)
{
    CommunityLists();
}

void CAppClientFriendLinks::SetFriendState(std::uint8_t, bool, std::uint32_t, std::uint32_t, std::uint8_t)
{
    CommunityLists();
}

void CAppClientFriendLinks::SetFriendLocation(std::uint8_t, std::uint32_t, std::uint8_t)
{
    CommunityLists();
}

void CAppClientFriendLinks::AddCut(const std::string&, std::uint8_t)
{
    CommunityLists();
}

void CAppClientFriendLinks::RemoveCut(std::uint8_t)
{
    ShowMessage("PCREFUSE_DELETE", {});
    CommunityLists();
}

void CAppClientFriendLinks::RenameFriend(std::uint32_t, const std::string&)
{
    CommunityLists();
}
