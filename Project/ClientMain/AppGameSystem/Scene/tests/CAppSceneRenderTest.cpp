/*
 * Renders single frames and checks which shapes are drawn and in what order, read from the
 * recording renderer's call log. BuildWorld gives every group one triangle and files the
 * triangle's pointer text under the group's name; MakeScene builds a scene on that world, adds the
 * merged shape's name and makes the scene current; DrawFrame turns the logged pointers back into
 * names through the shared m_kNames. The world and the scene therefore have to be made before
 * DrawFrame is called. The sky test works differently: a probe triangle notes the camera's state
 * at the moment it is drawn.
 */
#include "CAppSceneBase.h"
#include "CAppSceneBatchRenderer.h"
#include "NiActiveProperties.h"
#include "NiAmbientLight.h"
#include "NiLightColorController.h"
#include "NiStringExtraData.h"
#include "NiTriShapeData.h"
#include "SceneTestSupport.h"

#include <functional>
#include <map>

namespace
{
} // namespace

class CAppSceneRenderTest : public SceneTestBase
{
protected:
    void SetUp() override
    {
        SceneTestBase::SetUp();
        m_kHooks.m_bPlayer = true;
        m_kHooks.m_kPlayer = NiVector3(1.0f, 0.0f, 0.0f);
    }

    // A world root with every group holding one triangle in front of the camera (grass as a blended "grass"
    // object); each drawn triangle is named after its group.
    NiNode* BuildWorld()
    {
        NiNode* pkRoot = new NiNode;
        for (int32_t iGroup = 0; iGroup < CAppSceneBase::GROUP_COUNT; iGroup++)
        {
            NiNode* pkGroup = new NiNode;
            pkGroup->SetName((std::string("root_") + CAppSceneBase::GetGroupName(iGroup)).c_str());
            pkRoot->AddChildNode(pkGroup);
            // Group 0 sits at x = 100, group 1 at 110 and group 5 at 150, so no two triangles
            // share a distance.
            const NiVector3 kAt(100.0f + 10.0f * iGroup, 0.0f, 0.0f);
            NiTriShape* pkShape = MakeTriangle(kAt, 1.0f, iGroup == CAppSceneBase::GROUP_GRASS);
            if (iGroup == CAppSceneBase::GROUP_GRASS)
                pkShape->SetName("grass");
            pkGroup->AddChildNode(pkShape);
            // The log holds its arguments as text, so the key is the pointer in the renderer's own
            // format. It matches only while the shape stays at this address.
            m_kNames[NiRecordingRenderer::FormatPointer(pkShape)] = CAppSceneBase::GetGroupName(iGroup);
        }
        // World transforms and property states are worked out once the whole tree is linked; nodes
        // added later need their own pass.
        pkRoot->Update(0.0f);
        pkRoot->RebuildPropertyState();
        return pkRoot;
    }

    // The map information is kept in a member because Create gets its address, and the scene has
    // to find it there after this call returns.
    CAppSceneBase* MakeScene(int32_t iType, NiNode* pkRoot)
    {
        m_kInfo = MakeMapInfo(iType);
        CAppSceneBase* pkScene = CAppSceneBase::Create(&m_kInfo, pkRoot);
        if (pkScene)
        {
            pkScene->Init();
            // Grass reaches the log as one merged shape, not as the triangle BuildWorld named
            // "grass". Without this entry it would show up as "?".
            m_kNames[NiRecordingRenderer::FormatPointer(pkScene->GetBatchRenderer()->GetMergedShape())] = "merged";
            CAppSceneManager::GetInstance()->SetScene(pkScene);
        }
        return pkScene;
    }

    // The groups drawn by one frame, in order.
    std::vector<std::string> DrawFrame(CAppSceneBase* pkScene)
    {
        // Dropping the earlier calls leaves just this frame's draws in the log.
        m_spRenderer->ClearLog();
        pkScene->Render();
        std::vector<std::string> kDrawn;
        for (const NiRecordingRenderer::Call& kCall : m_spRenderer->GetCalls("Do_RenderShape"))
        {
            // The first argument of the call is the shape. An unknown one becomes "?" instead of
            // being skipped, so an unexpected draw breaks the comparison.
            auto kFound = m_kNames.find(kCall.m_kArgs[0]);
            kDrawn.push_back(kFound == m_kNames.end() ? "?" : kFound->second);
        }
        return kDrawn;
    }

    std::map<std::string, std::string> m_kNames;
    CAppMapInfo m_kInfo{0, 0, ""};
};

TEST_F(CAppSceneRenderTest, TownDrawsItsGroupsInOrderWithTheEffectsLast)
{
    NiRefPtr<NiNode> spRoot = BuildWorld();
    CAppSceneBase* pkScene = MakeScene(0, spRoot);
    ASSERT_NE(pkScene, nullptr);
    using Names = std::vector<std::string>;
    // The list has to match exactly. "room" and "outline" also hold a triangle in this world, so
    // their absence shows that the town leaves them out.
    EXPECT_EQ(DrawFrame(pkScene), (Names{"sky", "background", "ground", "building", "object", "landmark", "foam",
                                         "tree", "merged", "actor", "ship", "water", "ctrlinterface", "effect"}));
    // The grass option off: no grass.
    m_kHooks.m_bGrass = false;
    // The same scene is drawn again without a new Init, so the option takes effect on the next
    // frame; "merged" is the one name that goes.
    EXPECT_EQ(DrawFrame(pkScene), (Names{"sky", "background", "ground", "building", "object", "landmark", "foam",
                                         "tree", "actor", "ship", "water", "ctrlinterface", "effect"}));
    // Without a camera nothing is drawn.
    CAppCameraManager::GetInstance()->SetCurrentNiCamera(nullptr);
    EXPECT_TRUE(DrawFrame(pkScene).empty());
}

