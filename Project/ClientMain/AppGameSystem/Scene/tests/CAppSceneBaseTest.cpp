/*
 * Checks what a map's type, settings and node tree turn into: the scene class, its groups, the
 * navigation mesh, height nodes, the day-night light, culling distances and collision lines. Most
 * tests build a small tree by hand, make a scene over it with CAppSceneBase::Create and read the
 * result back. The preparation test instead runs LoadMap and PrepareScene on a tracing subclass,
 * and the step test works on data items alone. The fixture points the map path into the test
 * folder, where the navigation test writes its mesh files.
 */
#include "CAppSceneBase.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppSceneDungeon.h"
#include "CAppSceneOcean.h"
#include "CAppSceneTown.h"
#include "NiAmbientLight.h"
#include "NiFogProperty.h"
#include "NiGeometryData.h"
#include "NiLightColorController.h"
#include "NiLines.h"
#include "NiObjectStream.h"
#include "NiSingleShaderMaterial.h"
#include "NiStringExtraData.h"
#include "NiZBufferProperty.h"
#include "SceneTestSupport.h"

#include <cstring>

namespace
{
// The parent's child list keeps the new node alive and the returned pointer is only borrowed,
// which is why the calls here all pass a parent. The user property is the text in which the scene
// finds words such as "height" and "big_sky".
NiNode* MakeNamedNode(const char* pcName, NiNode* pkParent = nullptr, const char* pcUserProperty = nullptr)
{
    auto* pkNode = new NiNode;
    pkNode->SetName(pcName);
    if (pcUserProperty)
        pkNode->AddExtraData("UserPropBuffer", new NiStringExtraData(pcUserProperty));
    if (pkParent)
        pkParent->AddChildNode(pkNode);
    return pkNode;
}

// A horizontal triangle at height fZ around (0, 0), 100 wide.
NiTriShape* MakeGroundTriangle(float fZ)
{
    // The arrays come from the engine's allocator and are not freed here, because the shape takes
    // them over.
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 3));
    // The corners run counter-clockwise seen from above, so the face points up. At y = 0 the
    // triangle reaches from x = -50 to x = 50, which puts (0, 0) well inside it.
    pkVertices[0] = NiVector3(-100.0f, -100.0f, fZ);
    pkVertices[1] = NiVector3(100.0f, -100.0f, fZ);
    pkVertices[2] = NiVector3(0.0f, 100.0f, fZ);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 3));
    pusList[0] = 0;
    pusList[1] = 1;
    pusList[2] = 2;
    return new NiTriShape(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusList);
}

// Records what the scene looked like when each preparation step that a class may replace ran.
class TraceScene : public CAppSceneTown
{
public:
    void AssignShaders(NiAVObject* pkNode) override
    {
        // The base step is not called, so the grass material that LoadSettings sees must come from
        // another preparation step.
        m_kTrace.push_back(std::string("shaders sky-depth=") + (SkyHasSceneDepth() ? "1" : "0"));
    }
    bool LoadSettings(const CAppMapInfo* pkMapInfo) override
    {
        // Only the group's first child is looked at; the test puts a single triangle there.
        NiGeometry* pkGrass = NiCastTo<NiGeometry>(
            GetGroupNode(GROUP_GRASS) ? static_cast<NiNode*>(GetGroupNode(GROUP_GRASS))->GetAt(0) : nullptr);
        const bool bGrass = pkGrass && pkGrass->GetActiveMaterial() &&
                            pkGrass->GetActiveMaterial()->GetName() == NiInternedString("FxGrass");
        m_kTrace.push_back(std::string("settings sky-depth=") + (SkyHasSceneDepth() ? "1" : "0") +
                           " grass=" + (bGrass ? "1" : "0"));
        // The base runs after the entry is recorded, so the entry shows the scene as the step
        // found it.
        return CAppSceneTown::LoadSettings(pkMapInfo);
    }
    void SetupLights(const CAppMapInfo* pkMapInfo) override
    {
        // Recorded before the base runs, so the count tells whether height nodes were collected
        // before the lights step.
        m_kTrace.push_back("lights heights=" + std::to_string(GetHeightNodeCount()));
        CAppSceneTown::SetupLights(pkMapInfo);
    }
    bool SkyHasSceneDepth() const
    {
        NiAVObject* pkSky = GetGroupNode(GROUP_SKY);
        // The sky must carry the scene's own depth property, not just some depth property. Two
        // nulls would compare equal here, so the test gives the sky a different property
        // beforehand.
        return pkSky && pkSky->FindProperty(NiProperty::ZBUFFER) == m_spSkyDepth.Get();
    }
    // One entry for each step in the order of the calls; the test compares the whole list, so an
    // extra, missing or swapped step fails.
    std::vector<std::string> m_kTrace;
};
} // namespace

