// Cannons and their records: reading the records against the bytes received, choosing the volley's side and
// cannons, the projectile by distance and ship type, hit records for volleys in flight or ended, broadsides and
// multi-hit replays, and the ship-gun keys by size class.
#include "AppCharacterTables.h"
#include "CAppMonsterShip.h"
#include "CAppNPCShip.h"
#include "CAppObjectRegistry.h"
#include "CAppShipBase.h"
#include "CAppShipRecords.h"
#include "ShipFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>
namespace
{
// A ship of a given hull size class.
class ClassShip : public CAppNPCShip
{
public:
    ClassShip(AppObjectID uiID, char cClass) : CAppNPCShip(uiID, 5), m_cClass(cClass) {}
    char GetSizeClass() const override { return m_cClass; }
    char m_cClass;
};

class ShipCannonTest : public ShipFixture
{
protected:
    template <class T = CAppMonsterShip> std::unique_ptr<T> Install(std::unique_ptr<T> upShip)
    {
        upShip->SetCharData(&m_kRow);
        upShip->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        upShip->PlaceAt(NiVector3(0.0f, 0.0f, 0.0f));
        upShip->SetModel(MakeHullSet(MakeHull()));
        upShip->GetNode()->Update(0.0f);
        return upShip;
    }
    std::unique_ptr<CAppMonsterShip> MakeShip(AppObjectID uiID = 7, int32_t iType = 1)
    {
        return Install(std::make_unique<CAppMonsterShip>(uiID, iType));
    }
    static std::vector<std::string> Names(const std::vector<RecordingShipServices::Effect>& kEffects)
    {
        std::vector<std::string> kNames;
        for (const auto& kEffect : kEffects)
            kNames.push_back(kEffect.m_kNode);
        return kNames;
    }
    CAppCharacterRecord m_kRow{};
};

TEST(ShipRecordsTest, ReadersClampTheirCountsToTheBytesReceived)
{
    CAppShipHitRecord kHit;
    kHit.m_iVolleyID = 9;
    kHit.m_ucVolleyKey = 2;
    kHit.m_kEntries = {{1, 25, 100, 255, 0, 0}, {0, 0, 101, 3, 7, -5}};
    std::vector<uint8_t> kBytes = kHit.Write();
    kBytes[25] = 200; // claims 200 entries; 2 arrived
    CAppShipHitRecord kRead;
    ASSERT_TRUE(kRead.Read(kBytes.data(), kBytes.size()));
    ASSERT_EQ(kRead.m_kEntries.size(), 2u);
    EXPECT_EQ(kRead.m_iVolleyID, 9);
    EXPECT_EQ(kRead.m_kEntries[1].m_iTargetID, 101);
    EXPECT_EQ(kRead.m_kEntries[1].m_iExtraAmount, -5);
    // Half an entry does not count; a header cut short is refused.
    ASSERT_TRUE(kRead.Read(kBytes.data(), kBytes.size() - 1));
    EXPECT_EQ(kRead.m_kEntries.size(), 1u);
    EXPECT_FALSE(kRead.Read(kBytes.data(), CAppShipHitRecord::HEADER_SIZE - 1));

    CAppShipAttackRecord kAttack;
    kAttack.m_kTargets = {{1.0f, 2.0f}, {3.0f, 4.0f}, {5.0f, 6.0f}};
    kBytes = kAttack.Write();
    CAppShipAttackRecord kAttackRead;
    ASSERT_TRUE(kAttackRead.Read(kBytes.data(), kBytes.size() - 8));
    EXPECT_EQ(kAttackRead.m_kTargets.size(), 2u);
    EXPECT_FALSE(kAttackRead.Read(kBytes.data(), 31));

    CAppShipBroadsideRecord kBroadside;
    kBroadside.m_kEntries = {{2, 40, 55, 255, 0, 0}};
    kBytes = kBroadside.Write();
    kBytes[27] = 255;
    CAppShipBroadsideRecord kBroadsideRead;
    ASSERT_TRUE(kBroadsideRead.Read(kBytes.data(), kBytes.size()));
    ASSERT_EQ(kBroadsideRead.m_kEntries.size(), 1u);
    EXPECT_EQ(kBroadsideRead.m_kEntries[0].m_sDamage, 40);

    // Result codes and the extra fields of a "none" extra kind.
    const CAppShipResult kMiss = CAppShipHitRecord::ResultOf({0, 5, 1, 255, 9, 9}, 3);
    EXPECT_EQ(kMiss.m_iResultCode, 0);
    EXPECT_EQ(kMiss.m_iExtraKind, 12);
    EXPECT_EQ(kMiss.m_usExtraValue, 255);
    EXPECT_EQ(kMiss.m_iExtraAmount, 0);
    EXPECT_EQ(CAppShipHitRecord::ResultOf({2, 5, 1, 4, 9, 9}, 3).m_iResultCode, 1);
    for (auto [iKind, iCode, iMulti] : {std::tuple{0, 0, 0}, {1, 1, 1}, {3, 1, 0}, {4, 0, 0}})
    {
        const CAppShipHitEntry kEntry{static_cast<uint8_t>(iKind), 5, 1, 255, 0, 0};
        EXPECT_EQ(CAppShipBroadsideRecord::ResultOf(kEntry, 3, false).m_iResultCode, iCode) << iKind;
        EXPECT_EQ(CAppShipBroadsideRecord::ResultOf(kEntry, 3, true).m_iResultCode, iMulti) << iKind;
    }
}

TEST_F(ShipCannonTest, VolleysChooseTheirContainerAndCannons)
{
    auto upShip = MakeShip();
    // Heading 0: the forward vector is +y, cross = d.y f.x - f.y d.x = -d.x.
    struct Case
    {
        const char* pcWhat;
        CAppShipTarget kTarget;
        bool bSided;
        int32_t iContainer;
        const char* pcCannon0;
    } akCases[] = {
        {"front, fcannon00 under its _fire name", {0.0f, 500.0f}, false, CAppShipBase::FRONT_VOLLEYS, "fcannon00_fire"},
        {"to -x: cross > 0, right cannons", {-500.0f, 0.0f}, true, CAppShipBase::RIGHT_VOLLEYS, "rcannon00"},
        {"to +x: cross < 0, left", {500.0f, 0.0f}, true, CAppShipBase::LEFT_VOLLEYS, "lcannon00"},
        {"on the forward line: right container, left cannons",
         {0.0f, 500.0f},
         true,
         CAppShipBase::RIGHT_VOLLEYS,
         "lcannon00"},
    };
    int32_t iVolley = 0;
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcWhat);
        CAppShipAttackRecord kAttack;
        kAttack.m_iVolleyID = ++iVolley;
        kAttack.m_ucSided = k.bSided ? 1 : 0;
        kAttack.m_kTargets = {k.kTarget, k.kTarget};
        const std::vector<uint8_t> kBytes = kAttack.Write();
        ASSERT_TRUE(upShip->OnShipAttackBytes(kBytes.data(), kBytes.size()));
        CAppShipVolley* pkVolley = upShip->GetVolleys(k.iContainer).Find(iVolley);
        ASSERT_NE(pkVolley, nullptr);
        ASSERT_EQ(pkVolley->GetShotCount(), 2u);
        EXPECT_STREQ(pkVolley->GetShot(0).m_spCannon->GetName(), k.pcCannon0);
        EXPECT_FLOAT_EQ(pkVolley->GetShot(0).m_kTarget.z, 1.0f);
    }
    // More targets than cannons: the volley ends at the last cannon (3 in front, 4 on this hull's sides).
    CAppShipAttackRecord kMany;
    kMany.m_iVolleyID = 50;
    kMany.m_kTargets.assign(12, CAppShipTarget{0.0f, 500.0f});
    upShip->OnShipAttackRecord(kMany);
    EXPECT_EQ(upShip->GetVolleys(CAppShipBase::FRONT_VOLLEYS).Find(50)->GetShotCount(), 3u);
    kMany.m_iVolleyID = 51;
    kMany.m_ucSided = 1;
    kMany.m_kTargets.assign(12, CAppShipTarget{-500.0f, 0.0f});
    upShip->OnShipAttackRecord(kMany);
    EXPECT_EQ(upShip->GetVolleys(CAppShipBase::RIGHT_VOLLEYS).Find(51)->GetShotCount(), 4u);
    // The side's shake sign goes to the shared record and, with the option on, into the motion.
    EXPECT_FLOAT_EQ(CAppShipBase::GetHitShake().m_fSign, 1.0f);
    EXPECT_FLOAT_EQ(upShip->GetShipMotion()->GetShakeRecord().m_fSign, 1.0f);
}

