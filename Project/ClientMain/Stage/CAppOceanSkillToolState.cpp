#include "CAppOceanSkillToolState.h"

#include "CAppSkillWindow.h"
#include "CAppStageManager.h"

CAppOceanSkillToolState::CAppOceanSkillToolState(const char* pcMapName) : CAppBaseToolState(pcMapName, STATE_ID) {}

void CAppOceanSkillToolState::EnterState()
{
    CAppBaseToolState::EnterState();
    CAppStageManager::GetInstance()->SetWorldType(eWorldSea);
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstance())
    {
        pkSkills->Create();
        pkSkills->SetListMode(1);
    }
}

eUpdateState CAppOceanSkillToolState::Update(float fAccumulateTime, float fDeltaTime)
{
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer())
        pkSkills->Update(fAccumulateTime, fDeltaTime);
    return CAppBaseToolState::Update(fAccumulateTime, fDeltaTime);
}
