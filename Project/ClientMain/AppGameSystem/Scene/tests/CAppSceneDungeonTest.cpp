// The town's per-frame update and static groups, and the dungeon's omni lights: radius, attenuation and boxes
// from the omni-light file, the nearest-light lookup and lighting a node.
#include "CAppSceneDungeon.h"
#include "CAppSceneTown.h"
#include "NiPointLight.h"
#include "NiSpotLight.h"
#include "NiTimeController.h"
#include "NiVectorExtraData.h"
#include "SceneTestSupport.h"

#include <cfloat>
#include <cmath>

namespace
{
// The group takes the reference, so the returned pointer is borrowed and lives only as long as the
// tree that holds the group. The position is local: a lamp at x = 1000 in a group at x = 100
// stands at 1100 in the world.
NiPointLight* AddPointLight(NiNode* pkGroup, const char* pcName, const NiVector3& kAt)
{
    auto* pkLight = new NiPointLight;
    pkLight->SetName(pcName);
    pkLight->SetTranslate(kAt);
    pkGroup->AddChildNode(pkLight);
    return pkLight;
}

// The root keeps the new group alive, so callers hold the root in a NiRefPtr and use the group as
// a plain pointer.
NiNode* AddGroup(NiNode* pkRoot, const char* pcName, const NiVector3& kAt)
{
    auto* pkGroup = new NiNode;
    pkGroup->SetName(pcName);
    pkGroup->SetTranslate(kAt);
    pkRoot->AddChildNode(pkGroup);
    return pkGroup;
}

// Reads a box corner that the scene stored on the group as named extra data. A missing entry gives
// the origin, so a group without a box fails the comparisons instead of crashing the test.
NiVector3 Corner(NiNode* pkGroup, const char* pcName)
{
    const auto* pkData = NiCastTo<NiVectorExtraData>(pkGroup->FindExtraData(NiInternedString(pcName)));
    if (!pkData)
        return NiVector3(0.0f, 0.0f, 0.0f);
    return NiVector3(pkData->GetValue()[0], pkData->GetValue()[1], pkData->GetValue()[2]);
}

// Counts its updates; the foam's controllers run without transform updates.
class CountingController : public NiTimeController
{
public:
    // Does not call the base class, so the count is exactly the number of times the scene ran the
    // controller.
    void Update(float fTime) override
    {
        m_uiUpdates++;
        m_fLast = fTime;
    }
    uint32_t m_uiUpdates = 0;
    float m_fLast = 0.0f;
};
} // namespace

// Holds one dungeon at a time. The scene is created from a pointer to m_kInfo and from the world
// root, so both are members and outlive it; a test that builds several dungeons deletes each one
// before making the next.
class CAppSceneDungeonTest : public SceneTestBase
{
protected:
    // A dungeon whose settings give the radius (none: no radius line) and whose omni-light file holds the root.
    CAppSceneDungeon* MakeDungeon(NiObject* pkOmniTop, const char* pcRadius = "500")
    {
        // With a null top object no file is written, but one left by an earlier call stays in the
        // folder.
        if (pkOmniTop)
            WriteScene("town_omnilight.nif", pkOmniTop);
        std::string kSettings = "[MAP]\nX=1\n";
        if (pcRadius)
            kSettings += std::string("[LIGHT]\nPOINT_LIGHT_RADIUS=") + pcRadius + "\n";
        m_kInfo = MakeMapInfo(2, "map_ab1", true, kSettings);
        m_spWorld = new NiNode;
        CAppSceneBase* pkScene = CAppSceneBase::Create(&m_kInfo, m_spWorld);
        // The cast gives null if the settings led to another kind of scene, so the callers' null
        // check also covers the scene's type.
        m_pkScene = NiCastTo<CAppSceneDungeon>(pkScene);
        return m_pkScene;
    }
    void TearDown() override
    {
        // The scene goes first, while the world root and the base fixture it was built on still
        // exist. Deleting null is harmless when a test has already deleted its scene.
        delete m_pkScene;
        m_pkScene = nullptr;
        m_spWorld = nullptr;
        SceneTestBase::TearDown();
    }

