// Special-weapon battle modes: the weapon's reach and zones from the fitted parts, the fire checks (cooldown,
// magic stone, energy), each weapon's request and the point it carries, the mine keys and marker, the lock-on
// barrage's target list, and the creation of the mode by the hull's class letter.
#include "CAppShipWeaponBattleMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppAvatarShip.h"
#include "CAppMonsterShip.h"
#include "CAppSpecialWeaponCtrl.h"
#include "CAppUserShipControl.h"
#include "ItemTableTree.h"
#include "NiTriShape.h"
#include "SeaGLView.h"
#include "ShipFixture.h"
#include "TestFolder.h"

namespace
{
class WeaponModeServices : public RecordingShipServices
{
public:
    struct Request
    {
        int32_t m_iSubtype;
        NiVector3 m_kPoint;
    };
    bool SendWeaponRequest(int32_t iSubtype, const NiVector3& kPoint) override
    {
        m_kOrder.push_back("weapon" + std::to_string(iSubtype));
        m_kRequests.push_back({iSubtype, kPoint});
        return m_bAccept;
    }
    void SendSeaMove(const NiVector3& kFrom, const NiVector3& kTo, float fHeading) override
    {
        m_kOrder.push_back("move");
        RecordingShipServices::SendSeaMove(kFrom, kTo, fHeading);
    }
    bool SendBarrage(int32_t iSide, const std::vector<std::pair<int32_t, int32_t>>& kPairs) override
    {
        m_kBarrages.emplace_back(iSide, kPairs);
        return true;
    }
    int32_t GetShipEnergy() override { return m_iEnergy; }
    int32_t GetShipStatistic(int32_t iStat) override { return iStat == 30 ? 1000 : 0; }
    void ShowMineMarker(const NiVector3& kPoint, float fRadius, float fLifetime) override
    {
        m_kMineMarkers.push_back({kPoint, fRadius, fLifetime});
    }
    struct Marker
    {
        NiVector3 m_kPoint;
        float m_fRadius;
        float m_fLifetime;
    };
    std::vector<std::string> m_kOrder;
    std::vector<Request> m_kRequests;
    std::vector<std::pair<int32_t, std::vector<std::pair<int32_t, int32_t>>>> m_kBarrages;
    std::vector<Marker> m_kMineMarkers;
    int32_t m_iEnergy = 100;
    bool m_bAccept = true;
};

// Body row 0: hull length (B) 100, width (A) 40; special weapon row 0 costs 30 energy; magic stone row 0.
constexpr float BODY_A = 40.0f;
constexpr float BODY_B = 100.0f;
constexpr int32_t ENERGY_COST = 30;

class WeaponModeTest : public ShipFixture
{
protected:
    void SetUp() override
    {
        ShipFixture::SetUp();
        SetShipServices(CAppShipServices::AllOf(m_kWeapons));
        ASSERT_TRUE(m_kTables.IsLoaded());
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_ship_body, 0, offsetof(CAppShipItemRecord, m_iHullWidth),
                                              int32_t(BODY_A)));
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_ship_body, 0, offsetof(CAppShipItemRecord, m_iHullLength),
                                              int32_t(BODY_B)));
        ASSERT_TRUE(
            ItemTableTree::PutItemI32(item_tbl_ship_cweapon, 0, offsetof(CAppShipItemRecord, m_iENUse), ENERGY_COST));
        m_upShip = std::make_unique<CAppAvatarShip>(1);
        m_upShip->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        m_upShip->PlaceAt(NiVector3(0.0f, 0.0f, 0.0f));
        for (int32_t iSlot : {0, 8, 9})
            m_upShip->SetPartItem(iSlot, 0);
    }
    void TearDown() override
    {
        m_upShip.reset();
        m_kTargets.clear();
        ShipFixture::TearDown();
    }
    void SetClass(const char* pcClass)
    {
        ASSERT_TRUE(
            ItemTableTree::PutItemText(item_tbl_ship_body, 0, offsetof(CAppShipItemRecord, m_acClass), pcClass, 12));
    }
    NiVector3 F() const { return m_upShip->GetShipForward() * -1.0f; }
    NiVector3 L() const { return m_upShip->GetShipSide(); }
    NiVector3 P() const { return m_upShip->GetNode()->GetTranslate(); }
    // A direction turned from v about the vertical by the angle.
    static NiVector3 Turned(const NiVector3& kV, float fAngle)
    {
        const float c = std::cos(fAngle), s = std::sin(fAngle);
        return NiVector3(c * kV.x - s * kV.y, s * kV.x + c * kV.y, kV.z);
    }
    CAppMonsterShip* AddMonster(AppObjectID uiID, const NiVector3& kAt)
    {
        m_kTargets.push_back(std::make_unique<CAppMonsterShip>(uiID, 1));
        CAppMonsterShip* pkMonster = m_kTargets.back().get();
        pkMonster->SetupAt(kAt);
        pkMonster->GetNode()->SetTranslate(kAt);
        pkMonster->GetNode()->Update(0.0f);
        pkMonster->SetSecondID(uiID + 1000);
        CAppObjectRegistry::GetInstance()->Register(uiID, pkMonster);
        return pkMonster;
    }

    WeaponModeServices m_kWeapons;
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    std::unique_ptr<CAppAvatarShip> m_upShip;
    std::vector<std::unique_ptr<CAppMonsterShip>> m_kTargets;
};

