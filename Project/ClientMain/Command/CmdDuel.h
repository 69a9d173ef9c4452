// The duel commands: the buttons of the bet box ("UID_BATTLEMSGBOX_VIEW", CAppBattleMsgBoxSystem), the request
// notice's answer, the surrender question and its answer, and the announcements the duel family's handler (25)
// builds from the server's messages. Requests and answers go out through CAppWarMsgProtocolManager.
//
// "CID_PVPEXPBATTINGBOX": the bet box opens with no bet chosen and its request button fires "CID_PVPREQUEST".
// "CID_PVPRADIOVISIBLE": the bet amounts follow the bet type. "CID_PVPREQUEST": the current target, a living
// player outside a fight, is asked with the chosen rate (25, 10); anything else is refused with
// "BATTLENOTACCEPT". "CID_PVPANSWER" "answer,challenger id,percent": the answer (0 accepts) goes out (25, 13),
// an acceptance while dead or fighting as a refusal. "CID_PVPSURRENDERMESSAGEBOX": the surrender question, whose
// buttons fire "CID_PVPSURRENDERREQYEST" (during a party battle "CID_PARTYPVPSURRENDERREQYEST") with "Yse" and
// "No" (so spelled); "Yse" sends the surrender (25, 25), any other text nothing.
//
// Announcements (not registered): the camp values of another actor (subtype 1, on the loader thread's low lane
// under the global lock), the request's result (15), the start (20), the end (21), a ring-out (30), a death (2)
// and a fighter's pose at the end (3). The others run on the main thread.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdShowPvpExpBattingbox : public CAppCommandBase
{
    AppDeclareCommand(CmdShowPvpExpBattingbox, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdRadioVisiblePvpExp : public CAppCommandBase
{
    AppDeclareCommand(CmdRadioVisiblePvpExp, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdWarPvpRequest : public CAppCommandBase
{
    AppDeclareCommand(CmdWarPvpRequest, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdWarPvpAnswerRequest : public CAppCommandBase
{
    AppDeclareCommand(CmdWarPvpAnswerRequest, CAppCommandBase)

        public :
        // "answer,challenger id,percent"; false for a null text, a missing field, a challenger id of -1 or one
        // that names no registered object (the fields then keep no values and Execute does nothing).
        bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    bool m_bSet = false;
    std::int32_t m_iAnswer = 1;
    std::uint32_t m_uiSecondID = 0;
    std::uint32_t m_uiObjectID = 0;
    float m_fPercent = 0.0f;
};

class CmdSurrenderMessageBox : public CAppCommandBase
{
    AppDeclareCommand(CmdSurrenderMessageBox, CAppCommandBase)

        public : std::int32_t Execute() override;
};

// The surrender answer of a question box: "Yse" surrenders, "No" does not, any other text leaves no answer.
class CmdSurrenderAnswer : public CAppCommandBase
{
public:
    enum class Answer : std::uint8_t
    {
        eNone,
        eYes,
        eNo
    };
    bool SetArgument(const char* pcArgument) override;
    Answer GetAnswer() const { return m_eAnswer; }

protected:
    Answer m_eAnswer = Answer::eNone;
};

class CmdSurrenderRequest : public CmdSurrenderAnswer
{
    AppDeclareCommand(CmdSurrenderRequest, CmdSurrenderAnswer)

        public : std::int32_t Execute() override;
};

// Subtype 1 for an actor other than the local player: it takes the camp values when it still exists.
class CmdWarAlterHTTCode : public CAppCommandBase
{
    AppDeclareCommand(CmdWarAlterHTTCode, CAppCommandBase)

        public : void Set(std::uint32_t uiObjectID, std::int32_t iCampCode, std::int32_t iCampID)
    {
        m_uiObjectID = uiObjectID;
        m_iCampCode = iCampCode;
        m_iCampID = iCampID;
    }
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiObjectID = 0;
    std::int32_t m_iCampCode = 0;
    std::int32_t m_iCampID = 0;
};

// Subtype 15: the result of the player's request (0 accepted, 1 and 2 refused) with the other player's id.
class CmdWarPvpAskInform : public CAppCommandBase
{
    AppDeclareCommand(CmdWarPvpAskInform, CAppCommandBase)

        public : void Set(std::uint32_t uiResult, std::uint32_t uiObjectID)
    {
        m_uiResult = uiResult;
        m_uiObjectID = uiObjectID;
    }
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiResult = 0;
    std::uint32_t m_uiObjectID = 0;
};

// Subtype 20: the duel starts against the opponent at the flag, after a countdown.
class CmdWarPvpStartInform : public CAppCommandBase
{
    AppDeclareCommand(CmdWarPvpStartInform, CAppCommandBase)

        public :
        // The flag's z is the ground's height there (searched from the received z + 200) plus 10.
        void Set(std::uint32_t uiOpponentID, float fX, float fY, float fZ, std::uint32_t uiValue,
                 std::uint32_t uiMilliseconds);
    std::uint32_t GetOpponentID() const { return m_uiOpponentID; }
    const float* GetFlagPosition() const { return m_afFlag; }
    std::uint32_t GetMilliseconds() const { return m_uiMilliseconds; }
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiOpponentID = 0;
    float m_afFlag[3] = {};
    std::uint32_t m_uiValue = 0;
    std::uint32_t m_uiMilliseconds = 0;
};

// Subtype 21: the duel ended with a winner and a kind (0, 1, 6 normal, 2, 3 escape, 4 surrender, 5 draw).
class CmdWarPvpFinishInform : public CAppCommandBase
{
    AppDeclareCommand(CmdWarPvpFinishInform, CAppCommandBase)

        public : void Set(std::uint32_t uiWinnerID, std::uint32_t uiKind)
    {
        m_uiWinnerID = uiWinnerID;
        m_uiKind = uiKind;
    }
    std::uint32_t GetWinnerID() const { return m_uiWinnerID; }
    std::uint32_t GetKind() const { return m_uiKind; }
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiWinnerID = 0;
    std::uint32_t m_uiKind = 0;
};

// Subtype 2: a fighter died; nothing more to do on the client.
class CmdWarDieInform : public CAppCommandBase
{
    AppDeclareCommand(CmdWarDieInform, CAppCommandBase)

        public : void Set(std::uint32_t uiObjectID)
    {
        m_uiObjectID = uiObjectID;
    }
    std::uint32_t GetObjectID() const { return m_uiObjectID; }
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiObjectID = 0;
};

// Subtype 3: a fighter's end of a duel or party battle: its name colour back to its alignment, then the winner's
// or loser's pose.
class CmdWarFinishInform : public CAppCommandBase
{
    AppDeclareCommand(CmdWarFinishInform, CAppCommandBase)

        public : void Set(std::uint32_t uiObjectID, bool bWon)
    {
        m_uiObjectID = uiObjectID;
        m_bWon = bWon;
    }
    std::uint32_t GetObjectID() const { return m_uiObjectID; }
    bool GetWon() const { return m_bWon; }
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiObjectID = 0;
    bool m_bWon = false;
};