    CAppMapInfo m_kInfo{0, 0, ""};
    NiRefPtr<NiNode> m_spWorld;
    CAppSceneDungeon* m_pkScene = nullptr;
};

TEST_F(CAppSceneDungeonTest, LightsGetTheirRadiusAsAttenuationAndAGroupBox)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkGroup = AddGroup(spRoot, "hall", NiVector3(100.0f, 0.0f, 0.0f));
    AddPointLight(pkGroup, "lamp", NiVector3(0.0f, 0.0f, 0.0f));
    // In the world this light stands at (1100, 0, 200), because the group's own x = 100 is added.
    // The offset in z lets it decide the box's top there, despite its smaller radius.
    AddPointLight(pkGroup, "blackfire_01", NiVector3(1000.0f, 0.0f, 200.0f));
    ASSERT_NE(MakeDungeon(spRoot), nullptr);
    EXPECT_EQ(m_pkScene->GetPointLightRadius(), 500.0f);

    NiNode* pkOmni = m_pkScene->GetOmniLightRoot();
    ASSERT_NE(pkOmni, nullptr);
    EXPECT_EQ(pkOmni->GetParent(), m_pkScene->GetWorldRoot());
    auto* pkHall = NiCastTo<NiNode>(pkOmni->GetAt(0));
    auto* pkLamp = NiCastTo<NiPointLight>(pkHall->GetAt(0));
    auto* pkBlack = NiCastTo<NiPointLight>(pkHall->GetAt(1));
    // "black" lights keep 360 whatever the settings say; the range gives the radius back.
    EXPECT_FLOAT_EQ(pkLamp->GetQuadraticAttenuation(), 16.0f / (500.0f * 500.0f));
    EXPECT_FLOAT_EQ(pkBlack->GetQuadraticAttenuation(), 16.0f / (360.0f * 360.0f));
    // Inverting q = 16 / r^2 gives r = 4 / sqrt(q). For the lamp q = 0.000064, whose root is
    // 0.008, and 4 / 0.008 = 500.
    EXPECT_FLOAT_EQ(CAppSceneDungeon::GetLightRange(pkLamp), 500.0f);
    EXPECT_FLOAT_EQ(CAppSceneDungeon::GetLightRange(pkBlack), 360.0f);
    EXPECT_EQ(CAppSceneDungeon::GetLightRange(nullptr), 0.0f);

    // The box spans each light's world position +- r / sqrt(3).
    const float fLamp = 500.0f * 0.57735026f;
    // r / sqrt(3) is half the edge of the cube whose corners lie on the light's sphere: about
    // 288.7 for the lamp and 207.8 for the black light. The box is therefore smaller than the
    // lights' full reach.
    const float fBlack = 360.0f * 0.57735026f;
    const NiVector3 kMax = Corner(pkHall, "MaxPoint");
    const NiVector3 kMin = Corner(pkHall, "MinPoint");
    // Each side comes from whichever light reaches further. In x the black light wins with 1307.8
    // against 388.7, in y the lamp wins by its larger radius, and in z the black light wins with
    // 407.8 against 288.7.
    EXPECT_FLOAT_EQ(kMax.x, 1100.0f + fBlack);
    EXPECT_FLOAT_EQ(kMax.y, fLamp);
    EXPECT_FLOAT_EQ(kMax.z, 200.0f + fBlack);
    // On the low side the lamp decides all three axes: -188.7 against 892.2 in x, and -288.7
    // against -7.8 in z.
    EXPECT_FLOAT_EQ(kMin.x, 100.0f - fLamp);
    EXPECT_FLOAT_EQ(kMin.y, -fLamp);
    EXPECT_FLOAT_EQ(kMin.z, -fLamp);
    // The arguments are maximum, minimum, point. Both corners count as inside, so the bounds are
    // inclusive.
    EXPECT_TRUE(CAppSceneDungeon::IsInsideBox(kMax, kMin, kMax));
    EXPECT_TRUE(CAppSceneDungeon::IsInsideBox(kMax, kMin, kMin));
    // y and z stay within the box, so x alone puts this point outside.
    EXPECT_FALSE(CAppSceneDungeon::IsInsideBox(kMax, kMin, NiVector3(kMax.x + 0.5f, 0.0f, 0.0f)));
}

