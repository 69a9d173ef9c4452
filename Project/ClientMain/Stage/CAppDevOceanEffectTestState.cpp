#include "CAppDevOceanEffectTestState.h"

#include "CAppDevEffectTestState.h"
#include "CAppShipEffectDialog.h"
#include "CAppStageManager.h"
#include "NiApplication.h"
#include "windows.h"

CAppDevOceanEffectTestState::CAppDevOceanEffectTestState(const char* pcMapName) : m_kMapName(pcMapName ? pcMapName : "")
{
    SetStateID(STATE_ID);
}

CAppDevOceanEffectTestState::~CAppDevOceanEffectTestState() = default;

void CAppDevOceanEffectTestState::EnterState()
{
    SetUpdateState(eIdleState);
    if (CAppStageManager* pkStages = CAppStageManager::GetInstancePointer())
        pkStages->SetWorldType(eWorldSea);
    if (!m_spDialog)
        m_spDialog = std::make_unique<CAppShipEffectDialog>();
    if (!m_spDialog->IsCreated() && m_spDialog->CreateWindowOnce())
    {
        NiApplication* pkApp = NiApplication::ms_pkCurrentApp;
        CAppDevEffectTestState::PlaceToolDialog(m_spDialog->GetHandle(), pkApp ? pkApp->GetWindowHandle() : nullptr);
    }
    if (m_spDialog->IsCreated())
        ShowWindow(m_spDialog->GetHandle(), SW_SHOW);
}