class CAppSceneBaseTest : public SceneTestBase
{
protected:
    void SetUp() override
    {
        SceneTestBase::SetUp();
        CAppPathManager::Create();
        // The navigation test writes its meshes to "Map/..." in the same folder, so this path and
        // those names have to agree.
        const std::string kMap = m_kFolder + "/Map/";
        std::snprintf(g_pkAppPathManager->m_szMapPath, sizeof(g_pkAppPathManager->m_szMapPath), "%s", kMap.c_str());
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp.
        CAppPathManager::Destroy();
        SceneTestBase::TearDown();
    }
};

TEST_F(CAppSceneBaseTest, FactoryMakesTheSceneClassOfTheMapType)
{
    struct Case
    {
        // The map type, the class expected for it (null when no scene may be made) and whether the
        // scene counts as a dungeon.
        int32_t iType;
        const NiTypeRecord* pkClass;
        bool bDungeon;
    } akCases[] = {
        {0, &CAppSceneTown::ms_kTypeRecord, false},
        {1, &CAppSceneTown::ms_kTypeRecord, false},
        {6, &CAppSceneTown::ms_kTypeRecord, false},
        {2, &CAppSceneDungeon::ms_kTypeRecord, true},
        {7, &CAppSceneDungeon::ms_kTypeRecord, true},
        {3, &CAppSceneOcean::ms_kTypeRecord, false},
        {4, nullptr, false},
        {8, nullptr, false},
    };
    for (const Case& kCase : akCases)
    {
        CAppMapInfo kInfo = MakeMapInfo(kCase.iType);
        NiRefPtr<NiNode> spRoot = new NiNode;
        CAppSceneBase* pkScene = CAppSceneBase::Create(&kInfo, spRoot);
        if (!kCase.pkClass)
        {
            EXPECT_EQ(pkScene, nullptr) << kCase.iType;
            continue;
        }
        ASSERT_NE(pkScene, nullptr) << kCase.iType;
        // Type records are compared by address, so a class derived from the expected one would
        // fail as well.
        EXPECT_EQ(pkScene->GetTypeRecord(), kCase.pkClass) << kCase.iType;
        // The question is static and answered for the scene just made, so it is asked before the
        // delete. The ocean case follows two dungeons and shows that the answer goes back to
        // false.
        EXPECT_EQ(CAppSceneBase::IsDungeon(), kCase.bDungeon) << kCase.iType;
        // The scene hands back the same address, not a copy, so the map info has to outlive the
        // scene's use of it.
        EXPECT_EQ(pkScene->GetMapInfo(), &kInfo);
        delete pkScene;
    }

    // Without the settings file nothing is made.
    std::filesystem::remove(std::filesystem::path(m_kFolder) / "town.ini");
    // The false asks for no settings file to be written. The one left by the cases above had to be
    // removed first, or it would be found again.
    CAppMapInfo kMissing = MakeMapInfo(0, "map_ab1", false);
    NiRefPtr<NiNode> spRoot = new NiNode;
    EXPECT_EQ(CAppSceneBase::Create(&kMissing, spRoot), nullptr);
}

