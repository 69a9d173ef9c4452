// CAppProjectileEffect: one launched projectile of an attack event: a clone of the projectile model that flies from
// its start node to a position or to its target actor's hit node, along a gravity arc (type 0) or a straight line
// (type 1), optionally followed by a tail. A projectile aimed at an actor bends its flight toward the hit node when
// the target moves more than 50 units. On arrival it shows the results it carries on their targets (or, without
// results, the default result effect and sound where it landed) and leaves its attacker's list of fired attacks.
// Results that arrive while it flies are handed to it through that list.
//
// Made by CAppEffectManager::CreateProjectileEffect, which lists it; the manager deletes it when Update answers
// false. It owns its results; the attacker and target are followed by id; the tail belongs to the manager. Main
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CAppAttackProjectile.h"
#include "CAppEffectBase.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

class CAppAttackEventQueue;
class CAppAttackResult;
class CAppObjectBase;
class CAppProjectileTail;

class CAppProjectileEffect : public CAppEffectBase, public CAppAttackProjectile
{
public:
    static constexpr uint32_t NAME_LENGTH = 512;
    // A projectile without a speed (or flight time) flies at this one.
    static constexpr float DEFAULT_SPEED = 1000.0f;
    static constexpr float GRAVITY = 500.0f;
    // The flight time of a target out of reach: the projectile arrives on its first update.
    static constexpr float UNREACHABLE_TIME = -99999.0f;
    static constexpr float HOMING_DISTANCE = 50.0f;
    static constexpr float END_DELAY = 0.8f;
    enum : int32_t
    {
        TYPE_CURVE = 0,
        TYPE_STRAIGHT = 1
    };

    CAppProjectileEffect(NiAVObject* pkModel, const char* pcName, CAppAttackEventQueue* pkQueue, uint32_t uiAttackerID,
                         int32_t iKey, int32_t iIndex, uint8_t ucEffectFlag);
    ~CAppProjectileEffect() override;

    // CAppAttackProjectile
    void SetResultNames(const char* pcTargetEffect, const char* pcTargetSound, const char* pcDefaultEffect,
                        const char* pcDefaultSound, const char* pcTargetNode) override;
    // The value is a speed for callback actors and a flight time for everything else.
    void SetTargetPosition(NiAVObject* pkStart, float fX, float fY, float fZ, float fValue, const char* pcTracer,
                           int32_t iType, bool bBySpeed) override;
    void SetTargetActor(NiAVObject* pkStart, NiAVObject* pkHit, int32_t iTargetID, float fSpeed, const char* pcTracer,
                        int32_t iType) override;
    void AddAttackResult(CAppAttackResult* pkResult) override;

    // CAppEffectBase: the flight; false once it has arrived.
    NiNode* GetRoot() override { return m_spRoot; }
    const char* GetName() const override { return m_kName.c_str(); }
    bool Update(float fTime, float fDeltaTime) override;
    // Starts the model's animations and takes the property and effect states of the root's new parent.
    void Start() override;
    void Destroy() override { delete this; }
    bool IsCullExempt() const override { return false; }

    // The listed shot's model starts its animations now and takes its parent's states (every shot's Start).
    static void StartShotRoot(NiNode* pkRoot);

    // The arc toward the stored target point for a launch speed, or for a flight time.
    void SolveArcForSpeed(float fSpeed);
    void SolveArcForTime(float fTime);
    // The position t seconds after the start.
    NiVector3 PositionAt(float fT) const;
    // Every pending result applied and shown on its target.
    void OnHit(const NiVector3& kPosition);
    void StopTail();

    const NiVector3& GetPosition() const { return m_kPosition; }
    float GetFlightTime() const { return m_fFlightTime; }
    const NiVector3& GetVelocity() const { return m_kVelocity; }
    std::size_t GetResultCount() const { return m_kResults.size(); }
    CAppProjectileTail* GetTail() const { return m_pkTail; }

