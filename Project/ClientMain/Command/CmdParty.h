// The party commands the context menus, the party windows and the request dialogs post. Each works on
// CAppPartySystem, made on first use (the loot roll's answers on CAppPartyLootRoll), and returns 0.
//
// "CID_PARTY_INVITE": the object of the argument's id, or the current target when the argument is empty or names
// no object; a target whose state has the head-mark flag is refused with "INVITE_ERRORMSG3", any other is invited.
// "CID_PARTY_LEAVE" (11, 70), "CID_PARTY_BREAK" (11, 130), "CID_PARTY_DISMISS" (the selected member, 11, 80),
// "CID_PARTY_CHANGEBOSS" (the selected member leads, 11, 100).
// "CID_PARTY_LOOT_DEFAULT", "..._RANDOM", "..._ORDER", "..._RARE", "..._GRAND", "..._UNIQUE": loot modes 0-5
// (11, 120); "CID_PARTY_LOOT_BOSS" does nothing. "CID_PARTY_LOOT_OK" / "CID_PARTY_LOOT_CANCLE" (so spelled): the
// loot roll answered 1 / 2 (11, 162), its window hidden.
// "CID_PARTY_INVITE_ANSWER_YES" / "CID_PARTY_INIATE_ANSWER_NO" (so spelled), argument "first,second": the answer
// 0 / 1 with the second and then the first number (11, 63), and the party notice closed (answered 1 with 2, or
// dropped). "CID_PARTY_MAKE_ANSWER_YES" / "..._NO", argument "first,second,flag": the same with the flag (11, 13).
// A missing number or a flag that is neither "true" nor "false" sends nothing.
// "CID_PARTY_PVPREADYREQUEST": the player's party battle consent as the party window shows it (11, 140).
// "CID_RECVHEADNOTICESTART": shows a received head notice over its sender (CAppHeadNoticeBoardSystem).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "NiRefString.h"

class CmdPartyInvite : public CAppCommandBase
{
    AppDeclareCommand(CmdPartyInvite, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        m_kArgument = pcArgument ? pcArgument : "";
        return true;
    }
    const char* GetArgument() const override { return m_kArgument.GetText(); }
    std::int32_t Execute() override;

private:
    NiRefString m_kArgument;
};

class CmdPartyLeave : public CAppCommandBase
{
    AppDeclareCommand(CmdPartyLeave, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdPartyDismiss : public CAppCommandBase
{
    AppDeclareCommand(CmdPartyDismiss, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdPartyBreak : public CAppCommandBase
{
    AppDeclareCommand(CmdPartyBreak, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdPartyChangeBoss : public CAppCommandBase
{
    AppDeclareCommand(CmdPartyChangeBoss, CAppCommandBase)

        public : std::int32_t Execute() override;
};

// A loot-mode button: its mode is the class's.
class CmdPartyLootMode : public CAppCommandBase
{
public:
    std::int32_t Execute() override;

protected:
    virtual std::uint32_t GetMode() const = 0;
};

#define PARTY_LOOT_MODE_COMMAND(classname, mode)                                                                       \
    class classname : public CmdPartyLootMode                                                                          \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase) protected : std::uint32_t GetMode() const override               \
        {                                                                                                              \
            return mode;                                                                                               \
        }                                                                                                              \
    };

PARTY_LOOT_MODE_COMMAND(CmdPartyLootDefault, 0)
PARTY_LOOT_MODE_COMMAND(CmdPartyLootRandom, 1)
PARTY_LOOT_MODE_COMMAND(CmdPartyLootOrder, 2)
PARTY_LOOT_MODE_COMMAND(CmdPartyLootRare, 3)
PARTY_LOOT_MODE_COMMAND(CmdPartyLootGrand, 4)
PARTY_LOOT_MODE_COMMAND(CmdPartyLootUnique, 5)
#undef PARTY_LOOT_MODE_COMMAND

class CmdPartyLootOK : public CAppCommandBase
{
    AppDeclareCommand(CmdPartyLootOK, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdPartyLootCancle : public CAppCommandBase
{
    AppDeclareCommand(CmdPartyLootCancle, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdPartyLootBoss : public CAppCommandBase
{
    AppDeclareCommand(CmdPartyLootBoss, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        return 0;
    }
};

// The request dialogs' answers: "first,second" and, for the make answers, a third token "true" or "false".
class CmdPartyAnswer : public CAppCommandBase
{
    AppDeclareCommand(CmdPartyAnswer, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override { return 0; }

protected:
    // Two numbers read (and, when asked, a flag).
    bool HasValues(bool bWithFlag) const { return m_iValues >= 2 && (!bWithFlag || m_bHasFlag); }
    std::int32_t m_iFirst = 0;
    std::int32_t m_iSecond = 0;
    std::int32_t m_iValues = 0;
    bool m_bFlag = false;
    bool m_bHasFlag = false;
};

#define PARTY_ANSWER_COMMAND(classname)                                                                                \
    class classname : public CmdPartyAnswer                                                                            \
    {                                                                                                                  \
        AppDeclareCommand(classname, CmdPartyAnswer) public : std::int32_t Execute() override;                         \
    };

PARTY_ANSWER_COMMAND(CmdPartyInviteAnswerYes)
PARTY_ANSWER_COMMAND(CmdPartyInviteAnswerNo)
PARTY_ANSWER_COMMAND(CmdPartyMakeAnswerYes)
PARTY_ANSWER_COMMAND(CmdPartyMakeAnswerNo)
#undef PARTY_ANSWER_COMMAND

class CmdPartPvpReadyRequest : public CAppCommandBase
{
    AppDeclareCommand(CmdPartPvpReadyRequest, CAppCommandBase)

        public : std::int32_t Execute() override;
};

// A party member's battle readiness the server announced: the local player's own sets both of its ready boxes
// (land and sea), another member's shows on that member's ready image.
class CmdPartPvpReadyInform : public CAppCommandBase
{
    AppDeclareCommand(CmdPartPvpReadyInform, CAppCommandBase)

        public : void SetInfo(std::uint32_t uiMemberID, std::int32_t iReady)
    {
        m_uiMemberID = uiMemberID;
        m_iReady = iReady;
    }
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiMemberID = 0;
    std::int32_t m_iReady = 0;
};

class CmdRecvHeadNoticeStart : public CAppCommandBase
{
    AppDeclareCommand(CmdRecvHeadNoticeStart, CAppCommandBase)

        public : void Set(std::int32_t iKind, std::uint32_t uiSenderID, const char* pcText)
    {
        m_iKind = iKind;
        m_uiSenderID = uiSenderID;
        m_kText = pcText ? pcText : "";
        m_bSet = true;
    }
    std::int32_t Execute() override;

private:
    std::int32_t m_iKind = 0;
    std::uint32_t m_uiSenderID = 0;
    NiRefString m_kText;
    bool m_bSet = false;
};
