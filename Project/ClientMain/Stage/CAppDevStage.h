// CAppDevStage: stage type 5, the offline developer stage on a map given by name: its states are the effect test
// (3), the sea effect test (4) and the NPC placement (5), created in this order with the map name. Main thread.
#pragma once

#include "CAppStageBase.h"
#include "NiRefString.h"

class CAppDevStage : public CAppStageBase
{
    NiDeclareTypeRecord(CAppDevStage, CAppStageBase)

public:
    static constexpr int32_t STAGE_ID = 5;

    explicit CAppDevStage(const char* pcMapName);
    ~CAppDevStage() override;

    // True when CreateStates succeeds.
    bool Initialize() override;
    // The three states in order; the first refused one ends the creation with false (those added stay).
    bool CreateStates() override;
    // The base Terminate; the sail spray the sea effect test loaded is freed.
    void Terminate() override;

    const char* GetMapName() const { return m_kMapName.GetText() ? m_kMapName.GetText() : ""; }

private:
    NiRefString m_kMapName;
};
