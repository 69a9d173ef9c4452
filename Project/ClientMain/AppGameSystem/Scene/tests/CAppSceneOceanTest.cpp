// The sea scene: its day-night phase from the server's day time, the port groups and the near port, the pick
// object and the fog switch.
#include "CAppSceneOcean.h"
#include "CAppScalarData.h"
#include "NiAmbientLight.h"
#include "NiLightColorController.h"
#include "SceneTestSupport.h"

#include <memory>

namespace
{
NiNode* AddNode(NiNode* pkParent, const char* pcName, const NiVector3& kAt = NiVector3(0.0f, 0.0f, 0.0f))
{
    auto* pkNode = new NiNode;
    pkNode->SetName(pcName);
    pkNode->SetTranslate(kAt);
    pkParent->AddChildNode(pkNode);
    return pkNode;
}
} // namespace

class CAppSceneOceanTest : public SceneTestBase
{
protected:
    // A sea world with a sky ambient light (with its colour controller), a port group for "map_sea1" and a pick
    // object.
    CAppSceneOcean* MakeSea(bool bLight = true)
    {
        m_spRoot = new NiNode;
        NiNode* pkSky = AddNode(m_spRoot, "root_sky");
        if (bLight)
        {
            NiRefPtr<NiAmbientLight> spLight = new NiAmbientLight;
            m_pkController = new NiLightColorController;
            spLight->SetControllers(m_pkController);
            pkSky->AddChildNode(spLight);
        }
        NiNode* pkPorts = AddNode(m_spRoot, "sea1_portgroup");
        AddNode(pkPorts, "a_port", NiVector3(10000.0f, 0.0f, 0.0f));
        AddNode(pkPorts, "b_arrow", NiVector3(0.0f, 500.0f, 0.0f));
        AddNode(pkPorts, "c_port", NiVector3(-5000.0f, 0.0f, 0.0f));
        AddNode(m_spRoot, "pickobject", NiVector3(3.0f, 4.0f, 55.0f));
        m_spRoot->Update(0.0f);
        m_kInfo = MakeMapInfo(3, "map_sea1");
        CAppSceneBase* pkScene = CAppSceneBase::Create(&m_kInfo, m_spRoot);
        CAppSceneManager::GetInstance()->SetScene(pkScene);
        return static_cast<CAppSceneOcean*>(pkScene);
    }

    NiRefPtr<NiNode> m_spRoot;
    NiLightColorController* m_pkController = nullptr;
    CAppMapInfo m_kInfo{0, 0, ""};
};

TEST_F(CAppSceneOceanTest, DayTimeGivesThePhase)
{
    EXPECT_FLOAT_EQ(CAppSceneOcean::PhaseOfDayTime(50), 5.0f); // 185 wraps
    EXPECT_FLOAT_EQ(CAppSceneOcean::PhaseOfDayTime(45), 180.0f);
    EXPECT_FLOAT_EQ(CAppSceneOcean::PhaseOfDayTime(10), 145.0f);

    CAppSceneOcean::SetDayTimeBase(0, 0.0f);
    CAppSceneOcean* pkSea = MakeSea();
    ASSERT_NE(pkSea, nullptr);
    EXPECT_FALSE(pkSea->SetDayNightTime(50)); // not bound yet
    // Time 0 before any time base: phase 0 and pending until a message with a time.
    ASSERT_TRUE(pkSea->InitDayNightLight(0));
    EXPECT_TRUE(pkSea->IsDayNightBound());
    EXPECT_FLOAT_EQ(m_pkController->GetPhase(), 0.0f);
    EXPECT_TRUE(pkSea->IsDayNightPending(40));
    EXPECT_TRUE(pkSea->SetDayNightTime(50));
    EXPECT_FLOAT_EQ(m_pkController->GetPhase(), 5.0f);
    EXPECT_FALSE(pkSea->IsDayNightPending(40));
    EXPECT_TRUE(pkSea->IsDayNightPending(0));
    // Bound once: a second init changes nothing.
    EXPECT_TRUE(pkSea->InitDayNightLight(45));
    EXPECT_FLOAT_EQ(m_pkController->GetPhase(), 5.0f);
}

TEST_F(CAppSceneOceanTest, WithoutAColourControlledLightTheSeaNeverBinds)
{
    CAppSceneOcean* pkSea = MakeSea(false);
    ASSERT_NE(pkSea, nullptr);
    EXPECT_FALSE(pkSea->InitDayNightLight(50));
    EXPECT_FALSE(pkSea->IsDayNightBound());
}

