// The bonus-skill quiz's commands.
//
// CmdBonusGameStart ("CID_BONUSGAMESTART", record: f32 seconds): the execute icon lights for the seconds.
// CmdBonusGameStartResult ("CID_BONUSGAMESTARTRESULT", no record): the started quiz is shown; nothing when the start
// was refused.
// CmdSuccessBonusSkill ("CID_SUCCESSBONUSSKILL", record: u8 won, u8 result card, u8 server total, f32 seconds): the
// server's result is shown.
// CmdUseBonusSkillSlot ("CID_USEBONUSSKILLSLOT", argument: key 0-3): the key answers the current card while the quiz
// is shown; a null or empty argument, or one that is no number, is refused and answers nothing.
// CmdBonusSkillOpen ("CID_USEBONUSSKILLOPEN"): asks whether the execute icon is lit and does nothing else.
//
// A record shorter than its command's is refused (SetRecord false). Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdBonusGameStart : public CAppCommandBase
{
    AppDeclareCommand(CmdBonusGameStart, CAppCommandBase)

        public : bool SetRecord(const void* pvData, std::uint32_t uiSize) override;
    std::int32_t Execute() override;

private:
    float m_fSeconds = 0.0f;
};

class CmdBonusGameStartResult : public CAppCommandBase
{
    AppDeclareCommand(CmdBonusGameStartResult, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdSuccessBonusSkill : public CAppCommandBase
{
    AppDeclareCommand(CmdSuccessBonusSkill, CAppCommandBase)

        public : bool SetRecord(const void* pvData, std::uint32_t uiSize) override;
    std::int32_t Execute() override;

private:
    std::uint8_t m_aucResult[3] = {};
    float m_fSeconds = 0.0f;
};

class CmdUseBonusSkillSlot : public CAppCommandBase
{
    AppDeclareCommand(CmdUseBonusSkillSlot, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iKey = -1;
    bool m_bHasKey = false;
};

class CmdBonusSkillOpen : public CAppCommandBase
{
    AppDeclareCommand(CmdBonusSkillOpen, CAppCommandBase)

        public : std::int32_t Execute() override;
};
