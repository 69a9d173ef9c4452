/*
 * Lets a developer walk through a land map without a server, borrowing the scene, update steps and
 * drawing of the idle state. Entry opens the console, loads the map and its developer layout, and
 * may spawn an avatar at the start position from the map's settings file. Messages pass through
 * the console, the cameras and the UI in that order before this state's own keys and clicks see
 * them. Picking and spawning go through hooks that may be unset, so those paths check them first.
 * Several static helpers hold no state of their own and also serve other developer states.
 */
#include "CAppTownTestState.h"

#include <string>

#include "AppGameAccessors.h"
#include "AppIniUtil.h"
#include "AppTextUtil.h"
#include "CAppAvatarActor.h"
#include "CAppCameraManager.h"
#include "CAppDevConsole.h"
#include "CAppDevSkillPanel.h"
#include "CAppFontManager.h"
#include "CAppFrameTimer.h"
#include "CAppLandMarkEffectManager.h"
#include "CAppLoginSystem.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppMoveAgent.h"
#include "CAppPathManager.h"
#include "CAppRadarSystem.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppScreenSettings.h"
#include "CAppTargetCamera.h"
#include "CAppTownIdleState.h"
#include "CAppUIManager.h"
#include "CAppWorldStateHooks.h"
#include "NiNode.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

namespace
{
// The scene group's node hidden or shown.
void FlipGroup(int32_t iGroup)
{
    // Without a current scene or a node for the group there is nothing to flip, and the call ends
    // quietly.
    CAppSceneBase* pkScene = CAppTownIdleState::CurrentScene();
    NiAVObject* pkNode = pkScene ? pkScene->GetGroupNode(iGroup) : nullptr;
    if (!pkNode)
        return;
    pkNode->SetAppCulled(!pkNode->GetAppCulled());
    // Updates the node at the current time right after its culling flag changes, rather than
    // leaving that to a later scene update.
    pkNode->Update(CAppFrameTimer::GetGlobal().GetAccumTime());
}
} // namespace

// Delegates to the protected constructor, through which derived states supply their own id and
// layout while sharing the rest.
CAppTownTestState::CAppTownTestState(const char* pcMapName) : CAppTownTestState(pcMapName, STATE_ID, "DevInclude.xml")
{
}

// The map name is kept as a string object, but the layout is kept as a bare pointer. Its text must
// therefore outlive the state, as a string literal does.
CAppTownTestState::CAppTownTestState(const char* pcMapName, int32_t iStateID, const char* pcLayout)
    : m_kMapName(pcMapName ? pcMapName : ""), m_pcLayout(pcLayout)
{
    SetStateID(iStateID);
    // No click accepted yet: the first one always counts.
    m_fLastClickTime = -1.0e9f;
}

// When the hook is unset or yields no actor, the present avatar stays as it was and false is
// returned.
bool CAppTownTestState::SpawnAt(float fX, float fY, float fZ)
{
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    if (!kHooks.m_pfnSpawnActor)
        return false;
    CAppObjectBase* pkActor = kHooks.m_pfnSpawnActor(fX, fY, fZ);
    if (!pkActor)
        return false;
    // The new actor has to be the avatar before AttachAvatar runs, because that call is given a
    // time and no actor.
    SetAvatar(pkActor);
    CAppTownIdleState::AttachAvatar(CAppFrameTimer::GetGlobal().GetAccumTime());
    return true;
}

