/*
 * Drives the effect tool: it chooses a main actor, plays the timeline for it and keeps the key
 * dialog in step with both. Spawning, picking and deleting all go through HandOverTimedStates, and
 * a new main actor puts the timeline back to idle. Three values carry the playback: a start time
 * of 0 means idle, the playing flag tells running from paused, and the resume value holds the
 * paused position. Update advances the timeline before it writes the texts, so they show the
 * current frame's position.
 */
#include "CAppEffectToolState.h"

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
#include "CAppCharacterStatusWindow.h"
#include "CAppDataTableManager.h"
#include "CAppDevActorPanel.h"
#include "CAppDevEffectTestState.h"
#include "CAppEffectKeyDialog.h"
#include "CAppFrameTimer.h"
#include "CAppObjectBase.h"
#include "CAppPathManager.h"
#include "CAppSkillWindow.h"
#include "CAppStageManager.h"
#include "CAppTownIdleState.h"
#include "CAppWorldStateHooks.h"
#include "NiApplication.h"
#include "UIStaticText.h"
#include "windows.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

// The dialog receives this while the state is still being built: both base classes are complete by
// then, but m_fShownKeyTime, declared after the dialog, is not set yet.
CAppEffectToolState::CAppEffectToolState(const char* pcMapName)
    : CAppBaseToolState(pcMapName, STATE_ID), m_spDialog(std::make_unique<CAppEffectKeyDialog>(this))
{
}

// Defined here because unique_ptr needs the complete dialog type to delete it, and the header only
// declares that class.
CAppEffectToolState::~CAppEffectToolState() = default;

void CAppEffectToolState::EnterState()
{
    CAppBaseToolState::EnterState();
    // Comes before any spawn in this state, so actors made with the tool load their resources in
    // tool mode.
    CAppActorResourceDataManager::GetInstance()->EnterToolLoad();
    // A failed map load in the base entry still leaves the tool's own set-up, the dialog first.
    if (!m_spDialog->IsCreated() && m_spDialog->CreateWindowOnce())
    {
        ShowWindow(m_spDialog->GetHandle(), SW_SHOW);
        const NiApplication* pkApp = NiApplication::ms_pkCurrentApp;
        CAppDevEffectTestState::PlaceToolDialog(m_spDialog->GetHandle(), pkApp ? pkApp->GetWindowHandle() : nullptr);
    }
    CAppStageManager::GetInstance()->SetWorldType(eWorldTool);
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstance())
    {
        pkSkills->Create();
        pkSkills->SetListMode(0);
    }
}

void CAppEffectToolState::ExitState()
{
    CAppBaseToolState::ExitState();
}

void CAppEffectToolState::SetPlayButtonText(const char* pcText)
{
    m_spDialog->SetPlayButtonText(pcText);
}

void CAppEffectToolState::TogglePlayback()
{
    m_spDialog->OnPlay();
}

void CAppEffectToolState::HandOverTimedStates(CAppObjectBase* pkActor, bool bMakeMain)
{
    // The actor the tool leaves stamps its states again; the one it replays from the start does not.
    if (auto* pkOld = NiCastTo<CAppActorBase>(GetAvatar()))
        pkOld->SetTimedStateFlag(1);
    // The old avatar has to be read before this call, which replaces it. If the same actor is
    // chosen again, its flag goes to 1 and then back to 0, so it still ends as the main actor's
    // flag should.
    if (bMakeMain)
        MakeMainActor(pkActor);
    if (auto* pkNew = NiCastTo<CAppActorBase>(pkActor))
        pkNew->SetTimedStateFlag(0);
}