TEST_F(CAppSceneBaseTest, GroupsComeFromTheWorldRootOrAreMadeEmpty)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    // Only the ground and building groups are given; the other groups checked below have to come
    // from the scene itself.
    NiNode* pkGround = MakeNamedNode("root_ground", spRoot);
    NiNode* pkInner = MakeNamedNode("inner", pkGround);
    MakeNamedNode("root_building", pkInner); // found below other nodes too
    CAppMapInfo kInfo = MakeMapInfo(0);
    std::unique_ptr<CAppSceneBase> pkScene(CAppSceneBase::Create(&kInfo, spRoot));
    ASSERT_TRUE(pkScene);

    EXPECT_EQ(pkScene->GetWorldRoot(), spRoot.Get());
    EXPECT_EQ(pkScene->GetGroupNode(CAppSceneBase::GROUP_GROUND), pkGround);
    // The parent is still the inner node: a group found deeper in the tree is used where it is,
    // not moved up.
    EXPECT_EQ(pkScene->GetGroupNode(CAppSceneBase::GROUP_BUILDING)->GetParent(), pkInner);
    // Missing groups are made under the scene root; the occluder group stays an empty entry.
    NiAVObject* pkSky = pkScene->GetGroupNode(CAppSceneBase::GROUP_SKY);
    ASSERT_NE(pkSky, nullptr);
    EXPECT_EQ(pkSky->GetParent(), pkScene->GetSceneRoot());
    EXPECT_STREQ(pkSky->GetName().GetString(), "root_sky");
    EXPECT_TRUE(pkScene->HasGroupEntry(CAppSceneBase::GROUP_OCCLUDER));
    EXPECT_EQ(pkScene->GetGroupNode(CAppSceneBase::GROUP_OCCLUDER), nullptr);

    // A second node for an id is refused and the first kept.
    NiRefPtr<NiNode> spOther = new NiNode;
    EXPECT_FALSE(pkScene->AddGroupNode(CAppSceneBase::GROUP_GROUND, spOther));
    EXPECT_EQ(pkScene->GetGroupNode(CAppSceneBase::GROUP_GROUND), pkGround);
    // Removing an entry frees its id: the second removal finds nothing and returns false, and a
    // node refused a moment ago can then be added.
    EXPECT_TRUE(pkScene->RemoveGroupNode(CAppSceneBase::GROUP_GROUND));
    EXPECT_FALSE(pkScene->RemoveGroupNode(CAppSceneBase::GROUP_GROUND));
    EXPECT_TRUE(pkScene->AddGroupNode(CAppSceneBase::GROUP_GROUND, spOther));

    // Navigation hidden; fog off on actors and effects; the fishing root under the effects.
    EXPECT_TRUE(pkScene->GetGroupNode(CAppSceneBase::GROUP_NAVIGATION)->GetAppCulled());
    for (int32_t iGroup : {CAppSceneBase::GROUP_ACTOR, CAppSceneBase::GROUP_EFFECT})
    {
        const auto* pkFog =
            static_cast<const NiFogProperty*>(pkScene->GetGroupNode(iGroup)->FindProperty(NiProperty::FOG));
        // Checked before use, because the cast above lets a missing property through as null.
        ASSERT_NE(pkFog, nullptr) << iGroup;
        EXPECT_FALSE(pkFog->GetFog());
    }
    NiAVObject* pkFishing = pkScene->GetGroupNode(CAppSceneBase::GROUP_EFFECT)->FindObjectNamed("FishingRoot");
    ASSERT_NE(pkFishing, nullptr);
    // The search by name also reaches deeper nodes, so the parent is compared to show that the
    // node hangs directly below the effect group.
    EXPECT_EQ(pkFishing->GetParent(), pkScene->GetGroupNode(CAppSceneBase::GROUP_EFFECT));

    // Dungeons keep the navigation group hidden as well.
    CAppMapInfo kDungeon = MakeMapInfo(2);
    NiRefPtr<NiNode> spDungeonRoot = new NiNode;
    std::unique_ptr<CAppSceneBase> pkDungeon(CAppSceneBase::Create(&kDungeon, spDungeonRoot));
    ASSERT_TRUE(pkDungeon);
    EXPECT_TRUE(pkDungeon->GetGroupNode(CAppSceneBase::GROUP_NAVIGATION)->GetAppCulled());
    // In a dungeon the room group serves as the root group.
    EXPECT_EQ(pkDungeon->GetRootGroupNode(), pkDungeon->GetGroupNode(CAppSceneBase::GROUP_ROOM));
}