TEST_F(CAppSceneDungeonTest, RadiusDefaultsTo2000WithoutASetting)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    AddPointLight(AddGroup(spRoot, "hall", NiVector3::ZERO), "lamp", NiVector3::ZERO);
    // A null radius leaves out the whole [LIGHT] section, which is different from a radius of
    // zero.
    ASSERT_NE(MakeDungeon(spRoot, nullptr), nullptr);
    EXPECT_EQ(m_pkScene->GetPointLightRadius(), 2000.0f);
    EXPECT_FLOAT_EQ(CAppSceneDungeon::GetLightRange(m_pkScene->FindPointLight(NiVector3::ZERO)), 2000.0f);
}

TEST_F(CAppSceneDungeonTest, FilesWithoutPointLightsLeaveNoRoot)
{
    struct Case
    {
        const char* pcName;
        // Holds a reference, so the bare light created in the table is freed with it.
        NiRefPtr<NiObject> spTop;
    };
    NiRefPtr<NiNode> spSpots = new NiNode;
    NiNode* pkSpotGroup = AddGroup(spSpots, "spots", NiVector3::ZERO);
    auto* pkSpot = new NiSpotLight;
    pkSpot->SetName("spot");
    pkSpotGroup->AddChildNode(pkSpot);
    NiRefPtr<NiNode> spEmpty = new NiNode;
    Case akCases[] = {
        {"spot lights only", spSpots.Get()},
        {"a root without groups", spEmpty.Get()},
        {"a light as the first object", new NiPointLight},
        {"no file", nullptr},
    };
    for (Case& kCase : akCases)
    {
        // Without this the "no file" case would load the file written by the case before it, since
        // a null top object writes nothing.
        std::filesystem::remove(std::filesystem::path(m_kFolder) / "town_omnilight.nif");
        // A file without usable lights must not stop the dungeon itself from being created.
        ASSERT_NE(MakeDungeon(kCase.spTop), nullptr) << kCase.pcName;
        EXPECT_EQ(m_pkScene->GetOmniLightRoot(), nullptr) << kCase.pcName;
        // Nothing of the file stays below the world root.
        NiNode* pkWorld = m_pkScene->GetWorldRoot();
        for (unsigned int i = 0; i < pkWorld->GetArrayCount(); i++)
        {
            NiAVObject* pkChild = pkWorld->GetAt(i);
            // Two ways of leaving something behind are checked: a group moved up to the world
            // root, and the file's own root attached there.
            EXPECT_FALSE(pkChild && (pkChild->GetName() == NiInternedString("spots"))) << kCase.pcName;
            EXPECT_FALSE(pkChild && pkChild == spSpots.Get()) << kCase.pcName;
        }
        EXPECT_EQ(m_pkScene->FindPointLight(NiVector3::ZERO), nullptr) << kCase.pcName;
        // The next MakeDungeon overwrites both m_pkScene and m_kInfo, so this scene has to go
        // first.
        delete m_pkScene;
        m_pkScene = nullptr;
    }
}

