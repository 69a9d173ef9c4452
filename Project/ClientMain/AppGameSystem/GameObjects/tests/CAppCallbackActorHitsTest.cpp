// What an attack result does to the actors it names: a knock-back entry slides the target away over time, and the
// hit effects of the resource rows play at the nodes the rows name.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ActorTestDoubles.h"
#include "AppCharacterTables.h"
#include "CAppActorModelInstance.h"
#include "CAppAttackResult.h"
#include "CAppMonsterActor.h"
#include "CAppUserActor.h"
#include "CombatServices.h"
#include "NiNode.h"

namespace
{
class KnockBackTest : public ActorFixture
{
protected:
    // A monster on the open ground of the "square" mesh, with a model and a real land agent.
    std::unique_ptr<CAppMonsterActor> PlaceMonster(AppObjectID uiID, const NiVector3& kAt)
    {
        auto upActor = std::make_unique<CAppMonsterActor>(uiID);
        upActor->SetupAt(kAt);
        upActor->CreateModel(new CAppActorModelInstance(new NiNode(0), new RecordingAnimation(&m_kTrace)), nullptr);
        upActor->SetActionState(0);
        return upActor;
    }
};

// Runs the actor's frame updates for the seconds in steps of 0.05 s.
void RunFor(CAppActorBase& kActor, float& fTime, float fSeconds)
{
    for (float fDone = 0.0f; fDone < fSeconds - 0.001f; fDone += 0.05f)
    {
        fTime += 0.05f;
        kActor.Update(fTime, 0.05f);
    }
}

TEST_F(KnockBackTest, AnEntrySlidesTheTargetAwayAtItsSpeedAndGoes)
{
    LoadMesh("square");
    std::unique_ptr<CAppMonsterActor> upSource = PlaceMonster(7, NiVector3(300.0f, 1000.0f, 0.0f));
    Registry().Register(7, upSource.get());
    const struct
    {
        bool m_bFirst;        // the sea's first entry, else the entry of the act serial
        uint32_t m_uiSerial;  // the act serial asked for
        float m_fTargetX;     // where the entry ends (from x 500)
        bool m_bStarted;      // an entry was taken
        bool m_bEntryLeft;    // the entry is still there
        float m_fAfterTenth;  // x after 0.1 s
        float m_fAfterSecond; // x after 1 s
    } akCases[] = {
        // 1500 units a second: 150 in a tenth, the whole 600 within the second.
        {false, 42, 1100.0f, true, false, 650.0f, 1100.0f},
        // Another act's serial leaves the entry and the target.
        {false, 41, 1100.0f, false, true, 500.0f, 500.0f},
        // Off the mesh: the entry goes, the target stays.
        {false, 42, 3100.0f, true, false, 500.0f, 500.0f},
        // At sea the first entry goes whatever its serial, without asking the mesh.
        {true, 0, 1100.0f, true, false, 650.0f, 1100.0f},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(std::to_string(kCase.m_uiSerial) + (kCase.m_bFirst ? " first" : " by serial") + " to " +
                     std::to_string(int(kCase.m_fTargetX)));
        std::unique_ptr<CAppMonsterActor> upTarget = PlaceMonster(8, NiVector3(500.0f, 1000.0f, 0.0f));
        Registry().Register(8, upTarget.get());
        upTarget->SetKnockBackA(7, 42, NiVector3(kCase.m_fTargetX, 1000.0f, 0.0f), NiVector3(0.0f, 0.0f, 0.0f));
        const bool bStarted = kCase.m_bFirst ? upTarget->StartFirstKnockBack()
                                             : upTarget->StartKnockBackBySerial(kCase.m_uiSerial, false);
        EXPECT_EQ(bStarted, kCase.m_bStarted);
        EXPECT_EQ(upTarget->GetKnockBackA(0) != nullptr, kCase.m_bEntryLeft);
        float fTime = 10.0f;
        RunFor(*upTarget, fTime, 0.1f);
        EXPECT_NEAR(upTarget->GetNode()->GetTranslate().x, kCase.m_fAfterTenth, 20.0f);
        RunFor(*upTarget, fTime, 0.9f);
        EXPECT_NEAR(upTarget->GetNode()->GetTranslate().x, kCase.m_fAfterSecond, 2.0f);
        EXPECT_NEAR(upTarget->GetNode()->GetTranslate().y, 1000.0f, 2.0f);
        Registry().Unregister(8);
    }
    Registry().Unregister(7);
}

TEST_F(KnockBackTest, AStaggeringKnockBackEndsInTheHitReaction)
{
    LoadMesh("square");
    std::unique_ptr<CAppMonsterActor> upSource = PlaceMonster(7, NiVector3(300.0f, 1000.0f, 0.0f));
    Registry().Register(7, upSource.get());
    for (bool bStagger : {false, true})
    {
        SCOPED_TRACE(bStagger);
        std::unique_ptr<CAppMonsterActor> upTarget = PlaceMonster(8, NiVector3(500.0f, 1000.0f, 0.0f));
        Registry().Register(8, upTarget.get());
        upTarget->SetKnockBackA(7, 42, NiVector3(800.0f, 1000.0f, 0.0f), NiVector3(0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(upTarget->StartKnockBackBySerial(42, bStagger));
        float fTime = 10.0f;
        RunFor(*upTarget, fTime, 1.0f);
        EXPECT_NEAR(upTarget->GetNode()->GetTranslate().x, 800.0f, 2.0f);
        EXPECT_FALSE(upTarget->GetKnockBack().IsMoving());
        EXPECT_EQ(upTarget->GetActionState() == CAppActorBase::ACTION_HIT, bStagger);
        Registry().Unregister(8);
    }
    Registry().Unregister(7);
}

// Effects and sounds with the points they play at.
class HitServices : public CombatServices
{
public:
    struct Played
    {
        std::string m_kName;
        NiVector3 m_kAt;
    };
    void CreateEffectAt(const char* pcFile, float fX, float fY, float fZ, int32_t) override
    {
        m_kPlayedEffects.push_back({pcFile, NiVector3(fX, fY, fZ)});
    }
    void PlaySoundAt(const char* pcFile, const NiVector3& kAt) override { m_kPlayedSounds.push_back({pcFile, kAt}); }
    std::vector<Played> m_kPlayedEffects;
    std::vector<Played> m_kPlayedSounds;
};

class HitEffectTest : public GameObjectsFixture
{
protected:
    void SetUp() override
    {
        GameObjectsFixture::SetUp();
        InstallObjectServices(&m_kHits);
        std::memset(&m_kRow, 0, sizeof m_kRow);
        std::strcpy(m_kRow.m_acDamageDummy, "damage");
        std::strcpy(m_kRow.m_acDamageSound, "hit.wav");
        std::strcpy(m_kRow.m_acCriticalSound, "crit.wav");
        std::strcpy(m_kRow.m_acProjectileDamageDummy, "chest");
        std::strcpy(m_kRow.m_acProjectileDamageEffect, "arrow_hit.nif");
        std::strcpy(m_kRow.m_acProjectileDamageSound, "arrow.wav");
        std::strcpy(m_kRow.m_acProjectileCriticalEffect, "arrow_crit.nif");
        std::strcpy(m_kRow.m_acProjectileCriticalSound, "arrowcrit.wav");
    }

    // A monster at the point with a "damage" node 50 up and a "chest" node 30 up.
    std::unique_ptr<CAppMonsterActor> Make(AppObjectID uiID, const NiVector3& kAt)
    {
        auto upActor = std::make_unique<CAppMonsterActor>(uiID);
        upActor->SetNode(new NiNode(0));
        for (const auto& kDummy : {std::pair<const char*, float>{"damage", 50.0f}, {"chest", 30.0f}})
        {
            NiNode* pkDummy = new NiNode(0);
            pkDummy->SetName(kDummy.first);
            pkDummy->SetTranslate(NiVector3(0.0f, 0.0f, kDummy.second));
            upActor->GetNode()->AddChildNode(pkDummy);
        }
        upActor->GetNode()->SetTranslate(kAt);
        upActor->GetNode()->Update(0.0f);
        upActor->SetCharacterResRecord(&m_kRow);
        return upActor;
    }

    static CAppAttackResult Hit(int32_t iDamage, bool bCritical)
    {
        CAppAttackResult kResult(7, 8);
        kResult.SetDamage(iDamage);
        kResult.SetCritical(bCritical ? 1 : 0);
        return kResult;
    }

    HitServices m_kHits;
    CAppCharacterResRecord m_kRow;
};

TEST_F(HitEffectTest, TheTargetShowsTheMeleeDamageEffectAtItsDamageNode)
{
    const struct
    {
        int32_t m_iDamage;
        bool m_bCritical;
        bool m_bHidden;
        const char* m_pcEffect; // null: nothing plays
        const char* m_pcSound;
    } akCases[] = {
        {30, false, false, "Mon_Damage_Melee.nif", "hit.wav"},
        {30, true, false, "Mon_Damage_MeleeCri.nif", "crit.wav"},
        {0, false, false, nullptr, nullptr},
        {30, false, true, nullptr, nullptr},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(std::to_string(kCase.m_iDamage) + (kCase.m_bCritical ? " critical" : "") +
                     (kCase.m_bHidden ? " hidden" : ""));
        m_kHits.m_kPlayedEffects.clear();
        m_kHits.m_kPlayedSounds.clear();
        std::unique_ptr<CAppMonsterActor> upTarget = Make(8, NiVector3(100.0f, 200.0f, 0.0f));
        upTarget->GetNode()->SetAppCulled(kCase.m_bHidden);
        upTarget->ShowDamageEffect(Hit(kCase.m_iDamage, kCase.m_bCritical));
        if (!kCase.m_pcEffect)
        {
            EXPECT_TRUE(m_kHits.m_kPlayedEffects.empty());
            EXPECT_TRUE(m_kHits.m_kPlayedSounds.empty());
            continue;
        }
        ASSERT_EQ(m_kHits.m_kPlayedEffects.size(), 1u);
        EXPECT_EQ(m_kHits.m_kPlayedEffects[0].m_kName, kCase.m_pcEffect);
        EXPECT_EQ(m_kHits.m_kPlayedEffects[0].m_kAt, NiVector3(100.0f, 200.0f, 50.0f));
        ASSERT_EQ(m_kHits.m_kPlayedSounds.size(), 1u);
        EXPECT_EQ(m_kHits.m_kPlayedSounds[0].m_kName, kCase.m_pcSound);
        EXPECT_EQ(m_kHits.m_kPlayedSounds[0].m_kAt, NiVector3(100.0f, 200.0f, 50.0f));
    }
    // Without a resource row nothing plays.
    m_kHits.m_kPlayedEffects.clear();
    CAppMonsterActor kBare(9);
    kBare.SetNode(new NiNode(0));
    kBare.ShowDamageEffect(Hit(30, false));
    EXPECT_TRUE(m_kHits.m_kPlayedEffects.empty());
}

TEST_F(HitEffectTest, AProjectileAttackerPlaysItsOwnHitEffectOnTheTarget)
{
    std::unique_ptr<CAppMonsterActor> upAttacker = Make(7, NiVector3(0.0f, 0.0f, 0.0f));
    std::unique_ptr<CAppMonsterActor> upTarget = Make(8, NiVector3(400.0f, 0.0f, 0.0f));
    // Only a row that marks a projectile plays its own.
    EXPECT_FALSE(upAttacker->HasOwnHitEffect());
    m_kRow.m_iProjectile = 1;
    EXPECT_TRUE(upAttacker->HasOwnHitEffect());

    NiNode* pkHead = new NiNode(0);
    pkHead->SetTranslate(NiVector3(0.0f, 0.0f, 90.0f));
    upAttacker->GetNode()->AddChildNode(pkHead);
    upAttacker->GetNode()->Update(0.0f);
    upAttacker->SetHeadNode(pkHead);
    for (bool bCritical : {false, true})
    {
        SCOPED_TRACE(bCritical);
        m_kHits.m_kPlayedEffects.clear();
        m_kHits.m_kPlayedSounds.clear();
        upAttacker->ShowHitEffect(Hit(12, bCritical), upTarget.get());
        ASSERT_EQ(m_kHits.m_kPlayedEffects.size(), 1u);
        EXPECT_EQ(m_kHits.m_kPlayedEffects[0].m_kName, bCritical ? "arrow_crit.nif" : "arrow_hit.nif");
        EXPECT_EQ(m_kHits.m_kPlayedEffects[0].m_kAt, NiVector3(400.0f, 0.0f, 30.0f));
        ASSERT_EQ(m_kHits.m_kPlayedSounds.size(), 1u);
        EXPECT_EQ(m_kHits.m_kPlayedSounds[0].m_kName, bCritical ? "arrowcrit.wav" : "arrow.wav");
        EXPECT_EQ(m_kHits.m_kPlayedSounds[0].m_kAt, NiVector3(0.0f, 0.0f, 90.0f));
    }
    // A hidden target shows no hit.
    m_kHits.m_kPlayedEffects.clear();
    upTarget->GetNode()->SetAppCulled(true);
    upAttacker->ShowHitEffect(Hit(12, false), upTarget.get());
    EXPECT_TRUE(m_kHits.m_kPlayedEffects.empty());
}

TEST_F(HitEffectTest, APlayerPlaysItsOwnWithTheCariadStance)
{
    CAppUserActor kPlayer(5);
    EXPECT_FALSE(kPlayer.HasOwnHitEffect());
    kPlayer.SetWeaponCode(4000);
    EXPECT_TRUE(kPlayer.HasOwnHitEffect());
    // Without a weapon of kind 7 worn it shows nothing.
    std::unique_ptr<CAppMonsterActor> upTarget = Make(8, NiVector3(400.0f, 0.0f, 0.0f));
    kPlayer.ShowHitEffect(Hit(12, false), upTarget.get());
    EXPECT_TRUE(m_kHits.m_kPlayedEffects.empty());
}

TEST_F(HitEffectTest, ARangedPlayerWithoutTheCariadPlaysItsRowsProjectileHit)
{
    // The combat result lets a player whose row marks a projectile play its own hit (the target plays none), so
    // the player must show the row's hit without the cariad worn.
    CAppUserActor kPlayer(5);
    kPlayer.SetNode(new NiNode(0));
    kPlayer.SetCharacterResRecord(&m_kRow);
    m_kRow.m_iProjectile = 1;
    ASSERT_TRUE(kPlayer.HasOwnHitEffect());
    std::unique_ptr<CAppMonsterActor> upTarget = Make(8, NiVector3(400.0f, 0.0f, 0.0f));
    kPlayer.ShowHitEffect(Hit(12, true), upTarget.get());
    ASSERT_EQ(m_kHits.m_kPlayedEffects.size(), 1u);
    EXPECT_EQ(m_kHits.m_kPlayedEffects[0].m_kName, "arrow_crit.nif");
    EXPECT_EQ(m_kHits.m_kPlayedEffects[0].m_kAt, NiVector3(400.0f, 0.0f, 30.0f));
    // No damage, no hit.
    m_kHits.m_kPlayedEffects.clear();
    kPlayer.ShowHitEffect(Hit(0, false), upTarget.get());
    EXPECT_TRUE(m_kHits.m_kPlayedEffects.empty());
}
} // namespace
