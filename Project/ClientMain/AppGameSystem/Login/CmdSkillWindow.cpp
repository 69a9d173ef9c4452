/*
 * Parses the text arguments of the skill window's commands and passes them on to CAppSkillWindow
 * or the skill services. SetArgument must come before Execute, since the fields start at -1. The
 * skill reset takes two commands: CmdSkillInit shows a confirmation box and links its buttons to
 * the second command, and CmdSendSkillInit makes the request once the first button is pressed.
 */
#include "CmdSkillWindow.h"

#include "CAppCommandManager.h"
#include "CAppObjectBase.h"
#include "CAppSkillServices.h"
#include "CAppSkillWindow.h"
#include "CAppStringTable.h"
#include "NiRefString.h"
#include "UIButton.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool CmdUseSkillSlot::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // Text that is no number becomes position 0 and is still accepted, unlike in CmdSkillUpgrade.
    m_iPosition = std::atoi(pcArgument);
    return true;
}

std::int32_t CmdUseSkillSlot::Execute()
{
    const CAppObjectBase* pkTarget = CAppSkillAvatarServices::Get().GetCurrentTarget();
    // 0xFFFFFFFF is passed as the object ID when there is no current target.
    CAppSkillWindow::GetInstance()->UseSkillAtPosition(m_iPosition, pkTarget ? pkTarget->GetObjectID() : 0xFFFFFFFFu);
    return 0;
}

bool CmdSkillUpgrade::SetArgument(const char* pcArgument)
{
    // "land" or "sea", a comma and the position: an empty word or a position that is no number is refused,
    // keeping the fields.
    const char* pcComma = pcArgument ? std::strchr(pcArgument, ',') : nullptr;
    std::int32_t iPosition = 0;
    if (!pcComma || pcComma == pcArgument || pcComma[1] == '\0' || !NiRefString(pcComma + 1).ToInt(iPosition))
        return false;
    // Reached only when both parts are good: "land,3" gives "land" and 3, while ",3" and "land,"
    // are refused above. The word itself is not checked here.
    m_kTreeWord.assign(pcArgument, pcComma);
    m_iPosition = iPosition;
    return true;
}

std::int32_t CmdSkillUpgrade::Execute()
{
    CAppSkillWindow::GetInstance()->RequestLevelUp(m_kTreeWord.c_str(), m_iPosition);
    return 0;
}

bool CmdSkillInit::SetArgument(const char* pcArgument)
{
    // When no number is read the field keeps its value, at first -1, which Execute ignores.
    return pcArgument && std::sscanf(pcArgument, "%d", &m_iSide) == 1;
}

std::int32_t CmdSkillInit::Execute()
{
    if (m_iSide != 0 && m_iSide != 1)
        return 0;
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = pkStrings ? pkStrings->GetString("SKILLPOINT_RESET") : nullptr;
    // The key itself is shown as the text when the string table or its entry is missing.
    UIMessageBox* pkBox = UIMessageBoxManager::GetInstance()->ShowMessageBox(" ", pcText ? pcText : "SKILLPOINT_RESET",
                                                                             eMB_OKCANCEL, 1, true);
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    // Without a box, a command manager or a known command the result is negative, and the buttons
    // get no link.
    const std::int32_t iCommand = pkBox && pkCommands ? pkCommands->GetCommandID("CID_SKILLINITSENDPOINT") : -1;
    if (iCommand < 0)
        return 0;
    char acArgument[24];
    for (std::int32_t iButton = 0; iButton < 2; ++iButton)
    {
        UIButton* pkButton = iButton == 0 ? pkBox->m_pkLeftButton : pkBox->m_pkRightButton;
        // For side 1 the left button gets "1,0" and the right one "1,1"; CmdSendSkillInit parses
        // this same form.
        std::snprintf(acArgument, sizeof acArgument, "%d,%d", m_iSide, iButton);
        if (pkButton)
            pkButton->AddCommandLink(iCommand, acArgument);
    }
    return 0;
}

bool CmdSendSkillInit::SetArgument(const char* pcArgument)
{
    // Both numbers are required: "1" alone sets the side but is refused, and the button stays as
    // it was.
    return pcArgument && std::sscanf(pcArgument, "%d,%d", &m_iSide, &m_iButton) == 2;
}

std::int32_t CmdSendSkillInit::Execute()
{
    if (m_iButton == 0)
        CAppSkillWindow::GetInstance()->RequestSkillReset(m_iSide);
    return 0;
}

bool CmdUsePetSkillSlot::SetArgument(const char* pcArgument)
{
    return pcArgument && std::sscanf(pcArgument, "%d", &m_iSlot) == 1;
}

std::int32_t CmdUsePetSkillSlot::Execute()
{
    // The target goes in as a pointer and may be null here, where CmdUseSkillSlot passes an ID.
    CAppSkillWindow::GetInstance()->UsePetSkillSlot(m_iSlot, CAppSkillAvatarServices::Get().GetCurrentTarget());
    return 0;
}

bool CmdSendDropPetSkill::SetArgument(const char* pcArgument)
{
    return pcArgument && std::sscanf(pcArgument, "%d", &m_iSlot) == 1;
}

std::int32_t CmdSendDropPetSkill::Execute()
{
    // Without a pet record (or for a slot outside 0-4) there is nothing to forget.
    std::uint16_t usPosition = 0xFFFF;
    // The call fills usPosition and accepts only slots 0-4, so the cast to eight bits loses
    // nothing.
    if (CAppSkillPetServices::Get().GetPetSkillSlot(m_iSlot, usPosition))
        CAppSkillNetServices::Get().SendDropPetSkill(static_cast<std::uint8_t>(m_iSlot), usPosition);
    return 0;
}
