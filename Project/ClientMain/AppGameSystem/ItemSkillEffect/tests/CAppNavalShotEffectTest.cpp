// The naval weapon shots: the torpedo's run, sinking and arrival, the great cannon shell's hits by projected
// travel, and the thrown mine's arc, landing and rise to the surface, with what each tells its weapon controller.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CAppActorBase.h"
#include "CAppAttackResult.h"
#include "CAppCannonShellEffect.h"
#include "CAppMineThrowEffect.h"
#include "CAppObjectCombatServices.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppTorpedoShotEffect.h"
#include "NiNode.h"

namespace
{
// Steps three naval shots by hand and checks what they ask of the game around them. The fixture
// installs one recording object as the combat, world and effect services and registers a ship
// under id 50. A test then builds a shot, sets it up between two points, may hand it attack
// results, and calls Update with a rising absolute time until it returns false. Damage, effects,
// sounds and weapon releases reach the recorder as ids and strings, so the expectations compare
// plain lists. Clock and sea height stand still unless a test moves them.
class ShotServices : public CAppObjectEffectServicesAbsent,
                     public CAppObjectWorldServicesAbsent,
                     public CAppObjectCombatServicesAbsent
{
public:
    // Separate from the time passed to Update. A shot set up at m_fNow = 2 and updated at 3.0 is
    // one second into its flight, so m_fNow has to be set before Setup.
    float GetGlobalTime() override { return m_fNow; }
    // Copies the target id out, so the list stays valid after the shot has dropped the result.
    void ApplyAttackResult(const CAppAttackResult& kResult) override { m_kApplied.push_back(kResult.GetTargetID()); }
    void CreateEffectAt(const char* pcFile, float fX, float fY, float fZ, int32_t) override
    {
        m_kEffects.push_back(pcFile);
        m_kEffectAt = NiVector3(fX, fY, fZ);
    }
    void PlaySoundAt(const char* pcFile, const NiVector3&) override { m_kSounds.push_back(pcFile); }
    // Recorded as file@node#owner, for example "t_hit.nif@damage#21". The node must exist and have
    // a name, since both go straight into the string.
    void CreateEffectOnNode(const char* pcFile, NiAVObject* pkNode, uint32_t uiOwner) override
    {
        m_kNodeEffects.push_back(std::string(pcFile) + "@" + static_cast<const char*>(pkNode->GetName()) + "#" +
                                 std::to_string(uiOwner));
    }
    // Recorded as ship:weapon:key. The tests expect weapon 0 for the torpedo, 1 for the shell and
    // 2 for the mine.
    void ReleaseWeaponShot(uint32_t uiShip, int32_t iWeapon, int32_t iKey) override
    {
        m_kReleased.push_back(std::to_string(uiShip) + ":" + std::to_string(iWeapon) + ":" + std::to_string(iKey));
    }
    float GetWaterHeight(const NiVector3&) override { return m_fSea; }

    float m_fNow = 0.0f;
    float m_fSea = 0.0f;
    std::vector<int32_t> m_kApplied;
    std::vector<std::string> m_kEffects, m_kSounds, m_kNodeEffects, m_kReleased;
    NiVector3 m_kEffectAt{0.0f, 0.0f, 0.0f};
};

// An actor with a "damage" node (attach node 2).
class TargetActor : public CAppActorBase
{
public:
    // The forced node update after attaching carries the actor's position down to the damage node,
    // which has no offset of its own.
    TargetActor(AppObjectID uiID, const NiVector3& kAt) : CAppActorBase(uiID, 0), m_spDamage(new NiNode)
    {
        SetupAt(kAt);
        m_spDamage->SetName("damage");
        GetNode()->AddChildNode(m_spDamage);
        GetNode()->Update(0.0f, true);
    }
    // Other indices give null, so a hit recorded on "damage" proves that the shot asked for attach
    // node 2.
    NiNode* GetAttachNode(int32_t iIndex) const override { return iIndex == 2 ? m_spDamage.Get() : nullptr; }

private:
    NiRefPtr<NiNode> m_spDamage;
};

constexpr uint32_t SHIP_ID = 50;

class NavalShotTest : public ::testing::Test
{
protected:
    // All three service slots point at the same object, so a test finds everything a shot did in
    // one place. They must be set before a shot is updated.
    void SetUp() override
    {
        CAppObjectCombatServices::Set(&m_kServices);
        CAppObjectWorldServices::Set(&m_kServices);
        CAppObjectEffectServices::Set(&m_kServices);
        CAppObjectRegistry::GetInstance()->Register(SHIP_ID, &m_kShip);
    }
    void TearDown() override
    {
        // The registry and the service slots are global, while the ship and the recorder die with
        // the fixture. Clearing them here keeps the next test from meeting dangling pointers.
        CAppObjectRegistry::GetInstance()->Clear();
        CAppObjectRegistry::DestroyInstance();
        CAppObjectCombatServices::Set(nullptr);
        CAppObjectWorldServices::Set(nullptr);
        CAppObjectEffectServices::Set(nullptr);
    }
    void Register(CAppObjectBase& kObject)
    {
        CAppObjectRegistry::GetInstance()->Register(kObject.GetObjectID(), &kObject);
    }

