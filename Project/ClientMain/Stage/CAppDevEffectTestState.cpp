#include "CAppDevEffectTestState.h"

#include "CAppDataRegistry.h"
#include "CAppEffectToolDialog.h"
#include "CAppFrameTimer.h"
#include "CAppLoginSystem.h"
#include "CAppScalarData.h"
#include "NiApplication.h"
#include "windows.h"

namespace
{
constexpr const char* kDevAnimationBar = "DID_DEVEFFECTTESTANIBAR";
} // namespace

CAppDevEffectTestState::CAppDevEffectTestState(const char* pcMapName)
    : CAppTownTestState(pcMapName, STATE_ID, "DevInclude.xml")
{
}

CAppDevEffectTestState::~CAppDevEffectTestState()
{
    m_spDialog.reset();
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        if (m_pkBar)
            pkRegistry->Remove(&m_pkBar);
}

void CAppDevEffectTestState::PlaceToolDialog(HWND hDialog, HWND hMainWindow)
{
    RECT kMain = {0, 0, 0, 0};
    RECT kDialog = {0, 0, 0, 0};
    if (!hDialog || !GetWindowRect(hDialog, &kDialog))
        return;
    if (hMainWindow)
        GetWindowRect(hMainWindow, &kMain);
    SetWindowPos(hDialog, nullptr, kMain.right, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CAppDevEffectTestState::EnterState()
{
    CAppTownTestState::EnterState();
    if (!m_pkBar)
        if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        {
            m_pkBar = pkRegistry->GetOrCreate(kDevAnimationBar, eFLOAT);
            if (m_pkBar)
                m_pkBar->SetRange(CAppNumericData::FloatBits(0.0f), CAppNumericData::FloatBits(1.0f),
                                  CAppNumericData::FloatBits(0.01f));
        }
    SetAnimationBarValue(0.0f);
    if (!m_spDialog)
        m_spDialog = std::make_unique<CAppEffectToolDialog>(this);
    if (!m_spDialog->IsCreated() && m_spDialog->CreateWindowOnce())
    {
        ShowWindow(m_spDialog->GetHandle(), SW_SHOW);
        NiApplication* pkApp = NiApplication::ms_pkCurrentApp;
        PlaceToolDialog(m_spDialog->GetHandle(), pkApp ? pkApp->GetWindowHandle() : nullptr);
    }
    else if (m_spDialog->IsCreated())
        ShowWindow(m_spDialog->GetHandle(), SW_SHOW);
    if (CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstancePointer())
        pkLogin->SetAccountLevel(DEVELOPER_LEVEL);
}

eUpdateState CAppDevEffectTestState::Update(float fAccumulateTime, float fDeltaTime)
{
    StepAnimationBar(fAccumulateTime);
    return CAppTownTestState::Update(fAccumulateTime, fDeltaTime);
}

float CAppDevEffectTestState::GetAnimationBarValue() const
{
    return m_pkBar ? static_cast<const CAppNumericData*>(m_pkBar)->GetFloat() : 0.0f;
}

void CAppDevEffectTestState::SetAnimationBarValue(float fValue)
{
    if (m_pkBar)
        m_pkBar->SetIntValue(CAppNumericData::FloatBits(fValue));
}

void CAppDevEffectTestState::StartAnimationBar(float fTime, float fLength)
{
    m_fStartTime = fTime - GetAnimationBarValue();
    m_fLength = fLength;
    if (m_pkBar)
        m_pkBar->SetRange(CAppNumericData::FloatBits(0.0f), CAppNumericData::FloatBits(fLength),
                          CAppNumericData::FloatBits(0.01f));
    m_bRunning = true;
}

void CAppDevEffectTestState::PauseAnimationBar(bool bPaused)
{
    if (bPaused)
    {
        m_fPausedAt = GetAnimationBarValue();
        m_bRunning = false;
    }
    else
    {
        m_fStartTime = CAppFrameTimer::GetGlobal().GetAccumTime() - m_fPausedAt;
        m_bRunning = true;
    }
    m_bPaused = bPaused;
}

void CAppDevEffectTestState::StepAnimationBar(float fTime)
{
    if (m_fStartTime != 0.0f)
    {
        if (m_bPaused)
            m_fStartTime = fTime - GetAnimationBarValue();
        else
        {
            const float fElapsed = fTime - m_fStartTime;
            if (fElapsed < m_fLength)
                SetAnimationBarValue(fElapsed);
            else if (m_spDialog && m_spDialog->IsAniLoop())
            {
                SetAnimationBarValue(0.0f);
                m_spDialog->OnPlay();
            }
            else
            {
                m_fStartTime = 0.0f;
                m_bRunning = false;
                SetAnimationBarValue(0.0f);
            }
        }
    }
    const float fValue = GetAnimationBarValue();
    if (fValue != m_fLastPassed && m_spDialog)
    {
        m_spDialog->SetKeyTimeText(fValue);
        m_fLastPassed = fValue;
    }
}
