// A launched projectile flies to its target's hit node at its speed, takes results routed to it while it flies,
// and on arrival shows the result effect, applies every result and leaves its attacker's fired list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CAppAttackEvent.h"
#include "CAppAttackEventQueue.h"
#include "CAppAttackEventTarget.h"
#include "CAppAttackResult.h"
#include "CAppFiredAttack.h"
#include "CAppMonsterActor.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppProjectileEffect.h"
#include "NiNode.h"

namespace
{
class ProjectileServices : public CAppObjectServices
{
public:
    CAppAttackProjectile* CreateProjectileEffect(const char* pcName, CAppAttackEventQueue* pkQueue,
                                                 uint32_t uiAttackerID, int32_t iKey, int32_t iIndex,
                                                 uint8_t ucFlag) override
    {
        m_spProjectile.reset(
            new CAppProjectileEffect(new NiNode(0), pcName, pkQueue, uiAttackerID, iKey, iIndex, ucFlag));
        return m_spProjectile.get();
    }
    void ApplyAttackResult(const CAppAttackResult& kResult) override { m_kDamages.push_back(kResult.GetDamage()); }
    void CreateEffectAt(const char* pcFile, float fX, float, float, int32_t) override
    {
        m_kEffects.push_back(pcFile);
        m_fEffectX = fX;
    }

    std::unique_ptr<CAppProjectileEffect> m_spProjectile;
    std::vector<int32_t> m_kDamages;
    std::vector<std::string> m_kEffects;
    float m_fEffectX = 0.0f;
};

class ProjectileEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetObjectServices(&m_kServices);
        CAppObjectRegistry::GetInstance();
    }
    void TearDown() override
    {
        m_kServices.m_spProjectile.reset();
        CAppObjectRegistry::GetInstance()->Clear();
        CAppObjectRegistry::DestroyInstance();
        SetObjectServices(nullptr);
    }

    ProjectileServices m_kServices;
};

TEST_F(ProjectileEffectTest, FliesToTheHitNodeTakesLateResultsAndAppliesThemOnArrival)
{
    CAppMonsterActor kAttacker(1);
    kAttacker.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    CAppMonsterActor kTarget(2);
    kTarget.SetupAt(NiVector3(100.0f, 0.0f, 0.0f));
    NiNode* pkHit = new NiNode(0);
    pkHit->SetName("hit");
    kTarget.GetNode()->AddChildNode(pkHit);
    kTarget.GetNode()->Update(0.0f, true);
    kAttacker.GetNode()->Update(0.0f, true);
    CAppObjectRegistry::GetInstance()->Register(1, &kAttacker);
    CAppObjectRegistry::GetInstance()->Register(2, &kTarget);

    CAppAttackEvent::Names kNames;
    kNames.m_pcProjectile = "arrow.nif";
    kNames.m_pcTargetResultEffect = "boom.nif";
    NiRefPtr<CAppAttackEvent> spEvent = new CAppAttackEvent(&kAttacker, 5, false, 0, 100.0f, 1, kNames);
    CAppAttackEventTarget* pkTarget = spEvent->AddActorTarget(kAttacker.GetNode(), 2, pkHit, 0);
    auto* pkResult = new CAppAttackResult(1, 2);
    pkResult->SetDamage(40);
    pkTarget->AddResult(pkResult);
    CAppAttackEventQueue& kQueue = kAttacker.GetAttackEvents();
    kQueue.Register(spEvent);
    kQueue.Update(0.0f, 0.0f);
    CAppProjectileEffect* pkProjectile = m_kServices.m_spProjectile.get();
    ASSERT_NE(pkProjectile, nullptr);
    ASSERT_NE(kQueue.FindFired(5, 0), nullptr);
    EXPECT_EQ(pkProjectile->GetResultCount(), 1u);

    // Halfway after half a second at 100 units a second; a result that arrives now rides along.
    EXPECT_TRUE(pkProjectile->Update(0.5f, 0.5f));
    EXPECT_NEAR(pkProjectile->GetPosition().x, 50.0f, 1e-3f);
    auto* pkLate = new CAppAttackResult(1, 2);
    pkLate->SetDamage(7);
    kQueue.FindFired(5, 0)->AddResult(pkLate);
    EXPECT_TRUE(m_kServices.m_kDamages.empty());

    EXPECT_FALSE(pkProjectile->Update(1.1f, 0.6f));
    EXPECT_EQ(m_kServices.m_kDamages, (std::vector<int32_t>{40, 7}));
    EXPECT_EQ(m_kServices.m_kEffects, (std::vector<std::string>{"boom.nif"}));
    EXPECT_FLOAT_EQ(m_kServices.m_fEffectX, 100.0f);
    EXPECT_EQ(kQueue.FindFired(5, 0), nullptr);
}

TEST_F(ProjectileEffectTest, AProjectileWhoseTargetIsGoneLandsAtTheLastGoalAndOutlivesItsAttacker)
{
    auto spAttacker = std::make_unique<CAppMonsterActor>(1);
    spAttacker->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    CAppObjectRegistry::GetInstance()->Register(1, spAttacker.get());
    NiNode kStart(0);
    NiNode kHit(0);
    kHit.SetTranslate(NiVector3(0.0f, 30.0f, 0.0f));
    kHit.Update(0.0f, true);
    CAppProjectileEffect kProjectile(nullptr, "arrow.nif", &spAttacker->GetAttackEvents(), 1, 3, 0, 0);
    kProjectile.SetResultNames(nullptr, nullptr, "miss.nif", nullptr, nullptr);
    kProjectile.SetTargetActor(&kStart, &kHit, 9, 0.0f, 0);
    kProjectile.AddAttackResult(nullptr);
    // The attacker goes while the projectile flies; its queue is not touched any more.
    CAppObjectRegistry::GetInstance()->Unregister(1);
    spAttacker.reset();
    EXPECT_FALSE(kProjectile.Update(1.0f, 1.0f));
    EXPECT_NEAR(kProjectile.GetPosition().y, 30.0f, 1e-3f);
    EXPECT_EQ(m_kServices.m_kEffects, (std::vector<std::string>{"miss.nif"}));
    EXPECT_TRUE(m_kServices.m_kDamages.empty());
}
} // namespace