TEST_F(WeaponModeTest, FrontSectorZoneFollowsTheBodyAndTheWeaponRange)
{
    CAppShipYamatoBattleMode kMode(m_upShip.get());
    // Outer B / 2 + statistic 30, inner 400, 20 degrees; the apex B / 2 behind the centre.
    EXPECT_FLOAT_EQ(kMode.GetOuterRadius(), BODY_B / 2.0f + 1000.0f);
    EXPECT_FLOAT_EQ(kMode.GetInnerRadius(), 400.0f);
    EXPECT_EQ(kMode.GetEnergyCost(), ENERGY_COST);
    const NiVector3 kApex = P() - F() * (BODY_B / 2.0f);
    struct Case
    {
        float m_fDistance; // from the apex
        float m_fDegrees;  // off the bow
        int32_t m_iZone;
    };
    const Case akCases[] = {{BODY_B + 401.0f, 0.0f, 0},   {BODY_B + 399.0f, 0.0f, -1}, {BODY_B + 1049.0f, 0.0f, 0},
                            {BODY_B + 1051.0f, 0.0f, -1}, {800.0f, 9.5f, 0},           {800.0f, -9.5f, 0},
                            {800.0f, 10.5f, -1},          {800.0f, 180.0f, -1}};
    for (const Case& kCase : akCases)
    {
        const NiVector3 kPoint = kApex + Turned(F(), kCase.m_fDegrees * 0.017453292f) * kCase.m_fDistance;
        EXPECT_EQ(kMode.GetZone(kPoint), kCase.m_iZone) << kCase.m_fDistance << " at " << kCase.m_fDegrees;
    }
    // The sector strip: 40 vertices at height 1 over 38 triangles, under the display.
    ASSERT_EQ(kMode.GetDisplay()->GetArrayCount(), 1u);
    auto* pkShape = static_cast<NiTriShape*>(kMode.GetDisplay()->GetAt(0));
    EXPECT_EQ(pkShape->GetModelData()->GetVertexCount(), 40);
    EXPECT_FLOAT_EQ(pkShape->GetModelData()->GetVertices()[7].z, 1.0f);

    // Without the special weapon the mode exists with an empty display and no zone.
    m_upShip->SetPartItem(8, CAppUserShip::NO_PART);
    CAppShipTorpedoBattleMode kEmpty(m_upShip.get());
    EXPECT_EQ(kEmpty.GetDisplay()->GetArrayCount(), 0u);
    EXPECT_EQ(kEmpty.GetZone(kApex + F() * 800.0f), -1);
    EXPECT_FALSE(kEmpty.OnClick(kApex + F() * 800.0f));
}

