// CAppLandMoveAgent: the movement agent of actors on land. Walks paths found by CAppPathEngine on the current
// navigation mesh, turns the owner node toward the direction of travel and keeps it on the ground (the mesh
// height, or the scene's ground within 400 of it).
//
// Owned by its actor; main thread only. Needs CAppPathEngine's instance with a loaded mesh for every mesh
// operation; without one they answer false or null and leave the agent as it was.
#pragma once

#include "CAppMoveAgent.h"
#include "NiVector3.h"
#include "PathFinding.h"

class CAppLandMoveAgent : public CAppMoveAgent
{
    NiDeclareTypeRecord(CAppLandMoveAgent, CAppMoveAgent)

public:
    // The scene's ground height at (x, y) picked downward from z; the world scene installs its own, until then
    // the ground is flat at z 0.
    using GroundHeightFunction = float (*)(float fX, float fY, float fZ);
    static void SetGroundHeightFunction(GroundHeightFunction pfnGround);
    static float GroundHeightAt(float fX, float fY, float fZ);

    // Starts at the node's world translation.
    CAppLandMoveAgent(NiAVObject* pkOwnerNode, int32_t iSize);
    CAppLandMoveAgent(NiAVObject* pkOwnerNode, const NiVector3& kPosition, int32_t iSize);
    ~CAppLandMoveAgent() override;

    int32_t Update(float fTime, float fFrameTime) override;
    void TurnToward(const NiVector3& kDirection, float fFrameTime) override;
    bool MoveTo(const NiVector3& kFrom, const NiVector3& kTo, bool bViaFrom) override;
    bool PlaceAt(const NiVector3& kPosition, float fHeading) override;
    bool MoveFromTo(const NiVector3& kFrom, const NiVector3& kTo, float fSpeed) override;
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
    bool SnapToMesh(NiVector3& kPosition) override;
    IPFPath* FindPathTo(const NiVector3& kPosition) override;
    bool IsMoving() const override { return m_pkActivePath != nullptr; }

    const NiVector3& GetDestination() const { return m_kDestination; }
    // Drops the second leg of a via-from move still to be walked, so a new move replaces the course whole.
    void ClearPending();
    float GetActivePathLength() const { return m_pkActivePath ? m_fPathLength : 0.0f; }
    // 1 when the owner's new direction code equals the previous one, else 0.
    void SetRepeatFlag(int32_t iRepeat) { m_iRepeat = iRepeat; }
    int32_t GetRepeatFlag() const { return m_iRepeat; }
    // The owner's movement input, 0..15.
    void SetDirectionCode(int32_t iCode) { m_iDirectionCode = iCode; }
    int32_t GetDirectionCode() const { return m_iDirectionCode; }
    // The heading value alone; the node is left as it is.
    void SetHeadingValue(float fHeading) { m_fHeading = fHeading; }
    int32_t GetAgentSize() const { return m_iAgentSize; }
    int32_t GetSegmentIndex() const { return m_iSegment; }
    int32_t GetPointCount() const { return m_iPointCount; }
    bool IsTurningEnabled() const { return m_bTurning; }
    const NiVector3& GetCurrentDirection() const { return m_kCurrentDirection; }
    void SetStoredDirection(const NiVector3& kDirection) { m_kCurrentDirection = kDirection; }
    float GetLastGroundPickTime() const { return m_fLastGroundPick; }

    // The heading of a travel direction: models face along the negated Y column of their rotation.
    static float HeadingOf(float fDX, float fDY);

private:
    void Place(const NiVector3& kPosition);
    void Reset();
    NiVector3 PathPoint(int32_t iIndex, float fZ) const;
    void ApplyHeading(float fHeading);

    IPFPath* m_pkFirstLeg = nullptr;
    NiVector3 m_kDestination{0.0f, 0.0f, 0.0f};
    float m_fTurnSpeed;
    float m_fSpeed = 0.0f;
    int32_t m_iPointCount = 0;
    int32_t m_iSegment = 0;
    IPFPath* m_pkSecondLeg = nullptr;
    IPFPath* m_pkActivePath = nullptr;
    bool m_bViaFrom = false;
    float m_fHeading = 0.0f;
    int32_t m_iAgentSize;
    int32_t m_iRepeat = 0;
    int32_t m_iDirectionCode = 15;
    PFPosition m_kStart;
    PFPosition m_kGoal;
    NiVector3 m_kCurrentDirection{0.0f, 0.0f, 0.0f};
    float m_fLastGroundPick = 0.0f;
    bool m_bTurning = true;
    float m_fPathLength = 0.0f;
    float m_fTravelled = 0.0f;
};