void CAppTownTestState::EnterState()
{
    // Set before anything can fail, so each early return below still leaves a running state with
    // its console open.
    SetUpdateState(eIdleState);
    OpenDevConsole();
    if (!LoadMapForced(GetMapName()))
        return;
    LoadDevLayout(m_pcLayout, 0);
    const CAppMapInfo* pkMap = CAppMapInfoTable::GetInstance()->FindByName(GetMapName());
    if (!pkMap)
        return;
    // The settings file lies beside the map under the same base name: folder "a/" and file name
    // "b" give "a/b.ini".
    const std::string kSettings = std::string(pkMap->GetFolder()) + pkMap->GetFileName() + ".ini";
    const int32_t iX = GetINI_Int(kSettings.c_str(), "START_POS", "X", 0);
    const int32_t iY = GetINI_Int(kSettings.c_str(), "START_POS", "Y", 0);
    const int32_t iZ = GetINI_Int(kSettings.c_str(), "START_POS", "Z", 0);
    // Missing keys read as 0, so three zeros count as no start position. A map can still use 0 on
    // one or two axes: 0, 0, 5 spawns an avatar.
    if (iX == 0 && iY == 0 && iZ == 0)
        return;
    if (CAppWorldStateHooks::Get().m_pfnSpawnerSetKind)
        CAppWorldStateHooks::Get().m_pfnSpawnerSetKind(1);
    // The result is not checked: the account level below is raised even when no avatar could be
    // made. A map without a start position returns earlier and leaves the level alone.
    SpawnAt(float(iX), float(iY), float(iZ));
    if (CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstancePointer())
        pkLogin->SetAccountLevel(DEVELOPER_LEVEL);
}

bool CAppTownTestState::LoadMapForced(const char* pcMapName)
{
    CAppMapLoader* pkLoader = CAppMapLoader::GetInstance();
    // The second argument forces the load. A missing loader counts as failure, and a null name is
    // passed on as an empty one.
    return pkLoader && pkLoader->LoadMap(pcMapName ? pcMapName : "", true);
}

std::string CAppTownTestState::DevLayoutPath(const char* pcLayout)
{
    // A missing path manager or a null layout adds an empty part, so the result is then only the
    // other half of the path.
    return std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szUIXmlPath : "") + (pcLayout ? pcLayout : "");
}

void CAppTownTestState::LoadDevLayout(const char* pcLayout, int32_t iLayer)
{
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->LoadLayout(DevLayoutPath(pcLayout).c_str(), iLayer);
}

void CAppTownTestState::RenderDevConsole(NiRenderer* pkRenderer)
{
    if (CAppDevConsole* pkConsole = CAppDevConsole::GetInstancePointer())
        pkConsole->Render(pkRenderer);
}

void CAppTownTestState::ExitState()
{
    if (CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer())
        pkScenes->ReleaseScene();
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        pkRadar->Release();
}

// Borrows entries of the idle state's step table by index and runs them in the order listed, not
// in numeric order: 15 comes second, and 14 before 10. Entries without a function are skipped. A
// change to that table's order must be carried over to these indices.
eUpdateState CAppTownTestState::Update(float fAccumulateTime, float fDeltaTime)
{
    // Scene, world objects, landmark, UI, cameras, radar: the idle order's entries of the systems this state runs.
    for (int32_t iStep : {1, 15, 3, 4, 14, 10})
        if (const auto pfnRun = CAppTownIdleState::GetUpdateSteps()[iStep].m_pfnRun)
            pfnRun(fAccumulateTime, fDeltaTime);
    // The skill panel is made on the first frame and moves its icons' timers on.
    if (CAppDevSkillPanel* pkSkills = CAppDevSkillPanel::GetInstance())
        pkSkills->Update(fAccumulateTime, fDeltaTime);
    return GetUpdateState();
}