TEST_F(CAppSceneOceanTest, PortsArrowsAndTheNearPort)
{
    CAppSceneOcean* pkSea = MakeSea();
    ASSERT_NE(pkSea, nullptr);
    EXPECT_EQ(pkSea->GetPortCount(), 2u);
    EXPECT_EQ(pkSea->GetArrowCount(), 1u);
    ASSERT_NE(pkSea->FindPort("a"), nullptr);
    EXPECT_EQ(pkSea->FindPort("a")->GetName(), "a_port");
    EXPECT_EQ(pkSea->FindArrow("b")->GetName(), "b_arrow");

    // Exactly 10000.0 away stays near; 10000.1 is dropped.
    pkSea->UpdateNearPort(NiVector3(20000.0f, 0.0f, 0.0f));
    EXPECT_EQ(pkSea->GetNearPortName(), "a");
    pkSea->UpdateNearPort(NiVector3(20000.1f, 0.0f, 0.0f));
    EXPECT_EQ(pkSea->GetNearPort(), nullptr);
    EXPECT_EQ(pkSea->GetNearPortName(), "");
    // Both within reach: the first in the map's order; held until it is left behind.
    pkSea->UpdateNearPort(NiVector3(2500.0f, 0.0f, 0.0f));
    ASSERT_NE(pkSea->GetNearPort(), nullptr);
    const std::string kFirst = pkSea->GetNearPortName();
    pkSea->UpdateNearPort(NiVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(pkSea->GetNearPortName(), kFirst);
    pkSea->UpdateNearPort(NiVector3(-5000.0f, 0.0f, 0.0f));
    EXPECT_EQ(pkSea->GetNearPort(), nullptr); // 15000 from "a"; "c" is taken only by the next update

    // The pick object sits at height 0, x and y kept.
    ASSERT_NE(pkSea->GetPickObject(), nullptr);
    EXPECT_FLOAT_EQ(pkSea->GetPickObject()->GetWorldTranslate().z, 0.0f);
    EXPECT_FLOAT_EQ(pkSea->GetPickObject()->GetWorldTranslate().x, 3.0f);
}

TEST_F(CAppSceneOceanTest, TheAvatarPositionAndTheFogSwitchReachOnlyASeaScene)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    auto* pkPosition = pkRegistry->GetOrCreate("DID_AVATAR_POSITION", eNIPOINT3);
    auto* pkFog = static_cast<CAppBoolData*>(pkRegistry->GetOrCreate("DID_FOGENABLE", eBOOL));
    ASSERT_NE(pkPosition, nullptr);
    ASSERT_NE(pkFog, nullptr);

    // On land the switch changes nothing (the town scene has no height fog).
    NiRefPtr<NiNode> spLand = new NiNode;
    CAppMapInfo kTown = MakeMapInfo(0);
    CAppSceneManager::GetInstance()->SetScene(CAppSceneBase::Create(&kTown, spLand));
    pkFog->SetBoolValue(true);
    pkFog->SetBoolValue(false);

    CAppSceneOcean* pkSea = MakeSea();
    ASSERT_NE(pkSea, nullptr);
    pkPosition->SetPoint3Value(9000.0f, 0.0f, 0.0f);
    EXPECT_EQ(pkSea->GetNearPortName(), "a");
    pkPosition->SetPoint3Value(30000.0f, 0.0f, 0.0f);
    EXPECT_EQ(pkSea->GetNearPort(), nullptr);
    pkFog->SetBoolValue(true);
    CAppSceneManager::GetInstance()->ReleaseScene();
    // The items outlive the scene: its observers went with it.
    pkPosition->SetPoint3Value(9000.0f, 0.0f, 0.0f);
    pkFog->SetBoolValue(false);
}

TEST_F(CAppSceneOceanTest, ShipGunNamesDefaultWhenNotSet)
{
    CAppSceneOcean* pkSea = MakeSea();
    ASSERT_NE(pkSea, nullptr);
    for (uint32_t i = 0; i < CAppSceneOcean::SHIP_GUN_NAME_COUNT; i++)
        EXPECT_STREQ(CAppSceneOcean::GetShipGunName(i), "STRING_DEFAULT");
    EXPECT_STREQ(CAppSceneOcean::GetShipGunName(16), "");
}
