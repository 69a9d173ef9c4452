/*
 * Connects the callers of CAppWorldStateHooks to the client's input, picking, spawner and chat
 * objects through a table of function pointers. Install writes the forwarding functions into the
 * table and sets the path query; Uninstall resets both and destroys the spawner. The forwarders
 * keep no pointer of their own but look their target up on each call, so an input controller made
 * or replaced after Install is still reached. Without a controller or a spawner a call does
 * nothing, or answers false or null.
 */
#include "CAppWorldStateLinks.h"

#include "CAppCollisionMesh.h"
#include "CAppDevActorSpawner.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGameMessageOutput.h"
#include "CAppInputController.h"
#include "CAppWallPathQuery.h"
#include "CAppWorldStateHooks.h"

namespace
{
bool InputMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    CAppInputController* pkInput = CAppInputController::GetInstancePointer();
    return pkInput && pkInput->HandleMessage(hWnd, uiMsg, wParam, lParam);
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

void ClearHovered()
{
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->SetHovered(nullptr);
}

int32_t Pick(NiVector3& kPoint, CAppObjectBase*& pkObject, bool bUseGround, bool bSkipDeadMonsters)
{
    return CAppCollisionMesh::GetInstance()->Pick(kPoint, pkObject, bUseGround, bSkipDeadMonsters);
}

bool GroundPoint(NiVector3& kPoint)
{
    return CAppCollisionMesh::GetInstance()->GetGroundPoint(kPoint);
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

// The third argument is part of the hook's signature and is not used; without an output the line
// is dropped.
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
    kHooks.m_pfnInputReset = InputReset;
    kHooks.m_pfnInputLeave = InputLeave;
    kHooks.m_pfnClearHovered = ClearHovered;
    kHooks.m_pfnPick = Pick;
    kHooks.m_pfnGroundPoint = GroundPoint;
    kHooks.m_pfnSpawnerSetKind = SpawnerSetKind;
    kHooks.m_pfnSpawnActor = SpawnActor;
    kHooks.m_pfnRecvChat = RecvChat;
    CAppPathQuery::Set(&CAppWallPathQuery::GetClientQuery());
}

void CAppWorldStateLinks::Uninstall()
{
    // Assigning a fresh table takes out all the forwarders at once, so a hook added to Install
    // needs no line of its own here.
    CAppWorldStateHooks::Get() = CAppWorldStateHooks();
    CAppPathQuery::Set(nullptr);
    // The two spawner hooks are already out of the table when the spawner goes.
    CAppDevActorSpawner::DestroyInstance();
}
