// CAppTownTestState: the town stage's developer state (state 3), holding the stage's map name. This form runs and
// draws the world as the idle state does. Main thread.
#pragma once

#include <cstdint>

#include "CAppStageStateBase.h"
#include "NiRefString.h"

class CAppTownTestState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppTownTestState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 3;

    explicit CAppTownTestState(const char* pcMapName);

    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;

    const char* GetMapName() const { return m_kMapName.GetText() ? m_kMapName.GetText() : ""; }

private:
    NiRefString m_kMapName;
};
