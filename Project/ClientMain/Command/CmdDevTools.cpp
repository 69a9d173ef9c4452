#include "CmdDevTools.h"

#include "CAppConditionCheatSystem.h"
#include "CAppDevConsole.h"
#include "CAppMoveCheatSystem.h"
#include "CAppSoundTestSystem.h"
#include "NiRefString.h"
#include "UIEditBox.h"

std::int32_t CmdDevConsol::Execute()
{
    CAppDevConsole* pkConsole = CAppDevConsole::GetInstancePointer();
    if (pkConsole && pkConsole->IsEnabled() && pkConsole->IsShown() && pkConsole->GetEditBox())
    {
        const std::string kLine = pkConsole->GetEditBox()->GetText();
        pkConsole->ProcessLine(kLine.c_str());
    }
    return 0;
}

std::int32_t CmdTestSoundPlay::Execute()
{
    std::int32_t iCount = 0;
    if (!NiRefString(m_kText.c_str()).ToInt(iCount))
        iCount = 1;
    CAppSoundTestSystem::GetInstance()->PlayRandom(iCount);
    return 0;
}

std::int32_t CmdCGMOpen::Execute()
{
    CAppConditionCheatSystem::GetInstance()->Toggle();
    return 0;
}

std::int32_t CmdCGMClose::Execute()
{
    CAppConditionCheatSystem::GetInstance()->Hide();
    return 0;
}

std::int32_t CmdCGMTargetDie::Execute()
{
    CAppConditionCheatSystem::GetInstance()->SendTargetDie();
    return 0;
}

std::int32_t CmdCGMButtonMsg::Execute()
{
    CAppConditionCheatSystem::GetInstance()->SendAmount(m_kText.c_str());
    return 0;
}

std::int32_t CmdCGMCheatSelect::Execute()
{
    CAppConditionCheatSystem::GetInstance()->SelectMacro(m_iSelectedIndex);
    return 0;
}

std::int32_t CmdCGMCheatExecute::Execute()
{
    CAppConditionCheatSystem::GetInstance()->RunSelectedMacro();
    return 0;
}

std::int32_t CmdMGMOpen::Execute()
{
    CAppMoveCheatSystem::GetInstance()->Show();
    return 0;
}

std::int32_t CmdMGMClose::Execute()
{
    CAppMoveCheatSystem::GetInstance()->Hide();
    return 0;
}

std::int32_t CmdMGMCheatGoto::Execute()
{
    CAppMoveCheatSystem::GetInstance()->SendGoto();
    return 0;
}

std::int32_t CmdMGMCheatRecall::Execute()
{
    CAppMoveCheatSystem::GetInstance()->SendRecall();
    return 0;
}

std::int32_t CmdMGMGetPosition::Execute()
{
    CAppMoveCheatSystem::GetInstance()->ShowPosition();
    return 0;
}

std::int32_t CmdMGMSavePosition::Execute()
{
    CAppMoveCheatSystem::GetInstance()->SavePosition();
    return 0;
}

std::int32_t CmdMGMSelectIndex::Execute()
{
    CAppMoveCheatSystem::GetInstance()->SelectPosition(m_iSelectedIndex);
    return 0;
}

std::int32_t CmdMGMCheatMoveCall::Execute()
{
    CAppMoveCheatSystem::GetInstance()->RunSelectedPosition();
    return 0;
}
