// CAppPortStage: the stage of stage type 2, where the player's ship lies in a harbour and the port is used through
// its windows in front of one harbour scene shared by every port. Its argument text is the port's map name, used
// only for the loading picture. States: 0 loading, 1 idle, 2 exit. Main thread, under the global lock.
#pragma once

#include "CAppStageBase.h"
#include "NiRefString.h"

class CAppPortStage : public CAppStageBase
{
    NiDeclareTypeRecord(CAppPortStage, CAppStageBase)

public:
    static constexpr int32_t STAGE_ID = 2;

    explicit CAppPortStage(const char* pcMapName);
    ~CAppPortStage() override;

    // Adds the loading, idle and exit states in this order; false at the first one refused.
    bool CreateStates() override;
    void PreRender(NiRenderer* pkRenderer) override;
    // The base destructor still leaves the current state and deletes the states.
    void Terminate() override {}

    const char* GetMapName() const { return m_kMapName.GetText() ? m_kMapName.GetText() : ""; }

    // Adds the states in order; the first refusal deletes it and every state after it. Shared by the harbour
    // stages.
    static bool AddStatesInOrder(CAppStageBase& kStage, CAppStageStateBase* const* ppkStates, int32_t iCount);

private:
    NiRefString m_kMapName;
};
