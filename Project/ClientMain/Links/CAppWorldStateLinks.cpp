/*
 * Fills the world states' hook table with small functions that pass each request on to whichever
 * system is alive at that moment. Most look their singleton up on each call and do nothing, or
 * return false or null, when it is absent. Mouse messages leave their position in a shared point,
 * which the ground pick later turns into a ray through the current camera. The same functions also
 * serve the input controller and the ship control, so Uninstall has to clear those pointers as
 * well as the table.
 */
#include "CAppWorldStateLinks.h"

#include "CAppActorBase.h"
#include "CAppCameraBase.h"
#include "CAppCameraBlockFader.h"
#include "CAppCameraManager.h"
#include "CAppCollisionMesh.h"
#include "CAppContextMenuSystem.h"
#include "CAppDevActorSpawner.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGameMessageOutput.h"
#include "CAppInputController.h"
#include "CAppKeyMapTable.h"
#include "CAppMainActorHud.h"
#include "CAppOceanSystem.h"
#include "CAppPickManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppSceneOcean.h"
#include "CAppTargetTracker.h"
#include "CAppUserShipControl.h"
#include "CAppWallPathQuery.h"
#include "CAppWorldStateHooks.h"
#include "NiRayPicker.h"
#include "winuser_wnd.h"

namespace
{
// The mouse point of the last mouse message, in the window's client coordinates.
int32_t s_iMouseX = 0;
// Both halves are written only by TrackCursor and read by GroundPoint, so a ground pick uses the
// last tracked message and not the live cursor.
int32_t s_iMouseY = 0;

void TrackCursor(LPARAM lParam)
{
    // The cast to a signed 16-bit value keeps points left of or above the client area negative: x
    // = -5 arrives as 0xFFFB and would otherwise read as 65531.
    s_iMouseX = static_cast<int16_t>(LOWORD(lParam));
    s_iMouseY = static_cast<int16_t>(HIWORD(lParam));
}

bool InputMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // The range ends before WM_MOUSEWHEEL, whose lParam holds screen and not client coordinates.
    // Tracking comes before the handlers so that a pick made while handling this message already
    // uses its point.
    if (uiMsg >= WM_MOUSEMOVE && uiMsg <= WM_MBUTTONDBLCLK)
        TrackCursor(lParam);
    // A right click on a party entry, the target panel or the own information views opens a context menu first.
    if (CAppContextMenuSystem* pkMenus = CAppContextMenuSystem::GetInstancePointer())
        if (pkMenus->WndProc(hWnd, uiMsg, wParam, lParam))
            return true;
    // Reached only when no context menu took the message; without a controller the message counts
    // as unhandled.
    CAppInputController* pkInput = CAppInputController::GetInstancePointer();
    return pkInput && pkInput->HandleMessage(hWnd, uiMsg, wParam, lParam);
}

bool RightButton(HWND hWnd, UINT uiMsg, WPARAM, LPARAM lParam)
{
    CAppInputController* pkInput = CAppInputController::GetInstancePointer();
    if (!pkInput)
        return false;
    // Any message other than WM_RBUTTONDOWN is treated as the button's release, so the caller must
    // pass only right-button messages.
    return uiMsg == WM_RBUTTONDOWN ? pkInput->OnRButtonDown(hWnd, lParam) : pkInput->OnRButtonUp();
}

void InputUpdate(float fTime)
{
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->Update(fTime);
}

void InputReset()
{
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->Reset();
}

void InputLeave()
{
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->SetMode(CAppInputController::eModeIdle);
}

// The hovered object is held in two places, the input controller and the target tracker. Both are
// cleared so that neither keeps pointing at an object that is going away.
void ClearHovered()
{
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->SetHovered(nullptr);
    CAppTargetTracker::GetInstance()->SetHovered(nullptr);
}

void ClearCameraBlock()
{
    if (CAppCameraBlockFader* pkFader = CAppCameraBlockFader::GetInstancePointer())
        pkFader->ClearLists();
}

// The scene's ground under the mouse point, seen through the current camera: the land's ground group, or the sea
// scene's pick plane (the sea has no ground group).
bool GroundPoint(NiVector3& kPoint)
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    CAppCameraBase* pkCamera = pkCameras ? pkCameras->GetCurrentCamera() : nullptr;
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    CAppPickManager* pkPick = CAppPickManager::GetInstance();
    // On this early exit kPoint is left as the caller passed it, as it also is when the ray hits
    // nothing.
    if (!pkCamera || !pkCamera->GetNiCamera() || !pkScene || !pkPick)
        return false;
    const CAppSceneOcean* pkSea = NiCastTo<CAppSceneOcean>(pkScene);
    // The cast gives null for a scene that is not a sea scene, and that selects the ground group.
    pkPick->SetRoot(pkSea ? pkSea->GetPickObject() : pkScene->GetGroupNode(CAppSceneBase::GROUP_GROUND));
    const NiRayPickHit* pkHit = pkPick->PickFromWindow(pkCamera->GetNiCamera(), s_iMouseX, s_iMouseY, false);
    if (pkHit)
        kPoint = pkHit->m_kPoint;
    // The hit point has been copied by now; after the results are cleared, pkHit is only compared
    // with null. Resetting the root keeps the shared pick manager from holding on to this scene's
    // nodes.
    pkPick->ClearResults();
    pkPick->SetRoot(nullptr);
    return pkHit != nullptr;
}