TEST_F(CAppSceneDungeonTest, NearestLightInRangeElseNearestOfTheNearestGroup)
{
    // Radius 500 (box half 288.7); "black" 360 (box half 207.8).
    NiRefPtr<NiNode> spRoot = new NiNode;
    // The hall's box runs in x from -288.7 (the lamp) to 1207.8 (the torch), so it also covers the
    // gap between them that neither light reaches.
    NiNode* pkHall = AddGroup(spRoot, "hall", NiVector3::ZERO);
    AddPointLight(pkHall, "lamp", NiVector3::ZERO);
    AddPointLight(pkHall, "black_torch", NiVector3(1000.0f, 0.0f, 0.0f));
    // The lights at 5000 and 5400 give this group a box from about 4711 to 5689 in x, which
    // encloses the niche's 5011 to 5589.
    NiNode* pkCrypt = AddGroup(spRoot, "crypt", NiVector3(5000.0f, 0.0f, 0.0f));
    AddPointLight(pkCrypt, "crypt_a", NiVector3::ZERO);
    AddPointLight(pkCrypt, "crypt_b", NiVector3(400.0f, 0.0f, 0.0f));
    // Overlaps the crypt's box around x = 5200.
    NiNode* pkNiche = AddGroup(spRoot, "niche", NiVector3(5300.0f, 0.0f, 0.0f));
    AddPointLight(pkNiche, "niche_a", NiVector3::ZERO);
    NiNode* pkSpots = AddGroup(spRoot, "spots", NiVector3(-5000.0f, 0.0f, 0.0f));
    pkSpots->AddChildNode(new NiSpotLight);
    ASSERT_NE(MakeDungeon(spRoot), nullptr);

    struct Case
    {
        float fX;
        // Null means that the lookup must find no light.
        const char* pcLight;
    } akCases[] = {
        {100.0f, "lamp"},        // inside the hall, in the lamp's range
        {900.0f, "black_torch"}, // beyond the lamp's range, in the torch's
        {600.0f, "black_torch"}, // inside the hall but in no range: the hall is the nearest group
        {5250.0f, "niche_a"},    // inside two boxes: the nearest in range over both groups
        {5100.0f, "crypt_a"},    // the same two boxes, nearer the crypt's light
        {20000.0f, "niche_a"},   // outside every box: nearest group, its nearest light, far beyond its radius
        {-4000.0f, nullptr},     // the nearest group holds spot lights only: none
    };
    // At 600 the lamp is 600 away (range 500) and the torch 400 (range 360), so neither reaches
    // and the torch wins as the nearer. At 5250 niche_a is 50 away, crypt_b 150 and crypt_a 250.
    // At 20000 crypt_b would be the nearest light, yet niche_a is expected: the group is chosen
    // first, then a light within it.
    for (const Case& kCase : akCases)
    {
        NiPointLight* pkLight = m_pkScene->FindPointLight(NiVector3(kCase.fX, 0.0f, 0.0f));
        if (!kCase.pcLight)
        {
            // The search must not go on to the hall when the nearest group has no point light.
            EXPECT_EQ(pkLight, nullptr) << kCase.fX;
            continue;
        }
        ASSERT_NE(pkLight, nullptr) << kCase.fX;
        EXPECT_EQ(pkLight->GetName(), NiInternedString(kCase.pcLight)) << kCase.fX;
    }
}

TEST_F(CAppSceneDungeonTest, AttachPointLightLightsTheNodeOnlyInADungeon)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    AddPointLight(AddGroup(spRoot, "hall", NiVector3::ZERO), "lamp", NiVector3::ZERO);
    ASSERT_NE(MakeDungeon(spRoot), nullptr);
    NiRefPtr<NiNode> spItem = new NiNode;
    spItem->SetTranslate(NiVector3(50.0f, 0.0f, 0.0f));
    // Brings the world position up to date with the local one set above; no scene graph update
    // reaches this loose node.
    spItem->Update(0.0f);
    m_pkScene->AttachPointLight(spItem);
    NiPointLight* pkLamp = m_pkScene->FindPointLight(NiVector3::ZERO);
    ASSERT_NE(pkLamp, nullptr);
    ASSERT_EQ(pkLamp->GetAffectedNodeList().GetCount(), 1u);
    auto kPos = pkLamp->GetAffectedNodeList().GetHeadPos();
    EXPECT_EQ(pkLamp->GetAffectedNodeList().GetNext(kPos), spItem.Get());

    // A town finds no light and lights nothing.
    CAppMapInfo kTownInfo = MakeMapInfo(0);
    NiRefPtr<NiNode> spTownRoot = new NiNode;
    CAppSceneBase* pkTown = CAppSceneBase::Create(&kTownInfo, spTownRoot);
    ASSERT_NE(pkTown, nullptr);
    NiRefPtr<NiNode> spOther = new NiNode;
    EXPECT_EQ(pkTown->FindPointLight(NiVector3::ZERO), nullptr);
    pkTown->AttachPointLight(spOther);
    // Still the one item from before: the town's call did not add the other node to the dungeon's
    // lamp.
    EXPECT_EQ(pkLamp->GetAffectedNodeList().GetCount(), 1u);
    // This scene is not the fixture's m_pkScene, so the test deletes it itself.
    delete pkTown;
}