TEST_F(ShipCannonTest, TheProjectileDependsOnDistanceAndShipType)
{
    struct Case
    {
        int32_t iType;
        float fAvatarX;
        const char* pcProjectile;
    } akCases[] = {
        {5, 100.0f, "ship_projectile_particle.nif"},
        {5, 20000.0f, "ship_projectile.nif"},
        {1, 100.0f, "ship_projectile.nif"},
    };
    // The same rule holds for the targeted volley and for the volley aimed at a point.
    for (const Case& k : akCases)
        for (const bool bAimed : {false, true})
        {
            auto upShip = MakeShip(7, k.iType);
            m_kServices.m_kAvatar = NiVector3(k.fAvatarX, 0.0f, 0.0f);
            if (bAimed)
                upShip->FireCannonsAt(1, NiVector3(0.0f, 500.0f, 0.0f), 0, 0);
            else
                upShip->FireCannons({{0.0f, 500.0f}}, false, 0);
            ASSERT_EQ(upShip->GetVolleys(CAppShipBase::FRONT_VOLLEYS).GetCount(), 1u) << bAimed;
            EXPECT_EQ(upShip->GetVolleys(CAppShipBase::FRONT_VOLLEYS).Find(0)->GetNames().m_kProjectile, k.pcProjectile)
                << k.iType << " " << k.fAvatarX << " aimed " << bAimed;
        }
    // Without the local player's avatar no cannon volley is made, targeted or aimed.
    m_kServices.m_bAvatar = false;
    auto upShip = MakeShip();
    upShip->FireCannons({{0.0f, 500.0f}}, false, 0);
    upShip->FireCannonsAt(1, NiVector3(0.0f, 500.0f, 0.0f), 0, 0);
    EXPECT_EQ(upShip->GetVolleys(CAppShipBase::FRONT_VOLLEYS).GetCount(), 0u);
}

