// CAppObjectInputServices: what the avatar, the actor pool, the registry and the skill casting ask of the player's
// input: the Shift key, the input controller's queued move request and move mode, the area-skill targeting a new main
// actor ends, the hovered-object tracker and the walk marker on the ground. Every operation is pure: the client answers
// them with its input link (CAppClientObjectInputLinks), installed at start-up with the other object links; its start-
// up check names the topic when it is missing. While nothing is installed (the libraries' own tests, a tool)
// CAppObjectInputServicesAbsent answers: the keyboard's Shift key, a move request taken, nothing else. Main thread.
#pragma once

#include <cstdint>

class CAppActorBase;

class CAppObjectInputServices
{
public:
    virtual ~CAppObjectInputServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppObjectInputServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppObjectInputServices* pkServices);
    static bool IsInstalled();

    // A Shift key is held.
    virtual bool IsShiftDown() = 0;
    // The player input controller: sends its queued move request (false when nothing was sent), resets its
    // move mode.
    virtual bool SendQueuedMoveRequest() = 0;
    virtual void ResetInputMoveMode() = 0;
    // The actor pool made the actor the main actor (the input controller ends area-skill targeting).
    virtual void OnMainActorChanged(CAppActorBase* pkActor) = 0;
    // The registry lost the object: the hovered-object tracker forgets it.
    virtual void ForgetHoveredObject(uint32_t uiObjectID) = 0;
    // The local player's walk marker on the ground goes.
    virtual void HideLandMark() = 0;
};

// The stand-in while nothing is installed: the keyboard's Shift key state, a queued move taken as sent, nothing to
// reset, forget or hide. Tests derive their input answers from it.
class CAppObjectInputServicesAbsent : public CAppObjectInputServices
{
public:
    bool IsShiftDown() override;
    bool SendQueuedMoveRequest() override { return true; }
    void ResetInputMoveMode() override {}
    void OnMainActorChanged(CAppActorBase*) override {}
    void ForgetHoveredObject(uint32_t) override {}
    void HideLandMark() override {}
};