    // The heading (moved by pi toward 0) and pitch of a flight direction, as the shot models are turned.
    static void YawPitch(const NiVector3& kDirection, float& fYaw, float& fPitch);
    // The turn of a shot model that runs level along the direction: Z(heading) X(-pi/2).
    static NiMatrix3x3 LevelHeading(const NiVector3& kDirection);
    // The registered object of an id; null for a negative id or without a registry.
    static CAppObjectBase* FindObject(int32_t iID);

protected:
    // Shows what the shot brought where it landed.
    virtual void Arrive(const NiVector3& kPosition);
    // The hit effect and sound of one result on its visible target; false when the target has no hit node.
    virtual bool ShowHit(CAppObjectBase& kTarget, const NiVector3& kPosition, bool bSea);
    // What a damaging hit does beyond its effect: a ship rocks away from the shot's side, a critical hit shows its
    // caption, the own ship's hit shakes the camera, a sea monster screams.
    void ShowDamage(CAppObjectBase& kTarget, const CAppAttackResult& kResult, bool bSea);

    std::string m_akNames[5]; // target effect, target sound, default effect, default sound, target node
    std::vector<std::unique_ptr<CAppAttackResult>> m_kResults;
    NiVector3 m_kTarget{0.0f, 0.0f, 0.0f};
    // Whether the effect ends 0.8 s after its arrival time even when it has not arrived.
    bool m_bEnds = true;

    void Launch(NiAVObject* pkStart, const NiVector3& kTarget, int32_t iType);
    void AttachTail(const char* pcTracer);
    // Points the root along the flight.
    void Face(const NiVector3& kPosition);
    // The attacker's fired attack of this projectile goes (the attacker may be gone).
    void LeaveFiredList();

    NiRefPtr<NiNode> m_spRoot;
    std::string m_kName;
    CAppAttackEventQueue* m_pkQueue;
    uint32_t m_uiAttackerID;
    int32_t m_iKey;
    int32_t m_iIndex;
    int32_t m_iTargetID = -1;
    NiRefPtr<NiAVObject> m_spTargetNode;
    CAppProjectileTail* m_pkTail = nullptr;
    NiVector3 m_kStart{0.0f, 0.0f, 0.0f};
    NiVector3 m_kPrevious{0.0f, 0.0f, 0.0f};
    NiVector3 m_kPosition{0.0f, 0.0f, 0.0f};
    NiVector3 m_kDirection{0.0f, 0.0f, 0.0f};
    NiVector3 m_kVelocity{0.0f, 0.0f, 0.0f};
    float m_fHorizontal = 0.0f;
    float m_fFlightTime = 0.0f;
    float m_fStartTime = 0.0f;
    float m_fHomingStart = 0.0f;
    float m_fArrival = 0.0f;
    float m_fEndTime = 0.0f;
    float m_fSpeed = DEFAULT_SPEED;
    int32_t m_iType = TYPE_STRAIGHT;
    bool m_bStarted = false;
    bool m_bHoming = false;
    bool m_bFired = true;
};

// A projectile whose hits attach the target result effect to the target's node named by the target result dummy
// (the sound plays where the shot landed), and which always shows the default result at the target point on
// arrival. It has no end time of its own.
class CAppAttachedHitProjectileEffect : public CAppProjectileEffect
{
public:
    CAppAttachedHitProjectileEffect(NiAVObject* pkModel, const char* pcName, CAppAttackEventQueue* pkQueue,
                                    uint32_t uiAttackerID, int32_t iKey, int32_t iIndex, uint8_t ucEffectFlag);

protected:
    void Arrive(const NiVector3& kPosition) override;
    bool ShowHit(CAppObjectBase& kTarget, const NiVector3& kPosition, bool bSea) override;

private:
    NiAVObject* FindHitNode(CAppObjectBase& kTarget, bool bSea) const;
};
