/*
 * Turns bonus-skill quiz messages and key presses into calls on the quiz singleton. SetRecord or
 * SetArgument first copies the data into the command's fields, and Execute works from those fields
 * alone, so the source buffer is not needed afterwards. The key and open commands take the quiz
 * through GetInstancePointer and do nothing when that is null.
 */
#include "CmdBonusSkillQuiz.h"

#include "CAppBonusSkillQuizSystem.h"
#include "NiRefString.h"

#include <cstdlib>
#include <cstring>

bool CmdBonusGameStart::SetRecord(const void* pvData, std::uint32_t uiSize)
{
    if (!pvData || uiSize < sizeof m_fSeconds)
        return false;
    std::memcpy(&m_fSeconds, pvData, sizeof m_fSeconds);
    return true;
}

std::int32_t CmdBonusGameStart::Execute()
{
    CAppBonusSkillQuizSystem::GetInstance()->ArmExecuteIcon(m_fSeconds);
    return 0;
}

std::int32_t CmdBonusGameStartResult::Execute()
{
    CAppBonusSkillQuizSystem* pkQuiz = CAppBonusSkillQuizSystem::GetInstance();
    if (pkQuiz->GetCardCount() > 0)
        pkQuiz->ShowQuiz(true);
    return 0;
}

bool CmdSuccessBonusSkill::SetRecord(const void* pvData, std::uint32_t uiSize)
{
    // The least size is 3 + 4 = 7 bytes; a longer record is accepted and its tail ignored.
    if (!pvData || uiSize < sizeof m_aucResult + sizeof m_fSeconds)
        return false;
    std::memcpy(m_aucResult, pvData, sizeof m_aucResult);
    // The seconds start at byte 3, which is not aligned for a float, so they are copied rather
    // than read through a cast pointer.
    std::memcpy(&m_fSeconds, static_cast<const std::uint8_t*>(pvData) + sizeof m_aucResult, sizeof m_fSeconds);
    return true;
}

std::int32_t CmdSuccessBonusSkill::Execute()
{
    CAppBonusSkillQuizSystem::GetInstance()->ShowResult(m_aucResult[0] != 0, m_aucResult[1], m_aucResult[2],
                                                        m_fSeconds);
    return 0;
}

bool CmdUseBonusSkillSlot::SetArgument(const char* pcArgument)
{
    // A null or empty text, or one that is no number, is refused and leaves the command without a key.
    std::int32_t iKey = 0;
    if (!pcArgument || !*pcArgument || !NiRefString(pcArgument).ToInt(iKey))
        return false;
    m_iKey = iKey;
    m_bHasKey = true;
    return true;
}

std::int32_t CmdUseBonusSkillSlot::Execute()
{
    CAppBonusSkillQuizSystem* pkQuiz = CAppBonusSkillQuizSystem::GetInstancePointer();
    if (m_bHasKey && pkQuiz && pkQuiz->IsQuizShown())
        pkQuiz->Answer(m_iKey);
    return 0;
}

std::int32_t CmdBonusSkillOpen::Execute()
{
    if (CAppBonusSkillQuizSystem* pkQuiz = CAppBonusSkillQuizSystem::GetInstancePointer())
        (void)pkQuiz->IsExecuteReady();
    return 0;
}
