// CAppWorldStateHooks: what the world stages' states ask of the client systems that sit above the stage library:
// the input controller (messages, per-frame update, reset, leaving the idle state), the mouse picks of the
// collision mesh, the developer actor spawner and the chat window's lines. The client installs them at start-up;
// an empty entry does nothing (and answers false, nothing or null).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "windef.h"

class CAppObjectBase;
class NiVector3;

struct CAppWorldStateHooks
{
    bool (*m_pfnInputMessage)(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) = nullptr;
    void (*m_pfnInputUpdate)(float fAccumulateTime) = nullptr;
    // CAppInputController::Reset.
    void (*m_pfnInputReset)() = nullptr;
    // The press and follow times forgotten and idle mode (leaving the idle state).
    void (*m_pfnInputLeave)() = nullptr;
    // The right button pressed (WM_RBUTTONDOWN: the target camera's mouse rotation starts) or released
    // (WM_RBUTTONUP: it ends and the mouse capture goes); the input controller's answer.
    bool (*m_pfnRightButton)(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) = nullptr;
    // The object under the mouse is forgotten.
    void (*m_pfnClearHovered)() = nullptr;
    // The camera occluder fader forgets its lists (the map or the state changes).
    void (*m_pfnClearCameraBlock)() = nullptr;
    // The pick under the mouse: kind 0 nothing, 1 object, 3 sea, 4 ground.
    int32_t (*m_pfnPick)(NiVector3& kPoint, CAppObjectBase*& pkObject, bool bUseGround,
                         bool bSkipDeadMonsters) = nullptr;
    bool (*m_pfnGroundPoint)(NiVector3& kPoint) = nullptr;
    // The point of a mouse message becomes the one the picks read, whichever controller then takes the message
    // (the tool states' sea control keeps no mouse point of its own).
    void (*m_pfnTrackCursor)(LPARAM lParam) = nullptr;
    // The developer actor spawner: kind, then an actor at the point (null when none was made).
    void (*m_pfnSpawnerSetKind)(int32_t iKind) = nullptr;
    CAppObjectBase* (*m_pfnSpawnActor)(float fX, float fY, float fZ) = nullptr;
    // The chat form's vertical offset.
    void (*m_pfnSetChatOffsetY)(int32_t iOffsetY) = nullptr;
    // An avatar without a model gets the demo model (until the equipment appearance dresses it).
    void (*m_pfnDressAvatar)(CAppObjectBase* pkAvatar) = nullptr;
    // One chat line of the kind with its sender.
    void (*m_pfnRecvChat)(int32_t iKind, const char* pcText, const char* pcSender) = nullptr;
    // The escape key chain closes its first open window (the port and dock stages' Escape key).
    void (*m_pfnCloseFirstOpen)() = nullptr;

    static CAppWorldStateHooks& Get();
};
