// Special weapon controllers: the weapon records' bytes, mines dropped in turn from alternating sides, torpedo
// results shown at once or carried by the torpedo, the ram's end by time or by reaching its target, the needle's
// side effects, the great cannon's shell and cooldown, and the names read from the settings.
#include "CAppSpecialWeaponCtrl.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppItemTables.h"
#include "CAppMonsterShip.h"
#include "CAppUserShip.h"
#include "ShipFixture.h"
#include "WeaponRecordSeeds.h"
#include "WeaponShotFakes.h"

namespace
{
// Replaces the recording services for these tests, so each shot a controller asks for is a fake
// the test can inspect and steer. The shots belong to m_kMaker and not to the controllers, which
// is why a test may still read a shot after its controller has cancelled it, released it or been
// destroyed.
class WeaponServices : public RecordingShipServices
{
public:
    // The name is recorded before the switch is looked at, so a refused request still leaves its
    // projectile name in the list.
    CAppShipWeaponShot* CreateWeaponShot(int32_t iKind, const char* pcProjectile, uint32_t) override
    {
        m_kProjectiles.push_back(pcProjectile);
        return m_bMakeShots ? m_kMaker.Make(iKind) : nullptr;
    }
    FakeShotMaker m_kMaker;
    std::vector<std::string> m_kProjectiles;
    bool m_bMakeShots = true;
};

// Builds the hull with the named nodes the controllers launch from. The bow points along -y, so
// the mine nodes at y = 200 lie astern and the tubes at y = -100 ahead. The r nodes have negative
// x and the l nodes positive x. The ship stands at the origin, so tests can compare a shot's start
// directly with these numbers.
NiNode* WeaponHull()
{
    NiNode* pkHull = MakeHull();
    const std::pair<const char*, NiVector3> akNodes[] = {
        {"rmine", {-50.0f, 200.0f, 30.0f}}, {"lmine", {50.0f, 200.0f, 30.0f}}, {"rtube", {-40.0f, -100.0f, 20.0f}},
        {"ltube", {40.0f, -100.0f, 20.0f}}, {"ram", {0.0f, -300.0f, 10.0f}},   {"gcannon", {0.0f, -150.0f, 90.0f}}};
    for (const auto& [pcName, kAt] : akNodes)
    {
        NiNode* pkNode = new NiNode(0);
        pkNode->SetName(pcName);
        pkNode->SetTranslate(kAt);
        pkHull->AddChildNode(pkNode);
    }
    return pkHull;
}

// Returns a fresh vector on each call. In a call such as OnLaunch(Bytes(k).data(),
// Bytes(k).size()) pointer and size come from two equal temporaries, which live only until that
// statement ends. The pointer must therefore not be kept for later use.
std::vector<uint8_t> Bytes(const CAppWeaponRecord& kRecord)
{
    return kRecord.Write();
}

class WeaponCtrlTest : public ShipFixture
{
protected:
    void SetUp() override
    {
        ShipFixture::SetUp();
        SetShipServices(CAppShipServices::AllOf(m_kWeapons));
        m_upShip = std::make_unique<CAppUserShip>(1);
        m_upShip->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        m_upShip->PlaceAt(NiVector3(0.0f, 0.0f, 0.0f));
        // A failed assertion here ends SetUp and the test body is not run, so the tests can rely
        // on a ship with its hull attached.
        ASSERT_TRUE(m_upShip->AttachPartModel(0, 1, nullptr, MakeHullSet(WeaponHull())));
        // Brings the world transforms of the newly attached hull nodes up to date, since the
        // launch points are expected at their world positions.
        m_upShip->GetNode()->Update(0.0f);
    }
    void TearDown() override
    {
        // The controllers are locals of the test bodies and hold the ship's raw pointer. They are
        // gone by now, so the ship can be destroyed, and this happens while the fixture's
        // environment still stands.
        m_upShip.reset();
        ShipFixture::TearDown();
    }
    // A monster ship as a registered target at the position.
    CAppMonsterShip* AddTarget(AppObjectID uiID, const NiVector3& kAt)
    {
        // The vector owns the target, while the registry and the caller get a raw pointer. Holding
        // it through unique_ptr keeps that address valid when later targets make the vector grow.
        m_kTargets.push_back(std::make_unique<CAppMonsterShip>(uiID, 1));
        CAppMonsterShip* pkTarget = m_kTargets.back().get();
        pkTarget->SetupAt(kAt);
        pkTarget->SetModel(MakeHullSet(MakeHull()));
        pkTarget->GetNode()->SetTranslate(kAt);
        pkTarget->GetNode()->Update(0.0f);
        CAppObjectRegistry::GetInstance()->Register(uiID, pkTarget);
        return pkTarget;
    }
    // Moves the node directly instead of sailing the ship, so a test can choose position and time
    // independently. The update is needed for the new world position to be seen.
    void MoveShip(const NiVector3& kTo)
    {
        m_upShip->GetNode()->SetTranslate(kTo);
        m_upShip->GetNode()->Update(0.0f);
    }
    // Lists the target ids of the shown results in the order they were shown, repeats included.
    // The list grows over the whole test unless m_kResults is cleared.
    std::vector<int32_t> ShownTargets() const
    {
        std::vector<int32_t> kIDs;
        for (const CAppShipResult& kResult : m_kWeapons.m_kResults)
            kIDs.push_back(kResult.m_iTargetID);
        return kIDs;
    }
    // The index is the order of creation, not of launching: Shot(0) belongs to the first usable
    // entry of a record although that entry is dropped last. A missing index throws instead of
    // reading past the list.
    FakeWeaponShot* Shot(size_t uiIndex) const { return m_kWeapons.m_kMaker.m_kShots.at(uiIndex).get(); }

