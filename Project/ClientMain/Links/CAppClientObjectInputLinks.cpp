/*
 * Answers input questions from the keyboard state and passes resets on to the input controller,
 * the target tracker and the landmark effects. Controller and landmark calls do nothing while
 * their system has no instance.
 */
#include "CAppClientObjectInputLinks.h"

#include "CAppInputController.h"
#include "CAppLandMarkEffectManager.h"
#include "CAppTargetTracker.h"
#include "CAppUnansweredServices.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

bool CAppClientObjectInputLinks::IsShiftDown()
{
    // The high bit of GetKeyState means held down; the low bit is only the toggle state, so a
    // result of 0x0001 masks to 0 and counts as up.
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

bool CAppClientObjectInputLinks::SendQueuedMoveRequest()
{
    ReportNotBuilt(CAppUnanswered::eQueuedMoveRequest);
    return true;
}

// The controller's move mode back to idle (a refused or stopped server move).
void CAppClientObjectInputLinks::ResetInputMoveMode()
{
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->SetMode(CAppInputController::eModeIdle);
}

void CAppClientObjectInputLinks::OnMainActorChanged(CAppActorBase*)
{
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->CancelAreaSkillTargeting();
}

void CAppClientObjectInputLinks::ForgetHoveredObject(uint32_t uiObjectID)
{
    CAppTargetTracker::GetInstance()->ForgetObject(int32_t(uiObjectID));
}

void CAppClientObjectInputLinks::HideLandMark()
{
    if (CAppLandMarkEffectManager* pkMarks = CAppLandMarkEffectManager::GetInstancePointer())
        pkMarks->HideLandMark();
}