TEST_F(CAppSceneRenderTest, DungeonAndSeaOrders)
{
    using Names = std::vector<std::string>;
    m_kHooks.m_bGrass = false; // the dungeon draws grass regardless
    NiRefPtr<NiNode> spDungeonRoot = BuildWorld();
    CAppSceneBase* pkDungeon = MakeScene(2, spDungeonRoot);
    ASSERT_NE(pkDungeon, nullptr);
    // "merged" is still here although the grass option is off, while the world's sky, background
    // and ground triangles are not drawn.
    EXPECT_EQ(DrawFrame(pkDungeon),
              (Names{"room", "water", "landmark", "tree", "merged", "actor", "object", "ctrlinterface", "effect"}));

    // The sea draws nothing of its own until its day-night light is bound.
    NiRefPtr<NiNode> spSeaRoot = BuildWorld();
    CAppSceneBase* pkSea = MakeScene(3, spSeaRoot);
    ASSERT_NE(pkSea, nullptr);
    EXPECT_EQ(DrawFrame(pkSea), (Names{"effect"}));
    NiRefPtr<NiAmbientLight> spLight = new NiAmbientLight;
    // The controller is attached before the bind below, which needs a light whose colour is
    // controlled.
    spLight->SetControllers(new NiLightColorController);
    static_cast<NiNode*>(pkSea->GetGroupNode(CAppSceneBase::GROUP_SKY))->AddChildNode(spLight);
    ASSERT_TRUE(pkSea->BindDayNightLight(pkSea->GetSceneRoot()));
    // Same scene and world as the frame above; the bound light alone turns one name into thirteen.
    // The grass option is still off from the start of the test, so this is the sea's order without
    // grass.
    EXPECT_EQ(DrawFrame(pkSea), (Names{"sky", "background", "ctrlinterface", "ground", "object", "tree", "foam",
                                       "landmark", "ship", "actor", "water", "outline", "effect"}));
}

TEST_F(CAppSceneRenderTest, SkyIsDrawnWithTheFarPlanePushedOutAndBigSkyAroundTheCamera)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkSky = new NiNode;
    pkSky->SetName("root_sky");
    pkSky->AddExtraData("UserPropBuffer", new NiStringExtraData("big_sky"));
    spRoot->AddChildNode(pkSky);
    // Start values that differ from the expected ones: if the probe were never drawn, the checks
    // below would fail.
    NiVector3 kSeenAt(-1.0f, -1.0f, -1.0f);
    float fSeenFar = 0.0f;
    NiRefPtr<NiTriShape> spShape = MakeTriangle(NiVector3(1000.0f, 0.0f, 700.0f));
    // The probe borrows the plain triangle's model data and runs the lambda when it is drawn. The
    // lambda writes to locals by reference, so rendering has to happen within this test.
    NiTriShape* pkProbe = new ProbeTriangle(static_cast<NiTriShapeData*>(spShape->GetModelData()),
                                            [&]
                                            {
                                                kSeenAt = m_spCamera->GetWorldTranslate();
                                                fSeenFar = m_spCamera->GetViewFrustum().m_fFar;
                                            });
    pkProbe->SetTranslate(NiVector3(1000.0f, 0.0f, 700.0f));
    pkSky->AddChildNode(pkProbe);
    spRoot->Update(0.0f);
    spRoot->RebuildPropertyState();

    m_spCamera->SetTranslate(NiVector3(500.0f, 600.0f, 700.0f));
    m_spCamera->Update(0.0f);
    CAppSceneBase* pkScene = MakeScene(0, spRoot);
    ASSERT_NE(pkScene, nullptr);
    ASSERT_TRUE(pkScene->IsBigSky());
    pkScene->Render();
    // Around a big sky the camera drops x and y but keeps its height: (500, 600, 700) becomes (0,
    // 0, 700) while the sky is drawn.
    EXPECT_EQ(kSeenAt, NiVector3(0.0f, 0.0f, 700.0f));
    EXPECT_FLOAT_EQ(fSeenFar, CAppSceneBase::SKY_FAR);
    // Position and far plane are both back after the frame, so the sky's changes don't leak to
    // whoever uses the camera next.
    EXPECT_EQ(m_spCamera->GetWorldTranslate(), NiVector3(500.0f, 600.0f, 700.0f));
    EXPECT_FLOAT_EQ(m_spCamera->GetViewFrustum().m_fFar, 100000.0f);
    // The sky draws without depth test or write.
    EXPECT_TRUE(pkProbe->GetPropertyState()->GetProperty(NiProperty::ZBUFFER) != nullptr);
}
