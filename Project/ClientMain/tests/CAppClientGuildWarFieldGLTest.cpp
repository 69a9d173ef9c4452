// The guild war's field on the offscreen GL device, through the guild-war system and the client's world link: the
// capture points' models in their owners' colours where the server places them, a point that changes side shows
// its new owner's model alone, and the start area's wall with the input fence around it until it is removed. The
// demo field models are the effect generator's.
#include <cstdio>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "CAppClientGuildWarWorldLinks.h"
#include "CAppDelayedActionList.h"
#include "CAppEffectDataTable.h"
#include "CAppEffectManager.h"
#include "CAppGuildWarSystem.h"
#include "CAppInputController.h"
#include "CAppPathManager.h"
#include "EffectFixtures.h"
#include "NiCamera.h"
#include "NiDX9GLRendererTest.h"
#include "NiFrustumCuller.h"
#include "NiGeometry.h"
#include "NiNode.h"
#include "NiVisibleArray.h"
#include "TestFolder.h"

namespace
{
constexpr std::uint32_t FIELD_SIZE = 128;
constexpr float FIELD_HALF_VIEW = 400.0f;

// Family 80 subtype 36: a capture point's new owner at a place.
std::vector<char> PointOwner(std::uint32_t uiPoint, std::uint32_t uiSide, float fX, float fY)
{
    std::vector<char> kWire(32, 0);
    std::memcpy(kWire.data(), &uiPoint, 4);
    std::memcpy(kWire.data() + 4, "gp0001", 6);
    std::memcpy(kWire.data() + 16, &uiSide, 4);
    std::memcpy(kWire.data() + 20, &fX, 4);
    std::memcpy(kWire.data() + 24, &fY, 4);
    return kWire;
}

// Family 80 subtype 33: the object resurrected at (x, y).
std::vector<char> Resurrect(std::uint32_t uiObject, float fX, float fY)
{
    std::vector<char> kWire(12, 0);
    std::memcpy(kWire.data(), &uiObject, 4);
    std::memcpy(kWire.data() + 4, &fX, 4);
    std::memcpy(kWire.data() + 8, &fY, 4);
    return kWire;
}

// Family 80 subtype 37 of kind 1: a capture point destroyed at (x, y), back after the seconds.
std::vector<char> PointDestroyed(std::uint32_t uiPoint, float fX, float fY, std::int32_t iSeconds)
{
    std::vector<char> kWire(84, 0);
    const std::int32_t iKind = 1;
    const std::uint32_t uiSide = 0;
    std::memcpy(kWire.data(), &uiPoint, 4);
    std::memcpy(kWire.data() + 4, "Rowan", 5);
    std::memcpy(kWire.data() + 32, "North Point", 11);
    std::memcpy(kWire.data() + 60, &fX, 4);
    std::memcpy(kWire.data() + 64, &fY, 4);
    std::memcpy(kWire.data() + 72, &iKind, 4);
    std::memcpy(kWire.data() + 76, &uiSide, 4);
    std::memcpy(kWire.data() + 80, &iSeconds, 4);
    return kWire;
}

class GuildWarFieldGLTest : public NiDX9GLRendererTest
{
protected:
    GuildWarFieldGLTest() : NiDX9GLRendererTest(true, FIELD_SIZE, FIELD_SIZE) { m_bLibraryStartup = true; }
    void SetUp() override
    {
        NiDX9GLRendererTest::SetUp();
        m_kBackground = NiColor(0.0f, 0.0f, 0.0f);
        ASSERT_TRUE(EffectFixtures::WriteEffectFolder(m_kFolder.Path("Data")));
        CAppPathManager::Create();
        g_pkAppPathManager->BuildFromModuleFileName(m_kFolder.ProgramPath("Bin\\gameclient.bin").c_str());
        CAppEffectDataTable::GetInstance();
        m_spScene = new NiNode;
        CAppEffectManager::GetInstance()->AttachToScene(m_spScene);
        CAppDelayedActionList::GetInstance()->Init();
        CAppInputController::GetInstance();
        m_spCamera = EffectFixtures::MakeTopDownCamera(1000.0f, FIELD_HALF_VIEW);
        CAppClientGuildWarWorldLinks::Install();
    }
    void TearDown() override
    {
        // The field's clones hold renderer data: they go before the renderer.
        CAppGuildWarSystem::DestroyInstance();
        if (CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get())
            pkWorld->RemoveWall();
        CAppClientGuildWarWorldLinks::Uninstall();
        CAppInputController::DestroyInstance();
        CAppDelayedActionList::GetInstance()->Shutdown();
        CAppDelayedActionList::DestroyInstance();
        CAppEffectManager::DestroyInstance();
        CAppEffectDataTable::DestroyInstance();
        CAppPathManager::Destroy();
        m_spScene = nullptr;
        m_spCamera = nullptr;
        NiDX9GLRendererTest::TearDown();
    }

