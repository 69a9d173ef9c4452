// The skill window's commands: "CID_USESKILLSLOT" (a position of the current list, used on the current target),
// "CID_SKILLLEVELUP" ("land" or "sea", a comma and a list position), "CID_SKILLINITPOINT" (the reset confirmation
// box of a side), "CID_SKILLINITSENDPOINT" ("side,button": button 0 sends the skill reset of that side) and
// "CID_USEPETSKILLSLOT" (a pet slot 0-4, used on the current target) and "CID_SENDDROPPETSKILL" (a pet slot whose
// skill the pet forgets, sent only with a pet record). Each runs CAppSkillWindow's operation or request. Main
// thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"

class CmdUseSkillSlot : public CAppCommandBase
{
    AppDeclareCommand(CmdUseSkillSlot, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iPosition = -1;
};

class CmdSkillUpgrade : public CAppCommandBase
{
    AppDeclareCommand(CmdSkillUpgrade, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::string m_kTreeWord;
    std::int32_t m_iPosition = -1;
};

// "CID_SKILLINITPOINT" (side 0 land, 1 sea): the confirmation box of the skill reset, whose buttons carry
// "CID_SKILLINITSENDPOINT" with "side,0" (yes) and "side,1".
class CmdSkillInit : public CAppCommandBase
{
    AppDeclareCommand(CmdSkillInit, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iSide = -1;
};

class CmdSendSkillInit : public CAppCommandBase
{
    AppDeclareCommand(CmdSendSkillInit, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iSide = -1;
    std::int32_t m_iButton = -1;
};

class CmdUsePetSkillSlot : public CAppCommandBase
{
    AppDeclareCommand(CmdUsePetSkillSlot, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iSlot = -1;
};

class CmdSendDropPetSkill : public CAppCommandBase
{
    AppDeclareCommand(CmdSendDropPetSkill, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iSlot = -1;
};
