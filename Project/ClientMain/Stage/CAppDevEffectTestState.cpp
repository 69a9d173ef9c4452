/*
 * Lets a developer spawn or pick actors and play their animations against a time bar shared with
 * the tool dialog. The bar's value lives in a registry data item; StartAnimationBar and
 * PauseAnimationBar set the timing fields, and StepAnimationBar, run by Update before the base
 * state's frame, turns them into the bar's value and passes it to the dialog and the time text.
 * Spawning, picking and removing an actor each set the actor pool's main actor. The dialog and the
 * bar outlive a visit, while the layout's controls are looked up on each entry.
 */
#include "CAppDevEffectTestState.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "AppTextUtil.h"
#include "CAppActorBase.h"
#include "CAppActorPool.h"
#include "CAppActorResourceData.h"
#include "CAppAvatarActor.h"
#include "CAppBaseToolState.h"
#include "CAppCallbackActor.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppDevActorPanel.h"
#include "CAppEffectToolDialog.h"
#include "CAppEffectToolState.h"
#include "CAppFrameTimer.h"
#include "CAppLoginSystem.h"
#include "CAppObjectRegistry.h"
#include "CAppScalarData.h"
#include "CAppTownIdleState.h"
#include "CAppUIManager.h"
#include "CAppWorldStateHooks.h"
#include "NiApplication.h"
#include "NiVector3.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UISliderBar.h"
#include "UIStaticText.h"
#include "windows.h"
#include "winuser_vk.h"

namespace
{
constexpr const char* kDevAnimationBar = "DID_DEVEFFECTTESTANIBAR";
constexpr const char* kDevSliderForm = "UID_EFFECTTESTSLIDER_VIEW";
constexpr const char* kDevSliderBar = "UID_EFFECTTESTSLIDERBAR";
constexpr const char* kDevTimeText = "UID_EFFECTTESTANITIME";

// The model name of the actor's character resource record; empty without one.
std::string DevModelName(const CAppObjectBase* pkActor)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppCharacterResRecord* pkRecord =
        pkActor && pkTables ? pkTables->GetCharacterResRecord(pkActor->GetObjectTableType(), pkActor->GetTableRecord())
                            : nullptr;
    // m_acModel need not end in a zero: strnlen stops at the array's size, so a completely filled
    // name is read without running past it.
    return pkRecord ? std::string(pkRecord->m_acModel, strnlen(pkRecord->m_acModel, sizeof(pkRecord->m_acModel)))
                    : std::string();
}
} // namespace

CAppDevEffectTestState::CAppDevEffectTestState(const char* pcMapName)
    : CAppTownTestState(pcMapName, STATE_ID, "DevInclude.xml")
{
}

