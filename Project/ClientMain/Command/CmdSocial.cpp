/*
 * Forwards friend-request answers and head-notice clicks to the community and notice board
 * systems. The three request commands differ only in the call that receives the name kept by
 * SetArgument; the notice commands use no argument.
 */
#include "CmdSocial.h"

#include "CAppCommunitySystem.h"
#include "CAppHeadNoticeBoardSystem.h"

std::int32_t CmdFriendAddConSent::Execute()
{
    // The stored name can yield a null text, which is passed on as an empty string.
    CAppCommunitySystem::GetInstance()->ConsentRequest(m_kName.GetText() ? m_kName.GetText() : "");
    return 0;
}

std::int32_t CmdFriendAddRefusal::Execute()
{
    CAppCommunitySystem::GetInstance()->RefuseRequest(m_kName.GetText() ? m_kName.GetText() : "");
    return 0;
}

std::int32_t CmdFriendAddCancel::Execute()
{
    CAppCommunitySystem::GetInstance()->CancelRequest(m_kName.GetText() ? m_kName.GetText() : "");
    return 0;
}

std::int32_t CmdSendHeadNoticeStart::Execute()
{
    CAppHeadNoticeBoardSystem::GetInstance()->SendNotice();
    return 0;
}

std::int32_t CmdSendHeadNoticeClose::Execute()
{
    CAppHeadNoticeBoardSystem::GetInstance()->CloseOwnNotice();
    return 0;
}

std::int32_t CmdToggleHeadNotice::Execute()
{
    CAppHeadNoticeBoardSystem::GetInstance()->ToggleFolding();
    return 0;
}