TEST_F(WeaponModeTest, FireChecksCooldownMagicStoneAndEnergyInThatOrder)
{
    CAppShipYamatoBattleMode kMode(m_upShip.get());
    m_kWeapons.m_iEnergy = ENERGY_COST; // equal to the cost: fires
    kMode.FrontAttack();
    ASSERT_EQ(m_kWeapons.m_kRequests.size(), 1u);
    EXPECT_EQ(m_kWeapons.m_kRequests[0].m_iSubtype, 18);
    const NiVector3 kAhead = P() + F() * kMode.GetOuterRadius();
    EXPECT_LT(NiVector3::Distance(m_kWeapons.m_kRequests[0].m_kPoint, kAhead), 0.01f);

    m_kWeapons.m_iEnergy = ENERGY_COST - 1;
    EXPECT_FALSE(kMode.Fire(kAhead));
    EXPECT_EQ(m_kWeapons.m_kMessages, std::vector<std::string>{"ENERGE_NOT_ENOUGH_MSG1"});
    m_upShip->SetPartItem(9, CAppUserShip::NO_PART);
    EXPECT_FALSE(kMode.Fire(kAhead));
    EXPECT_EQ(m_kWeapons.m_kMessages.back(), "MAGICSTONE_NOT_HAVE_MSG1");
    // A running cooldown refuses before anything else, silently.
    const uint8_t aucCooldown[5] = {1, 0xE8, 0x03, 0, 0};
    ASSERT_TRUE(kMode.StartCooldown(aucCooldown, sizeof(aucCooldown)));
    EXPECT_FALSE(kMode.Fire(kAhead));
    EXPECT_EQ(m_kWeapons.m_kMessages.size(), 2u);
    EXPECT_EQ(m_kWeapons.m_kRequests.size(), 1u);
}

// In the sea tutorial (world type 5) a click inside the weapon's reach is the tutorial's special weapon and nothing
// goes to the server; a click outside it does nothing.
TEST_F(WeaponModeTest, InTheSeaTutorialAClickInReachUsesTheTutorialsWeapon)
{
    CAppShipYamatoBattleMode kMode(m_upShip.get());
    m_kWeapons.m_iWorldType = 5;
    EXPECT_TRUE(kMode.OnClick(P() + F() * 800.0f));
    EXPECT_EQ(m_kWeapons.m_iTutorialWeapons, 1);
    EXPECT_FALSE(kMode.OnClick(P() - F() * 800.0f));
    EXPECT_EQ(m_kWeapons.m_iTutorialWeapons, 1);
    EXPECT_TRUE(m_kWeapons.m_kRequests.empty());
}

TEST_F(WeaponModeTest, TorpedoRunsLevelAndTheRamTurnsTheShipBeforeItsRequest)
{
    CAppShipTorpedoBattleMode kTorpedo(m_upShip.get());
    const NiVector3 kAbove = P() + F() * 300.0f + Turned(F(), 1.5707963f) * 100.0f + NiVector3(0.0f, 0.0f, 500.0f);
    ASSERT_TRUE(kTorpedo.Fire(kAbove));
    const NiVector3 kSent = m_kWeapons.m_kRequests.back().m_kPoint;
    EXPECT_EQ(m_kWeapons.m_kRequests.back().m_iSubtype, 16);
    EXPECT_FLOAT_EQ(kSent.z, P().z);
    EXPECT_NEAR(NiVector3::Distance(kSent, P()), kTorpedo.GetOuterRadius(), 0.01f);

    // The ram: the default 20 degrees, inner radius B / 2; the move request first, even when the ram is refused.
    CAppShipRammerBattleMode kRam(m_upShip.get());
    EXPECT_NEAR(kRam.GetAngle(), 20.0f * 0.017453292f, 1e-6f);
    EXPECT_FLOAT_EQ(kRam.GetInnerRadius(), BODY_B / 2.0f);
    m_kWeapons.m_kOrder.clear();
    m_kWeapons.m_bAccept = false;
    const NiVector3 kTarget = P() + F() * 600.0f;
    EXPECT_FALSE(kRam.OnClick(kTarget));
    EXPECT_EQ(m_kWeapons.m_kOrder, (std::vector<std::string>{"move", "weapon20"}));
    ASSERT_EQ(m_kWeapons.m_kMoves.size(), 1u);
    EXPECT_EQ(m_kWeapons.m_kMoves[0].m_kFrom, P());
    EXPECT_EQ(m_kWeapons.m_kMoves[0].m_kTo, P());
    // The heading sends the ship's bow towards the target: heading h travels along (-sin h, -cos h).
    const float fHeading = m_kWeapons.m_kMoves[0].m_fHeading;
    EXPECT_NEAR(-std::sin(fHeading), F().x, 1e-3f);
    EXPECT_NEAR(-std::cos(fHeading), F().y, 1e-3f);
    EXPECT_EQ(m_kWeapons.m_kRequests.back().m_kPoint, kTarget);
}

