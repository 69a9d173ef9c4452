// CAppShipMotion: turns a ship's scene node towards a destination heading at a fixed turn rate, heels the hull
// into the turn, and moves the node towards a target position (mode 1, ships the server moves) or straight ahead
// at its own speed (mode 0, the local player's ship), checking each step against the sea's walkable mesh.
// Headings follow the engine's z rotation; a ship travels along (-sin h, -cos h, 0). Owned by its ship; main
// thread.
#pragma once

#include "CAppCameraShakeInfo.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

class CAppActorBase;
class CAppMoveAgent;

// The walkable mesh a ship's steps are checked against (the path engine's sea mesh).
class CAppShipMesh
{
public:
    virtual ~CAppShipMesh() = default;
    virtual bool Accepts(const NiVector3& kPosition) const = 0;
    // The nearest allowed point of a position; false when the mesh has none.
    virtual bool Nearest(const NiVector3& kPosition, NiVector3& kOut) const = 0;
};

class CAppShipMotion
{
public:
    static constexpr float DEFAULT_TURN_RATE = 0.17453292f; // 10 degrees a second
    static constexpr float TURN_EPSILON = 0.001f;
    static constexpr float MAX_ROLL = 1.5707964f * 0.15f; // 0.2356
    static constexpr float ROLL_DECAY = 0.95f;
    static constexpr float MIN_ROLL = 1.0e-6f;

    CAppShipMotion(NiNode* pkNode, CAppActorBase* pkOwner);

    void SetAgent(CAppMoveAgent* pkAgent) { m_pkAgent = pkAgent; }
    CAppMoveAgent* GetAgent() const { return m_pkAgent; }
    void SetMesh(const CAppShipMesh* pkMesh) { m_pkMesh = pkMesh; }
    void SetModelRoot(NiNode* pkRoot);
    NiNode* GetModelRoot() const { return m_pkModelRoot; }

    void SetMode(int32_t iMode) { m_iMode = iMode; }
    int32_t GetMode() const { return m_iMode; }
    void SetTurnRate(float fRate) { m_fTurnRate = fRate; }
    float GetTurnRate() const { return m_fTurnRate; }
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    float GetSpeed() const { return m_fSpeed; }
    // Stores the heading and turns the node to it at once, without heel.
    void SetHeading(float fHeading);
    float GetHeading() const { return m_fHeading; }
    bool SetDestHeading(float fHeading)
    {
        m_fDestHeading = fHeading;
        return true;
    }
    float GetDestHeading() const { return m_fDestHeading; }
    void SetTargetPosition(const NiVector3& kPosition) { m_kTarget = kPosition; }
    const NiVector3& GetTargetPosition() const { return m_kTarget; }
    // The node's translation; the agent is placed there too.
    void SetPosition(const NiVector3& kPosition);
    void SetShake(const CAppCameraShakeInfo& kShake) { m_kShake = kShake; }
    const CAppCameraShakeInfo& GetShakeRecord() const { return m_kShake; }
    float GetShakeValue() const { return m_fShakeValue; }
    NiVector3 GetForward() const;
    NiVector3 GetSide() const;
    void SetRollEnabled(bool bOn) { m_bRollEnabled = bOn; }
    void SetMeshCheck(bool bOn) { m_bMeshCheck = bOn; }
    bool IsStuck() const { return m_bStuck; }
    float GetRollAngle() const { return m_fRollAngle; }

    void Update(float fTime, float fDelta);

private:
    // The heel rotation about the model's y axis.
    static NiMatrix3x3 Heel(float fAngle);
    // The step's position in mode 0 after the mesh's verdict.
    NiVector3 CheckedStep(const NiVector3& kFrom, const NiVector3& kTo, const NiVector3& kFront, float fStep);

    int32_t m_iMode = 1;
    CAppActorBase* m_pkOwner;
    NiRefPtr<NiNode> m_spNode;
    NiNode* m_pkModelRoot = nullptr;
    float m_fTurnRate = DEFAULT_TURN_RATE;
    float m_fHeading = 0.0f;
    float m_fDestHeading = 0.0f;
    NiMatrix3x3 m_kRoll = NiMatrix3x3::IDENTITY;
    float m_fRollAngle = 0.0f;
    CAppMoveAgent* m_pkAgent = nullptr;
    const CAppShipMesh* m_pkMesh = nullptr;
    float m_fSpeed = 0.0f;
    NiVector3 m_kTarget{0.0f, 0.0f, 0.0f};
    CAppCameraShakeInfo m_kShake;
    float m_fShakeValue = 0.0f;
    bool m_bRollEnabled = true;
    bool m_bMeshCheck = true;
    bool m_bStuck = false;
};