    NiTestPicture Draw()
    {
        m_spScene->Update(0.0f);
        NiVisibleArray kVisible(16, 16);
        NiFrustumCuller kCuller(&kVisible);
        kCuller.CullScene(m_spCamera, m_spScene, nullptr);
        EXPECT_TRUE(BeginFrame());
        m_spRenderer->SetCameraData(m_spCamera);
        for (std::uint32_t i = 0; i < kVisible.GetCount(); ++i)
            kVisible.GetAt(i)->DrawNow(m_spRenderer);
        EndFrame();
        return Picture();
    }
    // The colour (0xRRGGBB) of the pixel over a point of the ground.
    static std::uint32_t ColourAt(const NiTestPicture& kPicture, float fX, float fY)
    {
        const auto uiX = std::uint32_t((fX + FIELD_HALF_VIEW) / (2.0f * FIELD_HALF_VIEW) * float(FIELD_SIZE));
        const auto uiY = std::uint32_t((FIELD_HALF_VIEW - fY) / (2.0f * FIELD_HALF_VIEW) * float(FIELD_SIZE));
        return kPicture.At(uiX, uiY) & 0xFFFFFFu;
    }
    // The colour is within 3 of 0xRRGGBB in each channel.
    static bool Near(std::uint32_t uiColour, std::uint32_t uiExpected)
    {
        for (int iShift : {0, 8, 16})
        {
            const int iHave = int(uiColour >> iShift & 0xFF), iWant = int(uiExpected >> iShift & 0xFF);
            if (iHave - iWant > 3 || iWant - iHave > 3)
                return false;
        }
        return true;
    }
    static void Receive(const std::vector<char>& kWire)
    {
        ASSERT_TRUE(CAppGuildWarSystem::GetInstance()->CallChangePointOwnerShip(
            kWire.data(), static_cast<std::uint32_t>(kWire.size())));
    }

