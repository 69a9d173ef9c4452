#include "CAppOceanSkillToolState.h"

#include "CAppDevEffectTestState.h"
#include "CAppSkillEffectToolDialog.h"
#include "CAppSkillWindow.h"
#include "CAppStageManager.h"
#include "NiApplication.h"
#include "windows.h"

CAppOceanSkillToolState::CAppOceanSkillToolState(const char* pcMapName)
    : CAppBaseToolState(pcMapName, STATE_ID),
      m_spDialog(std::make_unique<CAppSkillEffectToolDialog>(CAppSkillEffectToolDialog::MODE_SEA))
{
}

CAppOceanSkillToolState::~CAppOceanSkillToolState() = default;

void CAppOceanSkillToolState::EnterState()
{
    CAppBaseToolState::EnterState();
    CAppStageManager::GetInstance()->SetWorldType(eWorldSea);
    if (!m_spDialog->IsCreated() && m_spDialog->CreateWindowOnce())
    {
        ShowWindow(m_spDialog->GetHandle(), SW_SHOW);
        NiApplication* pkApp = NiApplication::ms_pkCurrentApp;
        CAppDevEffectTestState::PlaceToolDialog(m_spDialog->GetHandle(), pkApp ? pkApp->GetWindowHandle() : nullptr);
    }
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