void CAppEffectToolState::ShowIdentity(const CAppObjectBase* pkActor)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppCharacterResRecord* pkRecord =
        pkActor && pkTables ? pkTables->GetCharacterResRecord(pkActor->GetObjectTableType(), pkActor->GetTableRecord())
                            : nullptr;
    if (!pkRecord)
        return m_spDialog->SetCodeAndFolderText("", "");
    // The record's texts are fixed-size arrays that may be filled to the last byte without a
    // terminator, so strnlen bounds the copy.
    const std::string kCode(pkRecord->m_kHead.m_acCode,
                            strnlen(pkRecord->m_kHead.m_acCode, sizeof(pkRecord->m_kHead.m_acCode)));
    const std::string kModel(pkRecord->m_acModel, strnlen(pkRecord->m_acModel, sizeof(pkRecord->m_acModel)));
    const char* pcTypeFolder =
        g_pkAppPathManager ? g_pkAppPathManager->GetResourcePath(pkActor->GetObjectTableType()) : nullptr;
    // The folder text is plain joining with no separator added: "a/" and "b" give "a/b". If the
    // type folder is unknown, the model folder stands alone.
    m_spDialog->SetCodeAndFolderText(kCode.c_str(), ((pcTypeFolder ? pcTypeFolder : "") + kModel).c_str());
}

void CAppEffectToolState::ResetPlayback()
{
    // A start time of 0 is the idle mark that StepTimeline tests first, so the timeline stays
    // where it is until playback starts again.
    m_fStartTime = 0.0f;
    m_fResumeValue = 0.0f;
    m_ucPlaying = 0;
    SetTimelineValue(0.0f);
}

void CAppEffectToolState::SetPlayTime(float fSeconds)
{
    SetTimelineValue(fSeconds);
}

void CAppEffectToolState::StepTimeline(float fAccumulateTime)
{
    if (m_fStartTime == 0.0f)
        return;
    if (!m_ucPlaying)
    {
        // Paused: the position is the slider's, and playback resumes from it.
        const float fValue = GetPlayTime();
        SetTimelineValue(fValue);
        m_fResumeValue = fValue;
        // Moves the start time along with the pause so that playback goes on without a jump: with
        // the slider at 0.8 and the time at 50 the start becomes 49.2, and a playing step at 50.1
        // then gives about 0.9.
        m_fStartTime = fAccumulateTime - fValue;
        return;
    }
    // With a start of 100 and a length of 2, time 101.5 shows 1.5. At 102 the elapsed time is no
    // longer below the length, so the end is handled and the position 2 itself is not shown.
    const float fElapsed = fAccumulateTime - m_fStartTime;
    if (fElapsed < m_fLength)
    {
        SetTimelineValue(fElapsed);
        return;
    }
    // Position, start time and playing flag are all cleared before the loop restarts; otherwise
    // TogglePlayback would meet a timeline still marked as playing.
    SetTimelineValue(0.0f);
    m_fStartTime = 0.0f;
    SetPlaying(0); // paused at 0, not idle
    if (m_ucLoop)
        TogglePlayback();
    else
        SetPlayButtonText("Play");
}

eUpdateState CAppEffectToolState::Update(float fAccumulateTime, float fDeltaTime)
{
    StepTimeline(fAccumulateTime);
    if (m_pkTimeText)
    {
        char acTime[64];
        std::snprintf(acTime, sizeof(acTime), "%f", GetPlayTime());
        m_pkTimeText->SetText(acTime, true);
        m_pkTimeText->Update(fAccumulateTime, fDeltaTime);
    }
    // The dialog's key time follows the timeline when it moves; a time typed there stays until it does.
    if (GetPlayTime() != m_fShownKeyTime)
    {
        // The stored value starts at -1, so the first update fills the box even with the timeline
        // at 0. The comparison is exact, so the smallest move overwrites a typed time.
        m_fShownKeyTime = GetPlayTime();
        m_spDialog->SetKeyTimeText(m_fShownKeyTime);
    }
    return CAppBaseToolState::Update(fAccumulateTime, fDeltaTime);
}

void CAppEffectToolState::PrepareSpawnedActor(CAppObjectBase* pkActor)
{
    if (!pkActor)
        return;
    if (NiIsKindOf(CAppAvatarActor::ms_kTypeRecord, pkActor))
    {
        if (CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstance())
        {
            pkStatus->SetStat(30, 690);
            pkStatus->SetStat(14, 100);
            pkStatus->SetStat(20, 400);
            pkStatus->SetMaxACT(SPAWN_ACT);
            pkStatus->SetACT(SPAWN_ACT);
        }
        // Done outside the status window test, so the avatar's id is recorded even when there is
        // no such window.
        SetAvatarObjectID(pkActor->GetObjectID());
    }
    // The maxima go in before the current values, so the 2000 HP and MP are set against 100000 and
    // not against the limits the actor was spawned with.
    pkActor->SetMaxHP(SPAWN_MAX_HP);
    CAppHPChange kChange;
    kChange.m_iNewHP = SPAWN_HP;
    pkActor->ApplyHPChange(kChange);
    pkActor->SetMaxMP(SPAWN_MAX_MP);
    pkActor->SetMP(SPAWN_MP);
}