    TestFolder m_kFolder;
    NiRefPtr<NiNode> m_spScene;
    NiRefPtr<NiCamera> m_spCamera;
};

TEST_F(GuildWarFieldGLTest, CapturePointsShowTheirOwnersModelsAndAChangeReplacesTheModel)
{
    Receive(PointOwner(7001, 1, -200.0f, 0.0f));
    Receive(PointOwner(7002, 0, 200.0f, 0.0f));
    NiTestPicture kPicture = Draw();
    EXPECT_PRED2(Near, ColourAt(kPicture, -200.0f, 0.0f), 0xFF0000u); // the offence's red
    EXPECT_PRED2(Near, ColourAt(kPicture, 200.0f, 0.0f), 0x0066FFu);  // the defence's blue
    EXPECT_EQ(ColourAt(kPicture, 0.0f, 0.0f), 0u);
    EXPECT_EQ(ColourAt(kPicture, 0.0f, -200.0f), 0u);

    // The first point lost to no side: only the neutral model stands there.
    Receive(PointOwner(7001, 2, -200.0f, 0.0f));
    kPicture = Draw();
    EXPECT_PRED2(Near, ColourAt(kPicture, -200.0f, 0.0f), 0xFFFF00u);
    EXPECT_PRED2(Near, ColourAt(kPicture, 200.0f, 0.0f), 0x0066FFu);

    // Each change queued the point's ground effect, which shows once the delayed actions run.
    CAppDelayedActionList* pkDelayed = CAppDelayedActionList::GetInstance();
    EXPECT_EQ(pkDelayed->GetPendingCount(), 3u);
    const std::size_t uiBefore = CAppEffectManager::GetInstance()->GetEffectCount();
    pkDelayed->Tick(0.0f);
    EXPECT_EQ(CAppEffectManager::GetInstance()->GetEffectCount(), uiBefore + 3);

    // Clearing the battle releases every point's model.
    CAppGuildWarSystem::GetInstance()->Clear();
    CAppEffectManager::GetInstance()->RemoveAllEffects();
    kPicture = Draw();
    EXPECT_EQ(ColourAt(kPicture, -200.0f, 0.0f), 0u);
    EXPECT_EQ(ColourAt(kPicture, 200.0f, 0.0f), 0u);
}

TEST_F(GuildWarFieldGLTest, TheGroundEffectsShowWhereAndWhenTheServerSays)
{
    CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstance();
    CAppDelayedActionList* pkDelayed = CAppDelayedActionList::GetInstance();
    // A resurrection of an object not in the registry: at once, on the ground at the message's place.
    const std::vector<char> kResurrect = Resurrect(55, 100.0f, -100.0f);
    ASSERT_TRUE(pkWar->OnResurrect(kResurrect.data(), static_cast<std::uint32_t>(kResurrect.size())));
    pkDelayed->Tick(0.0f);
    EXPECT_PRED2(Near, ColourAt(Draw(), 100.0f, -100.0f), 0xFFFFFFu);

    // A destroyed point's effect waits 2.5 s.
    const std::vector<char> kDestroyed = PointDestroyed(7001, -200.0f, 200.0f, 30);
    ASSERT_TRUE(pkWar->CallDie(kDestroyed.data(), static_cast<std::uint32_t>(kDestroyed.size())));
    pkDelayed->Tick(2.0f);
    EXPECT_EQ(ColourAt(Draw(), -200.0f, 200.0f), 0u);
    pkDelayed->Tick(1.0f);
    EXPECT_PRED2(Near, ColourAt(Draw(), -200.0f, 200.0f), 0x7F3F00u);
    EXPECT_EQ(pkDelayed->GetPendingCount(), 1u); // the stand-by effect after 4 s
}

TEST_F(GuildWarFieldGLTest, TheWallStandsOnTheStartAreaWithTheFenceUntilItIsRemoved)
{
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    ASSERT_TRUE(pkWorld->CreateWall(0.0f, 250.0f, 2700.0f));
    // A second wall is the same wall.
    ASSERT_TRUE(pkWorld->CreateWall(100.0f, -250.0f, 2700.0f));
    NiTestPicture kPicture = Draw();
    EXPECT_PRED2(Near, ColourAt(kPicture, 0.0f, 250.0f), 0x00FF00u);
    EXPECT_EQ(ColourAt(kPicture, 100.0f, -250.0f), 0u);
    const CAppInputController* pkInput = CAppInputController::GetInstance();
    EXPECT_TRUE(pkInput->IsAreaRestricted());
    float afSphere[4] = {};
    pkInput->GetRestrictSphere(afSphere);
    EXPECT_FLOAT_EQ(afSphere[0], 0.0f);
    EXPECT_FLOAT_EQ(afSphere[1], 250.0f);
    EXPECT_FLOAT_EQ(afSphere[3], 2700.0f);

    pkWorld->RemoveWall();
    kPicture = Draw();
    EXPECT_EQ(ColourAt(kPicture, 0.0f, 250.0f), 0u);
    EXPECT_FALSE(pkInput->IsAreaRestricted());
}

TEST_F(GuildWarFieldGLTest, AMissingWallModelLeavesNoFenceAndTheBattleGoesOn)
{
    // The demo folder without the wall's file.
    ASSERT_TRUE(std::remove(m_kFolder.Path("Data/Effect/pvprtwall.nif").c_str()) == 0);
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    EXPECT_FALSE(pkWorld->CreateWall(0.0f, 250.0f, 2700.0f));
    EXPECT_FALSE(CAppInputController::GetInstance()->IsAreaRestricted());
    // A capture point still shows.
    Receive(PointOwner(7001, 0, -200.0f, 0.0f));
    EXPECT_PRED2(Near, ColourAt(Draw(), -200.0f, 0.0f), 0x0066FFu);
}
} // namespace