TEST_F(CAppSceneBaseTest, NavigationMeshFileIsNamedFromTheResourceOrTheSettingsName)
{
    // The node's name serves as a mark: it tells later which file was loaded.
    auto WriteMesh = [this](const std::string& kName, const char* pcMeshName)
    {
        NiRefPtr<NiNode> spMesh = new NiNode;
        spMesh->SetName(pcMeshName);
        WriteScene(kName, spMesh);
    };
    // The name without "map_" gives both parts of the path: "map_ab1" leads to
    // map_ab1/ab1_navigation.nif. A NAME of "xy" in the settings takes the place of the resource
    // name and leads to map_xy/xy_navigation.nif.
    WriteMesh("Map/map_ab1/ab1_navigation.nif", "ab1 mesh");
    WriteMesh("Map/map_xy/xy_navigation.nif", "xy mesh");
    WriteScene("Map/map_geo/geo_navigation.nif", MakeTriangle(NiVector3::ZERO));

    // DEFAULT as the name behaves like no name at all, so the resource name counts. "map_none" has
    // no file, and the file of "map_geo" does not start with a node; both leave the group empty.
    struct Case
    {
        const char* pcResName;
        const char* pcSettings;
        const char* pcMesh; // null: group 9 stays empty
    } akCases[] = {
        {"map_ab1", "[MAP]\nX=1\n", "ab1 mesh"},        {"map_ab1", "[MAP_RES]\nNAME=DEFAULT\n", "ab1 mesh"},
        {"map_ab1", "[MAP_RES]\nNAME=xy\n", "xy mesh"}, {"map_none", "[MAP]\nX=1\n", nullptr},
        {"map_geo", "[MAP]\nX=1\n", nullptr}, // the file's first object is a geometry
    };
    for (const Case& kCase : akCases)
    {
        CAppMapInfo kInfo = MakeMapInfo(0, kCase.pcResName, true, kCase.pcSettings);
        NiRefPtr<NiNode> spRoot = new NiNode;
        std::unique_ptr<CAppSceneBase> pkScene(CAppSceneBase::Create(&kInfo, spRoot));
        ASSERT_TRUE(pkScene);
        auto* pkGroup = NiCastTo<NiNode>(pkScene->GetGroupNode(CAppSceneBase::GROUP_NAVIGATION));
        ASSERT_NE(pkGroup, nullptr);
        if (!kCase.pcMesh)
        {
            // A missing mesh is no error: the scene is still made and its navigation group exists
            // without children.
            EXPECT_EQ(pkGroup->GetChildCount(), 0u) << kCase.pcResName;
            continue;
        }
        ASSERT_EQ(pkGroup->GetChildCount(), 1u) << kCase.pcResName;
        EXPECT_STREQ(pkGroup->GetAt(0)->GetName().GetString(), kCase.pcMesh);
    }

    // A map with its own navigation node uses it and loads nothing.
    CAppMapInfo kInfo = MakeMapInfo(0, "map_ab1");
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkOwn = MakeNamedNode("root_navigation", spRoot);
    std::unique_ptr<CAppSceneBase> pkScene(CAppSceneBase::Create(&kInfo, spRoot));
    ASSERT_TRUE(pkScene);
    EXPECT_EQ(pkScene->GetGroupNode(CAppSceneBase::GROUP_NAVIGATION), pkOwn);
    EXPECT_EQ(pkOwn->GetChildCount(), 0u);
}