bool CAppEffectToolState::PickMainActor()
{
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    CAppObjectBase* pkObject = nullptr;
    // Without a pick hook, a result of 1 and an object, the main actor, the dialog texts and the
    // timeline stay as they are.
    if (!kHooks.m_pfnPick || kHooks.m_pfnPick(kPoint, pkObject, true, true) != 1 || !pkObject)
        return true;
    HandOverTimedStates(pkObject);
    ShowIdentity(pkObject);
    ResetPlayback();
    return true;
}

bool CAppEffectToolState::OnKeyDown(WPARAM wParam, LPARAM lParam)
{
    // Repeats from a held key come back unhandled, so holding Delete removes one actor and holding
    // Space posts one command.
    if (!IsFirstPress(lParam))
        return false;
    switch (wParam)
    {
    case VK_SPACE:
        CAppTownIdleState::PostCommand("CID_DEVEFFECT_PLAYANDSTOP", "");
        return true;
    case VK_DELETE:
    {
        // The removal returns the actor that takes over, or null; the timeline is reset only when
        // there is one.
        CAppActorBase* pkNext = RemoveAvatarActor();
        HandOverTimedStates(pkNext);
        if (pkNext)
            ResetPlayback();
        return true;
    }
    default:
        return false;
    }
}

bool CAppEffectToolState::OnChar(WPARAM wParam)
{
    switch (wParam)
    {
    case '1':
    {
        const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
        NiVector3 kPoint(0.0f, 0.0f, 0.0f);
        // If there is no ground point, or the panel spawns nothing, the key still counts as taken
        // and the current main actor is kept.
        if (!kHooks.m_pfnGroundPoint || !kHooks.m_pfnGroundPoint(kPoint))
            return true;
        CAppDevActorPanel* pkPanel = CAppDevActorPanel::GetInstance();
        CAppObjectBase* pkActor = pkPanel ? pkPanel->SpawnAt(kPoint.x, kPoint.y, kPoint.z) : nullptr;
        if (!pkActor)
            return true;
        PrepareSpawnedActor(pkActor);
        // Only an actor with a loaded model resource becomes the main actor the key dialog edits.
        const CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstancePointer();
        HandOverTimedStates(pkActor, pkResources && pkResources->Find(pkActor->GetObjectTableType(),
                                                                      pkActor->GetTableRecord()) != nullptr);
        ShowIdentity(pkActor);
        ResetPlayback();
        return true;
    }
    case '2':
        return PickMainActor();
    default:
        return false;
    }
}

bool CAppEffectToolState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    bool bHandled = false;
    // The base can end a message in two ways, by its return value or through bHandled, and
    // bHandled is the answer in both. It may therefore stop a message and still report it as
    // unhandled.
    if (RouteToBase(hWnd, uiMsg, wParam, lParam, bHandled) || bHandled)
        return bHandled;
    if (!GetAvatar())
        return true; // without an avatar the tool's own keys are swallowed
    // The input hook sees the message before the tool does, so a key it takes does not reach the
    // cases below.
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    if (kHooks.m_pfnInputMessage && kHooks.m_pfnInputMessage(hWnd, uiMsg, wParam, lParam))
        return true;
    switch (uiMsg)
    {
    case WM_KEYDOWN:
        return OnKeyDown(wParam, lParam);
    case WM_CHAR:
        return OnChar(wParam);
    case WM_LBUTTONDOWN:
        // A click without Ctrl picks nothing and is returned as unhandled.
        return IsKeyDown(VK_CONTROL) && PickMainActor();
    default:
        return false;
    }
}