TEST_F(WeaponModeTest, MineKeysLayMinesAtEightTenthsOfTheReachBehindAndBesideTheShip)
{
    CAppShipMineBattleMode kMines(m_upShip.get());
    const float fReach = 0.8f * kMines.GetOuterRadius();
    kMines.FrontAttack();
    kMines.BackAttack();
    kMines.RightAttack();
    kMines.LeftAttack();
    const NiVector3 akExpected[] = {P() - F() * fReach, P() - F() * fReach, P() - L() * fReach, P() + L() * fReach};
    ASSERT_EQ(m_kWeapons.m_kRequests.size(), 4u);
    for (size_t i = 0; i < 4; i++)
    {
        EXPECT_EQ(m_kWeapons.m_kRequests[i].m_iSubtype, 21);
        EXPECT_LT(NiVector3::Distance(m_kWeapons.m_kRequests[i].m_kPoint, akExpected[i]), 0.01f) << i;
        ASSERT_EQ(m_kWeapons.m_kMineMarkers.size(), 4u);
        EXPECT_FLOAT_EQ(m_kWeapons.m_kMineMarkers[i].m_fRadius, 200.0f);
        EXPECT_FLOAT_EQ(m_kWeapons.m_kMineMarkers[i].m_fLifetime, 3.0f);
    }
    // The zones: behind is the stern (1), the -L side right (3), the +L side left (2); ahead is none.
    EXPECT_EQ(kMines.GetZone(akExpected[0]), 1);
    EXPECT_EQ(kMines.GetZone(akExpected[2]), 3);
    EXPECT_EQ(kMines.GetZone(akExpected[3]), 2);
    EXPECT_EQ(kMines.GetZone(P() + F() * fReach), -1);
    EXPECT_FALSE(kMines.OnClick(P() + F() * fReach));
    // Rear strip plus the two 10-segment side strips.
    ASSERT_EQ(kMines.GetDisplay()->GetArrayCount(), 3u);
    EXPECT_EQ(static_cast<NiTriShape*>(kMines.GetDisplay()->GetAt(1))->GetModelData()->GetVertexCount(), 20);
}

TEST_F(WeaponModeTest, BarrageSendsTheMatchingTargetsAmongTheFirstThirtyTwoOnly)
{
    CAppShipNiddleBattleMode kBarrage(m_upShip.get());
    ASSERT_GT(kBarrage.GetOuterRadius(), 0.0f);
    // Collection: a monster beside the ship on the -L side is a right-side target; one ahead is none.
    const float fBeside = kBarrage.GetSideApex() + BODY_A / 2.0f + BODY_A / 2.0f + 300.0f;
    CAppMonsterShip* pkRight = AddMonster(10, P() - L() * (fBeside - kBarrage.GetSideApex()));
    CAppMonsterShip* pkAhead = AddMonster(11, P() + F() * 500.0f);
    kBarrage.CollectTargets();
    EXPECT_EQ(kBarrage.GetTargetList(), std::vector<int32_t>{10});
    EXPECT_EQ(pkRight->GetTargetZone(), 3);
    EXPECT_EQ(pkAhead->GetTargetZone(), -1);

    // 40 entries: ids 100-139, all on the right; entry 5 no longer exists.
    std::vector<int32_t>& kList = kBarrage.GetTargetList();
    kList.clear();
    for (AppObjectID uiID = 100; uiID < 140; uiID++)
    {
        if (uiID != 105)
            AddMonster(uiID, P() - L() * 2000.0f)->SetTargetZone(3);
        kList.push_back(int32_t(uiID));
    }
    ASSERT_TRUE(kBarrage.FireBarrage(3));
    ASSERT_EQ(m_kWeapons.m_kBarrages.size(), 1u);
    const auto& kPairs = m_kWeapons.m_kBarrages[0].second;
    ASSERT_EQ(kPairs.size(), 31u);
    EXPECT_EQ(kPairs.front(), std::make_pair(1100, 100));
    EXPECT_EQ(kPairs.back(), std::make_pair(1131, 131));
    EXPECT_EQ(kList.size(), 39u); // the missing one left the list
    // The front key sends an empty list: no target is stored with side 0.
    kBarrage.FrontAttack();
    EXPECT_TRUE(m_kWeapons.m_kBarrages.back().second.empty());
    EXPECT_EQ(m_kWeapons.m_kBarrages.back().first, 0);
}