CAppDevEffectTestState::~CAppDevEffectTestState()
{
    // The dialog was given this object as its playback, so it goes first, while the bar and the
    // other members still exist.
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
    // With no main window kMain stays zero and the dialog lands at x 0. A window spanning x 100 to
    // 1380 puts it at 1380. The zero width and height are ignored because of SWP_NOSIZE.
    SetWindowPos(hDialog, nullptr, kMain.right, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CAppDevEffectTestState::EnterState()
{
    // The tool edits the actors' animation files: their resources load in tool mode, every player's now (before
    // the start actor is spawned, so it has its resource too).
    CAppActorResourceDataManager::GetInstance()->EnterToolLoad();
    CAppTownTestState::EnterState();
    if (!m_pkBar)
        if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        {
            m_pkBar = pkRegistry->GetOrCreate(kDevAnimationBar, eFLOAT);
            // The item's setters take integers, so each float travels as its bit pattern; a plain
            // conversion would turn the 0.01 step into 0.
            if (m_pkBar)
                m_pkBar->SetRange(CAppNumericData::FloatBits(0.0f), CAppNumericData::FloatBits(1.0f),
                                  CAppNumericData::FloatBits(0.01f));
        }
    SetAnimationBarValue(0.0f);
    if (!m_spDialog)
        m_spDialog = std::make_unique<CAppEffectToolDialog>(this);
    // Only the entry that creates the window places it; a later one just shows it. If the creation
    // fails, both branches are skipped and the state runs without a window.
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
    // The layout's timeline shows the bar: the slider over 0 to 1 and the time text, empty until the bar moves.
    m_pkSlider = nullptr;
    m_pkTimeText = nullptr;
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIForm* pkForm = pkUI ? pkUI->FindForm(kDevSliderForm) : nullptr;
    if (!pkForm)
        return;
    pkForm->SetShow(true);
    const UIIDRegistry* pkIDs = UIIDRegistry::GetInstance();
    m_pkSlider = NiCastTo<UISliderBar>(pkForm->FindChildByID(pkIDs->GetID(kDevSliderBar)));
    if (m_pkSlider)
        m_pkSlider->SetRange(0.0, 1.0, 0.01);
    m_pkTimeText = NiCastTo<UIStaticText>(pkForm->FindChildByID(pkIDs->GetID(kDevTimeText)));
    if (m_pkTimeText)
        m_pkTimeText->SetText("", true);
}

void CAppDevEffectTestState::ExitState()
{
    // The layout goes with the next stage layout; the controls are found again on entry.
    m_pkSlider = nullptr;
    m_pkTimeText = nullptr;
    CAppTownTestState::ExitState();
}

bool CAppDevEffectTestState::SpawnFromPanel()
{
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    if (!kHooks.m_pfnGroundPoint || !kHooks.m_pfnGroundPoint(kPoint))
        return false;
    // The actors already there stop stamping their states; the new one does unless the tool loops its sound.
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        pkRegistry->SetCallbackActorsFlag(0);
    // The flag sweep above comes before the spawn, so it cannot touch the new actor, whose own
    // flag is set below.
    CAppDevActorPanel* pkPanel = CAppDevActorPanel::GetInstance();
    CAppObjectBase* pkActor = pkPanel ? pkPanel->SpawnAt(kPoint.x, kPoint.y, kPoint.z) : nullptr;
    if (!pkActor)
        return false;
    if (auto* pkSpawned = NiCastTo<CAppActorBase>(pkActor))
        pkSpawned->SetTimedStateFlag(m_spDialog && m_spDialog->IsSoundLoop() ? 0 : 1);
    CAppEffectToolState::PrepareSpawnedActor(pkActor);
    if (NiIsKindOf(CAppAvatarActor::ms_kTypeRecord, pkActor))
    {
        // The tool's keys and tests act on the avatar; the target camera orbits it.
        SetAvatar(pkActor);
        CAppTownIdleState::AttachAvatar(CAppFrameTimer::GetGlobal().GetAccumTime());
    }
    if (CAppActorPool* pkPool = CAppActorPool::GetInstance())
        pkPool->SetMainActor(NiCastTo<CAppActorBase>(pkActor));
    if (auto* pkCallback = NiCastTo<CAppCallbackActor>(pkActor))
        pkCallback->ChangeActionState(0, 0, 0);
    if (m_spDialog)
        m_spDialog->SetModelNameText(DevModelName(pkActor).c_str());
    return true;
}

bool CAppDevEffectTestState::PickModel()
{
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    CAppObjectBase* pkObject = nullptr;
    if (!kHooks.m_pfnPick || kHooks.m_pfnPick(kPoint, pkObject, true, true) != 1 || !pkObject)
        return false;
    CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
    if (!pkActor)
        return false;
    if (CAppActorPool* pkPool = CAppActorPool::GetInstance())
        pkPool->SetMainActor(pkActor);
    if (m_spDialog)
        m_spDialog->SetModelNameText(DevModelName(pkActor).c_str());
    return true;
}

void CAppDevEffectTestState::RemoveAvatarActor()
{
    // The base call removes the avatar and returns the actor to take over, which replaces the
    // removed one as the pool's main actor.
    CAppActorBase* pkNext = CAppBaseToolState::RemoveAvatarActor();
    if (CAppActorPool* pkPool = CAppActorPool::GetInstance())
        pkPool->SetMainActor(pkNext);
}

bool CAppDevEffectTestState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // The console has first claim on every message: what it takes never reaches the spawn, delete
    // and pick handling below.
    if (OnConsoleMessage(hWnd, uiMsg, wParam, lParam))
        return true;
    // The ground point and the pick are taken under the cursor: the world input follows the mouse.
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    if (uiMsg == WM_MOUSEMOVE && kHooks.m_pfnInputMessage)
        kHooks.m_pfnInputMessage(hWnd, uiMsg, wParam, lParam);
    if (uiMsg == WM_CHAR && wParam == '1')
    {
        // A focused edit box takes typed characters first; the key acts on its first press only.
        CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
        if (GetAvatarActor() && pkUI && pkUI->WndProc(hWnd, uiMsg, wParam, lParam))
            return true;
        if (IsFirstPress(lParam))
            SpawnFromPanel();
        // A held key's repeats are taken as well, so they do not fall through to the town test
        // state's own spawn key.
        return true;
    }
    if (uiMsg == WM_KEYDOWN && wParam == VK_DELETE)
    {
        // A focused edit box takes the key first; the key acts on its first press only.
        CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
        if (pkUI && pkUI->WndProc(hWnd, uiMsg, wParam, lParam))
            return true;
        if (IsFirstPress(lParam))
            RemoveAvatarActor();
        return true;
    }
    // Without an avatar, or without Ctrl, the click goes on to the base state; with both it is
    // taken even when the pick finds nothing.
    if (uiMsg == WM_LBUTTONDOWN && GetAvatarActor() && IsKeyDown(VK_CONTROL))
    {
        PickModel();
        return true;
    }
    return CAppTownTestState::WndProc(hWnd, uiMsg, wParam, lParam);
}

eUpdateState CAppDevEffectTestState::Update(float fAccumulateTime, float fDeltaTime)
{
    StepAnimationBar(fAccumulateTime);
    if (m_pkTimeText)
        m_pkTimeText->Update(fAccumulateTime, fDeltaTime);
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
    // The start is dated back by the bar's value, so play goes on from where the bar stands: at
    // time 12 with the bar at 0.5 the start is 11.5, and a step at 12.25 gives 0.75. fTime must be
    // on the same clock as the time Update receives.
    m_fStartTime = fTime - GetAnimationBarValue();
    m_fLength = fLength;
    if (m_pkBar)
        m_pkBar->SetRange(CAppNumericData::FloatBits(0.0f), CAppNumericData::FloatBits(fLength),
                          CAppNumericData::FloatBits(0.01f));
    if (m_pkSlider)
        m_pkSlider->SetRange(0.0, fLength, 0.01);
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
        // Resuming dates the start back by the value kept at the pause, so the pause itself does
        // not count: 0.8 kept and resumed at 30 gives 29.2, and the elapsed time goes on from 0.8.
        m_fStartTime = CAppFrameTimer::GetGlobal().GetAccumTime() - m_fPausedAt;
        m_bRunning = true;
    }
    m_bPaused = bPaused;
}

