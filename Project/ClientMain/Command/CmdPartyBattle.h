// The party battle commands: the bet box and request of a party battle, the request notice's answer, the cancel
// before the battle begins, the surrender answer, and the announcements the war family's handler (25) builds from
// the server's messages. The party system (CAppPartySystem) keeps the battle's state: whether it runs, the
// opposing party, the battle place and time, both line-ups and their living counts. Requests go out through
// CAppWarMsgProtocolManager.
//
// "CID_PARTYPVPEXPBATTINGBOX": the bet box opens and its request button fires "CID_TVTREQUEST". "CID_TVTREQUEST":
// the current target, a living player outside a fight, is asked (25, 50). "CID_PARTYPVPANSWER"
// "answer,value,challenger id,percent": the answer goes out with the value (25, 53). "CID_PARTYPVPCANCEL" "1":
// cancels (25, 59) while the start countdown runs, else "PARTYBATTLESTART"; any number hides the line-up view.
// "CID_PARTYPVPSURRENDERREQYEST" "Yse" surrenders (25, 65), any other text sends nothing.
//
// Announcements (not registered): the answer's result (55), the start (56), a line-up (58), the end (61), a member
// leaving (62), a ring-off (70) and a side's living count (71). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"
#include "CmdDuel.h"
#include "CmdWarPvpRingOut.h"

class CmdShowPartyPvpExpBattingbox : public CAppCommandBase
{
    AppDeclareCommand(CmdShowPartyPvpExpBattingbox, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdWarTvtAskRequest : public CAppCommandBase
{
    AppDeclareCommand(CmdWarTvtAskRequest, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdWarTvtAnswerRequest : public CAppCommandBase
{
    AppDeclareCommand(CmdWarTvtAnswerRequest, CAppCommandBase)

        public :
        // "answer,value,challenger id,percent"; false for a null text, a missing challenger token or a challenger
        // that names no registered object (the fields then keep no values and Execute does nothing).
        bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    bool m_bSet = false;
    std::int32_t m_iAnswer = 1;
    std::uint32_t m_uiValue = 0;
    std::uint32_t m_uiSecondID = 0;
    std::uint32_t m_uiObjectID = 0;
    float m_fPercent = 0.0f;
};

class CmdWarTvtCancelRequest : public CAppCommandBase
{
    AppDeclareCommand(CmdWarTvtCancelRequest, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    bool m_bSet = false;
    std::int32_t m_iValue = 0;
};

class CmdWarTvtSurrenderRequest : public CmdSurrenderAnswer
{
    AppDeclareCommand(CmdWarTvtSurrenderRequest, CmdSurrenderAnswer)

        public : std::int32_t Execute() override;
};

// Subtype 55: the result of the player's answer (0 accepted, 1 and 2 refused) with the other leader's id.
class CmdWarTvtAnswerInform : public CAppCommandBase
{
    AppDeclareCommand(CmdWarTvtAnswerInform, CAppCommandBase)

        public : void Set(std::uint32_t uiResult, std::uint32_t uiLeaderID)
    {
        m_uiResult = uiResult;
        m_uiLeaderID = uiLeaderID;
    }
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiResult = 0;
    std::uint32_t m_uiLeaderID = 0;
};

// Subtype 56: the party battle starts against the opposing party at the flag on the battle map.
class CmdWarTvtStartInform : public CAppCommandBase
{
    AppDeclareCommand(CmdWarTvtStartInform, CAppCommandBase)

        public :
        // The map code is cut at seven characters; the flag's z is the ground's height under (x, y) searched from
        // the received z + 200, plus 10; the percent is the received rate times 100.
        void Set(std::int32_t iOpponentPartyID, const char* pcMapCode, float fX, float fY, float fZ,
                 std::uint32_t uiValue, std::uint32_t uiMilliseconds, float fPercent);
    std::int32_t Execute() override;

private:
    std::int32_t m_iOpponentPartyID = -1;
    std::string m_kMapCode;
    float m_afFlag[3] = {};
    std::uint32_t m_uiValue = 0;
    std::uint32_t m_uiMilliseconds = 0;
    float m_fPercent = 0.0f;
};

// Subtype 58: one side's line-up, 62-byte records as received (at most six).
class CmdWarTvtMemberInform : public CAppCommandBase
{
    AppDeclareCommand(CmdWarTvtMemberInform, CAppCommandBase)

        public : static constexpr std::uint32_t RECORD_SIZE = 62;
    static constexpr std::uint32_t MAX_RECORDS = 6;
    // Keeps min(count, 6) records of the body; false (nothing kept) when the body is shorter than they are.
    bool Set(std::int32_t iPartyID, std::int32_t iValue, std::uint32_t uiCount, const char* pcRecords,
             std::uint32_t uiBytes);
    std::uint32_t GetCount() const { return m_uiCount; }
    std::int32_t Execute() override;

private:
    std::int32_t m_iPartyID = -1;
    std::int32_t m_iValue = 0;
    std::uint32_t m_uiCount = 0;
    char m_acRecords[RECORD_SIZE * MAX_RECORDS] = {};
};

// Subtype 71: a side's number of living members.
class CmdTvtCountLiveMemberInform : public CAppCommandBase
{
    AppDeclareCommand(CmdTvtCountLiveMemberInform, CAppCommandBase)

        public : void Set(std::int32_t iPartyID, std::int32_t iCount)
    {
        m_iPartyID = iPartyID;
        m_iCount = iCount;
    }
    std::int32_t Execute() override;

private:
    std::int32_t m_iPartyID = -1;
    std::int32_t m_iCount = 0;
};

// Subtype 70: a fighter left (flag set) or came back to (clear) the battle area, as the duel's ring-out.
class CmdTvtRingOffInform : public CmdWarPvpRingOut
{
    AppDeclareCommand(CmdTvtRingOffInform, CmdWarPvpRingOut)
};

// Subtype 62: a member left the battle for a reason (0-4).
class CmdTvtMemberOutInform : public CAppCommandBase
{
    AppDeclareCommand(CmdTvtMemberOutInform, CAppCommandBase)

        public : void Set(std::int32_t iPartyID, std::uint32_t uiMemberID, std::uint32_t uiReason)
    {
        m_iPartyID = iPartyID;
        m_uiMemberID = uiMemberID;
        m_uiReason = uiReason;
    }
    std::int32_t Execute() override;

private:
    std::int32_t m_iPartyID = -1;
    std::uint32_t m_uiMemberID = 0;
    std::uint32_t m_uiReason = 0;
};

// Subtype 61: the battle ended for a party (kind 0 with a result, 1 cancelled).
class CmdTvtFinishInform : public CAppCommandBase
{
    AppDeclareCommand(CmdTvtFinishInform, CAppCommandBase)

        public : void Set(std::int32_t iPartyID, std::uint32_t uiKind)
    {
        m_iPartyID = iPartyID;
        m_uiKind = uiKind;
    }
    std::int32_t Execute() override;

private:
    std::int32_t m_iPartyID = -1;
    std::uint32_t m_uiKind = 0;
};
