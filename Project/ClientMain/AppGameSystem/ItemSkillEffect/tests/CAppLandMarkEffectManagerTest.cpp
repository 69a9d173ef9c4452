// The landmark and the hit-range markers under the scene's landmark group: one marker per kind that later shows
// move, keyed markers, lifetimes counted by the frame times while markers are active, the landmark standing
// still meanwhile, and what happens without models or without a scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CAppLandMarkEffectManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "EffectTestFixture.h"
#include "NiNode.h"

namespace
{
// A scene that holds only its landmark group.
class MarkerScene : public CAppSceneBase
{
public:
    explicit MarkerScene(NiNode* pkGroup) { AddGroupNode(GROUP_LANDMARK, pkGroup); }
};

using Position = CAppLandMarkEffectManager::Position;

class LandMarkTest : public EffectTest
{
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        m_spGroup = new NiNode;
        CAppSceneManager::GetInstance()->SetScene(new MarkerScene(m_spGroup));
    }
    void TearDown() override
    {
        CAppLandMarkEffectManager::DestroyInstance();
        CAppSceneManager::DestroyInstance();
        m_spGroup = nullptr;
        EffectTest::TearDown();
    }
    CAppLandMarkEffectManager& Markers() { return *CAppLandMarkEffectManager::GetInstance(); }
    // Runs frames of dt seconds from the time; the time after them.
    float Run(float fTime, float fDelta, int iFrames)
    {
        for (int i = 0; i < iFrames; i++)
        {
            fTime += fDelta;
            Markers().Update(fTime, fDelta);
        }
        return fTime;
    }

    NiRefPtr<NiNode> m_spGroup;
};

TEST_F(LandMarkTest, ARepeatedCannonShotMovesItsOneMarkerAndRestartsItsThreeSeconds)
{
    const Position kFirst{100.0f, 200.0f, 0.0f, 150.0f};
    Markers().ShowHitRange(CAppLandMarkEffectManager::KIND_CANNON, kFirst, -150.0f);
    Markers().SetHitRangeTime(CAppLandMarkEffectManager::KIND_CANNON, 3.0f);
    NiAVObject* pkMarker = Markers().FindHitRange(CAppLandMarkEffectManager::KIND_CANNON);
    ASSERT_NE(pkMarker, nullptr);
    EXPECT_EQ(pkMarker->GetParent(), m_spGroup.Get());
    // A negative radius scales by its size.
    EXPECT_FLOAT_EQ(pkMarker->GetScale(), 150.0f);
    float fTime = Run(0.0f, 0.1f, 20);

    const Position kSecond{-50.0f, 80.0f, 5.0f, 150.0f};
    Markers().ShowHitRange(CAppLandMarkEffectManager::KIND_CANNON, kSecond, 300.0f);
    Markers().SetHitRangeTime(CAppLandMarkEffectManager::KIND_CANNON, 3.0f);
    ASSERT_EQ(Markers().GetHitRangeCount(), 1u);
    EXPECT_EQ(Markers().FindHitRange(CAppLandMarkEffectManager::KIND_CANNON), pkMarker);
    EXPECT_EQ(m_spGroup->GetChildCount(), 1u);
    EXPECT_EQ(pkMarker->GetWorldTranslate(), NiVector3(-50.0f, 80.0f, 5.0f));
    // Only the point moves: the scale stays that of the first show.
    EXPECT_FLOAT_EQ(pkMarker->GetScale(), 150.0f);

    fTime = Run(fTime, 0.1f, 29);
    EXPECT_NE(Markers().FindHitRange(CAppLandMarkEffectManager::KIND_CANNON), nullptr);
    Run(fTime, 0.1f, 3);
    EXPECT_EQ(Markers().FindHitRange(CAppLandMarkEffectManager::KIND_CANNON), nullptr);
    EXPECT_EQ(m_spGroup->GetChildCount(), 0u);
    // The markers stay active after the last one went.
    EXPECT_TRUE(Markers().IsHitRangeActive());
}

