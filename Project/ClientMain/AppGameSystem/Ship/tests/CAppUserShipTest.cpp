// Player ships: part models under the hull's part nodes, the mast carrying the flag, the return to action 50,
// the avatar ship's throttle, its reports to the server and its stop marker; monster and NPC ships' stun, titles
// and quest marks.
#include "CAppUserShip.h"
#include "AppCharacterTables.h"
#include "CAppAvatarShip.h"
#include "CAppMonsterShip.h"
#include "CAppNPCShip.h"
#include "ShipFixture.h"
#include "ShipModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
NiNode* Named(const char* pcName)
{
    NiNode* pkNode = new NiNode(0);
    pkNode->SetName(pcName);
    return pkNode;
}

// The generated hull with the 13 part nodes.
NiNode* MakePartHull()
{
    NiNode* pkHull = MakeHull();
    for (int32_t i = 1; i < CAppUserShip::PART_SLOTS; i++)
        pkHull->AddChildNode(Named(CAppUserShip::PartNodeName(i)));
    return pkHull;
}

class StopMarkerServices : public RecordingShipServices
{
public:
    NiNode* LoadStopMarker() override { return Named("marker"); }
};

class UserShipTest : public ShipFixture
{
protected:
    void SetUp() override
    {
        ShipFixture::SetUp();
        SetShipServices(CAppShipServices::AllOf(m_kMarkerServices));
        CAppAvatarShip::ResetReports();
    }
    template <class T> std::unique_ptr<T> Make(AppObjectID uiID = 1)
    {
        auto upShip = std::make_unique<T>(uiID);
        upShip->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        upShip->PlaceAt(NiVector3(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(upShip->AttachPartModel(0, 1, nullptr, MakeHullSet(MakePartHull())));
        return upShip;
    }
    StopMarkerServices m_kMarkerServices;
};

TEST_F(UserShipTest, PartsHangUnderTheirNodesAndTheMainMastCarriesTheFlag)
{
    auto upShip = Make<CAppUserShip>();
    EXPECT_STREQ(upShip->GetPartNode(0)->GetName(), "hull");
    EXPECT_FALSE(upShip->AttachPartModel(1, 5, nullptr)); // no model
    ASSERT_TRUE(upShip->AttachPartModel(1, 5, Named("bow")));
    EXPECT_EQ(upShip->GetPartCode(1), 5);
    EXPECT_STREQ(upShip->GetPartNode(1)->GetAt(0)->GetName(), "bow");
    ASSERT_TRUE(upShip->AttachPartModel(1, 6, Named("bow2"))); // replaces the old model
    EXPECT_EQ(upShip->GetPartNode(1)->GetArrayCount(), 1u);

    // The main mast brings the flag node; the flag turns downwind relative to the heading.
    NiRefPtr<NiNode> pkMast = Named("mast");
    NiRefPtr<NiNode> pkFlag = Named("flag");
    pkMast->AddChildNode(pkFlag);
    ASSERT_TRUE(upShip->AttachPartModel(3, 2, pkMast, MakeHullSet(Named("hull"))));
    EXPECT_EQ(upShip->GetPartNode(12), pkFlag.Get());
    EXPECT_NE(upShip->GetMast(3), nullptr);
    CAppShipBase::SetWind(NiVector3(1.0f, 0.0f, 0.0f));
    upShip->Update(1.0f, 0.1f);
    const NiMatrix3x3 kTurned = pkFlag->GetRotate();
    EXPECT_GT(std::fabs(kTurned.GetEntry(0, 1)), 0.5f);

    // Removing the main mast drops the flag: it no longer turns.
    ASSERT_TRUE(upShip->DetachPart(3));
    EXPECT_EQ(upShip->GetPartNode(12), nullptr);
    EXPECT_EQ(upShip->GetMast(3), nullptr);
    EXPECT_EQ(upShip->GetPartCode(3), CAppUserShip::NO_PART);
    EXPECT_EQ(pkMast->GetParent(), nullptr);
    pkFlag->SetRotate(NiMatrix3x3::IDENTITY);
    CAppShipBase::SetWind(NiVector3(0.0f, 1.0f, 0.0f));
    upShip->Update(1.1f, 0.1f);
    EXPECT_EQ(pkFlag->GetRotate().GetEntry(0, 0), 1.0f);
}

TEST_F(UserShipTest, AccessoriesHangUnderSlotsOneTwoTenAndTwelveAndTheRearBringsTheFigureNode)
{
    auto upShip = Make<CAppUserShip>();
    EXPECT_FALSE(upShip->AttachAccessory(1, 5, nullptr));
    NiRefPtr<NiNode> spMast = Named("mast");
    EXPECT_FALSE(upShip->AttachAccessory(3, 5, spMast)); // not an accessory slot
    EXPECT_EQ(upShip->GetPartCode(3), CAppUserShip::NO_PART);
    ASSERT_TRUE(upShip->AttachAccessory(1, 5, Named("bow")));
    EXPECT_EQ(upShip->GetPartCode(1), 5);
    EXPECT_STREQ(upShip->GetPartNode(1)->GetAt(0)->GetName(), "bow");

    // The rear's own "figure" node becomes the figurehead's place; the old figurehead code is forgotten.
    ASSERT_TRUE(upShip->AttachAccessory(10, 7, Named("lion")));
    NiRefPtr<NiNode> spFigure = Named("figure");
    NiRefPtr<NiNode> spRear = Named("rear");
    spRear->AddChildNode(spFigure);
    ASSERT_TRUE(upShip->AttachAccessory(2, 8, spRear));
    EXPECT_EQ(upShip->GetPartNode(10), spFigure.Get());
    EXPECT_EQ(upShip->GetPartCode(10), CAppUserShip::NO_PART);
    ASSERT_TRUE(upShip->AttachAccessory(10, 9, Named("eagle")));
    EXPECT_STREQ(spFigure->GetAt(0)->GetName(), "eagle");
    EXPECT_TRUE(upShip->SetHeadPartCode(4));
    EXPECT_EQ(upShip->GetPartCode(11), 4);
}

TEST_F(UserShipTest, AnActionOlderThanThreeSecondsReturnsToFiftyOnce)
{
    auto upShip = Make<CAppUserShip>();
    EXPECT_EQ(upShip->GetAction(), 50); // set by the model
    upShip->PlaySequence(1);
    upShip->SetActionTime(10.0f);
    upShip->Update(12.9f, 0.1f);
    EXPECT_EQ(upShip->GetAction(), 1);
    upShip->Update(13.1f, 0.1f);
    EXPECT_EQ(upShip->GetAction(), 50);
    upShip->PlaySequence(2);
    upShip->Update(20.0f, 0.1f);
    EXPECT_EQ(upShip->GetAction(), 2);
}

// The HUD's throttle needle follows the desired speed as a fraction of the world's top speed.
TEST_F(UserShipTest, TheThrottleReachesAndKeepsItsTopSpeed)
{
    for (int32_t iWorld : {2, 5})
    {
        m_kMarkerServices.m_iWorldType = iWorld;
        m_kMarkerServices.m_kThrottles.clear();
        const float fTop = iWorld == 2 ? 2000.0f : 500.0f;
        auto upShip = Make<CAppAvatarShip>();
        upShip->SetThrottleState(0);
        upShip->Update(0.0f, 0.1f);
        ASSERT_FALSE(m_kMarkerServices.m_kThrottles.empty()) << iWorld;
        EXPECT_FLOAT_EQ(m_kMarkerServices.m_kThrottles.back(), upShip->GetDesiredSpeed() / fTop) << iWorld;
        EXPECT_GT(m_kMarkerServices.m_kThrottles.back(), 0.0f) << iWorld;
        for (int i = 1; i < 40; i++)
            upShip->Update(0.1f * static_cast<float>(i), 0.1f);
        EXPECT_FLOAT_EQ(upShip->GetDesiredSpeed(), fTop) << iWorld;
        EXPECT_FLOAT_EQ(m_kMarkerServices.m_kThrottles.back(), 1.0f) << iWorld;
        upShip->SetThrottleState(1);
        upShip->Update(5.0f, 0.1f);
        EXPECT_LT(upShip->GetDesiredSpeed(), fTop);
        EXPECT_LT(m_kMarkerServices.m_kThrottles.back(), 1.0f) << iWorld;
    }
}

// The HUD's speed bar measures the ship's speed against the world's top speed through the ship status window: at
// sea the scale is 2000 and the speed comes with the server's course reports; the sea tutorial, sailing without a
// server, scales by 500 and shows the speed it simulated each frame, a speed that lags behind the throttle.
TEST_F(UserShipTest, TheSpeedBarsScaleIsTheWorldsTopSpeedAndTheTutorialShowsItsOwnSpeed)
{
    for (int32_t iWorld : {2, 5})
    {
        m_kMarkerServices.m_iWorldType = iWorld;
        m_kMarkerServices.m_kSpeedScales.clear();
        m_kMarkerServices.m_kShownSpeeds.clear();
        auto upShip = Make<CAppAvatarShip>();
        upShip->SetThrottleState(0);
        for (int i = 0; i < 30; i++)
        {
            upShip->Update(0.1f * static_cast<float>(i), 0.1f);
            ASSERT_EQ(m_kMarkerServices.m_kSpeedScales.size(), size_t(i + 1)) << iWorld;
            EXPECT_FLOAT_EQ(m_kMarkerServices.m_kSpeedScales.back(), iWorld == 2 ? 2000.0f : 500.0f) << iWorld;
            if (iWorld == 2)
                continue;
            ASSERT_EQ(m_kMarkerServices.m_kShownSpeeds.size(), size_t(i + 1));
            EXPECT_FLOAT_EQ(m_kMarkerServices.m_kShownSpeeds.back(), upShip->GetShipMotion()->GetSpeed()) << i;
        }
        if (iWorld == 2)
        {
            EXPECT_TRUE(m_kMarkerServices.m_kShownSpeeds.empty());
            continue;
        }
        // Three seconds of throttle: 4 units a frame, well under the desired speed the needle already shows.
        EXPECT_NEAR(m_kMarkerServices.m_kShownSpeeds.back(), 120.0f, 1.0f);
        EXPECT_LT(m_kMarkerServices.m_kShownSpeeds.back(), upShip->GetDesiredSpeed());
        // The brake slows the shown speed down again.
        upShip->SetBrake(true);
        upShip->Update(3.0f, 0.1f);
        EXPECT_NEAR(m_kMarkerServices.m_kShownSpeeds.back(), 112.0f, 1.0f);
    }
}

TEST_F(UserShipTest, MoveRequestsGoOnlyForAMovingOrTurningShipOncePerInterval)
{
    m_kMarkerServices.m_iWorldType = 2;
    auto upShip = Make<CAppAvatarShip>();
    for (int i = 0; i < 30; i++)
        upShip->Update(0.1f * static_cast<float>(i), 0.1f);
    EXPECT_TRUE(m_kMarkerServices.m_kMoves.empty());
    // Moving straight: one request per second even without a course change.
    upShip->SetSpeed(100.0f);
    for (int i = 0; i < 30; i++)
        upShip->Update(3.0f + 0.1f * static_cast<float>(i), 0.1f);
    EXPECT_EQ(m_kMarkerServices.m_kMoves.size(), 3u);
    // The predicted point lies two seconds ahead along the travel direction (-y at heading 0).
    const auto& kMove = m_kMarkerServices.m_kMoves.back();
    EXPECT_NEAR(kMove.m_kTo.y - kMove.m_kFrom.y, -200.0f, 1.0f);
    // Stopped but turning: requests again.
    m_kMarkerServices.m_kMoves.clear();
    upShip->SetSpeed(0.0f);
    upShip->SetTurnState(1);
    for (int i = 0; i < 20; i++)
        upShip->Update(6.0f + 0.1f * static_cast<float>(i), 0.1f);
    EXPECT_EQ(m_kMarkerServices.m_kMoves.size(), 2u);
}

TEST_F(UserShipTest, TheBlockedReportGoesOnlyOnAStuckChangeOncePerInterval)
{
    m_kMarkerServices.m_iWorldType = 2;
    auto upShip = Make<CAppAvatarShip>();
    class Wall : public CAppShipMesh
    {
    public:
        bool Accepts(const NiVector3&) const override { return m_bOpen; }
        bool Nearest(const NiVector3&, NiVector3&) const override { return false; }
        bool m_bOpen = true;
    } kWall;
    upShip->GetShipMotion()->SetMesh(&kWall);
    upShip->SetSpeed(100.0f);
    for (int i = 0; i < 20; i++)
        upShip->Update(0.1f * static_cast<float>(i), 0.1f);
    EXPECT_TRUE(m_kMarkerServices.m_kBlocked.empty());
    kWall.m_bOpen = false;
    for (int i = 0; i < 3; i++)
        upShip->Update(2.0f + 0.1f * static_cast<float>(i), 0.1f);
    EXPECT_EQ(m_kMarkerServices.m_kBlocked, std::vector<bool>{true});
    // Free again at once, but the last report is less than the interval old: not yet.
    kWall.m_bOpen = true;
    for (int i = 0; i < 6; i++)
        upShip->Update(2.3f + 0.1f * static_cast<float>(i), 0.1f);
    EXPECT_EQ(m_kMarkerServices.m_kBlocked.size(), 1u);
    for (int i = 0; i < 5; i++)
        upShip->Update(2.9f + 0.1f * static_cast<float>(i), 0.1f);
    EXPECT_EQ(m_kMarkerServices.m_kBlocked, (std::vector<bool>{true, false}));
}

TEST_F(UserShipTest, TheStopMarkerShowsWhileTheShipStandsStill)
{
    auto upShip = Make<CAppAvatarShip>();
    ASSERT_NE(upShip->GetStopMarker(), nullptr);
    EXPECT_STREQ(upShip->GetStopMarker()->GetName(), "ES_shipstop.nif");
    EXPECT_FALSE(upShip->SetHeadPartCode(CAppUserShip::NO_PART));
    ASSERT_TRUE(upShip->SetHeadPartCode(3));
    EXPECT_EQ(upShip->GetStopMarker()->GetParent(), upShip->GetPartNode(11));
    EXPECT_FALSE(upShip->IsStopMarkerVisible());
    upShip->Update(0.1f, 0.1f);
    EXPECT_TRUE(upShip->IsStopMarkerVisible());
    upShip->SetSpeed(10.0f);
    upShip->Update(0.2f, 0.1f);
    EXPECT_FALSE(upShip->IsStopMarkerVisible());
}

TEST_F(UserShipTest, AStunnedMonsterShipStopsAndKeepsItsCourse)
{
    CAppMonsterShip kShip(3, 1);
    kShip.SetSpeed(300.0f);
    kShip.SetDestHeading(1.25f);
    kShip.SetStunned(true);
    EXPECT_EQ(kShip.GetSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(kShip.GetDestHeading(), 1.25f);
    kShip.SetStunned(false);
    EXPECT_EQ(kShip.GetSpeed(), 0.0f);
}

TEST_F(UserShipTest, NpcShipTitlesAndQuestMarks)
{
    for (int32_t iClass : {20, 24, 25, 38, -1})
        EXPECT_EQ(CAppNPCShip::TitleKeyOf(iClass), nullptr) << iClass;
    EXPECT_STREQ(CAppNPCShip::TitleKeyOf(0), "PORT_NPC");
    EXPECT_STREQ(CAppNPCShip::TitleKeyOf(37), "GUILDWAROBJ_NPC");
    CAppCharacterRecord kRow{};
    EXPECT_EQ(CAppMonsterShip(3, 1).GetNameColorIndex(), 4);
    CAppNPCShip kShip(4, 5);
    EXPECT_EQ(kShip.GetNameColorIndex(), 2);
    kShip.SetCharData(&kRow);
    kRow.m_iNpcJob = 2;
    EXPECT_EQ(kShip.GetClassTitle(), "title2");
    kRow.m_iNpcJob = 24;
    EXPECT_EQ(kShip.GetClassTitle(), "");

    kShip.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kShip.SetModel(MakeHullSet(MakeHull()));
    kShip.SetQuestMark(0);
    EXPECT_EQ(kShip.GetQuestMark(), "New.nif");
    ASSERT_FALSE(m_kMarkerServices.m_kEffects.empty());
    EXPECT_EQ(m_kMarkerServices.m_kEffects.back().m_kNode, "head");
    kShip.SetQuestMark(2);
    EXPECT_EQ(kShip.GetQuestMark(), "Complete.nif");
    for (int32_t iKind : {4, 5})
    {
        kShip.SetQuestMark(1);
        m_kMarkerServices.m_kRemoved.clear();
        kShip.SetQuestMark(iKind);
        EXPECT_EQ(kShip.GetQuestMark(), "");
        EXPECT_EQ(m_kMarkerServices.m_kRemoved, std::vector<std::string>{"Potential.nif"});
    }
}

// An NPC ship hidden by the server hides its quest mark with it and shows it again; a mark set while the ship is
// hidden starts hidden; a ship without a mark asks nothing.
TEST_F(UserShipTest, AHiddenNpcShipHidesItsQuestMark)
{
    using Hiding = RecordingShipServices::Hiding;
    CAppCharacterRecord kRow{};
    CAppNPCShip kShip(4, 5);
    kShip.SetCharData(&kRow);
    kShip.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kShip.SetModel(MakeHullSet(MakeHull()));
    kShip.SetHidden(true);
    kShip.SetHidden(false);
    EXPECT_TRUE(m_kMarkerServices.m_kHiddenCalls.empty());

    kShip.SetQuestMark(0);
    EXPECT_TRUE(m_kMarkerServices.m_kHiddenCalls.empty());
    kShip.SetHidden(true);
    EXPECT_TRUE(kShip.GetNode()->GetAppCulled());
    kShip.SetHidden(false);
    EXPECT_EQ(m_kMarkerServices.m_kHiddenCalls,
              (std::vector<Hiding>{{"New.nif", "head", true}, {"New.nif", "head", false}}));

    m_kMarkerServices.m_kHiddenCalls.clear();
    kShip.SetHidden(true);
    kShip.SetQuestMark(2);
    EXPECT_EQ(m_kMarkerServices.m_kHiddenCalls,
              (std::vector<Hiding>{{"New.nif", "head", true}, {"Complete.nif", "head", true}}));
}

// The PvP mark hangs once on the ship's head whatever the number of "on" calls, and only a shown mark is removed.
TEST_F(UserShipTest, PvPMarkIsAttachedOnceAndRemovedOnce)
{
    CAppUserShip kShip(6);
    kShip.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kShip.SetModel(MakeHullSet(MakeHull()));
    m_kMarkerServices.m_kEffects.clear();
    kShip.SetPvPMark(false);
    EXPECT_TRUE(m_kMarkerServices.m_kRemoved.empty());
    kShip.SetPvPMark(true);
    kShip.SetPvPMark(true);
    ASSERT_EQ(m_kMarkerServices.m_kEffects.size(), 1u);
    EXPECT_EQ(m_kMarkerServices.m_kEffects[0].m_kFile, "pvp_se_sur.nif");
    EXPECT_EQ(m_kMarkerServices.m_kEffects[0].m_kNode, "head");
    EXPECT_TRUE(kShip.GetPvPMark());
    kShip.SetPvPMark(false);
    kShip.SetPvPMark(false);
    EXPECT_EQ(m_kMarkerServices.m_kRemoved, std::vector<std::string>{"pvp_se_sur.nif"});
    EXPECT_FALSE(kShip.GetPvPMark());
}
} // namespace

namespace
{
TEST_F(UserShipTest, TheEndOfSequenceZeroPlaysSubActionFourAndOfOneToThreeFive)
{
    // The generated hull's animation set from its files, with every ship sequence.
    char acFolder[] = "/tmp/shiphullXXXXXX";
    ASSERT_NE(mkdtemp(acFolder), nullptr);
    ASSERT_TRUE(ShipModels::WriteFiles(acFolder, ShipModels::HullFiles("hull", NiColor(0.5f, 0.5f, 0.5f))));
    NiRefPtr<NiActorManager> spSet =
        NiActorManager::CreateFromFile((std::string(acFolder) + "/hull.kfm").c_str(), true, true);
    std::filesystem::remove_all(acFolder);
    ASSERT_TRUE(spSet && spSet->FindSequence(0) && spSet->FindSequence(50));
    CAppUserShip kShip(9);
    ASSERT_TRUE(kShip.AttachPartModel(0, 1, nullptr, spSet));
    EXPECT_EQ(spSet->GetEventSink(), &kShip);
    for (auto [iEnded, iPlayed] : {std::pair{0, 4}, {2, 5}, {3, 5}, {10, -1}})
    {
        spSet->SetTargetSequence(50);
        kShip.OnEndKey(spSet, iEnded, 0.0f, 0.0f);
        EXPECT_EQ(spSet->GetTargetId(), iPlayed == -1 ? 50 : iPlayed) << iEnded;
    }
}
} // namespace
