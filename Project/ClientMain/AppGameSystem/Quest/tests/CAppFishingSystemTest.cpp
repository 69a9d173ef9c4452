// The fishing system's shared visuals: models cloned from the item folder, one line and one float per actor under
// the scene's "FishingRoot", and everything gone when it is cleared; without a scene nothing is shown.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppFishingLine.h"
#include "CAppFishingServicesStub.h"
#include "CAppFishingSystem.h"
#include "CAppPathManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppWorldLight.h"
#include "NiGeometryData.h"
#include "NiLines.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "TestFolder.h"

namespace
{
// A scene whose effect group holds "FishingRoot", as a loaded scene has it.
class FishingScene : public CAppSceneBase
{
public:
    // The root hangs below the effect group and is also held by m_spRoot, so tests can compare
    // parents with it directly.
    FishingScene()
    {
        NiRefPtr<NiNode> spEffects = new NiNode;
        m_spRoot = new NiNode;
        m_spRoot->SetName("FishingRoot");
        spEffects->AddChildNode(m_spRoot);
        AddGroupNode(GROUP_EFFECT, spEffects);
    }
    NiRefPtr<NiNode> m_spRoot;
};

class CAppFishingSystemTest : public ::testing::Test
{
protected:
    // Points the item path at the test's own folder, with the trailing separator, so models are
    // looked up among the files WriteModel creates.
    void SetUp() override
    {
        CreateDataRegistries();
        CAppPathManager::Create();
        std::strcpy(g_pkAppPathManager->m_szItemPath, (m_kFolder.ProgramPath() + "\\").c_str());
    }
    void TearDown() override
    {
        // The fishing system goes first, while the scene manager, path manager and registries it
        // worked with still exist.
        CAppFishingSystem::DestroyInstance();
        CAppSceneManager::DestroyInstance();
        CAppWorldLight::DestroyInstance();
        CAppPathManager::Destroy();
        DestroyDataRegistries();
    }
    // Saves a node with one child, "Dummy01", as a model file under item_not. The child lets a
    // test see whether a clone brings its subtree along.
    void WriteModel(const char* pcFile, const char* pcName)
    {
        NiRefPtr<NiNode> spModel = new NiNode;
        spModel->SetName(pcName);
        NiNode* pkHook = new NiNode;
        pkHook->SetName("Dummy01");
        spModel->AddChildNode(pkHook);
        NiObjectStream kStream;
        kStream.InsertTopObject(spModel);
        m_kFolder.WriteFile(std::string("item_not/") + pcFile, "");
        ASSERT_TRUE(kStream.Save(m_kFolder.Path(std::string("item_not/") + pcFile).c_str()));
    }
    // Makes the new scene the current one; tests use the returned pointer but do not delete it.
    FishingScene* MakeScene()
    {
        auto* pkScene = new FishingScene;
        CAppSceneManager::GetInstance()->SetScene(pkScene);
        return pkScene;
    }
    // Reads a line end straight from the geometry: vertex 0 is the first end given to SetEnds,
    // vertex 1 the second.
    static NiVector3 End(CAppFishingLine* pkLine, int i)
    {
        return pkLine->GetGeometry()->GetModelData()->GetVertices()[i];
    }

