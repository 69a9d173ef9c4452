#include "CmdChangeStage.h"

#include "CAppStageManager.h"

void CmdChangeStage::SetTarget(std::int32_t iStageType, std::int32_t iStateID, const NiRefString& kArgument)
{
    m_iStageType = iStageType;
    m_iStateID = iStateID;
    m_kArgument = kArgument;
}

std::int32_t CmdChangeStage::Execute()
{
    // A negative type is no stage: it goes to the manager as a type above 8, which keeps the current stage.
    CAppStageManager::GetInstance()->ChangeStage(static_cast<std::uint32_t>(m_iStageType), m_iStateID,
                                                 m_kArgument.GetText() ? m_kArgument.GetText() : "");
    return 0;
}
