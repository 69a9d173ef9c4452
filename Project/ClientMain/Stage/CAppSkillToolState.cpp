/*
 * Runs the skill tool: a tool dialog, the skill window and a test actor placed on the ground by a
 * key. Entering starts the base tool state first and then adds the dialog and the window. Messages
 * go through the base and the input hook before the key is looked at, and the key spawns what the
 * actor panel has selected. The dialog belongs to this state and is told whenever a spawn here
 * changes the main actor.
 */
#include "CAppSkillToolState.h"

#include <cstring>

#include "CAppActorResourceData.h"
#include "CAppDataTableManager.h"
#include "CAppDevActorPanel.h"
#include "CAppDevEffectTestState.h"
#include "CAppEffectToolState.h"
#include "CAppObjectBase.h"
#include "CAppSkillEffectToolDialog.h"
#include "CAppSkillWindow.h"
#include "CAppStageManager.h"
#include "CAppWorldStateHooks.h"
#include "NiApplication.h"
#include "windows.h"

// Only the dialog object is made here; its window is created in EnterState.
CAppSkillToolState::CAppSkillToolState(const char* pcMapName)
    : CAppBaseToolState(pcMapName, STATE_ID),
      m_spDialog(std::make_unique<CAppSkillEffectToolDialog>(CAppSkillEffectToolDialog::MODE_LAND))
{
}

CAppSkillToolState::~CAppSkillToolState() = default;

void CAppSkillToolState::EnterState()
{
    CAppBaseToolState::EnterState();
    CAppActorResourceDataManager::GetInstance()->EnterToolLoad();
    // A window that exists already is kept, and on a later entry it is neither shown again nor
    // moved. The position is set only after a successful creation, when there is a handle to use.
    if (!m_spDialog->IsCreated() && m_spDialog->CreateWindowOnce())
    {
        ShowWindow(m_spDialog->GetHandle(), SW_SHOW);
        NiApplication* pkApp = NiApplication::ms_pkCurrentApp;
        CAppDevEffectTestState::PlaceToolDialog(m_spDialog->GetHandle(), pkApp ? pkApp->GetWindowHandle() : nullptr);
    }
    CAppStageManager::GetInstance()->SetWorldType(eWorldTool);
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstance())
    {
        pkSkills->Create();
        pkSkills->SetListMode(0);
    }
}

eUpdateState CAppSkillToolState::Update(float fAccumulateTime, float fDeltaTime)
{
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer())
        pkSkills->Update(fAccumulateTime, fDeltaTime);
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    if (kHooks.m_pfnInputUpdate)
        kHooks.m_pfnInputUpdate(fAccumulateTime);
    return CAppBaseToolState::Update(fAccumulateTime, fDeltaTime);
}

// The result tells WndProc whether the key was handled, not whether an actor appeared: no ground
// point, no panel or a failed spawn still return true, and only a player class without a record
// returns false.
bool CAppSkillToolState::SpawnSelected()
{
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    if (!kHooks.m_pfnGroundPoint || !kHooks.m_pfnGroundPoint(kPoint))
        return true;
    // Cleared before the type is known, so an actor that is not a player class does not keep the
    // path of the class spawned before it.
    m_spDialog->ClearSkillIniPath();
    CAppDevActorPanel* pkPanel = CAppDevActorPanel::GetInstance();
    if (!pkPanel)
        return true;
    if (pkPanel->GetObjectType() == 0)
    {
        // A player class: its skills fill the skill window's land list.
        const uint16_t usClass = pkPanel->GetRecord();
        const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
        const CAppClassRecord* pkClass = pkTables ? pkTables->GetClassRecord(usClass) : nullptr;
        if (!pkClass)
            return false;
        // The length is bounded by the array, so a name that fills it without an ending zero is
        // not read past its end.
        const std::string kLetter(pkClass->m_acName, strnlen(pkClass->m_acName, sizeof(pkClass->m_acName)));
        m_spDialog->SetSkillIniPath(kLetter.c_str());
        if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstance())
        {
            pkSkills->InitLists(usClass);
            pkSkills->SetListMode(0);
        }
    }
    CAppObjectBase* pkActor = pkPanel->SpawnAt(kPoint.x, kPoint.y, kPoint.z);
    if (!pkActor)
        return true;
    // The actor is prepared before it becomes the main actor, and the dialog is told last, when
    // the new main actor is in place.
    CAppEffectToolState::PrepareSpawnedActor(pkActor);
    MakeMainActor(pkActor);
    m_spDialog->OnMainActorChanged();
    return true;
}

bool CAppSkillToolState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    bool bHandled = false;
    // The base can end the routing in two ways, by its return value or by bHandled, and the caller
    // gets bHandled in both. A message can thus stop here and still be reported as not handled.
    if (RouteToBase(hWnd, uiMsg, wParam, lParam, bHandled) || bHandled)
        return bHandled;
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    if (kHooks.m_pfnInputMessage && kHooks.m_pfnInputMessage(hWnd, uiMsg, wParam, lParam))
        return true;
    if (uiMsg != WM_CHAR || wParam != '1')
        return false;
    return SpawnSelected();
}
