/*
 * Forwards each tutorial command to the CAppTutorialSystem singleton and returns 0 whatever the
 * system did. The row command is the one with state: SetArgument parses and stores the row that a
 * later Execute passes on.
 */
#include "CmdTutorial.h"

#include <cstdlib>

#include "CAppCommandManager.h"
#include "CAppTutorialSystem.h"

std::int32_t CmdReadTutorial::Execute()
{
    CAppTutorialSystem::GetInstance()->ReadFirstNewDocument();
    return 0;
}

std::int32_t CmdSendClearAllTutorial::Execute()
{
    CAppTutorialSystem::GetInstance()->SendClearAll();
    return 0;
}

std::int32_t CmdShowNextTutorial::Execute()
{
    CAppTutorialSystem::GetInstance()->ShowNextPage();
    return 0;
}

std::int32_t CmdShowPrevTutorial::Execute()
{
    CAppTutorialSystem::GetInstance()->ShowPrevPage();
    return 0;
}

std::int32_t CmdCloseTutorial::Execute()
{
    CAppTutorialSystem::GetInstance()->CloseTutorialView();
    return 0;
}

std::int32_t CmdToggleTutorialView::Execute()
{
    CAppTutorialSystem::GetInstance()->ToggleTutorialView();
    return 0;
}

bool CmdSelectTutorialTree::SetArgument(const char* pcArgument)
{
    // Reset first, so a refused text cannot leave the row of an earlier call behind.
    m_iRow = -1;
    if (!pcArgument || !*pcArgument)
        return false;
    char* pcEnd = nullptr;
    const long lRow = std::strtol(pcArgument, &pcEnd, 10);
    // An unmoved pcEnd means no digits were found. The bounds keep the narrowing below lossless;
    // -1 itself is accepted.
    if (pcEnd == pcArgument || lRow < -1 || lRow > 0x7FFFFFFF)
        return false;
    m_iRow = std::int32_t(lRow);
    return true;
}

std::int32_t CmdSelectTutorialTree::Execute()
{
    CAppTutorialSystem::GetInstance()->SelectTreeRow(m_iRow);
    return 0;
}

void RegisterTutorialViewCommands()
{
    // Checked before any command is allocated, so nothing is created without a manager to take it.
    if (!CAppCommandManager::GetInstancePointer())
        return;
    RegisterCommand("CID_SHOWNEXTTUTORIAL", new CmdShowNextTutorial);
    RegisterCommand("CID_SHOWPREVTUTORIAL", new CmdShowPrevTutorial);
    RegisterCommand("CID_CLOSETUTORIAL", new CmdCloseTutorial);
    RegisterCommand("CID_TOGGLETUTORIALVIEW", new CmdToggleTutorialView);
}
