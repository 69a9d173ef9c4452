// CAppOceanMonster: a monster at sea that is not a ship, built like a land monster but never pooled. It steers
// with the sea movement agent and keeps its node at the water height.
#pragma once

#include "CAppMonsterActor.h"
#include "CAppOceanMoveAgent.h"

#include <memory>

class CAppOceanMonster : public CAppMonsterActor
{
    NiDeclareTypeRecord(CAppOceanMonster, CAppMonsterActor)

public:
    static constexpr float DEFAULT_TURN_DEGREES = 720.0f;

    explicit CAppOceanMonster(AppObjectID uiObjectID) : CAppMonsterActor(uiObjectID) {}

    // The monster update, the agent's step, then the node's z at the water height of its (x, y).
    void Update(float fTime, float fElapsed) override;
    // Places the node and gives it a new sea agent turning at the row's degrees per second (720 for 0).
    void SetupAtSea(const NiVector3& kPosition, float fTurnDegrees);
    CAppOceanMoveAgent* GetSeaAgent() const { return m_pkAgent.get(); }
    // Radians per second of a row's turn speed in degrees per second (0 stands for 720).
    static float TurnSpeedOf(float fTurnDegrees);

private:
    std::unique_ptr<CAppOceanMoveAgent> m_pkAgent;
};
