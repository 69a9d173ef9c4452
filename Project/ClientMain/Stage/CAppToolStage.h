// CAppToolStage: stage type 6, the offline tool stage on a map given by name. It owns the three tool states,
// created in this order with the map name: the effect tool (3), the land skill tool (4) and the sea skill tool
// (5); it enters none of them itself. Main thread.
#pragma once

#include "CAppStageBase.h"
#include "NiRefString.h"

class CAppToolStage : public CAppStageBase
{
    NiDeclareTypeRecord(CAppToolStage, CAppStageBase)

public:
    static constexpr int32_t STAGE_ID = 6;

    explicit CAppToolStage(const char* pcMapName);
    ~CAppToolStage() override;

    // True when CreateStates succeeds.
    bool Initialize() override;
    // The three states in order; the first refused one ends the creation with false (those added stay).
    bool CreateStates() override;
    // The base Terminate; the sail spray the sea skill tool loaded is freed.
    void Terminate() override;

    const char* GetMapName() const { return m_kMapName.GetText() ? m_kMapName.GetText() : ""; }

private:
    NiRefString m_kMapName;
};