    ShotServices m_kServices;
    CAppObjectBase m_kShip{SHIP_ID, 0};
};

// The caller owns the returned torpedo. The names are given in the order hit effect, hit sound,
// miss effect, miss sound.
CAppTorpedoShotEffect* NewTorpedo()
{
    auto* pkTorpedo = new CAppTorpedoShotEffect(SHIP_ID, new NiNode);
    pkTorpedo->SetNames("t_hit.nif", "t_hit.wav", "t_miss.nif", "t_miss.wav");
    return pkTorpedo;
}

TEST_F(NavalShotTest, ATorpedoSinksHalfAUnitPerUpdateDownToFiftyAndMissesWhereItPassesItsPoint)
{
    std::unique_ptr<CAppTorpedoShotEffect> spTorpedo(NewTorpedo());
    // The key is what the controller gets back in the release; 7 reappears in "50:0:7" below.
    spTorpedo->SetShotKey(7);
    spTorpedo->Setup(NiVector3(0, 0, 0), NiVector3(1000, 0, 0), 10.0f);
    // Started at the setup's time: an update at that time does nothing.
    EXPECT_TRUE(spTorpedo->Update(0.0f, 0.0f));
    EXPECT_EQ(spTorpedo->GetPosition().z, 0.0f);
    float fTime = 0.0f;
    // 1000 units in 10 s is 100 units a second, so 100 updates of 0.05 s reach x = 500. The depth
    // depends on the number of updates, not on time: 100 times 0.5 gives the full 50.
    for (int n = 1; n <= 100; n++)
    {
        fTime += 0.05f;
        ASSERT_TRUE(spTorpedo->Update(fTime, 0.05f)) << n;
        ASSERT_FLOAT_EQ(spTorpedo->GetPosition().z, -0.5f * float(n)) << n;
    }
    EXPECT_FLOAT_EQ(spTorpedo->GetPosition().x, 500.0f);
    // One update more leaves the depth at 50, which shows the limit holds.
    ASSERT_TRUE(spTorpedo->Update(5.1f, 0.05f));
    EXPECT_FLOAT_EQ(spTorpedo->GetPosition().z, -50.0f);
    EXPECT_TRUE(spTorpedo->GetRoot()->GetTranslate() == spTorpedo->GetPosition());
    // 50 units deep it does not come within 10 units of its end point at the surface: it arrives once it has
    // passed it, and without results it misses there.
    EXPECT_TRUE(spTorpedo->Update(9.95f, 0.05f));
    // Position follows the absolute time: 10.05 s gives x = 1005 although the step passed is just
    // 0.05. At 9.95 s the torpedo was 5 units short and 50 deep, about 50.2 from its end point and
    // outside the 10 unit reach.
    EXPECT_FALSE(spTorpedo->Update(10.05f, 0.05f));
    EXPECT_EQ(m_kServices.m_kEffects, std::vector<std::string>{"t_miss.nif"});
    EXPECT_EQ(m_kServices.m_kSounds, std::vector<std::string>{"t_miss.wav"});
    EXPECT_NEAR(m_kServices.m_kEffectAt.x, 1005.0f, 0.1f);
    EXPECT_TRUE(m_kServices.m_kReleased.empty());
    // Landing alone did not release the shot; the controller is told when the torpedo is
    // destroyed.
    spTorpedo.reset();
    EXPECT_EQ(m_kServices.m_kReleased, std::vector<std::string>{"50:0:7"});
}

TEST_F(NavalShotTest, ATorpedoArrivesAtOnceBehindItsStartWithoutDurationOrWhenATargetVanished)
{
    struct Case
    {
        const char* m_pcName;
        NiVector3 m_kTargetPoint;
        float m_fDuration;
        bool m_bVanishedTarget;
    };
    // Each row has one reason to end at once. Otherwise the flight would have 9.9 s left at the
    // update below.
    const Case akCases[] = {
        {"target point behind the start", NiVector3(-100, 0, 0), 10.0f, false},
        {"no duration", NiVector3(1000, 0, 0), 0.0f, false},
        {"vanished target", NiVector3(1000, 0, 0), 10.0f, true},
    };
    for (const Case& kCase : akCases)
    {
        m_kServices.m_kEffects.clear();
        m_kServices.m_kApplied.clear();
        m_kServices.m_fNow = 1.0f;
        std::unique_ptr<CAppTorpedoShotEffect> spTorpedo(NewTorpedo());
        spTorpedo->Setup(NiVector3(0, 0, 0), NiVector3(1000, 0, 0), kCase.m_fDuration);
        // Replaces the end point given to Setup. With -100 the torpedo, heading for +x, has
        // already passed it.
        spTorpedo->SetTargetPoint(kCase.m_kTargetPoint);
        if (kCase.m_bVanishedTarget)
            spTorpedo->AddResult(new CAppAttackResult(SHIP_ID, 77));
        EXPECT_FALSE(spTorpedo->Update(1.1f, 0.1f)) << kCase.m_pcName;
        // A zero duration must not turn the travelled share into a division by zero that spoils
        // the position.
        EXPECT_FALSE(std::isnan(spTorpedo->GetPosition().x)) << kCase.m_pcName;
        // A vanished target's result is still applied; it shows nothing.
        EXPECT_EQ(m_kServices.m_kApplied.size(), kCase.m_bVanishedTarget ? 1u : 0u) << kCase.m_pcName;
        // Without results the miss effect shows. A result whose target 77 is not registered
        // suppresses it, as the shot did have a target.
        EXPECT_EQ(m_kServices.m_kEffects.size(), kCase.m_bVanishedTarget ? 0u : 1u) << kCase.m_pcName;
    }
    // Without a shot key the controller is not told.
    EXPECT_TRUE(m_kServices.m_kReleased.empty());
}

TEST_F(NavalShotTest, ATorpedoHitsItsTargetsOnceItReachesOneOfThem)
{
    // Set 5 units off the path. At x = 300 the torpedo has had 12 updates and is 6 deep, so it is
    // about 7.8 away, inside the 10 unit reach; one update earlier it was 25 short.
    TargetActor kNear(21, NiVector3(300, 5, 0));
    TargetActor kFar(22, NiVector3(600, 0, 0));
    Register(kNear);
    Register(kFar);
    std::unique_ptr<CAppTorpedoShotEffect> spTorpedo(NewTorpedo());
    spTorpedo->Setup(NiVector3(0, 0, 0), NiVector3(1000, 0, 0), 10.0f);
    spTorpedo->AddResult(new CAppAttackResult(SHIP_ID, 21));
    spTorpedo->AddResult(new CAppAttackResult(SHIP_ID, 22));
    float fTime = 0.0f;
    // The time limit turns a torpedo that runs past both targets into a failure instead of an
    // endless loop.
    while (spTorpedo->Update(fTime += 0.25f, 0.25f))
        ASSERT_LT(fTime, 10.0f);
    // It passed within 10 units of the near target: both results are shown there and then.
    EXPECT_NEAR(spTorpedo->GetPosition().x, 300.0f, 10.0f);
    // Target 22 is still 300 units ahead, yet its result is applied in the same update, in the
    // order the results were added.
    EXPECT_EQ(m_kServices.m_kApplied, (std::vector<int32_t>{21, 22}));
    EXPECT_EQ(m_kServices.m_kNodeEffects, (std::vector<std::string>{"t_hit.nif@damage#21", "t_hit.nif@damage#22"}));
    EXPECT_EQ(m_kServices.m_kSounds, (std::vector<std::string>{"t_hit.wav", "t_hit.wav"}));
    EXPECT_EQ(spTorpedo->GetResultCount(), 0u);
}

TEST_F(NavalShotTest, AShellHitsASidewaysTargetByItsProjectedTravelAndNeverOneBeyondItsEnd)
{
    TargetActor kSideways(31, NiVector3(300, 400, 0)); // 500 from the start; travel x projects to 0.6 x
    TargetActor kBeyond(32, NiVector3(1200, 0, 0));
    // Registered, so it is found by id, but it is no actor and its result cannot be shown on one.
    CAppObjectBase kNotAnActor(33, 0);
    Register(kSideways);
    Register(kBeyond);
    Register(kNotAnActor);
    CAppCannonShellEffect kShell(SHIP_ID, new NiNode);
    kShell.SetNames("s_hit.nif", "s_hit.wav");
    EXPECT_TRUE(kShell.Update(0.0f, 1.0f)); // not set up yet
    // 1000 units at 100 a second give the 10 s checked below; 12 is the key for the release.
    kShell.Setup(NiVector3(0, 0, 0), NiVector3(1000, 0, 0), 100.0f, 12);
    kShell.AddResult(new CAppAttackResult(SHIP_ID, 31));
    kShell.AddResult(new CAppAttackResult(SHIP_ID, 32));
    kShell.AddResult(new CAppAttackResult(SHIP_ID, 33));
    EXPECT_FLOAT_EQ(kShell.GetRemainingTime(), 10.0f);
    float fTime = 0.0f;
    for (int i = 0; i < 8; i++)
        ASSERT_TRUE(kShell.Update(fTime += 1.0f, 1.0f));
    // At x = 800 the projection (480) is short of 500; the non-actor's result is dropped.
    EXPECT_TRUE(m_kServices.m_kApplied.empty());
    EXPECT_EQ(kShell.GetResultCount(), 2u);
    // At x = 900 the projection is 540, past the target's distance of 500, so the result applies
    // now.
    ASSERT_TRUE(kShell.Update(fTime += 1.0f, 1.0f));
    EXPECT_EQ(m_kServices.m_kApplied, std::vector<int32_t>{31});
    EXPECT_EQ(m_kServices.m_kNodeEffects, std::vector<std::string>{"s_hit.nif@damage#31"});
    EXPECT_EQ(kShell.GetResult(0)->GetTargetID(), 32);
    // An index past the end gives null: one result is left, the one for target 32.
    EXPECT_EQ(kShell.GetResult(1), nullptr);
    // The tenth second ends the flight at x = 1000. The target at 1200 was not reached, so its
    // result is not applied.
    EXPECT_FALSE(kShell.Update(fTime += 1.0f, 1.0f));
    EXPECT_EQ(m_kServices.m_kApplied, std::vector<int32_t>{31});
    // The shell still exists here, so its release comes from the update that ends it, unlike the
    // torpedo's.
    EXPECT_EQ(m_kServices.m_kReleased, std::vector<std::string>{"50:1:12"});

    // A shell without speed ends at its next update.
    CAppCannonShellEffect kStill(SHIP_ID, new NiNode);
    kStill.Setup(NiVector3(0, 0, 0), NiVector3(1000, 0, 0), 0.0f, 13);
    EXPECT_FALSE(kStill.Update(1.0f, 0.1f));
}

TEST_F(NavalShotTest, AMineFliesItsArcThenRisesFiftyUnitsASecondToTheSurface)
{
    std::unique_ptr<CAppMineThrowEffect> spMine(new CAppMineThrowEffect(SHIP_ID, new NiNode));
    m_kServices.m_fNow = 2.0f;
    // Lifetime 30 s, flight time 2 s; the last argument is the slot. With the clock at 2, the
    // flight lasts until 4 and the lifetime until 32.
    spMine->Setup(NiVector3(0, 0, 0), NiVector3(400, 0, 0), 30.0f, 2.0f, 4, 3);
    // Half way through its flight it is at the arc's apex: 250 * 1^2 above the start.
    EXPECT_TRUE(spMine->Update(3.0f, 1.0f));
    EXPECT_NEAR(spMine->GetRoot()->GetTranslate().x, 200.0f, 0.01f);
    EXPECT_NEAR(spMine->GetRoot()->GetTranslate().z, 250.0f, 0.01f);
    EXPECT_TRUE(spMine->IsInFlight());
    // Below the target's height it has landed and keeps its place.
    EXPECT_TRUE(spMine->Update(4.1f, 1.1f));
    EXPECT_FALSE(spMine->IsInFlight());
    // A copy, since the root moves on below while the landing place must stay as reference.
    const NiVector3 kLanded = spMine->GetRoot()->GetTranslate();
    EXPECT_LT(kLanded.z, 0.0f);
    // Set after landing, so the climb is exactly 30 units wherever the mine came to rest.
    m_kServices.m_fSea = kLanded.z + 30.0f; // 30 under the surface
    float fTime = 4.1f;
    // 50 units a second times 0.1 s is 5 units an update, so six updates cover the 30.
    for (int i = 1; i <= 6; i++)
    {
        ASSERT_TRUE(spMine->Update(fTime += 0.1f, 0.1f));
        EXPECT_NEAR(spMine->GetRoot()->GetTranslate().z, kLanded.z + 5.0f * float(i), 1e-3f) << i;
        EXPECT_EQ(spMine->GetRoot()->GetTranslate().x, kLanded.x);
    }
    // A seventh full step would put it 5 above the sea; it has to stop at the surface.
    ASSERT_TRUE(spMine->Update(fTime += 0.1f, 0.1f));
    EXPECT_NEAR(spMine->GetRoot()->GetTranslate().z, m_kServices.m_fSea, 1e-3f);
    // Its lifetime ends 30 s after the throw.
    EXPECT_TRUE(spMine->Update(32.0f, 0.1f));
    EXPECT_FALSE(spMine->Update(32.1f, 0.1f));
}

TEST_F(NavalShotTest, AMineFreesItsSlotOnlyForSlotsBelowTwentyWhenNotCancelledAndItsShipIsThere)
{
    struct Case
    {
        int32_t m_iSlot;
        bool m_bCancelled;
        bool m_bShipThere;
        bool m_bFreed;
    };
    // 0 and 19 are the edges of the valid range, 20 and -1 lie just outside. Slot 5 is valid, so
    // its two rows fail for the cancel and the missing ship alone.
    const Case akCases[] = {{0, false, true, true},   {19, false, true, true}, {20, false, true, false},
                            {-1, false, true, false}, {5, true, true, false},  {5, false, false, false}};
    for (const Case& kCase : akCases)
    {
        m_kServices.m_kReleased.clear();
        if (!kCase.m_bShipThere)
            CAppObjectRegistry::GetInstance()->Unregister(SHIP_ID);
        {
            // The inner block destroys the mine before the list is read, so a release made on
            // destruction is counted too.
            CAppMineThrowEffect kMine(SHIP_ID, new NiNode);
            kMine.Setup(NiVector3(0, 0, 0), NiVector3(100, 0, 0), 5.0f, 0.0f, 1, kCase.m_iSlot);
            // Without a flight time it lies on its target at the next update.
            EXPECT_TRUE(kMine.Update(0.1f, 0.1f));
            EXPECT_EQ(kMine.GetRoot()->GetTranslate(), NiVector3(100, 0, 0));
            kMine.SetCancelled(kCase.m_bCancelled);
            // A cancelled mine ends at its next update; the others go on, as 0.2 s is well within
            // the 5 s lifetime.
            EXPECT_EQ(kMine.Update(0.2f, 0.1f), !kCase.m_bCancelled);
        }
        EXPECT_EQ(m_kServices.m_kReleased, kCase.m_bFreed
                                               ? std::vector<std::string>{"50:2:" + std::to_string(kCase.m_iSlot)}
                                               : std::vector<std::string>{})
            << kCase.m_iSlot;
        // Puts the ship back so that a row added after this one does not depend on its place in
        // the table.
        if (!kCase.m_bShipThere)
            Register(m_kShip);
    }
}
} // namespace