    TestFolder m_kFolder;
};

TEST_F(CAppFishingSystemTest, ModelsThatLoadAreClonedFreshAndMissingOnesGiveNothing)
{
    // Only two of the models get a file, so the float pull and box clones below must come back
    // null.
    WriteModel("fishing_float.nif", "float");
    WriteModel("fishing_fish.nif", "fish");
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    NiRefPtr<NiAVObject> spFirst = pkFishing->CloneFloatModel();
    NiRefPtr<NiAVObject> spSecond = pkFishing->CloneFloatModel();
    ASSERT_NE(spFirst.Get(), nullptr);
    ASSERT_NE(spSecond.Get(), nullptr);
    // Two calls must give separate objects, since each actor's float has its own parent and
    // position.
    EXPECT_NE(spFirst.Get(), spSecond.Get());
    EXPECT_STREQ(spFirst->GetName(), "float");
    EXPECT_NE(NiCastTo<NiNode>(spFirst.Get())->FindObjectNamed("Dummy01"), nullptr);
    EXPECT_NE(pkFishing->CloneFishModel().Get(), nullptr);
    EXPECT_EQ(pkFishing->CloneFloatPullModel().Get(), nullptr);
    EXPECT_EQ(pkFishing->CloneBoxModel().Get(), nullptr);
    // MODEL_COUNT is one past the last valid model and must give null, not read beyond the table.
    EXPECT_EQ(pkFishing->CloneModel(CAppFishingSystem::MODEL_COUNT).Get(), nullptr);
}

TEST_F(CAppFishingSystemTest, EachActorHasOneLineAndOneFloatUnderTheFishingRootUntilCleared)
{
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    NiRefPtr<NiNode> spFloat = new NiNode;
    // Without a scene nothing is shown.
    EXPECT_EQ(pkFishing->CreateLine(7, NiVector3(0, 0, 0), NiVector3(1, 0, 0)), nullptr);
    EXPECT_EQ(pkFishing->AttachFloat(7, spFloat, 1.0f, 2.0f, 3.0f), nullptr);
    // A refused float must be left unattached.
    EXPECT_EQ(spFloat->GetParent(), nullptr);

    // The same fishing system is used on: it has to pick up a scene that appears after it was
    // created.
    FishingScene* pkScene = MakeScene();
    NiNode* pkRoot = pkScene->m_spRoot;
    CAppFishingLine* pkLine = pkFishing->CreateLine(7, NiVector3(0, 0, 100), NiVector3(500, 0, 0));
    ASSERT_NE(pkLine, nullptr);
    EXPECT_EQ(pkLine->GetGeometry()->GetParent(), pkRoot);
    // The same actor's line is the one it has; moving it replaces both ends.
    EXPECT_EQ(pkFishing->CreateLine(7, NiVector3(9, 9, 9), NiVector3(9, 9, 9)), pkLine);
    // Only the changed ends are checked: z of the first goes from 100 to 120, y of the second from
    // 0 to 10.
    pkLine->SetEnds(NiVector3(0, 0, 120), NiVector3(500, 10, -100));
    EXPECT_EQ(End(pkLine, 0).z, 120.0f);
    EXPECT_EQ(End(pkLine, 1).y, 10.0f);
    CAppFishingLine* pkOther = pkFishing->CreateLine(8, NiVector3(0, 0, 0), NiVector3(1, 0, 0));
    ASSERT_NE(pkOther, pkLine);

    // A new float of an actor replaces its old one.
    ASSERT_EQ(pkFishing->AttachFloat(7, spFloat, 1.0f, 2.0f, 3.0f), spFloat.Get());
    EXPECT_EQ(spFloat->GetParent(), pkRoot);
    EXPECT_EQ(spFloat->GetTranslate().y, 2.0f);
    // A different node for the same actor: the old float must leave the scene graph, and FindFloat
    // must return the new one.
    NiRefPtr<NiNode> spPulled = new NiNode;
    pkFishing->AttachFloat(7, spPulled, 4.0f, 5.0f, 6.0f);
    EXPECT_EQ(spFloat->GetParent(), nullptr);
    EXPECT_EQ(pkFishing->FindFloat(7), spPulled.Get());
    // Without water the floats stay where they are.
    pkFishing->UpdateFloats(1.0f);
    EXPECT_EQ(spPulled->GetTranslate().z, 6.0f);

    // This reference keeps the geometry alive past DeleteLine, so its parent can still be read.
    NiRefPtr<NiLines> spGeometry = pkLine->GetGeometry();
    pkFishing->DeleteLine(7);
    EXPECT_EQ(spGeometry->GetParent(), nullptr);
    EXPECT_EQ(pkFishing->FindLine(7), nullptr);
    pkFishing->RemoveFloat(7);
    EXPECT_EQ(spPulled->GetParent(), nullptr);

    // Sets up everything Clear has to undo: the fishing flag, actor 8's line and a float for the
    // same actor.
    pkFishing->SetFishing(true);
    NiRefPtr<NiLines> spOther = pkOther->GetGeometry();
    pkFishing->AttachFloat(8, spFloat, 0.0f, 0.0f, 0.0f);
    pkFishing->Clear();
    EXPECT_FALSE(pkFishing->IsFishing());
    EXPECT_EQ(spOther->GetParent(), nullptr);
    EXPECT_EQ(spFloat->GetParent(), nullptr);
    // Both actors' visuals are gone, but the root node itself remains in the scene.
    EXPECT_EQ(pkRoot->GetChildCount(), 0u);
}

// A player facing +y at (100, 0, 50) whose checks pass by default; water lies where the pick says so.
class FishingServices : public CAppFishingServicesStub
{
public:
    int32_t GetFishingSkillPosition() override { return m_iSkill; }
    uint8_t GetBaitSlot() override { return m_ucBait; }
    bool StopAvatar(NiVector3& kPosition, NiVector3& kFacing) override
    {
        // Counted so that tests can tell refusals before the avatar is stopped from those after
        // it.
        ++m_iStops;
        kPosition = NiVector3(100.0f, 0.0f, 50.0f);
        kFacing = NiVector3(0.0f, 1.0f, 0.0f);
        return true;
    }
    void SetAvatarFishing(int32_t iState) override { m_kAvatarStates.push_back(iState); }
    // The same height everywhere. With the avatar at height 50 and rays starting 1000 above it,
    // the water lies 1050 + 20 = 1070 below the origin.
    float GetWaterHeight(const NiVector3&) override { return -20.0f; }
    // Hits when the ray's horizontal part points within 1 degree of the water's direction.
    bool PickWaterSurface(const NiVector3& kOrigin, const NiVector3& kDirection, NiVector3& kPoint) override
    {
        // Recorded before the hit is decided, so rays that miss count as well.
        m_kRays.push_back(kDirection);
        m_kOrigins.push_back(kOrigin);
        const float fLength = std::sqrt(kDirection.x * kDirection.x + kDirection.y * kDirection.y);
        // The dot product over the horizontal length is the cosine of the angle to m_kWater, which
        // must therefore be a unit vector. A vertical ray is refused before the division.
        if (!m_bWater || fLength <= 0.0f ||
            (kDirection.x * m_kWater.x + kDirection.y * m_kWater.y) / fLength < std::cos(0.0175f))
            return false;
        // The hit is simply 500 along the ray, not a true intersection, which lets tests calculate
        // the expected point.
        kPoint = kOrigin + kDirection * 500.0f;
        return true;
    }
    bool SendStart(float fX, float fY, int32_t iSkill, uint8_t ucBait) override
    {
        // Coordinates are cut to whole numbers, so expected strings must use the same int
        // conversion.
        m_kSent.push_back("start " + std::to_string(int(fX)) + " " + std::to_string(int(fY)) + " " +
                          std::to_string(iSkill) + " " + std::to_string(ucBait));
        return true;
    }
    bool SendCancel() override
    {
        m_kSent.push_back("cancel");
        return true;
    }
    void ShowMessage(const char* pcKey, const char*) override { m_kMessages.push_back(pcKey); }

