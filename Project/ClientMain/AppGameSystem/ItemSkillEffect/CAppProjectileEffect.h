// CAppProjectileEffect: one launched projectile of an attack event: a clone of the projectile model that flies in
// a straight line from its start node to a position or to its target actor's hit node at its speed, and on
// arrival shows the result effect and sound there, applies the attack results it carries and leaves its
// attacker's list of fired attacks. Results that arrive while it flies are handed to it through that list.
//
// Made by CAppEffectManager::CreateProjectileEffect, which lists it; the manager deletes it when Update answers
// false. It owns its results; the attacker and target are followed by id. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CAppAttackProjectile.h"
#include "CAppEffectBase.h"
#include "NiNode.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

class CAppAttackEventQueue;
class CAppAttackResult;

class CAppProjectileEffect : public CAppEffectBase, public CAppAttackProjectile
{
public:
    static constexpr uint32_t NAME_LENGTH = 512;
    // A projectile without a speed flies at this one.
    static constexpr float DEFAULT_SPEED = 1000.0f;

    CAppProjectileEffect(NiAVObject* pkModel, const char* pcName, CAppAttackEventQueue* pkQueue, uint32_t uiAttackerID,
                         int32_t iKey, int32_t iIndex, uint8_t ucEffectFlag);
    ~CAppProjectileEffect() override;

    // CAppAttackProjectile
    void SetResultNames(const char* pcTargetEffect, const char* pcTargetSound, const char* pcDefaultEffect,
                        const char* pcDefaultSound, const char* pcTargetNode) override;
    void SetTargetPosition(NiAVObject* pkStart, float fX, float fY, float fZ, float fSpeed, int32_t iType,
                           bool bFromCallbackActor) override;
    void SetTargetActor(NiAVObject* pkStart, NiAVObject* pkHit, int32_t iTargetID, float fSpeed,
                        int32_t iType) override;
    void AddAttackResult(CAppAttackResult* pkResult) override;

    // CAppEffectBase: the flight; false once it has arrived.
    NiNode* GetRoot() override { return m_spRoot; }
    const char* GetName() const override { return m_kName.c_str(); }
    bool Update(float fTime, float fDeltaTime) override;
    void Start() override {}
    void Destroy() override { delete this; }
    bool IsCullExempt() const override { return true; }

    const NiVector3& GetPosition() const { return m_kPosition; }
    std::size_t GetResultCount() const { return m_kResults.size(); }

private:
    // The goal: the target actor's hit node while the target exists, else the last goal.
    NiVector3 FindGoal();
    void Arrive();
    // The attacker's fired attack of this projectile goes (the attacker may be gone).
    void LeaveFiredList();

    NiRefPtr<NiNode> m_spRoot;
    std::string m_kName;
    std::string m_akNames[5]; // target effect, target sound, default effect, default sound, target node
    std::vector<std::unique_ptr<CAppAttackResult>> m_kResults;
    CAppAttackEventQueue* m_pkQueue;
    uint32_t m_uiAttackerID;
    int32_t m_iKey;
    int32_t m_iIndex;
    int32_t m_iTargetID = -1;
    std::string m_kHitNode;
    NiVector3 m_kPosition{0.0f, 0.0f, 0.0f};
    NiVector3 m_kGoal{0.0f, 0.0f, 0.0f};
    float m_fSpeed = DEFAULT_SPEED;
    bool m_bFired = true;
};
