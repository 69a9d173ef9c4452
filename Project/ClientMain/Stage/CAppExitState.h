// CAppExitState: the base of the world stages' exit states. A command or a server message that changes the stage
// hands its stage-change command to the exit state as the pending command and moves the stage to this state; the
// exit state does its own work over one or more frames and then posts the command to lane 0 of the command queue,
// which runs it in the next idle update. Main thread.
#pragma once

#include "CAppStageStateBase.h"

class CAppCommandBase;

class CAppExitState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppExitState, CAppStageStateBase)

public:
    CAppExitState() = default;
    ~CAppExitState() override;

    // Deletes the command pending so far (unrun) and keeps the new one (null clears it); the state owns it.
    virtual void SetPendingCommand(CAppCommandBase* pkCommand);
    // Posts the pending command, if any, to lane 0 of the command queue (which owns it from then on).
    void PostPendingCommand();

    CAppCommandBase* GetPendingCommand() const { return m_pkPendingCommand; }

protected:
    // The loading screen of the pending command's destination map, its bar at 0. Without a pending command the
    // screen opens without a map picture and the missing command is logged.
    void OpenLoadingScreen();
    static void CloseLoadingScreen();
    static void DrawLoadingScreen(NiRenderer* pkRenderer);

private:
    CAppCommandBase* m_pkPendingCommand = nullptr;
};