    int32_t m_iSkill = 3;
    uint8_t m_ucBait = 12;
    bool m_bWater = true;
    NiVector3 m_kWater = NiVector3(0.0f, 1.0f, 0.0f);
    int m_iStops = 0;
    std::vector<int32_t> m_kAvatarStates;
    std::vector<NiVector3> m_kRays, m_kOrigins;
    std::vector<std::string> m_kSent, m_kMessages;
};

// Adds the fake services to the base fixture, so that toggling can run without a real avatar or
// server.
class FishingToggleTest : public CAppFishingSystemTest
{
protected:
    void SetUp() override
    {
        CAppFishingSystemTest::SetUp();
        CAppFishingSystem::SetServices(&m_kServices);
    }
    void TearDown() override
    {
        // Detached before the base teardown, because the system holds a pointer to a member of
        // this fixture.
        CAppFishingSystem::SetServices(nullptr);
        CAppFishingSystemTest::TearDown();
    }
    FishingServices m_kServices;
};

TEST_F(FishingToggleTest, ARefusedCastShowsItsMessageAndSendsNothing)
{
    // Each row breaks one condition and leaves the others passing. Skill and bait are refused with
    // the avatar still moving; the water search needs its position and facing, so that refusal
    // comes after one stop.
    struct Case
    {
        int32_t m_iSkill;
        uint8_t m_ucBait;
        bool m_bWater;
        const char* m_pcMessage;
        bool m_bStopped;
    };
    const Case kCases[] = {
        {-1, 12, true, "FISHINGMSG_NOLEARNEDSKILL", false},
        {64, 12, true, "FISHINGMSG_NOLEARNEDSKILL", false}, // past the skill list's 64 positions
        {3, CAppFishingSystem::NO_BAIT, true, "FISHINGMSG_WRONGITEM", false},
        {3, 12, false, "FISHINGMSG002", true},
    };
    // One system serves all rows, so a refusal must also leave it ready for the next toggle.
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    for (const Case& kCase : kCases)
    {
        m_kServices.m_iSkill = kCase.m_iSkill;
        m_kServices.m_ucBait = kCase.m_ucBait;
        m_kServices.m_bWater = kCase.m_bWater;
        m_kServices.m_kMessages.clear();
        m_kServices.m_iStops = 0;
        pkFishing->ToggleFishing();
        // Compares the whole list, so a second message would fail as well.
        EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{kCase.m_pcMessage}) << kCase.m_pcMessage;
        EXPECT_EQ(m_kServices.m_iStops, kCase.m_bStopped ? 1 : 0) << kCase.m_pcMessage;
        EXPECT_TRUE(m_kServices.m_kSent.empty()) << kCase.m_pcMessage;
        EXPECT_FALSE(pkFishing->IsFishing()) << kCase.m_pcMessage;
    }
}

