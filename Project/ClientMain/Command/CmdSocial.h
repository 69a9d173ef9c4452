// The friend request box's buttons and the head notice editor's commands: "CID_FRIEND_ADDCONSENT",
// "CID_FRIEND_ADDREFUSAL" and "CID_FRIEND_ADDCALCEL" (so spelled) answer, refuse or drop every pending friend
// request of the name in their argument (CAppCommunitySystem); "CID_SENDHEADNOTICESTART" puts the editor's notice
// up, "CID_SENDHEADNOTICECLOSE" takes it down and "CID_TOGGLEHEADNOTICE" folds the balloons
// (CAppHeadNoticeBoardSystem). Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "NiRefString.h"

// A command whose argument is a player's name.
class CmdFriendRequestAnswer : public CAppCommandBase
{
public:
    bool SetArgument(const char* pcArgument) override
    {
        m_kName = pcArgument ? pcArgument : "";
        return true;
    }
    const char* GetArgument() const override { return m_kName.GetText(); }

protected:
    NiRefString m_kName;
};

class CmdFriendAddConSent : public CmdFriendRequestAnswer
{
    AppDeclareCommand(CmdFriendAddConSent, CmdFriendRequestAnswer)

        public : std::int32_t Execute() override;
};

class CmdFriendAddRefusal : public CmdFriendRequestAnswer
{
    AppDeclareCommand(CmdFriendAddRefusal, CmdFriendRequestAnswer)

        public : std::int32_t Execute() override;
};

class CmdFriendAddCancel : public CmdFriendRequestAnswer
{
    AppDeclareCommand(CmdFriendAddCancel, CmdFriendRequestAnswer)

        public : std::int32_t Execute() override;
};

class CmdSendHeadNoticeStart : public CAppCommandBase
{
    AppDeclareCommand(CmdSendHeadNoticeStart, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdSendHeadNoticeClose : public CAppCommandBase
{
    AppDeclareCommand(CmdSendHeadNoticeClose, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdToggleHeadNotice : public CAppCommandBase
{
    AppDeclareCommand(CmdToggleHeadNotice, CAppCommandBase)

        public : std::int32_t Execute() override;
};