TEST_F(LandMarkTest, EachKindAndKeyCountsDownOnItsOwn)
{
    Markers().ShowHitRange(CAppLandMarkEffectManager::KIND_CANNON, Position{0, 0, 0, 10}, 10.0f);
    Markers().ShowHitRange(CAppLandMarkEffectManager::KIND_MINE, Position{50, 0, 0, 10}, 10.0f);
    Markers().SetHitRangeTime(CAppLandMarkEffectManager::KIND_MINE, 1.0f);
    Markers().ShowKeyedHitRange(700, Position{0, 50, 0, 20}, 20.0f);
    EXPECT_EQ(m_spGroup->GetChildCount(), 3u);
    // A new marker under a shown key replaces it in the scene too.
    Markers().ShowKeyedHitRange(700, Position{0, 60, 0, 20}, 20.0f);
    EXPECT_EQ(m_spGroup->GetChildCount(), 3u);
    EXPECT_EQ(Markers().FindHitRange(700)->GetTranslate(), NiVector3(0.0f, 60.0f, 0.0f));

    float fTime = Run(0.0f, 0.25f, 5); // 1.25 s: the mine's second is over
    EXPECT_EQ(Markers().FindHitRange(CAppLandMarkEffectManager::KIND_MINE), nullptr);
    EXPECT_NE(Markers().FindHitRange(CAppLandMarkEffectManager::KIND_CANNON), nullptr);
    Markers().SetHitRangeTime(CAppLandMarkEffectManager::KIND_CANNON, 0.01f);
    Markers().SetHitRangeTime(CAppLandMarkEffectManager::KIND_MINE, 5.0f); // no marker: nothing happens
    // 0.01 s left at a 0.02 s frame: updated once more, removed at the next update.
    fTime = Run(fTime, 0.02f, 1);
    EXPECT_NEAR(Markers().GetHitRangeLifetime(CAppLandMarkEffectManager::KIND_CANNON), -0.01f, 1e-6f);
    Run(fTime, 0.02f, 1);
    EXPECT_EQ(Markers().FindHitRange(CAppLandMarkEffectManager::KIND_CANNON), nullptr);
    EXPECT_NE(Markers().FindHitRange(700), nullptr);
    EXPECT_EQ(Markers().GetHitRangeCount(), 1u);
}

TEST_F(LandMarkTest, TheLandmarkStandsStillWhileMarkersAreActiveUntilItIsShownAgain)
{
    Markers().ShowLandMark(NiVector3(10.0f, 10.0f, 0.0f));
    NiAVObject* pkLandMark = Markers().GetLandMark();
    ASSERT_NE(pkLandMark, nullptr);
    EXPECT_EQ(pkLandMark->GetParent(), m_spGroup.Get());
    // Something moves the model under the manager: an update that reaches it shows that in its world place.
    pkLandMark->SetTranslate(NiVector3(20.0f, 10.0f, 0.0f));
    Markers().Update(0.1f, 0.1f);
    EXPECT_EQ(pkLandMark->GetWorldTranslate(), NiVector3(20.0f, 10.0f, 0.0f));

    Markers().ShowHitRange(CAppLandMarkEffectManager::KIND_CANNON, Position{0, 0, 0, 10}, 10.0f);
    pkLandMark->SetTranslate(NiVector3(30.0f, 10.0f, 0.0f));
    float fTime = Run(0.1f, 0.5f, 10); // the marker expired meanwhile
    EXPECT_EQ(Markers().GetHitRangeCount(), 0u);
    EXPECT_EQ(pkLandMark->GetWorldTranslate(), NiVector3(20.0f, 10.0f, 0.0f));

    Markers().ShowLandMark(NiVector3(40.0f, 10.0f, 0.0f));
    EXPECT_EQ(m_spGroup->GetChildCount(), 1u); // moved, not attached twice
    pkLandMark->SetTranslate(NiVector3(50.0f, 10.0f, 0.0f));
    Run(fTime, 0.1f, 1);
    EXPECT_EQ(pkLandMark->GetWorldTranslate(), NiVector3(50.0f, 10.0f, 0.0f));

    Markers().HideLandMark();
    EXPECT_FALSE(Markers().IsShown());
    EXPECT_EQ(m_spGroup->GetChildCount(), 0u);
    Markers().HideLandMark(); // nothing shown: nothing to do
}

