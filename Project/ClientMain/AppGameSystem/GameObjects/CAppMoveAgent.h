// CAppMoveAgent: the movement-agent interface that actors delegate their movement to. An agent owns the actor's
// agent on the pathfinding mesh, writes the actor node's local rotation and translation and reads its world
// rotation. The virtual operations keep a fixed slot order; the land agent walks paths on the mesh.
//
// Owned by its actor; main thread only. Positions are world units (z up), angles radians, speeds units per
// second. Operations that need the mesh answer false or null without one.
#pragma once

#include <cstdint>

#include "NiTypeRecord.h"

class IPFAgent;
class IPFPath;
class NiAVObject;
class NiMatrix3x3;
class NiVector3;

class CAppMoveAgent
{
    NiDeclareRootTypeRecord(CAppMoveAgent)

public:
    // Releases the mesh agent.
    virtual ~CAppMoveAgent();

    // 0 idle, 1 moving, 2 arrived.
    virtual int32_t Update(float fTime, float fFrameTime) = 0;
    virtual void TurnToward(const NiVector3& kDirection, float fFrameTime) = 0;
    virtual bool MoveTo(const NiVector3& kFrom, const NiVector3& kTo, bool bViaFrom) = 0;
    virtual bool PlaceAt(const NiVector3& kPosition, float fHeading);
    virtual bool MoveFromTo(const NiVector3& kFrom, const NiVector3& kTo, float fSpeed) = 0;
    virtual bool SyncPosition(const NiVector3& kPosition, bool bForce);
    virtual void Stop() = 0;
    virtual void SetPosition(const NiVector3& kPosition) = 0;
    virtual void SetHeading(float fHeading) = 0;
    virtual const NiMatrix3x3& GetRotation() const = 0;
    virtual float GetHeading() const = 0;
    virtual void SetSpeed(float fSpeed) = 0;
    virtual float GetSpeed() const = 0;
    virtual void SetTurnSpeed(float fTurnSpeed) = 0;
    virtual float GetTurnSpeed() const = 0;
    virtual NiVector3 GetFrontVector() const = 0;
    virtual NiVector3 GetSideVector() const = 0;
    virtual NiVector3 GetUpVector() const = 0;
    virtual bool SnapToMesh(NiVector3& kPosition);
    // The caller releases the path.
    virtual IPFPath* FindPathTo(const NiVector3& kPosition);
    virtual bool IsMoving() const;

    uint8_t GetFlag() const { return m_ucFlag; }
    void SetFlag(uint8_t ucFlag) { m_ucFlag = ucFlag; }
    IPFAgent* GetMeshAgent() const { return m_pkMeshAgent; }
    NiAVObject* GetOwnerNode() const { return m_pkOwnerNode; }

protected:
    explicit CAppMoveAgent(NiAVObject* pkOwnerNode) : m_pkOwnerNode(pkOwnerNode) {}

    CAppMoveAgent(const CAppMoveAgent&) = delete;
    CAppMoveAgent& operator=(const CAppMoveAgent&) = delete;

    uint8_t m_ucFlag = 0;
    IPFAgent* m_pkMeshAgent = nullptr; // owned
    NiAVObject* m_pkOwnerNode;         // not owned
};