TEST_F(CAppSceneBaseTest, PreparationRunsInOrderAndCollectsNestedHeightNodes)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkGround = MakeNamedNode("root_ground", spRoot);
    // A marked node does not end the search: the marked node inside it is expected too, and the
    // word may stand anywhere in the text, as in "a height here".
    NiNode* pkOuter = MakeNamedNode("terrain", pkGround, "height");
    NiNode* pkNested = MakeNamedNode("terrace", pkOuter, "a height here");
    NiNode* pkObject = MakeNamedNode("o", MakeNamedNode("root_object", spRoot), "height");
    NiNode* pkBuilding = MakeNamedNode("b", MakeNamedNode("root_building", spRoot), "height");
    NiNode* pkRoom = MakeNamedNode("r", MakeNamedNode("root_room", spRoot), "height");
    NiNode* pkWater = MakeNamedNode("w", MakeNamedNode("root_water", spRoot), "height");
    MakeNamedNode("t", MakeNamedNode("root_tree", spRoot), "height"); // trees are no ground
    NiNode* pkGrass = MakeNamedNode("root_grass", spRoot);
    pkGrass->AddChildNode(MakeTriangle(NiVector3::ZERO));
    NiNode* pkSky = MakeNamedNode("root_sky", spRoot, "big_sky");
    // The sky starts with a depth property of its own, so the trace can show when the scene's
    // property replaces it.
    pkSky->AddRenderProperty(new NiZBufferProperty);

    CAppMapInfo kInfo = MakeMapInfo(0);
    // Create chooses the class by map type, so the tracing class is loaded and prepared by hand.
    // It is declared after the map info and the root and therefore destroyed before them.
    TraceScene kScene;
    CAppSceneBase::LoadMap(&kScene, &kInfo, spRoot);
    kScene.PrepareScene(&kInfo);

    // The sky's depth property and the grass material are set after the shaders step and before
    // the settings step. The height count is still 0 at the lights step, so the nodes are
    // collected later.
    EXPECT_EQ(kScene.m_kTrace,
              (std::vector<std::string>{"shaders sky-depth=0", "settings sky-depth=1 grass=1", "lights heights=0"}));
    std::vector<NiAVObject*> kHeights;
    for (uint32_t i = 0; i < kScene.GetHeightNodeCount(); i++)
        kHeights.push_back(kScene.GetHeightNode(i));
    // A parent comes before the marked node inside it. The comparison is exact, so a node from the
    // tree group would fail it.
    EXPECT_EQ(kHeights, (std::vector<NiAVObject*>{pkOuter, pkNested, pkObject, pkBuilding, pkRoom, pkWater}));
    EXPECT_TRUE(kScene.IsBigSky());
    EXPECT_EQ(kScene.GetMapInfo(), &kInfo);
}

TEST_F(CAppSceneBaseTest, GroundHeightIsTheHighestHeightNodeBelowThePoint)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    // Here the group node itself carries the mark, and the triangle below it counts as ground.
    NiNode* pkGround = MakeNamedNode("root_ground", spRoot, "height");
    pkGround->AddChildNode(MakeGroundTriangle(10.0f));
    NiNode* pkBuilding = MakeNamedNode("floor", MakeNamedNode("root_building", spRoot), "height");
    pkBuilding->AddChildNode(MakeGroundTriangle(30.0f));
    MakeNamedNode("root_sky", spRoot)->AddChildNode(MakeGroundTriangle(500.0f)); // not a height node
    // World positions have to be computed before heights are asked for.
    spRoot->Update(0.0f);

    CAppMapInfo kInfo = MakeMapInfo(0);
    std::unique_ptr<CAppSceneBase> pkScene(CAppSceneBase::Create(&kInfo, spRoot));
    ASSERT_TRUE(pkScene);
    // From 200 both triangles lie below and the higher one, 30, wins. From 20 only the one at 10
    // is below. At x = 5000 there is nothing underneath, which gives the special no-ground value.
    EXPECT_FLOAT_EQ(pkScene->GetGroundHeight(NiVector3(0.0f, 0.0f, 200.0f)), 30.0f);
    EXPECT_FLOAT_EQ(pkScene->GetGroundHeight(NiVector3(0.0f, 0.0f, 20.0f)), 10.0f);
    EXPECT_FLOAT_EQ(pkScene->GetGroundHeight(NiVector3(5000.0f, 0.0f, 200.0f)), CAppSceneBase::NO_GROUND_HEIGHT);

    // The manager takes the scene over and deletes it later, so the unique pointer must give it up
    // or it would be deleted twice.
    CAppSceneManager::GetInstance()->SetScene(pkScene.release());
    EXPECT_FLOAT_EQ(CAppSceneManager::GetInstance()->GetGroundHeight(0.0f, 0.0f, 200.0f), 30.0f);
}

