/*
 * Turns each buff or skill-state change into a command: the four add and remove methods fill a
 * command object from their arguments and hand it to that command type's static Dispatch together
 * with bOwn, so no buff list is touched here. SetInfo has to run before Dispatch, which takes the
 * filled command. Stat modifiers skip the commands and go straight to the character status window.
 * The class holds no state of its own.
 */
#include "CAppClientItemNetBuffLinks.h"

#include "CAppCharacterStatusWindow.h"
#include "CAppUnansweredServices.h"
#include "CmdSkillBuff.h"

// The buff and skill-state messages become the buff commands: the local player's run at once, any other
// object's wait in the object command queue's low lane.
void CAppClientItemNetBuffLinks::AddBuff(const CAppBuffArgs& kBuff, bool bOwn)
{
    CmdAddBuf kCommand;
    kCommand.SetInfo(kBuff.m_uiObjectID, static_cast<std::int32_t>(kBuff.m_usValue), kBuff.m_sBuffID, kBuff.m_ucKind,
                     kBuff.m_fTime, kBuff.m_ucExtra, kBuff.m_iCaster);
    CmdAddBuf::Dispatch(kCommand, bOwn);
}

void CAppClientItemNetBuffLinks::RemoveBuff(std::uint32_t uiObjectID, std::uint32_t uiValue, std::uint8_t ucSecond,
                                            std::uint8_t ucActType, std::uint16_t usActIndex, bool bOwn)
{
    CmdDelBuf kCommand;
    // The unsigned value is passed on as a signed one: 5 stays 5, while 0xFFFFFFFF arrives as -1.
    kCommand.SetInfo(uiObjectID, static_cast<std::int32_t>(uiValue), ucSecond, ucActType, usActIndex);
    CmdDelBuf::Dispatch(kCommand, bOwn);
}

void CAppClientItemNetBuffLinks::AddResp(std::uint32_t uiObjectID, std::uint8_t ucKind, std::int16_t sID,
                                         std::int32_t iLast, bool bOwn)
{
    CmdAddResp kCommand;
    // iLast shrinks to a flag here: zero becomes false, anything else, negative values included,
    // becomes true.
    kCommand.SetInfo(uiObjectID, ucKind, sID, iLast != 0);
    CmdAddResp::Dispatch(kCommand, bOwn);
}

void CAppClientItemNetBuffLinks::RemoveResp(std::uint32_t uiObjectID, std::uint8_t ucKind, std::uint16_t usID,
                                            bool bOwn)
{
    CmdDelResp kCommand;
    kCommand.SetInfo(uiObjectID, ucKind, usID);
    CmdDelResp::Dispatch(kCommand, bOwn);
}

bool CAppClientItemNetBuffLinks::FindBuffRow(std::uint8_t, std::int16_t, CAppStatModSlot (&)[3])
{
    ReportNotBuilt(CAppUnanswered::eBuffTableRows);
    return false;
}

void CAppClientItemNetBuffLinks::AddStatModifier(bool bMultiplier, std::int32_t iIndex, float fAmount)
{
    CAppCharacterStatusWindow::GetInstance()->AddStatModifier(bMultiplier, iIndex, fAmount);
}

void CAppClientItemNetBuffLinks::UpdateBuffTime(std::uint32_t, std::uint32_t, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eHudBuffTime);
}
