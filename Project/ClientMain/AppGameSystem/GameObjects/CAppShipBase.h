// CAppShipBase: a ship at sea: the ship motion's speed and headings, the ship state and the quest and PvP marks.
// Here in the form the sea factory and the state flags need; motion, hull, cannons and weapons belong to the
// ship classes. Main thread, or a loader thread under the global lock.
#pragma once

#include "CAppOceanActor.h"

class CAppShipBase : public CAppOceanActor
{
    NiDeclareTypeRecord(CAppShipBase, CAppOceanActor)

public:
    CAppShipBase(AppObjectID uiObjectID, int32_t iTableType) : CAppOceanActor(uiObjectID, iTableType) {}

    void SetMotionHeading(float fHeading) { m_fMotionHeading = fHeading; }
    void SetDestHeading(float fHeading) { m_fDestHeading = fHeading; }
    float GetMotionHeading() const { return m_fMotionHeading; }
    float GetDestHeading() const { return m_fDestHeading; }
    // The ship motion's speed values (set to 0 when the ship sinks).
    void StopMotion() { m_fSpeed = 0.0f; }
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    int32_t GetShipState() const { return m_iShipState; }
    void SetShipState(int32_t iState) { m_iShipState = iState; }
    // Sequence 40 set to its end without playing it (a ship created sunk).
    void SetSinkSequenceToEnd() { m_bSinkAtEnd = true; }
    bool IsSinkSequenceAtEnd() const { return m_bSinkAtEnd; }
    // Places the head display over the model.
    void UpdateHeadHeight() override { SetHeadHeight(GetNode() ? 300.0f : 0.0f); }

private:
    float m_fMotionHeading = 0.0f;
    float m_fDestHeading = 0.0f;
    float m_fSpeed = 0.0f;
    int32_t m_iShipState = 0;
    bool m_bSinkAtEnd = false;
};