TEST_F(CAppSceneBaseTest, DayNightLightIsBoundWithASharedPhaseAndStartFlags)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkSky = MakeNamedNode("root_sky", spRoot);
    NiRefPtr<NiAmbientLight> spPlain = new NiAmbientLight; // no controller: skipped
    pkSky->AddChildNode(spPlain);
    NiRefPtr<NiAmbientLight> spLight = new NiAmbientLight;
    NiLightColorController* pkController = new NiLightColorController;
    spLight->SetControllers(pkController);
    pkSky->AddChildNode(spLight);
    // The cloud is an ordinary node with a controller, not a light: it cannot become the day-night
    // light, but its controller has to join the set.
    NiNode* pkCloud = MakeNamedNode("cloud", pkSky);
    NiLightColorController* pkCloudController = new NiLightColorController;
    pkCloud->SetControllers(pkCloudController);

    CAppMapInfo kInfo = MakeMapInfo(0);
    std::unique_ptr<CAppSceneBase> pkScene(CAppSceneBase::Create(&kInfo, spRoot));
    ASSERT_TRUE(pkScene);
    EXPECT_EQ(pkScene->GetDayNightLight(), spLight.Get());
    EXPECT_EQ(pkScene->GetDayNightController(), pkController);
    EXPECT_EQ(pkController->GetColorTargetFlags() & NiLightColorController::AMBIENT_TARGET, 1u);

    // The phase is not a fixed number, so the test accepts two ranges, 3 to 10 and 90 to 97, and
    // whole numbers only: 7 passes, 7.5 and 50 fail.
    const float fPhase = pkController->GetPhase();
    const bool bLow = fPhase >= 3.0f && fPhase <= 10.0f;
    const bool bHigh = fPhase >= 90.0f && fPhase <= 97.0f;
    EXPECT_TRUE(bLow || bHigh) << fPhase;
    EXPECT_EQ(fPhase, static_cast<float>(static_cast<int>(fPhase)));
    // The flag word becomes (f & 0xfff7) | 1 (timed from its start) and the start makes it active again.
    EXPECT_EQ(pkController->GetFlags(),
              ((NiTimeController::DEFAULT_FLAGS & 0xfff7) | 1) | NiTimeController::ACTIVE_MASK);
    EXPECT_EQ(pkController->GetAnimType(), NiTimeController::APP_INIT);
    // Every controller below the sky shares the phase and the flags.
    EXPECT_EQ(pkScene->GetDayNightControllerSetCount(), 2u);
    // The cloud has exactly the light's phase, not merely one from the same ranges, so the two run
    // in step.
    EXPECT_EQ(pkCloudController->GetPhase(), fPhase);
    EXPECT_EQ(pkCloudController->GetFlags(), pkController->GetFlags());
}

