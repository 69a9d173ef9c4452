// CAppDockStage: the stage of stage type 4, the shipyard where the player looks at the current ship from an
// orbiting camera and manages ships and parts through the dock windows, in one dock scene shared by every dock.
// Its argument text is the dock's map name, used only for the loading picture. States: 0 loading, 1 idle, 2 exit.
// Main thread, under the global lock.
#pragma once

#include "CAppStageBase.h"
#include "NiRefString.h"

class CAppDockStage : public CAppStageBase
{
    NiDeclareTypeRecord(CAppDockStage, CAppStageBase)

public:
    static constexpr int32_t STAGE_ID = 4;

    explicit CAppDockStage(const char* pcMapName);
    ~CAppDockStage() override;

    bool CreateStates() override;
    void Terminate() override {}

    const char* GetMapName() const { return m_kMapName.GetText() ? m_kMapName.GetText() : ""; }

private:
    NiRefString m_kMapName;
};
