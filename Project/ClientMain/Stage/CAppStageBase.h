// CAppStageBase: the base of every stage (login, town, port, ocean, dock, port war, ocean tutorial and the two
// developer stages). A stage owns its states, exactly one of which is current once the stage runs; it hands each
// window message, update and render pass to the current state and, when that state reports eChangeState,
// changes to the state it names.
//
// Lifecycle: created by the stage manager, Initialize (creates the states, none current), ChangeState (the
// first state), updated and rendered every frame, Terminate and delete when another stage replaces it. The
// destructor ends the current state and deletes every state, so a stage with an empty Terminate still cleans
// up. Main thread, under the global lock.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "CAppStageStateBase.h"
#include "NiTypeRecord.h"
#include "windef.h"

class NiRenderer;

class CAppStageBase
{
    NiDeclareRootTypeRecord(CAppStageBase)

public:
    // State ids of the world stages.
    enum
    {
        eLoading = 0,
        eIdle = 1,
        eExit = 2
    };

    CAppStageBase() = default;
    virtual ~CAppStageBase();
    CAppStageBase(const CAppStageBase&) = delete;
    CAppStageBase& operator=(const CAppStageBase&) = delete;

    // The current state's answer, inside an exception guard (a logged exception answers false); false without a
    // state.
    virtual bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    // The current state's result; on eChangeState the stage changes to the state's next state id (eErrorState when
    // that fails). eErrorState without a current state.
    virtual eUpdateState Update(float fAccumulateTime, float fDeltaTime);
    virtual void PreRender(NiRenderer* pkRenderer);
    virtual void Render(NiRenderer* pkRenderer);
    // Nothing with the UI-render flag cleared; sets the screen-space camera when a frame's target group is in use.
    virtual void RenderUI(NiRenderer* pkRenderer);
    // Creates the states (CreateStates); its result is not used by the stage manager.
    virtual bool Initialize();
    // Ends the current state and deletes every state.
    virtual void Terminate();
    // Appends the state (the stage then owns it); false when a state of the same id exists (the caller keeps the
    // refused state).
    virtual bool AddState(CAppStageStateBase* pkState);
    // The first state in list order with the id, or null.
    virtual CAppStageStateBase* FindState(int32_t iStateID) const;
    // ExitState of the current state, then EnterState of the state with the id (also when it is the current one).
    // False, nothing changed, when the stage has no such state.
    virtual bool ChangeState(int32_t iStateID);
    virtual bool CreateStates();
    virtual void DeleteAllStates();

    void SetStageID(int32_t iID) { m_iStageID = iID; }
    int32_t GetStageID() const { return m_iStageID; }
    CAppStageStateBase* GetCurrentState() const { return m_pkCurrentState; }
    void SetUIRender(uint8_t ucRender) { m_ucUIRender = ucRender; }
    uint8_t GetUIRender() const { return m_ucUIRender; }
    uint32_t GetStateCount() const { return static_cast<uint32_t>(m_kStates.size()); }
    CAppStageStateBase* GetStateAt(uint32_t uiIndex) const
    {
        return uiIndex < m_kStates.size() ? m_kStates[uiIndex] : nullptr;
    }

protected:
    // AddState for each state in order; the first refusal (or a null state) ends the work and the states from it on
    // are deleted. True when all were added.
    bool AddStatesInOrder(std::initializer_list<CAppStageStateBase*> kStates);

private:
    int32_t m_iStageID = -1;
    std::vector<CAppStageStateBase*> m_kStates;
    CAppStageStateBase* m_pkCurrentState = nullptr;
    uint8_t m_ucUIRender = 1;
};