    // Declared before the ship and the targets, so it is destroyed after them and the services
    // outlive their users.
    WeaponServices m_kWeapons;
    std::unique_ptr<CAppUserShip> m_upShip;
    std::vector<std::unique_ptr<CAppMonsterShip>> m_kTargets;
};

TEST(WeaponRecords, EveryKindReadsBackWhatWasWrittenAndListsAreClampedToTheBytes)
{
    for (const auto& [kName, kBytes] : BuildWeaponRecordSeeds())
    {
        // A seed's first byte selects the record kind and the rest is the record itself, so Read
        // gets the bytes from the second one on. Comparing the rewritten bytes rather than single
        // fields also catches a changed layout or a field that is read but not written.
        const auto eKind = static_cast<CAppWeaponRecord::Kind>(kBytes[0]);
        CAppWeaponRecord kRecord;
        ASSERT_TRUE(kRecord.Read(eKind, kBytes.data() + 1, kBytes.size() - 1)) << kName;
        EXPECT_EQ(kRecord.Write(), std::vector<uint8_t>(kBytes.begin() + 1, kBytes.end())) << kName;
    }
    // A mine launch claiming 3 mines with the bytes of one and a half keeps one; too short is refused.
    CAppWeaponRecord kLaunch;
    kLaunch.m_eKind = CAppWeaponRecord::MINE_LAUNCH;
    kLaunch.m_kShots = {{2, 10.0f, 20.0f}, {3, 30.0f, 40.0f}};
    kLaunch.m_iAnnounced = 3;
    std::vector<uint8_t> kBytes = kLaunch.Write();
    // Cutting four bytes damages only the end of the second entry. One whole entry is left while
    // the announced count still says 3, so the reader must go by the bytes it has and not by the
    // count.
    kBytes.resize(kBytes.size() - 4);
    CAppWeaponRecord kRead;
    ASSERT_TRUE(kRead.Read(CAppWeaponRecord::MINE_LAUNCH, kBytes.data(), kBytes.size()));
    EXPECT_EQ(kRead.m_iAnnounced, 3);
    ASSERT_EQ(kRead.m_kShots.size(), 1u);
    EXPECT_EQ(kRead.m_kShots[0].m_iID, 2);
    EXPECT_FLOAT_EQ(kRead.m_kShots[0].m_fY, 20.0f);
    EXPECT_FALSE(kRead.Read(CAppWeaponRecord::MINE_LAUNCH, kBytes.data(), 19));
    // There are enough bytes here; it is the kind that is refused, because KIND_COUNT names no
    // record.
    EXPECT_FALSE(kRead.Read(CAppWeaponRecord::KIND_COUNT, kBytes.data(), kBytes.size()));
    // Hit kinds 1-3 are hits (code 1), 0 and others misses; the state is the display kind.
    for (const auto& [ucKind, iCode] : std::vector<std::pair<uint8_t, int32_t>>{{0, 0}, {1, 1}, {3, 1}, {4, 0}})
    {
        // The fields change names on the way: the hit's kind decides m_iResultCode, while its
        // state, here 7, becomes m_iHitKind. Kinds 3 and 4 test both sides of the upper limit.
        const CAppShipResult kResult = CAppWeaponHit{5, 40, ucKind, 7}.ToResult(9);
        EXPECT_EQ(kResult.m_iResultCode, iCode);
        EXPECT_EQ(kResult.m_iAttackerID, 9);
        EXPECT_EQ(kResult.m_iDamage, 40);
        EXPECT_EQ(kResult.m_iHitKind, 7);
    }
}

TEST_F(WeaponCtrlTest, MinesDropFromTheLastEntryEveryThreeTenthsAlternatingFromTheRight)
{
    CAppMineWeaponCtrl kMines(m_upShip.get());
    CAppWeaponRecord kLaunch;
    kLaunch.m_eKind = CAppWeaponRecord::MINE_LAUNCH;
    kLaunch.m_iValue = 77;
    kLaunch.m_uiTimeMs = 2000;
    kLaunch.m_uiLifetimeMs = 10000;
    kLaunch.m_kShots = {{3, 100.0f, 200.0f}, {5, -100.0f, 300.0f}, {25, 0.0f, 0.0f}};
    ASSERT_TRUE(kMines.OnLaunch(Bytes(kLaunch).data(), Bytes(kLaunch).size()));
    // Slot 25 lies past the table: no mine is made for it, and its turn ends the first update without a drop.
    ASSERT_EQ(m_kWeapons.m_kMaker.m_kShots.size(), 2u);
    kMines.Update(10.0f, 0.1f);
    EXPECT_FALSE(Shot(0)->m_bSetUp);
    EXPECT_FALSE(Shot(1)->m_bSetUp);
    kMines.Update(10.2f, 0.1f);
    FakeWeaponShot* pkSecond = Shot(1);
    ASSERT_TRUE(pkSecond->m_bSetUp); // the second entry (slot 5) first, from the right
    EXPECT_EQ(pkSecond->m_iSlot, 5);
    EXPECT_EQ(pkSecond->m_iValue, 77);
    EXPECT_EQ(pkSecond->m_kStart, NiVector3(-50.0f, 200.0f, 30.0f));
    // The record gives only x and y of the resting place; the height is the controller's fixed
    // MINE_DEPTH.
    EXPECT_EQ(pkSecond->m_kEnd, NiVector3(-100.0f, 300.0f, CAppMineWeaponCtrl::MINE_DEPTH));
    EXPECT_FLOAT_EQ(pkSecond->m_fLifetime, 70.0f);
    EXPECT_FLOAT_EQ(pkSecond->m_fTime, 0.75f);
    kMines.Update(10.4f, 0.2f); // 0.2 s later: nothing
    EXPECT_FALSE(Shot(0)->m_bSetUp);
    kMines.Update(10.5f, 0.1f);
    ASSERT_TRUE(Shot(0)->m_bSetUp);
    EXPECT_EQ(Shot(0)->m_kStart, NiVector3(50.0f, 200.0f, 30.0f)); // then from the left
    // Counts the drops still to come, not the mines in the water: it is 0 right after both mines
    // were set up.
    EXPECT_EQ(kMines.GetMinesLeft(), 0);
    // Stops the test before the two indexed reads below could run past a shorter list.
    ASSERT_GE(m_kWeapons.m_kEffects.size(), 2u);
    EXPECT_EQ(m_kWeapons.m_kEffects[0].m_kNode, "rmine");
    EXPECT_EQ(m_kWeapons.m_kEffects[1].m_kNode, "lmine");

    // More than four mines are refused and leave the prepared ones alone.
    kLaunch.m_kShots.assign(5, {1, 0.0f, 0.0f});
    // Five entries are one over the limit. The shot count stays at 2, so the record is refused as
    // a whole before any mine is made for it.
    EXPECT_FALSE(kMines.OnLaunch(Bytes(kLaunch).data(), Bytes(kLaunch).size()));
    EXPECT_EQ(m_kWeapons.m_kMaker.m_kShots.size(), 2u);
}

TEST_F(WeaponCtrlTest, MineExplosionCancelAndDestroyedMinesEmptyTheirSlots)
{
    // Only 40 is registered. The explosion still shows the result for 41, unlike the ram, which
    // drops results for a target that does not exist.
    AddTarget(40, NiVector3(500.0f, 0.0f, 0.0f));
    // Held by pointer so the test can destroy the controller while its mines still exist.
    auto upMines = std::make_unique<CAppMineWeaponCtrl>(m_upShip.get());
    CAppWeaponRecord kLaunch;
    kLaunch.m_eKind = CAppWeaponRecord::MINE_LAUNCH;
    kLaunch.m_kShots = {{1, 0.0f, 0.0f}, {2, 0.0f, 0.0f}, {3, 0.0f, 0.0f}};
    ASSERT_TRUE(upMines->OnLaunch(Bytes(kLaunch).data(), Bytes(kLaunch).size()));
    FakeWeaponShot* pkFirst = Shot(0);
    // Differs from the launch point (0, 0), so the explosion effect can only get its place from
    // the mine itself. Its empty node name below means it is played at a point and not on a hull
    // node.
    pkFirst->m_kPosition = NiVector3(9.0f, 8.0f, -80.0f);

    CAppWeaponRecord kBoom;
    kBoom.m_eKind = CAppWeaponRecord::MINE_EXPLOSION;
    kBoom.m_ucSlot = 1;
    kBoom.m_kHits = {{40, 120, 1, 0}, {41, 50, 0, 0}};
    ASSERT_TRUE(upMines->OnResult(Bytes(kBoom).data(), Bytes(kBoom).size()));
    EXPECT_EQ(ShownTargets(), (std::vector<int32_t>{40, 41}));
    EXPECT_TRUE(pkFirst->m_bCancelled);
    EXPECT_EQ(upMines->GetMine(1), nullptr);
    EXPECT_EQ(m_kWeapons.m_kEffects.back().m_kAt, NiVector3(9.0f, 8.0f, -80.0f)); // the explosion at the mine
    EXPECT_EQ(m_kWeapons.m_kEffects.back().m_kNode, "");

    // The server's removal list: slot 2 goes, slot 30 is skipped.
    CAppWeaponRecord kCancel;
    kCancel.m_eKind = CAppWeaponRecord::MINE_CANCEL;
    // Slot 30 lies past the table. It must be passed over without failing the call, so the valid
    // slots in the same list are still cleared.
    kCancel.m_kSlots = {2, 30};
    ASSERT_TRUE(upMines->CancelMines(Bytes(kCancel).data(), Bytes(kCancel).size()));
    EXPECT_TRUE(Shot(1)->m_bCancelled);
    EXPECT_EQ(upMines->GetMine(2), nullptr);
    // A mine the effect system destroys leaves its slot; a controller that goes first lets go of its mines.
    FakeWeaponShot* pkThird = Shot(2);
    // The shot ends from outside, without the controller asking for it. The slot must be emptied
    // then, or GetMine would hand out a pointer to a destroyed shot. pkThird must not be used
    // after this.
    m_kWeapons.m_kMaker.Destroy(pkThird);
    EXPECT_EQ(upMines->GetMine(3), nullptr);
    // Fills slots 1 to 3 again, so the controller has live mines to let go of when it is destroyed
    // next.
    ASSERT_TRUE(upMines->OnLaunch(Bytes(kLaunch).data(), Bytes(kLaunch).size()));
    upMines.reset();
    // Covers the earlier cancelled mines as well as the new ones. A shot that still named the
    // controller would call into a destroyed object when it ends.
    for (const auto& upShot : m_kWeapons.m_kMaker.m_kShots)
        EXPECT_EQ(upShot->GetController(), nullptr);
}

// Follows a result along its three ways. For a torpedo still under way it is stored on the shot,
// for one that has passed its point it is shown at once, and for an id the controller does not
// know it is shown at once too.
TEST_F(WeaponCtrlTest, TorpedoResultsShowAtOnceWhenPassedElseTravelWithTheTorpedo)
{
    AddTarget(40, NiVector3(0.0f, -900.0f, 0.0f));
    CAppTorpedoWeaponCtrl kTorpedoes(m_upShip.get());
    CAppWeaponRecord kLaunch;
    kLaunch.m_eKind = CAppWeaponRecord::TORPEDO_LAUNCH;
    kLaunch.m_uiTimeMs = 1500;
    kLaunch.m_kShots = {{7, 0.0f, -900.0f}, {8, 100.0f, -900.0f}};
    ASSERT_TRUE(kTorpedoes.OnLaunch(Bytes(kLaunch).data(), Bytes(kLaunch).size()));
    kTorpedoes.Update(1.0f, 0.1f);
    // FindTorpedo returns the base type. The cast holds because every shot in these tests comes
    // from the fake maker.
    FakeWeaponShot* pkEight = static_cast<FakeWeaponShot*>(kTorpedoes.FindTorpedo(8));
    FakeWeaponShot* pkSeven = static_cast<FakeWeaponShot*>(kTorpedoes.FindTorpedo(7));
    ASSERT_TRUE(pkEight && pkSeven);
    ASSERT_TRUE(pkEight->m_bSetUp); // the last first, from the right tube, level with the tube
    EXPECT_FALSE(pkSeven->m_bSetUp);
    EXPECT_EQ(pkEight->m_kStart, NiVector3(-40.0f, -100.0f, 20.0f));
    EXPECT_EQ(pkEight->m_kEnd, NiVector3(100.0f, -900.0f, 20.0f));
    EXPECT_FLOAT_EQ(pkEight->m_fTime, 1.5f);
    kTorpedoes.Update(1.2f, 0.2f); // too early
    EXPECT_FALSE(pkSeven->m_bSetUp);
    // 0.35 s after the first launch is enough, whereas 0.2 s was not. The side changes with each
    // launch, so torpedo 7 leaves from the left tube.
    kTorpedoes.Update(1.35f, 0.15f);
    ASSERT_TRUE(pkSeven->m_bSetUp);
    EXPECT_EQ(pkSeven->m_kStart, NiVector3(40.0f, -100.0f, 20.0f));

    CAppWeaponRecord kHits;
    kHits.m_eKind = CAppWeaponRecord::TORPEDO_RESULTS;
    // For torpedo results m_iValue is the torpedo's id, matched against the ids of the launch
    // entries.
    kHits.m_iValue = 8;
    kHits.m_afPoint[0] = 100.0f;
    kHits.m_afPoint[1] = -850.0f;
    kHits.m_kHits = {{40, 300, 1, 0}};
    ASSERT_TRUE(kTorpedoes.OnResult(Bytes(kHits).data(), Bytes(kHits).size()));
    EXPECT_TRUE(ShownTargets().empty()); // still travelling: the torpedo carries it to the hit point
    ASSERT_EQ(pkEight->m_kResults.size(), 1u);
    EXPECT_EQ(pkEight->m_kTargetPoint, NiVector3(100.0f, -850.0f, 0.0f));
    // The test plays the part of the travelling shot here. Once the torpedo is past, it can no
    // longer deliver a result on arrival, so the controller has to show it itself.
    pkSeven->m_bPassed = true;
    kHits.m_iValue = 7;
    ASSERT_TRUE(kTorpedoes.OnResult(Bytes(kHits).data(), Bytes(kHits).size()));
    EXPECT_EQ(ShownTargets(), std::vector<int32_t>{40});
    EXPECT_TRUE(pkSeven->m_bHit);
    EXPECT_EQ(m_kWeapons.m_kEffects.back().m_kFile, kTorpedoes.GetName(CAppSpecialWeaponCtrl::DAMAGE_EFFECT));
    // An unknown torpedo shows at once; more than 32 results are refused.
    kHits.m_iValue = 99;
    ASSERT_TRUE(kTorpedoes.OnResult(Bytes(kHits).data(), Bytes(kHits).size()));
    EXPECT_EQ(ShownTargets().size(), 2u);
    // 33 is one over the limit. Nothing of the record is shown, not even its first 32 hits, so the
    // count stays at 2.
    kHits.m_kHits.assign(33, {40, 1, 1, 0});
    EXPECT_FALSE(kTorpedoes.OnResult(Bytes(kHits).data(), Bytes(kHits).size()));
    EXPECT_EQ(ShownTargets().size(), 2u);
    // A destroyed torpedo leaves the map.
    m_kWeapons.m_kMaker.Destroy(pkEight);
    EXPECT_EQ(kTorpedoes.FindTorpedo(8), nullptr);
}

// Runs the same ram twice on one controller, so the second run also proves that the first left
// nothing behind. Results wait in a queue until the ship passes their target. When time runs out
// the rest of the queue is thrown away, but on reaching the ram's target it is shown.
TEST_F(WeaponCtrlTest, RamEndsByTimeShowingOnlyPassedTargetsOrShowsAllOnReachingItsTarget)
{
    AddTarget(40, NiVector3(0.0f, -200.0f, 0.0f));
    AddTarget(41, NiVector3(0.0f, -900.0f, 0.0f));
    // The ram overwrites the ship's speed. 300 is the value that must be back once it has ended.
    m_upShip->SetSpeed(300.0f);
    CAppRammerWeaponCtrl kRam(m_upShip.get());
    CAppWeaponRecord kStart;
    kStart.m_eKind = CAppWeaponRecord::RAM_START;
    kStart.m_iValue = 12;
    // 1000 ms for the 1000 units from the origin to y = -1000 gives the ram speed of 1000 units
    // per second checked below.
    kStart.m_uiTimeMs = 1000;
    kStart.m_afPoint[1] = -1000.0f;
    CAppWeaponRecord kResults;
    kResults.m_eKind = CAppWeaponRecord::RAM_RESULTS;
    kResults.m_iValue = 12;
    kResults.m_kHits = {{40, 10, 1, 0}, {41, 20, 1, 0}, {42, 30, 1, 0}}; // 42 does not exist

    for (bool bReach : {false, true})
    {
        SCOPED_TRACE(bReach ? "reaching the target" : "ending by time");
        m_kWeapons.m_kResults.clear();
        MoveShip(NiVector3(0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(kRam.OnLaunch(Bytes(kStart).data(), Bytes(kStart).size()));
        EXPECT_FALSE(m_upShip->IsPlaceEnabled());
        EXPECT_FLOAT_EQ(m_upShip->GetSpeed(), 1000.0f); // distance / duration
        // The bow (-y) turns towards the target: heading 0 travels along -y.
        EXPECT_NEAR(std::fmod(m_upShip->GetMotionHeading() + 6.2831853f, 6.2831853f), 0.0f, 1e-4f);
        // Results are matched to the running ram by the serial in m_iValue. Those with serial 13
        // are accepted as a valid record, hence the true, but add nothing to the queue.
        ASSERT_TRUE(kRam.OnResult(Bytes(kResults).data(), Bytes(kResults).size()));
        kResults.m_iValue = 13; // another serial's results are not queued
        ASSERT_TRUE(kRam.OnResult(Bytes(kResults).data(), Bytes(kResults).size()));
        kResults.m_iValue = 12;
        // Target 42 is still counted: whether a target exists is checked when its result comes up
        // for showing, not when it is queued.
        EXPECT_EQ(kRam.GetQueuedCount(), 3u);

        // At y = -300 the ship has passed target 40 at -200 but not target 41 at -900, so only the
        // first result is due.
        MoveShip(NiVector3(0.0f, -300.0f, 0.0f));
        kRam.Update(0.5f, 0.5f);
        EXPECT_EQ(ShownTargets(), std::vector<int32_t>{40}); // passed; 42 is dropped
        EXPECT_TRUE(kRam.IsRamming());
        if (bReach)
            MoveShip(NiVector3(0.0f, -1000.0f, 0.0f));
        // Now 1.1 s of the 1 s ram have gone by. In the first run the ship is still at -300 and
        // the result for 41 is lost; in the second it stands on the target point and 41 is shown
        // as well.
        kRam.Update(1.1f, 0.6f);
        EXPECT_FALSE(kRam.IsRamming());
        EXPECT_TRUE(m_upShip->IsPlaceEnabled());
        EXPECT_FLOAT_EQ(m_upShip->GetSpeed(), 300.0f);
        EXPECT_EQ(ShownTargets(), bReach ? (std::vector<int32_t>{40, 41}) : std::vector<int32_t>{40});
        kRam.Update(1.5f, 0.4f); // nothing more once ended
        EXPECT_EQ(ShownTargets().size(), bReach ? 2u : 1u);
    }
    // A ram of no duration ends at its first update.
    kStart.m_uiTimeMs = 0;
    ASSERT_TRUE(kRam.OnLaunch(Bytes(kStart).data(), Bytes(kStart).size()));
    kRam.Update(2.0f, 0.016f);
    EXPECT_FALSE(kRam.IsRamming());
    EXPECT_TRUE(m_upShip->IsPlaceEnabled());
}

// Needle results are shown as soon as they arrive, while the cannon hands its results to a shell.
// Both run in one test, so the single needle result stays in the shown list to the end.
TEST_F(WeaponCtrlTest, NeedleEffectsAreNamedBySideAndGreatCannonShellsCarryTheResults)
{
    AddTarget(40, NiVector3(300.0f, 0.0f, 0.0f));
    CAppNiddleWeaponCtrl kNeedle(m_upShip.get());
    const std::string kFire = kNeedle.GetName(CAppSpecialWeaponCtrl::FIRE_EFFECT);
    CAppWeaponRecord kFire3;
    kFire3.m_eKind = CAppWeaponRecord::NEEDLE_FIRE;
    kFire3.m_iValue = 3;
    kFire3.m_kHits = {{40, 5, 1, 0}};
    ASSERT_TRUE(kNeedle.OnResult(Bytes(kFire3).data(), Bytes(kFire3).size()));
    // Plays the side's effect without any results. Side 3 has given the _R file and side 2 gives
    // the _L file.
    kNeedle.OnLaunchOnly(2);
    std::vector<std::string> kFiles;
    // Keeps only the effects on the hull's centre, where the fire effects are played, so effects
    // of the hits elsewhere do not disturb the comparison.
    for (const auto& kEffect : m_kWeapons.m_kEffects)
        if (kEffect.m_kNode == "center")
            kFiles.push_back(kEffect.m_kFile);
    EXPECT_EQ(kFiles, (std::vector<std::string>{kFire + "_R.nif", kFire + "_L.nif"}));
    EXPECT_EQ(ShownTargets(), std::vector<int32_t>{40});

    // Without a gun record the shell has no speed and the gun no cooldown.
    CAppYamatoWeaponCtrl kCannon(m_upShip.get());
    CAppWeaponRecord kTarget;
    kTarget.m_eKind = CAppWeaponRecord::CANNON_TARGET;
    kTarget.m_iValue = 40;
    kTarget.m_afPoint[0] = 300.0f;
    ASSERT_TRUE(kCannon.OnLaunch(Bytes(kTarget).data(), Bytes(kTarget).size()));
    CAppWeaponRecord kShot;
    kShot.m_eKind = CAppWeaponRecord::CANNON_FIRE;
    // Hit kind 2 is one of the kinds 1 to 3 that count as a hit, so the stored result has code 1.
    kShot.m_kHits = {{40, 900, 2, 0}};
    ASSERT_TRUE(kCannon.OnResult(Bytes(kShot).data(), Bytes(kShot).size()));
    ASSERT_EQ(m_kWeapons.m_kMaker.m_kShots.size(), 1u);
    FakeWeaponShot* pkShell = Shot(0);
    EXPECT_EQ(pkShell->m_iKind, CAppShipWeaponShot::SHELL);
    // The shell joins two records: the end point and the value 40 come from the target record, the
    // results from the fire record.
    EXPECT_EQ(pkShell->m_kEnd, NiVector3(300.0f, 0.0f, 0.0f));
    EXPECT_EQ(pkShell->m_iValue, 40);
    EXPECT_EQ(pkShell->m_fTime, 0.0f);
    ASSERT_EQ(pkShell->m_kResults.size(), 1u);
    EXPECT_EQ(pkShell->m_kResults[0].m_iResultCode, 1);
    EXPECT_EQ(kCannon.GetCooldown(), 0.0f);
    EXPECT_EQ(ShownTargets().size(), 1u); // the shell shows its results on arrival
}

// A finished shot named by its key leaves its controller, only from the controller of its kind, and the shot no
// longer names the controller (so a controller that goes first is never told again).
TEST_F(WeaponCtrlTest, AFinishedShotNamedByItsKeyLeavesItsController)
{
    CAppMineWeaponCtrl kMines(m_upShip.get());
    CAppWeaponRecord kMineLaunch;
    kMineLaunch.m_eKind = CAppWeaponRecord::MINE_LAUNCH;
    kMineLaunch.m_kShots = {{4, 0.0f, 0.0f}};
    ASSERT_TRUE(kMines.OnLaunch(Bytes(kMineLaunch).data(), Bytes(kMineLaunch).size()));
    ASSERT_NE(kMines.GetMine(4), nullptr);
    CAppTorpedoWeaponCtrl kTorpedoes(m_upShip.get());
    CAppWeaponRecord kTorpedoLaunch;
    kTorpedoLaunch.m_eKind = CAppWeaponRecord::TORPEDO_LAUNCH;
    kTorpedoLaunch.m_kShots = {{7, 0.0f, -900.0f}, {8, 100.0f, -900.0f}};
    ASSERT_TRUE(kTorpedoes.OnLaunch(Bytes(kTorpedoLaunch).data(), Bytes(kTorpedoLaunch).size()));
    CAppYamatoWeaponCtrl kCannon(m_upShip.get());
    CAppWeaponRecord kTarget;
    kTarget.m_eKind = CAppWeaponRecord::CANNON_TARGET;
    kTarget.m_iValue = 40;
    ASSERT_TRUE(kCannon.OnLaunch(Bytes(kTarget).data(), Bytes(kTarget).size()));
    CAppWeaponRecord kFire;
    // A fire record without hits still produces a shell. Its key for ReleaseShot is the id of the
    // target it was fired at, here 40.
    kFire.m_eKind = CAppWeaponRecord::CANNON_FIRE;
    ASSERT_TRUE(kCannon.OnResult(Bytes(kFire).data(), Bytes(kFire).size()));
    ASSERT_EQ(kCannon.GetShellCount(), 1u);
    // Fetched before the release, because afterwards the controllers can no longer find these
    // shots. The maker keeps them alive for the checks at the end.
    CAppShipWeaponShot* pkMine = kMines.GetMine(4);
    CAppShipWeaponShot* pkTorpedo = kTorpedoes.FindTorpedo(7);

    // The rows share the controllers and run from top to bottom, so their order matters: slot 4
    // can be released once and the same row then fails. A new row must go where the state it
    // expects exists.
    const struct
    {
        CAppSpecialWeaponCtrl* m_pkCtrl;
        int32_t m_iKind;
        int32_t m_iKey;
        bool m_bReleased;
    } akCases[] = {
        {&kMines, CAppShipWeaponShot::TORPEDO, 4, false}, // another kind
        {&kMines, CAppShipWeaponShot::MINE, 5, false},    // an empty slot
        {&kMines, CAppShipWeaponShot::MINE, 25, false},   // past the slots
        {&kMines, CAppShipWeaponShot::MINE, 4, true},
        {&kMines, CAppShipWeaponShot::MINE, 4, false}, // already gone
        {&kTorpedoes, CAppShipWeaponShot::TORPEDO, 9, false},
        {&kTorpedoes, CAppShipWeaponShot::TORPEDO, 7, true},
        {&kCannon, CAppShipWeaponShot::SHELL, 41, false}, // fired at another target
        {&kCannon, CAppShipWeaponShot::SHELL, 40, true},
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(kCase.m_pkCtrl->ReleaseShot(kCase.m_iKind, kCase.m_iKey), kCase.m_bReleased)
            << kCase.m_iKind << " " << kCase.m_iKey;
    EXPECT_EQ(kMines.GetMine(4), nullptr);
    EXPECT_EQ(kTorpedoes.FindTorpedo(7), nullptr);
    EXPECT_NE(kTorpedoes.FindTorpedo(8), nullptr); // the other torpedo stays
    EXPECT_EQ(kCannon.GetShellCount(), 0u);
    EXPECT_EQ(pkMine->GetController(), nullptr);
    EXPECT_EQ(pkTorpedo->GetController(), nullptr);
}

TEST_F(WeaponCtrlTest, NamesComeFromTheHullSizeKeysAndModeChangesPlayThem)
{
    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    const std::filesystem::path kFile =
        std::filesystem::temp_directory_path() / ("weapons_" + std::to_string(::getpid()) + ".ini");
    {
        // The inner block closes the stream, so the text is written out before LoadKeys opens the
        // file.
        std::ofstream kOut(kFile);
        kOut << "[RAMMER_EFFECT]\nBOOST_EFFECT_M=boostM.nif\nRAM_EFFECT_S=ramS.nif\nRAM_EFFECT_M=ramM.nif\n"
                "MODE_OPEN_EFFECT_M=open.nif\nMODE_OPEN_SOUND_M=open.wav\nMODE_CLOSE_EFFECT_M=close.nif\n"
                "MODE_CLOSE_SOUND_M=\n";
    }
    // Clearing the whole record leaves zeros after the letter, so the size text ends right behind
    // it.
    CAppShipItemRecord kHull{};
    kHull.m_acType[0] = 'M';
    CAppRammerWeaponCtrl kRam(m_upShip.get());
    kRam.LoadKeys(&kHull, kFile.string().c_str(), "RAMMER_EFFECT");
    EXPECT_EQ(kRam.GetBoostEffect(), "boostM.nif");
    // The file holds RAM_EFFECT_M too, so this would read ramM.nif if the ram name followed the
    // hull size as the boost name does.
    EXPECT_EQ(kRam.GetRamEffect(), "ramS.nif"); // medium hulls read the small hulls' ram names
    EXPECT_EQ(kRam.GetName(CAppSpecialWeaponCtrl::FIRE_EFFECT), "DEFAULT");

    m_kWeapons.m_kEffects.clear();
    // The first argument is the new mode and the second the old one. Going to 2 plays the opening
    // names whatever the old mode was; the closing names need 2 as the old mode.
    kRam.PlayModeChange(2, 1);
    kRam.PlayModeChange(2, 2); // entering again plays again
    kRam.PlayModeChange(0, 2);
    kRam.PlayModeChange(1, 0); // not leaving mode 2: nothing
    EXPECT_EQ(m_kWeapons.EffectFiles(), (std::vector<std::string>{"open.nif", "open.nif", "close.nif"}));
    EXPECT_EQ(m_kWeapons.m_kSounds, (std::vector<std::string>{"open.wav", "open.wav"})); // the empty name is skipped
    EXPECT_EQ(m_kWeapons.m_kEffects[0].m_kNode, "center");

    kHull.m_acType[0] = 'X'; // another letter reads every name with an empty key
    kRam.LoadKeys(&kHull, kFile.string().c_str(), "RAMMER_EFFECT");
    EXPECT_EQ(kRam.GetRamEffect(), "DEFAULT");
    std::filesystem::remove(kFile);
}

// The committed seeds of fuzz_weaponrecords are the record writer's output.
TEST(WeaponRecordSeeds, CorpusMatchesTheRecordWriter)
{
    const std::string kDirPath = TestPath("TALUVESTA_WEAPON_SEEDS", "source:fuzz/corpus/fuzz_weaponrecords");
    const char* pcDir = kDirPath.c_str();
    // Goes by the writer's list, so a further file in the folder is not noticed. After a change of
    // the record format these files have to be written anew.
    for (const auto& [kName, kBytes] : BuildWeaponRecordSeeds())
    {
        // Binary mode and the buffer iterators give the bytes unchanged, with no line ends
        // translated or blanks skipped. A file that cannot be opened reads as empty and fails the
        // comparison under its name.
        std::ifstream kFile(std::string(pcDir) + "/" + kName, std::ios::binary);
        const std::vector<uint8_t> kRead{std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>()};
        EXPECT_EQ(kRead, kBytes) << kName;
    }
}
} // namespace