// What lies under the mouse: the collision mesh's object pick over the scene's ground under the mouse point.
int32_t Pick(NiVector3& kPoint, CAppObjectBase*& pkObject, bool bUseGround, bool bSkipDeadMonsters)
{
    // The ground pick is skipped altogether when bUseGround is false. Otherwise it finishes before
    // PickOverGround is entered, so kPoint already holds the ground hit and the third argument
    // tells whether it is valid.
    return CAppCollisionMesh::GetInstance()->PickOverGround(kPoint, pkObject, bUseGround && GroundPoint(kPoint),
                                                            bSkipDeadMonsters);
}

void SpawnerSetKind(int32_t iKind)
{
    if (CAppDevActorSpawner* pkSpawner = CAppDevActorSpawner::GetInstance())
        pkSpawner->SetKind(iKind);
}

CAppObjectBase* SpawnActor(float fX, float fY, float fZ)
{
    CAppDevActorSpawner* pkSpawner = CAppDevActorSpawner::GetInstance();
    return pkSpawner ? pkSpawner->SpawnAt(fX, fY, fZ) : nullptr;
}

void DressAvatar(CAppObjectBase* pkAvatar)
{
    CAppDevActorSpawner::GiveDemoModel(NiCastTo<CAppActorBase>(pkAvatar));
}

// The sea point under the mouse for click steering.
bool SeaPick(NiVector3& kPoint)
{
    CAppObjectBase* pkObject = nullptr;
    // The object is asked for only because PickSea reports one; a hit of another kind than sea
    // gives false.
    return CAppCollisionMesh::GetInstance()->PickSea(kPoint, pkObject) == CAppCollisionMesh::ePickSea;
}

const char* ShipKeyName(uint32_t uiEntry)
{
    const CAppKeyMapTable* pkKeys = CAppKeyMapTable::GetInstancePointer();
    // Null when there is no key table, so the receiver has to accept a missing name.
    return pkKeys ? pkKeys->GetKey(uiEntry).c_str() : nullptr;
}

// The third argument is ignored, and the line is dropped while the dispatcher has no output.
void RecvChat(int32_t iKind, const char* pcText, const char*)
{
    if (CAppGameMessageOutput* pkOutput = CAppGameMessageDispatcher::GetInstance()->GetOutput())
        pkOutput->AddChatLine(iKind, pcText);
}
} // namespace

void CAppWorldStateLinks::Install()
{
    CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    kHooks.m_pfnInputMessage = InputMessage;
    kHooks.m_pfnInputUpdate = InputUpdate;
    kHooks.m_pfnRightButton = RightButton;
    kHooks.m_pfnInputReset = InputReset;
    kHooks.m_pfnInputLeave = InputLeave;
    kHooks.m_pfnClearHovered = ClearHovered;
    kHooks.m_pfnClearCameraBlock = ClearCameraBlock;
    kHooks.m_pfnPick = Pick;
    kHooks.m_pfnGroundPoint = GroundPoint;
    kHooks.m_pfnTrackCursor = TrackCursor;
    kHooks.m_pfnSpawnerSetKind = SpawnerSetKind;
    kHooks.m_pfnSpawnActor = SpawnActor;
    kHooks.m_pfnRecvChat = RecvChat;
    kHooks.m_pfnDressAvatar = DressAvatar;
    CAppPathQuery::Set(&CAppWallPathQuery::GetClientQuery());
    // The controller gets the same Pick as the hook table, so both routes find the same object
    // under the mouse.
    CAppInputController::SetPickFunction(Pick);
    CAppUserShipControl::SetSeaPickFunction(SeaPick);
    CAppUserShipControl::SetKeyNameSource(ShipKeyName);
    // Comes after the key-name source is set, so that the source is in place when the keys load.
    // Without an ocean system at this moment the step is skipped and not repeated here.
    if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
        pkOcean->GetUserShipControl().LoadKeys();
}

void CAppWorldStateLinks::Uninstall()
{
    // Assigning a fresh table puts every hook back to its default at once, including any added
    // later.
    CAppWorldStateHooks::Get() = CAppWorldStateHooks();
    CAppPathQuery::Set(nullptr);
    CAppInputController::SetPickFunction(nullptr);
    CAppUserShipControl::SetSeaPickFunction(nullptr);
    CAppUserShipControl::SetKeyNameSource(nullptr);
    // The land avatar (the server's or the spawner's) and its model go while the renderer still exists.
    CAppMainActorHud::ReleaseAvatar();
    CAppDevActorSpawner::DestroyInstance();
}
