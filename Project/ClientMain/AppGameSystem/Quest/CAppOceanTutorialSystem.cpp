#include "CAppOceanTutorialSystem.h"

#include "AppLog.h"

CAppOceanTutorialSystem* CAppOceanTutorialSystem::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppOceanTutorialSystem;
    return ms_pkInstance;
}

CAppOceanTutorialSystem::CAppOceanTutorialSystem() = default;

CAppOceanTutorialSystem::~CAppOceanTutorialSystem() = default;

void CAppOceanTutorialSystem::Start()
{
    m_bStarted = true;
    m_bViewsShown = true;
    m_fElapsed = 0.0f;
    if (m_bScriptLogged)
        return;
    m_bScriptLogged = true;
    WriteLog("sea tutorial: started; its script and hints are not built, the ship sails free");
}

void CAppOceanTutorialSystem::Update(float, float fDeltaTime)
{
    if (m_bStarted && fDeltaTime > 0.0f)
        m_fElapsed += fDeltaTime;
}

void CAppOceanTutorialSystem::Render(NiRenderer*)
{
    // The tutorial's hint views are the script's; nothing is drawn until it exists.
}

bool CAppOceanTutorialSystem::WndProc(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

void CAppOceanTutorialSystem::Reset()
{
    m_bStarted = false;
    m_bViewsShown = false;
    m_fElapsed = 0.0f;
}