TEST_F(ShipCannonTest, HitsRideTheirShotOrAreShownAtOnceWhenTheVolleyEnded)
{
    auto upShooter = MakeShip(7);
    auto upTarget = MakeShip(8);
    upTarget->GetNode()->SetTranslate(NiVector3(-3000.0f, 0.0f, 0.0f));
    upTarget->GetNode()->Update(0.0f);
    CAppObjectRegistry::GetInstance()->Register(8, upTarget.get());

    // A right volley at the target, fired at 1 s: 3000 away at 3000 a second, it lands at 2 s.
    upShooter->FireCannons({{-3000.0f, 0.0f}}, true, 1000);
    upShooter->Update(1.0f, 0.0f);
    ASSERT_EQ(m_kServices.m_kEffects.size(), 2u);
    EXPECT_EQ(m_kServices.m_kEffects[0].m_kFile, "ship_fire.nif");
    EXPECT_EQ(m_kServices.m_kEffects[0].m_kNode, "rcannon00");
    CAppShipHitRecord kHit;
    kHit.m_iVolleyID = -1; // keeps the current volley
    kHit.m_kEntries = {{1, 30, 8, 255, 0, 0}};
    upShooter->OnShipHitRecord(kHit);
    EXPECT_TRUE(m_kServices.m_kResults.empty()); // waits for the shot
    EXPECT_EQ(upShooter->GetLastTargetId(), 8);
    upShooter->Update(2.5f, 1.5f);
    ASSERT_EQ(m_kServices.m_kResults.size(), 1u);
    EXPECT_EQ(m_kServices.m_kResults[0].m_iDamage, 30);
    EXPECT_EQ(m_kServices.m_kResults[0].m_iAttackerID, 7);
    EXPECT_EQ(upShooter->GetVolleys(CAppShipBase::RIGHT_VOLLEYS).GetCount(), 0u);

    // The volley is gone: the next hit is applied at once with the ship hit effect on a damage node; entries
    // without damage are not shown.
    m_kServices.m_kEffects.clear();
    kHit.m_kEntries = {{1, 12, 8, 255, 0, 0}, {1, 0, 8, 255, 0, 0}};
    upShooter->OnShipHitRecord(kHit);
    ASSERT_EQ(m_kServices.m_kResults.size(), 2u);
    EXPECT_EQ(m_kServices.m_kResults[1].m_iDamage, 12);
    ASSERT_EQ(m_kServices.m_kEffects.size(), 1u);
    EXPECT_EQ(m_kServices.m_kEffects[0].m_kFile, "ES_Nhit001.nif");
    const std::string kNode = m_kServices.m_kEffects[0].m_kNode;
    EXPECT_TRUE(kNode == "fdamage" || kNode == "damage" || kNode == "rdamage") << kNode;
    EXPECT_EQ(m_kServices.m_kSounds.back(), "SE_Nhit00.wav");
    EXPECT_FLOAT_EQ(upTarget->GetShipMotion()->GetShakeRecord().m_fSign, -1.0f);
    // A weapon hit record needs its skill.
    kHit.m_ucKind = 4;
    upShooter->OnShipHitRecord(kHit);
    EXPECT_EQ(m_kServices.m_kResults.size(), 2u);
}

