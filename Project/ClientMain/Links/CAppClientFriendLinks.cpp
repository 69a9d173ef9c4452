/*
 * Forwards the friend family's events to the community system, and its game messages to the shared
 * social output. One static object answers for the client: Install hands its address to the
 * protocol manager, and Uninstall withdraws it. The class adds no data of its own, so list changes
 * take effect in the community system alone, which has to be usable for as long as the links are
 * installed.
 */
#include "CAppClientFriendLinks.h"

#include "CAppClientSocialOutput.h"
#include "CAppCommunitySystem.h"
#include "CAppFriendMsgProtocolManager.h"

namespace
{
CAppClientFriendLinks s_kFriendLinks;
} // namespace

void CAppClientFriendLinks::Install()
{
    CAppFriendMsgProtocolManager::SetServices(&s_kFriendLinks);
}

void CAppClientFriendLinks::Uninstall()
{
    // Clears the pointer only while it still refers to this object, so services set by someone
    // else in the meantime stay in place.
    if (CAppFriendMsgProtocolManager::GetServices() == &s_kFriendLinks)
        CAppFriendMsgProtocolManager::SetServices(nullptr);
}

void CAppClientFriendLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowMessage(pcKey, kArgs);
}

void CAppClientFriendLinks::ShowResult(std::uint32_t uiResult)
{
    // The community system's error boxes carry the last name a request went out for.
    CAppCommunitySystem::GetInstance()->ShowFriendError(uiResult);
}

void CAppClientFriendLinks::AddRequest(const CAppFriendRequest& kRequest)
{
    CAppCommunitySystem::GetInstance()->OnFriendRequest(static_cast<std::int32_t>(kRequest.m_uiA),
                                                        static_cast<std::int32_t>(kRequest.m_uiB), kRequest.m_kName);
}

// The on-line byte becomes a bool, where any non-zero value counts as on-line. The two ids lie in
// the record as second id, then object id, and are passed on in the opposite order.
void CAppClientFriendLinks::AddFriend(const CAppFriendRecord& kRecord)
{
    // The record's tail: class, land level, sea level, on-line flag, object id, second id.
    CAppCommunitySystem::GetInstance()->AddFriend(kRecord.m_kName, kRecord.m_aucValues[0], kRecord.m_aucValues[1],
                                                  kRecord.m_uiAfterName, kRecord.m_aucValues[2] != 0, kRecord.m_ucSlot,
                                                  static_cast<std::int32_t>(kRecord.m_auiValues[1]),
                                                  static_cast<std::int32_t>(kRecord.m_auiValues[0]));
}

void CAppClientFriendLinks::RemoveFriend(std::uint8_t ucSlot)
{
    CAppCommunitySystem::GetInstance()->OnFriendRemoved(ucSlot);
}

void CAppClientFriendLinks::SetFriendState(std::uint8_t ucSlot, bool bOnline, std::uint32_t uiObjectID,
                                           std::uint32_t uiSecondID, std::uint8_t ucQuiet)
{
    CAppCommunitySystem* pkCommunity = CAppCommunitySystem::GetInstance();
    // Both calls take the second id before the object id, the reverse of this method's parameters.
    // The ids share one integer type, so the compiler would not notice a swap. The quiet flag
    // matters only for a friend coming on-line and is dropped otherwise.
    if (bOnline)
        pkCommunity->OnFriendOnline(ucSlot, static_cast<std::int32_t>(uiSecondID),
                                    static_cast<std::int32_t>(uiObjectID), ucQuiet != 0);
    else
        pkCommunity->OnFriendOffline(ucSlot, static_cast<std::int32_t>(uiSecondID),
                                     static_cast<std::int32_t>(uiObjectID));
}

void CAppClientFriendLinks::SetFriendLocation(std::uint8_t ucSlot, std::uint32_t uiLevelSlot, std::uint8_t ucLevel)
{
    CAppCommunitySystem::GetInstance()->OnFriendLevel(ucSlot, uiLevelSlot, ucLevel);
}

void CAppClientFriendLinks::AddCut(const std::string& kName, std::uint8_t ucSlot)
{
    CAppCommunitySystem::GetInstance()->AddRefused(kName, ucSlot);
}

void CAppClientFriendLinks::RemoveCut(std::uint8_t ucSlot)
{
    CAppCommunitySystem::GetInstance()->OnRefusedRemoved(ucSlot);
}

void CAppClientFriendLinks::RenameFriend(std::uint32_t uiKey, const std::string& kName)
{
    CAppCommunitySystem::GetInstance()->OnRenamed(static_cast<std::int32_t>(uiKey), kName);
}