TEST_F(WeaponModeTest, TheControlMakesTheModeOfTheClassLetter)
{
    CAppUserShipControl kControl;
    SetClass("m-class");
    EXPECT_FALSE(kControl.CreateWeaponMode(m_upShip.get())); // lower case: none
    EXPECT_EQ(kControl.GetWeaponMode(), nullptr);
    SetClass("Hunter");
    m_upShip->SetPartItem(8, CAppUserShip::NO_PART);
    EXPECT_FALSE(kControl.CreateWeaponMode(m_upShip.get()));
    EXPECT_EQ(m_kWeapons.m_kMessages, std::vector<std::string>{"SHIP_CWEAPON_NOT_EQUIPED"});
    m_upShip->SetPartItem(8, 0);
    ASSERT_TRUE(kControl.CreateWeaponMode(m_upShip.get()));
    EXPECT_NE(dynamic_cast<CAppShipTorpedoBattleMode*>(kControl.GetWeaponMode()), nullptr);
    SetClass("Mine");
    EXPECT_TRUE(kControl.CreateWeaponMode(m_upShip.get())); // made once
    EXPECT_NE(dynamic_cast<CAppShipTorpedoBattleMode*>(kControl.GetWeaponMode()), nullptr);
    kControl.Release();
}

TEST_F(WeaponModeTest, TheHullsClassLetterMakesTheShipsControllerAndRecordsReachIt)
{
    // The hull's size letter picks the names; the class letter the controller.
    ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_ship_body, 0, offsetof(CAppShipItemRecord, m_acType), "S", 12));
    SetClass("Mine");
    CAppUserShip kShip(5);
    kShip.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kShip.PlaceAt(NiVector3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(kShip.AttachPartModel(0, 0, nullptr, MakeHullSet(MakeHull())));
    ASSERT_NE(dynamic_cast<CAppMineWeaponCtrl*>(kShip.GetWeaponCtrl()), nullptr);
    CAppWeaponRecord kCancel;
    kCancel.m_eKind = CAppWeaponRecord::MINE_CANCEL;
    kCancel.m_kSlots = {1};
    EXPECT_TRUE(kShip.CancelMines(kCancel.Write().data(), kCancel.Write().size()));
    CAppWeaponRecord kLaunch;
    kLaunch.m_eKind = CAppWeaponRecord::MINE_LAUNCH;
    kLaunch.m_kShots = {{1, 0.0f, 0.0f}};
    EXPECT_TRUE(kShip.ForwardWeaponLaunch(kLaunch.Write().data(), kLaunch.Write().size()));
    EXPECT_FALSE(kShip.ForwardWeaponLaunch(kLaunch.Write().data(), 3)); // too short
    // Entering and leaving the weapon mode plays the mode effects on the hull's centre.
    m_kWeapons.m_kEffects.clear();
    kShip.SetWeaponMode(2);
    kShip.SetWeaponMode(0);
    ASSERT_EQ(m_kWeapons.m_kEffects.size(), 2u);
    EXPECT_EQ(m_kWeapons.m_kEffects[0].m_kNode, "center");

    SetClass("Arrow");
    CAppUserShip kNeedle(6);
    kNeedle.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kNeedle.PlaceAt(NiVector3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(kNeedle.AttachPartModel(0, 0, nullptr, MakeHullSet(MakeHull())));
    ASSERT_NE(dynamic_cast<CAppNiddleWeaponCtrl*>(kNeedle.GetWeaponCtrl()), nullptr);
    EXPECT_FALSE(kNeedle.CancelMines(kCancel.Write().data(), kCancel.Write().size())); // no mines to cancel
    SetClass("x-class");
    CAppUserShip kPlain(7);
    kPlain.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kPlain.PlaceAt(NiVector3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(kPlain.AttachPartModel(0, 0, nullptr, MakeHullSet(MakeHull())));
    EXPECT_EQ(kPlain.GetWeaponCtrl(), nullptr);
    EXPECT_FALSE(kPlain.ForwardWeaponResult(kLaunch.Write().data(), kLaunch.Write().size()));
}

class WeaponReachGLTest : public WeaponModeTest, protected SeaGLView
{
protected:
    void SetUp() override
    {
        WeaponModeTest::SetUp();
        StartSeaView(m_kFolder.Path("Programs"));
    }
    void TearDown() override
    {
        StopSeaView();
        WeaponModeTest::TearDown();
    }
    NiTestPicture Draw(NiNode* pkDisplay)
    {
        NiRefPtr<NiNode> spRoot = new NiNode;
        spRoot->AddChildNode(pkDisplay);
        const NiTestPicture kPicture = DrawSea(spRoot);
        spRoot->RemoveChildNode(pkDisplay);
        return kPicture;
    }
    static uint32_t At(const NiTestPicture& kPicture, const NiVector3& kAt) { return PixelAt(kPicture, kAt); }
};

TEST_F(WeaponReachGLTest, TheFrontSectorTintsTheSeaCyanByItsPulsingAlpha)
{
    CAppShipTorpedoBattleMode kMode(m_upShip.get());
    kMode.UpdateDisplay(0.0f, 0.05f);
    const float fAlpha = kMode.GetPulseAlpha();
    ASSERT_GE(fAlpha, 0.2f);
    ASSERT_LE(fAlpha, 0.5f);
    const NiTestPicture kPicture = Draw(kMode.GetDisplay());
    // Inside: cyan x alpha + sea x sea = (0.16, alpha + 0.16, alpha + 0.16); outside the sea stays 0.4.
    const uint32_t uiInside = At(kPicture, P() + F() * 800.0f);
    EXPECT_NEAR(int(uiInside >> 16 & 0xFF), 41, 3);
    EXPECT_NEAR(int(uiInside >> 8 & 0xFF), int((fAlpha + 0.16f) * 255.0f), 4);
    EXPECT_NEAR(int(uiInside & 0xFF), int((fAlpha + 0.16f) * 255.0f), 4);
    for (const NiVector3& kOutside : {P() - F() * 800.0f, P() + F() * 200.0f, P() + L() * 800.0f})
        EXPECT_EQ(At(kPicture, kOutside), 0x666666u);
}

TEST_F(WeaponReachGLTest, TheMineReachBrightensTheSeaBehindAndBesideTheShip)
{
    CAppShipMineBattleMode kMode(m_upShip.get());
    kMode.UpdateDisplay(0.0f, 0.0f);
    const NiTestPicture kPicture = Draw(kMode.GetDisplay());
    // Grey 0.55 by source colour over the sea by destination colour: 0.55^2 + 0.4^2 = 0.4625 (118).
    const float fReach = 0.8f * kMode.GetOuterRadius();
    for (const NiVector3& kInside : {P() - F() * fReach, P() - L() * fReach, P() + L() * fReach})
        EXPECT_NEAR(int(At(kPicture, kInside) >> 8 & 0xFF), 118, 3);
    EXPECT_NEAR(int(At(kPicture, P() + F() * fReach) >> 8 & 0xFF), 102, 2);
}
} // namespace