bool CAppTownTestState::OnClick(LPARAM)
{
    const float fNow = CAppFrameTimer::GetGlobal().GetAccumTime();
    // Clicks closer than 0.3 seconds to the last accepted one are refused: after one at 10.0, a
    // click at 10.2 is dropped and one at 10.4 passes. A refused click does not move the stored
    // time, so steady clicking still gets through.
    if (fNow - m_fLastClickTime < CLICK_REPEAT)
        return false;
    // Stored before the checks below, so a click that finds no avatar or no target also starts the
    // interval.
    m_fLastClickTime = fNow;
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    if (!pkAvatar || !kHooks.m_pfnPick || !pkAvatar->GetNode())
        return false;
    NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    CAppObjectBase* pkObject = nullptr;
    // The pick fills in the point and reports what kind of hit it was. Result 1 takes the click
    // without moving the avatar, 4 walks to the point, and other results leave the click
    // unhandled.
    switch (kHooks.m_pfnPick(kPoint, pkObject, true, true))
    {
    case 1:
        return true;
    case 4:
    {
        // Shift replaces the avatar's own speed with the fixed 260. Without Shift the move agent
        // supplies it, or 0 when there is no agent.
        const float fSpeed = IsKeyDown(VK_SHIFT)
                                 ? SHIFT_WALK_SPEED
                                 : (pkAvatar->GetMoveAgent() ? pkAvatar->GetMoveAgent()->GetSpeed() : 0.0f);
        pkAvatar->MoveTo(pkAvatar->GetNode()->GetTranslate(), kPoint, fSpeed);
        return true;
    }
    default:
        return false;
    }
}

bool CAppTownTestState::OnChar(WPARAM wParam)
{
    const bool bCtrl = IsKeyDown(VK_CONTROL);
    switch (wParam)
    {
    case '1':
    {
        NiVector3 kPoint(0.0f, 0.0f, 0.0f);
        // The key counts as handled even when the hook is unset or finds no ground point; then
        // nothing is spawned.
        const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
        if (kHooks.m_pfnGroundPoint && kHooks.m_pfnGroundPoint(kPoint))
            SpawnAt(kPoint.x, kPoint.y, kPoint.z);
        return true;
    }
    case 'G':
    case 'g':
    case 'B':
    case 'b':
    case 'O':
    case 'o':
    case 'T':
    case 't':
    case 'N':
    case 'n':
    {
        if (!bCtrl)
            return false;
        // Setting bit 0x20 turns an upper-case letter into its lower-case form: 'G' is 0x47 and
        // becomes 0x67, 'g'. One comparison per letter is then enough, and 'n', the one left over,
        // selects group 9.
        const char cLower = static_cast<char>(wParam | 0x20);
        FlipGroup(cLower == 'g' ? 0 : cLower == 'b' ? 1 : cLower == 'o' ? 2 : cLower == 't' ? 3 : 9);
        return true;
    }
    case 'W':
    case 'w':
        if (!bCtrl)
        {
            // The form is toggled, yet false is returned, so the caller does not see the message
            // as taken. The map list and light forms below do the same.
            CAppTownIdleState::PostToggleVisible("UID_DEV_FORM_WEAPONLIST");
            return false;
        }
        if (CAppSceneBase* pkScene = CAppTownIdleState::CurrentScene())
            pkScene->SetWireframe(!pkScene->IsWireframe());
        return true;
    case 'M':
    case 'm':
        CAppTownIdleState::PostToggleVisible("UID_DEV_FORM_MAPLIST");
        return false;
    case 'L':
    case 'l':
        CAppTownIdleState::PostToggleVisible("UID_DEFAULTLIGHTFORM");
        return false;
    default:
        return false;
    }
}

void CAppTownTestState::OpenDevConsole()
{
    // The developer state is offline: the console it makes is the only one, and only it enables it.
    CAppDevConsole* pkConsole = CAppDevConsole::GetInstancePointer();
    if (!pkConsole)
    {
        const CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstancePointer();
        const CAppFontManager* pkFonts = CAppFontManager::GetInstancePointer();
        // The console needs a size at creation; without screen settings it gets 1024 by 768, and
        // without a font manager a null font.
        pkConsole = CAppDevConsole::Create(pkScreen ? static_cast<int32_t>(pkScreen->m_uiScreenWidth) : 1024,
                                           pkScreen ? static_cast<int32_t>(pkScreen->m_uiScreenHeight) : 768,
                                           pkFonts ? pkFonts->GetDefaultFont() : nullptr);
    }
    // Also reached when the console already existed, so a disabled one is enabled again.
    if (pkConsole)
        pkConsole->SetEnabled(true);
}

