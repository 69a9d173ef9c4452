// CAppOceanMoveAgent: the movement agent of sea actors. It drives the actor node in the horizontal plane straight
// toward a destination at a speed (no navigation mesh at sea) and turns the heading toward the travel direction at
// a limited turn rate; a course change of more than 30 degrees turns within a second when the turn speed is
// slower. Owned by its actor; main thread.
#pragma once

#include "CAppMoveAgent.h"
#include "NiVector3.h"

class CAppOceanMoveAgent : public CAppMoveAgent
{
    NiDeclareTypeRecord(CAppOceanMoveAgent, CAppMoveAgent)

public:
    static constexpr float ARRIVE_DISTANCE = 10.0f;
    static constexpr float INSTANT_SPEED = 10000.0f;
    static constexpr float SYNC_DISTANCE = 200.0f;
    static constexpr float WIDE_TURN = 0.5235988f; // 30 degrees

    // The node is driven, not owned; the turn speed is in radians per second.
    CAppOceanMoveAgent(NiAVObject* pkNode, const NiVector3& kPosition, float fTurnSpeed);

    int32_t Update(float fTime, float fFrameTime) override;
    void TurnToward(const NiVector3& kDirection, float fFrameTime) override;
    // Toward (x, y, 0) at the cruise speed.
    bool MoveTo(const NiVector3& kFrom, const NiVector3& kTo, bool bViaFrom) override;
    // Straight from the node toward the destination; an actor more than 100 off the expected start catches up
    // so that it arrives when it would have from there.
    bool MoveFromTo(const NiVector3& kFrom, const NiVector3& kTo, float fSpeed) override;
    // Forced, or more than 200 away: the destination and the node jump to the position.
    bool SyncPosition(const NiVector3& kPosition, bool bForce) override;
    void Stop() override;
    void SetPosition(const NiVector3& kPosition) override;
    void SetHeading(float fHeading) override;
    const NiMatrix3x3& GetRotation() const override;
    float GetHeading() const override { return m_fHeading; }
    void SetSpeed(float fSpeed) override { m_fSpeed = fSpeed; }
    float GetSpeed() const override { return m_fSpeed; }
    void SetTurnSpeed(float fTurnSpeed) override { m_fTurnSpeed = fTurnSpeed; }
    float GetTurnSpeed() const override { return m_fTurnSpeed; }
    NiVector3 GetFrontVector() const override;
    NiVector3 GetSideVector() const override;
    NiVector3 GetUpVector() const override;

    void SetCruiseSpeed(float fSpeed) { m_fCruiseSpeed = fSpeed; }
    float GetTurnRate() const { return m_fTurnRate; }
    const NiVector3& GetDestination() const { return m_kDestination; }
    const NiVector3& GetVelocity() const { return m_kVelocity; }
    // The heading of a travel direction (models face along the negated y column of their rotation).
    static float HeadingOf(float fDX, float fDY);

private:
    void ApplyHeading(float fHeading);

    NiVector3 m_kDestination{0.0f, 0.0f, 0.0f};
    NiVector3 m_kVelocity{0.0f, 0.0f, 0.0f};
    float m_fTurnSpeed;
    float m_fCruiseSpeed = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fTurnRate;
    float m_fHeading = 0.0f;
};