TEST_F(FishingToggleTest, ACastSendsTheWaterPointAndASecondToggleCancelsWhileWaiting)
{
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    pkFishing->ToggleFishing();
    // The first ray already meets the water ahead: 500 along it from 1000 above the player.
    ASSERT_EQ(m_kServices.m_kRays.size(), 1u);
    EXPECT_EQ(m_kServices.m_kOrigins[0], NiVector3(100.0f, 0.0f, 1050.0f));
    const NiVector3 kRay = m_kServices.m_kRays[0];
    EXPECT_NEAR(kRay.Length(), 1.0f, 1e-5f);
    // Toward 1500 ahead at the water's height (-20): 1500 across, 1070 down.
    EXPECT_NEAR(kRay.z / kRay.y, -1070.0f / 1500.0f, 1e-5f);
    // In numbers: the ray's length before scaling is about 1842.5, so y is 1500 / 1842.5 * 500,
    // about 407, and the text sent is "start 100 407 3 12".
    const NiVector3 kPoint = NiVector3(100.0f, 0.0f, 1050.0f) + kRay * 500.0f;
    EXPECT_EQ(m_kServices.m_kSent, std::vector<std::string>{"start " + std::to_string(int(kPoint.x)) + " " +
                                                            std::to_string(int(kPoint.y)) + " 3 12"});
    EXPECT_TRUE(pkFishing->IsFishing());
    // Sending the request alone does not change the avatar's fishing state.
    EXPECT_TRUE(m_kServices.m_kAvatarStates.empty());

    // Still waiting for the server: the toggle cancels instead of casting again.
    pkFishing->ToggleFishing();
    EXPECT_FALSE(pkFishing->IsFishing());
    // Cancelling puts the avatar back to state 0 exactly once.
    EXPECT_EQ(m_kServices.m_kAvatarStates, std::vector<int32_t>{0});
    EXPECT_EQ(m_kServices.m_kSent.back(), "cancel");
    // Still the one stop from the cast; cancelling does not stop the avatar again.
    EXPECT_EQ(m_kServices.m_iStops, 1);
}