bool CAppTownTestState::OnConsoleMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    CAppDevConsole* pkConsole = CAppDevConsole::GetInstancePointer();
    if (!pkConsole)
        return false;
    // The console sees the message first, so keys typed into it do not reach the avatar or the UI.
    if (pkConsole->WndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    // Ctrl with the key of scan code 0x29 (first press) opens the hidden console.
    if (uiMsg == WM_KEYDOWN && HIWORD(lParam) == CAppDevConsole::TOGGLE_SCAN_CODE && GetKeyState(VK_CONTROL) < 0)
    {
        // The test above compares the whole high word of lParam, which holds flags beside the scan
        // code. A held key sets the previous-state flag and gives 0x4029 instead of 0x29, so
        // auto-repeat does not flip the console back and forth.
        pkConsole->Toggle();
        // The press that opens the console is reported as taken; one that leaves it hidden is
        // passed on.
        return pkConsole->IsShown();
    }
    return false;
}

bool CAppTownTestState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (OnConsoleMessage(hWnd, uiMsg, wParam, lParam))
        return true;
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    if (!pkAvatar)
    {
        // Without an avatar only the spawn key works: everything else is swallowed.
        if (uiMsg == WM_CHAR && wParam == '1' && IsFirstPress(lParam))
            OnChar(wParam);
        return true;
    }
    // Cameras and UI come before the switch, so a click on a window that the UI takes does not
    // also send the avatar walking.
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    if (pkCameras && pkCameras->WndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        if (pkUI->WndProc(hWnd, uiMsg, wParam, lParam))
            return true;
    CAppTargetCamera* pkTarget = pkCameras ? pkCameras->GetTargetCamera() : nullptr;
    switch (uiMsg)
    {
    case WM_MOUSEWHEEL:
        return pkCameras && pkCameras->OnMouseWheel(hWnd, uiMsg, wParam, lParam);
    case WM_LBUTTONDOWN:
        return OnClick(lParam);
    case WM_RBUTTONDOWN:
        if (pkTarget)
        {
            pkTarget->SetMouseRotating(true);
            // Capture keeps mouse messages coming to this window when the drag leaves it.
            // Otherwise the button could be released outside unseen and the camera would go on
            // rotating.
            SetCapture(hWnd);
        }
        return false;
    case WM_RBUTTONUP:
        if (pkTarget)
        {
            pkTarget->SetMouseRotating(false);
            ReleaseCapture();
        }
        return false;
    case WM_KEYDOWN:
        if (wParam == 'W' || wParam == 'A' || wParam == 'D')
            return true;
        if (wParam == 'S')
        {
            pkAvatar->StopMove();
            return true;
        }
        // The movement keys above are handled on auto-repeat too; the keys below act on the first
        // press alone.
        if (!IsFirstPress(lParam))
            return false;
        if (wParam == VK_HOME || wParam == VK_DELETE)
        {
            // With the avatar cleared, the check near the top swallows later messages until the
            // '1' key spawns a new one, apart from those the console takes.
            SetAvatar(nullptr);
            return true;
        }
        return false;
    case WM_KEYUP:
        if (wParam == 'A' || wParam == 'D')
            return true;
        if (wParam == 'W')
        {
            pkAvatar->StopMove();
            return true;
        }
        return false;
    case WM_CHAR:
        return IsFirstPress(lParam) && OnChar(wParam);
    case WM_SYSKEYDOWN:
        if (wParam != VK_F4)
            return false;
        PostMessageA(hWnd, WM_DESTROY, 0, 0);
        return true;
    default:
        return false;
    }
}

void CAppTownTestState::Render(NiRenderer*)
{
    CAppTownIdleState::RenderWorld();
}

void CAppTownTestState::RenderUI(NiRenderer* pkRenderer)
{
    CAppTownIdleState::RenderWorldUI(pkRenderer);
    // Drawn last so that the console lies on top of the UI.
    RenderDevConsole(pkRenderer);
}