void CAppDevEffectTestState::StepAnimationBar(float fTime)
{
    // A start time of exactly 0 marks a stopped bar, whose value this step then leaves as it is.
    if (m_fStartTime != 0.0f)
    {
        // While paused the start moves along with the clock, keeping the elapsed time equal to the
        // bar's value.
        if (m_bPaused)
            m_fStartTime = fTime - GetAnimationBarValue();
        else
        {
            const float fElapsed = fTime - m_fStartTime;
            if (fElapsed < m_fLength)
                SetAnimationBarValue(fElapsed);
            else if (m_spDialog && m_spDialog->IsAniLoop())
            {
                // The bar goes to 0 before the replay because StartAnimationBar subtracts its
                // value; a leftover value would make the next run start partway through.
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
    // m_fLastPassed starts at -1, below the bar's range, so the first step passes even a 0. It
    // changes only when a dialog took the value.
    if (fValue != m_fLastPassed && m_spDialog)
    {
        m_spDialog->SetKeyTimeText(fValue);
        m_fLastPassed = fValue;
    }
    // Unlike the key time, the text is rewritten on every step, changed or not; 0.5 shows as
    // 0.500000.
    if (m_pkTimeText)
    {
        char acTime[64];
        std::snprintf(acTime, sizeof(acTime), "%f", fValue);
        m_pkTimeText->SetText(acTime, true);
    }
}