TEST_F(CAppSceneBaseTest, CullingDistancesBelongToTheirGroupsAndOutliveAnOverlappingScene)
{
    CAppMapInfo kInfo = MakeMapInfo(0);
    NiRefPtr<NiNode> spFirstRoot = new NiNode;
    CAppSceneBase* pkFirst = CAppSceneBase::Create(&kInfo, spFirstRoot);
    ASSERT_NE(pkFirst, nullptr);
    struct Case
    {
        // Groups 5 and 6 have no culling distance and report 0.
        int32_t iGroup;
        float fDistance;
    } akCases[] = {{0, 40000.0f}, {11, 40000.0f}, {1, 40000.0f},  {2, 40000.0f}, {3, 40000.0f},
                   {4, 4000.0f},  {8, 15000.0f},  {12, 40000.0f}, {5, 0.0f},     {6, 0.0f}};
    // The map's settings file has no [CULLING]: its defaults override the developer start values.
    for (const Case& kCase : akCases)
        EXPECT_FLOAT_EQ(pkFirst->GetCullingDistance(kCase.iGroup), kCase.fDistance) << kCase.iGroup;
    EXPECT_FLOAT_EQ(pkFirst->GetTreeSwitchDistance(), 5000.0f);
    EXPECT_FLOAT_EQ(pkFirst->GetHeadInfoCullingDistance(), 5000.0f);
    // Setting a distance for a group without one is ignored: the value stays 0.
    pkFirst->SetCullingDistance(5, 123.0f);
    EXPECT_FLOAT_EQ(pkFirst->GetCullingDistance(5), 0.0f);
    // Groups 11 and 0 share one distance, so the value written through 11 is read back through 0.
    pkFirst->SetCullingDistance(11, 777.0f);
    EXPECT_FLOAT_EQ(pkFirst->GetCullingDistance(0), 777.0f);

    // A map change makes the next scene before the manager deletes the current one: the next keeps its items.
    CAppSceneManager* pkManager = CAppSceneManager::GetInstance();
    pkManager->SetScene(pkFirst);
    NiRefPtr<NiNode> spSecondRoot = new NiNode;
    // Made while the first scene is still alive, so for a moment both exist and the first one's
    // end must not take away what the second uses.
    CAppSceneBase* pkSecond = CAppSceneBase::Create(&kInfo, spSecondRoot);
    ASSERT_NE(pkSecond, nullptr);
    pkManager->SetScene(pkSecond);
    // The default is back: the 777 set through the first scene does not carry over.
    EXPECT_FLOAT_EQ(pkSecond->GetCullingDistance(0), 40000.0f);
    pkSecond->SetTreeSwitchDistance(2500.0f);
    EXPECT_FLOAT_EQ(pkSecond->GetTreeSwitchDistance(), 2500.0f);

    pkSecond->SetWireframe(true);
    EXPECT_TRUE(pkSecond->IsWireframe());
    pkSecond->SetWireframe(false);
    EXPECT_FALSE(pkSecond->IsWireframe());
}

namespace
{
// Collision edges for the outline: two edges over a land rising with x.
class EdgeHooks : public TestHooks
{
public:
    uint32_t GetCollisionEdgeCount() const override { return 2; }
    void GetCollisionEdge(uint32_t uiIndex, float& fX0, float& fY0, float& fX1, float& fY1) const override
    {
        // Edge 0 runs from (0, 0) to (5, 1) and edge 1 from (10, 0) to (15, 1).
        fX0 = 10.0f * uiIndex;
        fY0 = 0.0f;
        fX1 = fX0 + 5.0f;
        fY1 = 1.0f;
    }
    float GetLandHeight(float fX, float fY) const override { return fX; }
};
} // namespace