TEST_F(ShipCannonTest, BroadsidesAndMultiHitReplays)
{
    auto upShip = Install(std::make_unique<ClassShip>(7, 'M'));
    auto upTarget = MakeShip(8);
    CAppObjectRegistry::GetInstance()->Register(8, upTarget.get());
    // Mode 1: the right side plays with its entries, the left side only its fire.
    CAppShipBroadsideRecord kBroadside;
    kBroadside.m_iSideMode = 1;
    kBroadside.m_kEntries = {{2, 40, 8, 255, 0, 0}};
    upShip->OnCannonFxRecord(kBroadside);
    EXPECT_EQ(m_kServices.EffectFiles(),
              (std::vector<std::string>{"FIRE_EFFECT_M", "DAMAGE_EFFECT_M", "FIRE_EFFECT_M"}));
    EXPECT_EQ(Names(m_kServices.m_kEffects), (std::vector<std::string>{"rcannon00", "damage", "lcannon00"}));
    ASSERT_EQ(m_kServices.m_kResults.size(), 1u);
    EXPECT_EQ(m_kServices.m_kResults[0].m_iResultCode, 1);
    // Mode 2: only the left side; another mode: nothing.
    m_kServices.m_kEffects.clear();
    kBroadside.m_iSideMode = 2;
    upShip->OnCannonFxRecord(kBroadside);
    EXPECT_EQ(Names(m_kServices.m_kEffects), (std::vector<std::string>{"lcannon00", "damage"}));
    m_kServices.m_kEffects.clear();
    kBroadside.m_iSideMode = 7;
    upShip->OnCannonFxRecord(kBroadside);
    EXPECT_TRUE(m_kServices.m_kEffects.empty());

    // A weapon broadside replays 100 damage over 3 hits as 33, 33 and 34, a step per interval.
    m_kServices.m_kResults.clear();
    m_kServices.m_bSkill = true;
    m_kServices.m_kSkill.m_iHitCount = 3;
    m_kServices.m_kSkill.m_iTotalMs = 900;
    m_kServices.m_fTime = 10.0f;
    kBroadside.m_ucKind = 5;
    kBroadside.m_iSideMode = 3;
    kBroadside.m_kEntries = {{1, 100, 8, 1, 2, 10}};
    upShip->OnCannonFxRecord(kBroadside);
    CAppShipCannonFxRecord& kRight = upShip->GetRightCannonFx();
    ASSERT_TRUE(kRight.IsActive());
    for (float fTime : {10.2f, 10.31f, 10.5f, 10.62f, 10.93f, 12.0f})
        upShip->Update(fTime, 0.1f);
    ASSERT_EQ(m_kServices.m_kResults.size(), 3u);
    EXPECT_EQ(m_kServices.m_kResults[0].m_iDamage, 33);
    EXPECT_EQ(m_kServices.m_kResults[1].m_iDamage, 33);
    EXPECT_EQ(m_kServices.m_kResults[2].m_iDamage, 34);
    EXPECT_EQ(m_kServices.m_kResults[0].m_iExtraAmount + m_kServices.m_kResults[1].m_iExtraAmount +
                  m_kServices.m_kResults[2].m_iExtraAmount,
              10);
    EXPECT_EQ(m_kServices.m_kResults[0].m_iPartNumber, 3);
    EXPECT_FALSE(kRight.IsActive());
}

TEST_F(ShipCannonTest, EachSizeClassTakesItsOwnKeys)
{
    for (char cClass : {'S', 'M', 'B', 'G', 'X'})
    {
        auto upShip = Install(std::make_unique<ClassShip>(7, cClass));
        upShip->GetRightCannonFx().LoadKeys();
        const std::string kExpected = cClass == 'X' ? "" : std::string("FIRE_EFFECT_") + cClass;
        EXPECT_EQ(upShip->GetRightCannonFx().GetFireEffect(), kExpected) << cClass;
    }
}
} // namespace
