// CAppClientObjectInputLinks: the client's answers to what the avatar, the actor pool, the registry and the skill
// casting ask of the player's input (CAppObjectInputServices): the keyboard, the input controller, the target tracker
// and the landmark effects. The input controller's queued move request is not built yet: it answers through its named
// stand-in (CAppUnansweredServices). Installed with the other object links at start-up
// (CAppClientObjectLinks). Main thread.
#pragma once

#include "CAppObjectInputServices.h"

class CAppClientObjectInputLinks : public CAppObjectInputServices
{
public:
    // The keyboard's Shift key.
    bool IsShiftDown() override;
    // Not built yet: a move request is taken as sent.
    bool SendQueuedMoveRequest() override;
    // The input controller's move mode back to idle.
    void ResetInputMoveMode() override;
    // A new main actor ends the input controller's area-skill targeting.
    void OnMainActorChanged(CAppActorBase* pkActor) override;
    // The hovered-object tracker forgets an object the registry lost.
    void ForgetHoveredObject(uint32_t uiObjectID) override;
    void HideLandMark() override;
};