TEST_F(CAppSceneBaseTest, CollisionLinesFollowTheLandUnderAHiddenOutline)
{
    EdgeHooks kHooks;
    // Installed before the scene is made, so that the edges and the land height come from this
    // class.
    CAppSceneHooks::SetHooks(&kHooks);
    CAppMapInfo kInfo = MakeMapInfo(0);
    NiRefPtr<NiNode> spRoot = new NiNode;
    std::unique_ptr<CAppSceneBase> pkScene(CAppSceneBase::Create(&kInfo, spRoot));
    ASSERT_TRUE(pkScene);
    pkScene->BuildCollisionLines();
    NiLines* pkLines = pkScene->GetCollisionLines();
    ASSERT_NE(pkLines, nullptr);
    NiAVObject* pkOutline = pkScene->GetGroupNode(CAppSceneBase::GROUP_OUTLINE);
    EXPECT_EQ(pkLines->GetParent(), pkOutline);
    EXPECT_TRUE(pkOutline->GetAppCulled());
    NiGeometryData* pkData = pkLines->GetModelData();
    // Two edges with two end points each.
    ASSERT_EQ(pkData->GetVertexCount(), 4u);
    // Vertex 3 is the end of edge 1, at x = 15 and y = 1. The land there is 15 high and the line
    // lies 1 above it, hence 16.
    EXPECT_EQ(pkData->GetVertices()[3], NiVector3(15.0f, 1.0f, 16.0f));
    // Built again, the old lines are replaced.
    pkScene->BuildCollisionLines();
    EXPECT_EQ(static_cast<NiNode*>(pkOutline)->GetChildCount(), 1u);
    // The local hooks end with this test, so the fixture's own are put back before that.
    CAppSceneHooks::SetHooks(&m_kHooks);
}

TEST_F(CAppSceneBaseTest, StepOperationsMoveItemsOneStepTowardTheirTargets)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    auto* pkFloat = static_cast<CAppFloatData*>(pkRegistry->GetOrCreate("STEP_FLOAT", eFLOAT));
    // The item takes its value, range and step as the bit patterns of floats, hence FloatBits; the
    // plain 0 for the minimum has the same bits as 0.0f.
    pkFloat->SetIntValue(CAppNumericData::FloatBits(0.5f));
    pkFloat->SetRange(0, CAppNumericData::FloatBits(10.0f), CAppNumericData::FloatBits(0.1f));
    // One call moves by one step of 0.1 and not to the target: 0.5 becomes 0.6.
    CAppSceneBase::StepFloatItem(pkFloat, 1.0f);
    EXPECT_FLOAT_EQ(pkFloat->GetFloat(), 0.6f);
    CAppSceneBase::StepFloatItem(pkFloat, 0.605f); // within 0.01: stays
    EXPECT_FLOAT_EQ(pkFloat->GetFloat(), 0.6f);
    CAppSceneBase::StepFloatItem(pkFloat, 0.0f);
    EXPECT_FLOAT_EQ(pkFloat->GetFloat(), 0.5f);

    auto* pkColor = static_cast<CAppColorData*>(pkRegistry->GetOrCreate("STEP_COLOR", eNICOLOR));
    pkColor->SetPoint3Value(0.5f, 0.5f, 0.5f); // 127 each in 0-255 steps
    // Targets are given in 0-255 steps and each channel moves by at most one: red goes from 127 up
    // to 128, green goes down by one although its target is 27 away, and blue is already there.
    CAppSceneBase::StepColorItem(pkColor, 128.0f, 100.0f, 127.0f);
    EXPECT_FLOAT_EQ(pkColor->m_kValue.r, 0.5f + 1.0f / 255.0f);
    EXPECT_FLOAT_EQ(pkColor->m_kValue.g, 0.5f - 1.0f / 255.0f);
    EXPECT_FLOAT_EQ(pkColor->m_kValue.b, 0.5f);

    auto* pkVector = static_cast<CAppPoint2Data*>(pkRegistry->GetOrCreate("STEP_VECTOR", eNIPOINT2));
    pkVector->m_afStep[0] = pkVector->m_afStep[1] = 0.1f;
    pkVector->SetPoint2Value(0.0f, 0.0f);
    // Each axis is judged by itself: x moves by its step to 0.1, while y is only 0.005 from its
    // target and stays.
    CAppSceneBase::StepVector2Item(pkVector, 1.0f, 0.005f); // y within 100 of its target: stays
    EXPECT_FLOAT_EQ(pkVector->m_afValue[0], 0.1f);
    EXPECT_FLOAT_EQ(pkVector->m_afValue[1], 0.0f);
    // An item of another kind is left alone.
    CAppSceneBase::StepFloatItem(pkColor, 1.0f);
    EXPECT_FLOAT_EQ(pkColor->m_kValue.b, 0.5f);
}