TEST_F(CAppSceneDungeonTest, TownUpdatesSkyAndStaticGroupsAndRunsFoamControllers)
{
    CAppMapInfo kInfo = MakeMapInfo(0);
    NiRefPtr<NiNode> spRoot = new NiNode;
    const char* apcGroups[] = {"root_sky", "root_building", "root_object", "root_tree", "root_foam", "root_ground"};
    for (const char* pcName : apcGroups)
    {
        auto* pkNode = new NiNode;
        pkNode->SetName(pcName);
        pkNode->SetTranslate(NiVector3(10.0f, 0.0f, 0.0f));
        spRoot->AddChildNode(pkNode);
    }
    CAppSceneBase* pkScene = CAppSceneBase::Create(&kInfo, spRoot);
    ASSERT_NE(pkScene, nullptr);
    NiRefPtr<CountingController> spFoam = new CountingController;
    // Setting the target also hangs the controller on the foam node, which is how the scene's
    // update reaches it.
    spFoam->SetTarget(pkScene->GetGroupNode(CAppSceneBase::GROUP_FOAM));
    for (int32_t iGroup : {CAppSceneBase::GROUP_SKY, CAppSceneBase::GROUP_BUILDING, CAppSceneBase::GROUP_OBJECT,
                           CAppSceneBase::GROUP_TREE, CAppSceneBase::GROUP_FOAM, CAppSceneBase::GROUP_GROUND})
        pkScene->GetGroupNode(iGroup)->SetTranslate(NiVector3(20.0f, 0.0f, 0.0f));

    // The groups were moved to 20 after the scene was created, so a world x of 20 proves a
    // transform update and 10 is the value from before the move. The first argument is the time
    // that the foam's controller receives.
    pkScene->Update(3.0f, 0.1f);
    // Sky, buildings, objects and trees get their new transforms; the foam only runs its controllers and the
    // ground waits for the scene graph's update.
    for (int32_t iGroup : {CAppSceneBase::GROUP_SKY, CAppSceneBase::GROUP_BUILDING, CAppSceneBase::GROUP_OBJECT,
                           CAppSceneBase::GROUP_TREE})
        EXPECT_EQ(pkScene->GetGroupNode(iGroup)->GetWorldTranslate().x, 20.0f) << iGroup;
    EXPECT_EQ(pkScene->GetGroupNode(CAppSceneBase::GROUP_FOAM)->GetWorldTranslate().x, 10.0f);
    EXPECT_EQ(pkScene->GetGroupNode(CAppSceneBase::GROUP_GROUND)->GetWorldTranslate().x, 10.0f);
    EXPECT_EQ(spFoam->m_uiUpdates, 1u);
    EXPECT_EQ(spFoam->m_fLast, 3.0f);

    // The static groups are those numbered up to GROUP_TREE. The check depends on the order of the
    // enumerators, so a group inserted among them changes what is expected here.
    for (int32_t iGroup = 0; iGroup < CAppSceneBase::GROUP_COUNT; iGroup++)
        EXPECT_EQ(pkScene->IsStaticGroupNode(pkScene->GetGroupNode(iGroup)), iGroup <= CAppSceneBase::GROUP_TREE)
            << iGroup;
    EXPECT_FALSE(pkScene->IsStaticGroupNode(nullptr));
    delete pkScene;
}
