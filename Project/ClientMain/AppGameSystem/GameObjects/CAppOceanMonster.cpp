/*
 * Moves a sea monster in two layers: the move agent sets the horizontal position and heading, then
 * Update replaces the height with the water's. Until SetupAtSea has made an agent, Update only
 * keeps the node on the water.
 */
#include "CAppOceanMonster.h"

#include "CAppFrameTimer.h"
#include "CAppWaterManager.h"
#include "NiNode.h"

float CAppOceanMonster::TurnSpeedOf(float fTurnDegrees)
{
    return (fTurnDegrees == 0.0f ? DEFAULT_TURN_DEGREES : fTurnDegrees) * 0.017453292f;
}

void CAppOceanMonster::SetupAtSea(const NiVector3& kPosition, float fTurnDegrees)
{
    if (!GetNode())
        SetNode(new NiNode(0));
    GetNode()->SetTranslate(kPosition);
    GetNode()->Update(CAppFrameTimer::GetGlobal().GetAccumTime());
    m_pkAgent = std::make_unique<CAppOceanMoveAgent>(GetNode(), kPosition, TurnSpeedOf(fTurnDegrees));
}

void CAppOceanMonster::Update(float fTime, float fElapsed)
{
    CAppMonsterActor::Update(fTime, fElapsed);
    NiNode* pkNode = GetNode();
    if (!pkNode)
        return;
    if (m_pkAgent)
        m_pkAgent->Update(fTime, fElapsed);
    // Read after the agent's step, because the agent writes its own z to the node; in the other
    // order that z would replace the water height.
    NiVector3 kPosition = pkNode->GetTranslate();
    CAppWaterManager* pkWater = CAppWaterManager::GetInstancePointer();
    kPosition.z = pkWater ? pkWater->GetWaterHeight(NiVector3(kPosition.x, kPosition.y, 0.0f), fTime) : 0.0f;
    pkNode->SetTranslate(kPosition);
    pkNode->Update(fTime);
}