TEST_F(LandMarkTest, HideAllEmptiesTheSceneGroupAndTheNextMarkerTakesTheNewScenesGroup)
{
    Markers().ShowLandMark(NiVector3(0.0f, 0.0f, 0.0f));
    Markers().ShowHitRange(CAppLandMarkEffectManager::KIND_MINE, Position{0, 0, 0, 10}, 10.0f);
    Markers().ShowKeyedHitRange(9, Position{0, 0, 0, 10}, 10.0f);
    // A new scene: the old one's destruction goes through the scene hooks, which the client links to HideAll.
    Markers().HideAll();
    EXPECT_EQ(m_spGroup->GetChildCount(), 0u);
    EXPECT_EQ(Markers().GetHitRangeCount(), 0u);
    EXPECT_FALSE(Markers().IsShown());
    EXPECT_EQ(Markers().GetParent(), nullptr);

    NiRefPtr<NiNode> spNext = new NiNode;
    CAppSceneManager::GetInstance()->SetScene(new MarkerScene(spNext));
    Markers().ShowHitRange(CAppLandMarkEffectManager::KIND_CANNON, Position{1, 2, 3, 10}, 10.0f);
    EXPECT_EQ(spNext->GetChildCount(), 1u);
    EXPECT_EQ(m_spGroup->GetChildCount(), 0u);
}

TEST_F(LandMarkTest, WithoutModelsOrWithoutASceneGroupShowsAttachNothing)
{
    // Without a scene nothing can hold the markers.
    CAppSceneManager::GetInstance()->ReleaseScene();
    Markers().ShowLandMark(NiVector3(0.0f, 0.0f, 0.0f));
    Markers().ShowHitRange(CAppLandMarkEffectManager::KIND_CANNON, Position{0, 0, 0, 10}, 10.0f);
    Markers().ShowKeyedHitRange(3, Position{0, 0, 0, 10}, 10.0f);
    Markers().Update(1.0f, 1.0f);
    EXPECT_EQ(Markers().GetHitRangeCount(), 0u);
    Markers().HideAll();
    CAppLandMarkEffectManager::DestroyInstance();

    // Without the marker file the landmark still works; without both nothing shows, and the box says so.
    CAppSceneManager::GetInstance()->SetScene(new MarkerScene(m_spGroup));
    const std::string kText = "Error|LandMark EffectFile \xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9";
    std::filesystem::remove(EffectPath(CAppLandMarkEffectManager::HIT_RANGE_FILE));
    ms_kBoxes.clear();
    Markers().ShowLandMark(NiVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(ms_kBoxes, std::vector<std::string>{kText});
    EXPECT_EQ(m_spGroup->GetChildCount(), 1u);
    Markers().ShowHitRange(CAppLandMarkEffectManager::KIND_CANNON, Position{0, 0, 0, 10}, 10.0f);
    Markers().ShowKeyedHitRange(3, Position{0, 0, 0, 10}, 10.0f);
    EXPECT_EQ(m_spGroup->GetChildCount(), 1u);
    CAppLandMarkEffectManager::DestroyInstance();

    std::filesystem::remove(EffectPath(CAppLandMarkEffectManager::LANDMARK_FILE));
    ms_kBoxes.clear();
    Markers().ShowLandMark(NiVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(ms_kBoxes, std::vector<std::string>{kText});
    EXPECT_TRUE(Markers().IsShown());
    EXPECT_EQ(m_spGroup->GetChildCount(), 0u);
    Markers().HideLandMark();
}
} // namespace