TEST_F(FishingToggleTest, TheSearchTurnsThirtyDegreesAtATimeThroughAFullCircle)
{
    NiVector3 kPoint;
    // Water only behind: found on the seventh ray, 180 degrees round.
    m_kServices.m_kWater = NiVector3(0.0f, -1.0f, 0.0f);
    ASSERT_TRUE(CAppFishingSystem::FindWaterPoint(NiVector3(0.0f, 0.0f, 0.0f), NiVector3(0.0f, 1.0f, 0.0f), kPoint));
    // Rays go out at 0, 30, 60, 90, 120, 150 and 180 degrees; only the last is within a degree of
    // the water, and the search must end there.
    ASSERT_EQ(m_kServices.m_kRays.size(), 7u);
    for (std::size_t i = 1; i < m_kServices.m_kRays.size(); i++)
    {
        const NiVector3& kA = m_kServices.m_kRays[i - 1];
        const NiVector3& kB = m_kServices.m_kRays[i];
        // Turned about the vertical: the height part stays, the horizontal part turns by 30 degrees.
        EXPECT_NEAR(kA.z, kB.z, 1e-6f);
        // atan2 of the cross and dot products gives the signed turn from one ray to the next, so a
        // turn in the wrong direction fails too. Both share the same scale, so the vectors need no
        // normalising.
        const float fTurn = std::atan2(kA.x * kB.y - kA.y * kB.x, kA.x * kB.x + kA.y * kB.y);
        EXPECT_NEAR(fTurn, CAppFishingSystem::CAST_TURN, 1e-4f) << i;
    }
    // The avatar faces +y, so a negative y places the point behind it.
    EXPECT_LT(kPoint.y, 0.0f);

    // No water anywhere: twelve rays, then no.
    m_kServices.m_kRays.clear();
    m_kServices.m_bWater = false;
    EXPECT_FALSE(CAppFishingSystem::FindWaterPoint(NiVector3(0.0f, 0.0f, 0.0f), NiVector3(0.0f, 1.0f, 0.0f), kPoint));
    // 12 rays of 30 degrees cover 360 without repeating the first direction.
    EXPECT_EQ(m_kServices.m_kRays.size(), 12u);
}

TEST_F(CAppFishingSystemTest, TheDeveloperSwitchStopsNewLinesWhileFloatsStillAppear)
{
    CAppDevDataControlManager* pkPanel = CAppDevDataControlManager::GetInstance();
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    CAppDevDataGroup* pkGroup = pkPanel->FindGroup("Fish");
    ASSERT_NE(pkGroup, nullptr);
    ASSERT_EQ(pkGroup->GetControlCount(), 1u);
    EXPECT_STREQ(pkGroup->GetControl(0)->GetLabel(), "CreateLine");
    CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->Find(CAppFishingSystem::CREATE_LINE_ITEM);
    // The panel's control and the registry must share one item, so that a switch on the panel
    // reaches the system.
    ASSERT_EQ(pkGroup->GetControl(0)->GetItem(), pkItem);
    EXPECT_TRUE(pkFishing->IsLineCreationOn());

    MakeScene();
    pkItem->SetBoolValue(false);
    // The scene exists here, so the null result comes from the switch alone.
    EXPECT_EQ(pkFishing->CreateLine(7, NiVector3(0, 0, 0), NiVector3(1, 0, 0)), nullptr);
    NiRefPtr<NiNode> spFloat = new NiNode;
    EXPECT_EQ(pkFishing->AttachFloat(7, spFloat, 1.0f, 2.0f, 3.0f), spFloat.Get());
    // Switching back on takes effect on the next call, without recreating the system.
    pkItem->SetBoolValue(true);
    EXPECT_NE(pkFishing->CreateLine(7, NiVector3(0, 0, 0), NiVector3(1, 0, 0)), nullptr);
    // The fishing system goes before the panel that shows its control. TearDown calls
    // DestroyInstance on it again, so that call must accept an instance already gone.
    CAppFishingSystem::DestroyInstance();
    CAppDevDataControlManager::DestroyInstance();
}
} // namespace
