// CAppStageStateBase: the base of every state of a stage. A stage owns its states and makes exactly one of them
// current; the current state receives the stage's window messages, updates and render passes, and tells the
// stage through its update result when it has finished and which state comes next.
//
// Deleting a state flushes the loader threads' object command queue: low-priority work still waiting is dropped
// unrun and high-priority work runs at once, so no loader command outlives the state that posted it.
// Main thread, under the global lock.
#pragma once

#include <cstdint>

#include "NiRefCountedBase.h"
#include "NiTypeRecord.h"
#include "windef.h"

class NiRenderer;

// The result of every Update of a state and a stage.
enum eUpdateState : int32_t
{
    eIdleState = 0, // keep running
    eEndState = 1,
    eChangeState = 2, // finished: the stage changes to the state's next state id
    eErrorState = 3,  // the stage has no state, or the change failed
    eEndStage = 4,
    eChangeStage = 5
};

class CAppStageStateBase : public NiRefCountedBase
{
    NiDeclareRootTypeRecord(CAppStageStateBase)

public:
    CAppStageStateBase() = default;
    ~CAppStageStateBase() override;

    // True when the message was handled; the base handles nothing.
    virtual bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    // The base returns the stored update result.
    virtual eUpdateState Update(float fAccumulateTime, float fDeltaTime);
    virtual void PreRender(NiRenderer* pkRenderer);
    virtual void Render(NiRenderer* pkRenderer);
    virtual void RenderUI(NiRenderer* pkRenderer);
    virtual void EnterState();
    virtual void ExitState();

    // A key message's first press: a held key's repeats carry the previous-state bit (30).
    static bool IsFirstPress(LPARAM lParam) { return HIWORD(lParam) <= 0x3E80; }

    void SetStateID(int32_t iID) { m_iStateID = iID; }
    int32_t GetStateID() const { return m_iStateID; }
    void SetNextStateID(int32_t iID) { m_iNextStateID = iID; }
    int32_t GetNextStateID() const { return m_iNextStateID; }
    void SetUpdateState(eUpdateState eState) { m_eUpdateState = eState; }
    eUpdateState GetUpdateState() const { return m_eUpdateState; }

private:
    int32_t m_iStateID = 0;
    int32_t m_iNextStateID = 0;
    eUpdateState m_eUpdateState = eIdleState;
};
