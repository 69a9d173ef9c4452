/*
 * Loads small hand-made maps through the map loader and checks what each load leaves behind: the
 * scene with its groups, cameras, portals, navigation mesh, texture folders and music. A test
 * first writes the map table and the map's files, then calls LoadMap, or PrepareMap followed by
 * polling, and reads the result from the singletons. Message boxes go to a hook that collects them
 * in a static list, so a test can tell which failures are shown to the user.
 */
#include "AppTextUtil.h"
#include "WorldMapFixture.h"

#include "CAppEnvironmentSoundManager.h"
#include "CAppFreeCamera.h"
#include "CAppMapInfo.h"
#include "CAppSceneBase.h"
#include "CAppSceneHooksStub.h"
#include "CAppSoundManager.h"
#include "CAppTargetCamera.h"
#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiGeometryData.h"
#include "NiLines.h"
#include "NiSourceTexture.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "Win32Detail.h"
#include "winuser.h"

#include <chrono>
#include <future>

namespace
{
// Static because the hook is a plain function pointer and gets no object to write to. SetUp
// empties it for each test.
std::vector<std::string> s_kBoxes;
int RecordBox(HWND, const char* pcText, const char* pcCaption, UINT)
{
    s_kBoxes.push_back(std::string(pcCaption) + ": " + pcText);
    // Answers at once as if OK had been pressed, so no test waits for a window.
    return IDOK;
}

// Adds the message box hook to the base fixture. The earlier hook is kept and put back, so other
// tests in the same program are not affected.
class CAppMapLoaderTest : public WorldMapFixture
{
protected:
    void SetUp() override
    {
        WorldMapFixture::SetUp();
        s_kBoxes.clear();
        m_pfnOldBox = detail::SetMessageBoxHook(&RecordBox);
    }
    void TearDown() override
    {
        detail::SetMessageBoxHook(m_pfnOldBox);
        WorldMapFixture::TearDown();
    }

    // A scene root with a ground marker "x_ground" holding a child whose name holds another group's marker.
    NiNode* MakeTownRoot(const char* pcName)
    {
        NiNode* pkRoot = Named(pcName);
        NiNode* pkGround = Named("x_ground", pkRoot);
        // Sits one level below the ground marker. Only markers directly under the root name a
        // group, so this node has to keep its name although "_building" is a marker too.
        Named("y_building", pkGround);
        Named("z_water", pkRoot);
        return pkRoot;
    }

    // A small triangle shape under the parent.
    static NiTriShape* AddTriangle(NiNode* pkParent)
    {
        auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 3));
        auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 3));
        for (std::uint16_t i = 0; i < 3; ++i)
        {
            // The points are (0, 0), (1, 1) and (2, 4), which do not lie on one line, so the
            // triangle has an area.
            pkVertices[i] = NiVector3(float(i), float(i * i), 0.0f);
            pusList[i] = i;
        }
        // The shape is given both arrays, and they are not freed here.
        auto* pkShape = new NiTriShape(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusList);
        pkParent->AddChildNode(pkShape);
        return pkShape;
    }

    // Asks the manager each time, because a load can replace the scene and leave an older pointer
    // dangling.
    CAppSceneBase* Scene() const { return CAppSceneManager::GetInstance()->GetCurrentScene(); }

    // Whether a second thread takes the texture lock within a second.
    static bool LockIsFree()
    {
        // The attempt runs on a second thread because a lock that its own thread may take again
        // would look free from here even if a load had kept it.
        auto kTaken = std::async(std::launch::async,
                                 []
                                 {
                                     NiSourceTexture::LockTextureCreation();
                                     NiSourceTexture::UnlockTextureCreation();
                                 });
        return kTaken.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
    }

    detail::MessageBoxHook m_pfnOldBox = nullptr;
};

TEST_F(CAppMapLoaderTest, LoadsTheSceneNamesItsGroupsAndMakesTheMapCurrent)
{
    WriteMapTable({{"login", 0}, {"other", 1}});
    WriteMap("login", MakeTownRoot("login"), "[MAP]\nX=1\n", "[gate]\nwidth=100\nlength=100\n");
    // The row names the map in capitals and is still matched with "login", which the portal count
    // below confirms.
    AddRow(7, "LOGIN", "gate");
    CAppMapLoader* pkLoader = CAppMapLoader::GetInstance();

    ASSERT_TRUE(pkLoader->LoadMap("map_login", false));
    CAppSceneBase* pkScene = Scene();
    ASSERT_NE(pkScene, nullptr);
    EXPECT_STREQ(pkScene->GetMapInfo()->GetResName(), "map_login");
    EXPECT_EQ(CAppMapInfoTable::GetInstance()->GetCurrentMapInfo(), pkScene->GetMapInfo());
    // "x_ground" became the ground group; its child kept its name though it holds "_building".
    auto* pkGround = NiCastTo<NiNode>(pkScene->GetGroupNode(CAppSceneBase::GROUP_GROUND));
    ASSERT_NE(pkGround, nullptr);
    EXPECT_STREQ(pkGround->GetName().GetString(), "root_ground");
    ASSERT_EQ(pkGround->GetArrayCount(), 1u);
    EXPECT_STREQ(pkGround->GetAt(0)->GetName().GetString(), "y_building");
    EXPECT_STREQ(pkScene->GetGroupNode(CAppSceneBase::GROUP_WATER)->GetName().GetString(), "root_water");
    // Navigation mesh, ground effects and portals came with it.
    EXPECT_NE(m_pkPaths->GetMesh(), nullptr);
    // One load asks for the effect file exactly once.
    ASSERT_EQ(m_kHooks.m_kEffectFiles.size(), 1u);
    EXPECT_NE(m_kHooks.m_kEffectFiles[0].find("map_login_effect.dat"), std::string::npos);
    EXPECT_EQ(CAppPortalSystem::GetInstance()->GetPortalCount(), 1u);
    EXPECT_TRUE(LockIsFree());

    // The current map again without force keeps the scene; with force it is built anew.
    EXPECT_TRUE(pkLoader->LoadMap("map_login", false));
    EXPECT_EQ(Scene(), pkScene);
    // The forced load replaces the scene, so pkScene must not be used from here on. The new scene
    // could even lie at the same address, which is why only its presence is checked.
    EXPECT_TRUE(pkLoader->LoadMap("map_login", true));
    EXPECT_NE(Scene(), nullptr);
    EXPECT_TRUE(s_kBoxes.empty());
}

// The land map's collision file, loaded while the scene is made, gives the hidden outline group its lines: two
// vertices per wall edge, one unit above the land there.
TEST_F(CAppMapLoaderTest, ALandMapsWallsBecomeTheHiddenOutlineLines)
{
    struct WallHooks : CAppSceneHooksStub
    {
        void LoadCollisionMesh(const char* pcPath) override { m_kLoaded.push_back(pcPath); }
        // No edges are reported until a collision file has been loaded, so the outline can only
        // get lines if the load asks for the edges after loading the file.
        uint32_t GetCollisionEdgeCount() const override { return m_kLoaded.empty() ? 0 : 2; }
        void GetCollisionEdge(uint32_t uiIndex, float& fX0, float& fY0, float& fX1, float& fY1) const override
        {
            // Edge 0 runs from (0, 1) to (5, 2) and edge 1 from (10, 1) to (15, 2).
            fX0 = 10.0f * float(uiIndex);
            fY0 = 1.0f;
            fX1 = fX0 + 5.0f;
            fY1 = 2.0f;
        }
        float GetLandHeight(float fX, float fY) const override { return fX + fY; }
        std::vector<std::string> m_kLoaded;
    } kWalls;
    CAppSceneHooks::SetHooks(&kWalls);
    WriteMapTable({{"login", 0}});
    WriteMap("login", MakeTownRoot("login"));
    // The results are gathered first and asserted only after the hooks are reset. A failing ASSERT
    // leaves the function at once, and the hook pointer would then still lead to the dead local
    // object.
    const bool bLoaded = CAppMapLoader::GetInstance()->LoadMap("map_login", false);
    CAppSceneBase* pkScene = Scene();
    NiLines* pkLines = pkScene ? pkScene->GetCollisionLines() : nullptr;
    NiAVObject* pkOutline = pkScene ? pkScene->GetGroupNode(CAppSceneBase::GROUP_OUTLINE) : nullptr;
    CAppSceneHooks::SetHooks(nullptr);
    ASSERT_TRUE(bLoaded);
    ASSERT_EQ(kWalls.m_kLoaded.size(), 1u);
    EXPECT_NE(kWalls.m_kLoaded[0].find("map_login.xml"), std::string::npos);
    ASSERT_NE(pkLines, nullptr);
    EXPECT_EQ(pkLines->GetParent(), pkOutline);
    EXPECT_TRUE(pkOutline->GetAppCulled());
    const NiGeometryData* pkData = pkLines->GetModelData();
    // Two edges with two vertices each.
    ASSERT_EQ(pkData->GetVertexCount(), 4u);
    // The land height is x + y, so the first vertex lies at 0 + 1 and one unit more, which is 2.
    // The last lies at 15 + 2 + 1 = 18.
    EXPECT_EQ(pkData->GetVertices()[0], NiVector3(0.0f, 1.0f, 2.0f));
    EXPECT_EQ(pkData->GetVertices()[3], NiVector3(15.0f, 2.0f, 18.0f));
}

// Each map replaces the cameras: the target camera current at index 0 (orbiting the map's root until the stage
// points it at the player, keeping its heading except at sea), then a free camera that starts where the target
// camera stands. The scene's own camera keeps its place and transform, so a view can still select it by name.
TEST_F(CAppMapLoaderTest, EachMapRebuildsTheCamerasAroundATargetCamera)
{
    WriteMapTable({{"town", 0}, {"sea", 3}});
    NiNode* pkTown = MakeTownRoot("town");
    // The camera is part of the town's scene only. The camera count is 2 for both maps, so it does
    // not become an entry of its own in the manager.
    auto* pkSceneCamera = new NiCamera;
    pkSceneCamera->SetName("main Camera");
    pkSceneCamera->SetTranslate(NiVector3(10.0f, 20.0f, 30.0f));
    pkTown->AddChildNode(pkSceneCamera);
    WriteMap("town", pkTown);
    WriteMap("sea", MakeTownRoot("sea"));
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    const struct
    {
        const char* m_pcMap;
        std::int32_t m_iWorldType;
        std::uint32_t m_uiCameras;
        bool m_bKeepHeading;
    } akCases[] = {{"map_town", 0, 2, true}, {"map_sea", 2, 2, false}};
    for (const auto& kCase : akCases)
    {
        // The world type comes from the hooks and not from the number in the map table, so it has
        // to be set before the load.
        m_kHooks.m_iWorldType = kCase.m_iWorldType;
        ASSERT_TRUE(CAppMapLoader::GetInstance()->LoadMap(kCase.m_pcMap, false)) << kCase.m_pcMap;
        ASSERT_EQ(pkCameras->GetCameraCount(), kCase.m_uiCameras) << kCase.m_pcMap;
        CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera();
        ASSERT_NE(pkTarget, nullptr);
        EXPECT_EQ(pkCameras->GetCamera(0), pkTarget);
        EXPECT_EQ(pkCameras->GetCurrentCamera(), pkTarget);
        EXPECT_EQ(pkTarget->GetTarget(), Scene()->GetWorldRoot());
        EXPECT_EQ(pkTarget->GetTargetFlag(), kCase.m_bKeepHeading);
        // With two cameras this is index 1, the free camera. It must hold an engine camera of its
        // own, or moving one view would move the other.
        CAppCameraBase* pkCopy = pkCameras->GetCamera(kCase.m_uiCameras - 1);
        ASSERT_NE(pkCopy, nullptr);
        EXPECT_NE(pkCopy->GetNiCamera(), pkTarget->GetNiCamera());
        EXPECT_NE(NiCastTo<CAppFreeCamera>(pkCopy), nullptr);
    }
    m_kHooks.m_iWorldType = 0;
    // The sea map was loaded last and has no camera of that name, so the town is loaded again
    // before the camera is selected.
    ASSERT_TRUE(CAppMapLoader::GetInstance()->LoadMap("map_town", false));
    ASSERT_TRUE(CAppMapLoader::SelectSceneCamera("main Camera"));
    NiCamera* pkMain = pkCameras->GetCurrentNiCamera();
    ASSERT_NE(pkMain, nullptr);
    EXPECT_STREQ(pkMain->GetName().GetString(), "main Camera");
    EXPECT_EQ(pkMain->GetTranslate(), NiVector3(10.0f, 20.0f, 30.0f));
    EXPECT_TRUE(s_kBoxes.empty());
}

TEST_F(CAppMapLoaderTest, FailuresAnswerFalseAndLeaveTheTextureLockFree)
{
    // Each name but "good" is short of one thing: the scene, the navigation mesh, the portal
    // sections or the settings file.
    WriteMapTable({{"good", 0}, {"noscene", 0}, {"nomesh", 0}, {"noportals", 0}, {"nosettings", 0}});
    WriteMap("good", MakeTownRoot("good"), "[MAP]\nX=1\n", "[p]\nwidth=1\n");
    WriteMap("nomesh", MakeTownRoot("nomesh"), "[MAP]\nX=1\n", "[p]\nwidth=1\n");
    // WriteMap writes a full set of files, so the missing one is taken away afterwards.
    std::filesystem::remove(m_kRoot + "/Map/map_nomesh/map_nomesh.xml");
    WriteMap("noportals", MakeTownRoot("noportals"), "[MAP]\nX=1\n", "");
    WriteMap("nosettings", MakeTownRoot("nosettings"), "", "[p]\nwidth=1\n");
    std::filesystem::remove(m_kRoot + "/Map/map_nosettings/map_nosettings.ini");
    WriteFile("Map/map_noscene/map_noscene.ini", "[MAP]\nX=1\n");
    CAppMapLoader* pkLoader = CAppMapLoader::GetInstance();

    EXPECT_FALSE(pkLoader->LoadMap("map_unknown", false));
    // This case fails at the map table, before there is any file to look for.
    ASSERT_EQ(s_kBoxes.size(), 1u);
    // The box takes code-page text, as every caller of MessageBoxA gives it.
    EXPECT_EQ(s_kBoxes[0], "ERROR: " + Utf8ToSystemText("map_unknown 의 맵정보가 없습니다."));
    for (const char* pcName : {"map_noscene", "map_nomesh", "map_noportals", "map_nosettings"})
    {
        EXPECT_FALSE(pkLoader->LoadMap(pcName, false)) << pcName;
        // Checked after each failure, since a return that kept the lock would block other threads
        // that create textures.
        EXPECT_TRUE(LockIsFree()) << pcName;
    }
    EXPECT_EQ(s_kBoxes.size(), 1u); // only the unknown name shows a box
    // A good map still loads after all the failures, so none of them leaves the loader in a state
    // that stops the next load.
    EXPECT_TRUE(pkLoader->LoadMap("map_good", false));
}

TEST_F(CAppMapLoaderTest, ResourceNameRedirectsSceneMeshAndPortals)
{
    // Both names need a row in the table: "copy" is the map asked for and "orig" the one whose
    // files are used.
    WriteMapTable({{"copy", 0}, {"orig", 0}});
    // The copy's own folder holds only its settings; everything else comes from map_orig.
    WriteFile("Map/map_copy/map_copy.ini", "[MAP_RES]\nNAME=orig\n");
    // The root's name differs from the map's name, so the check below proves which file the scene
    // came from.
    WriteMap("orig", MakeTownRoot("orig scene"), "[MAP]\nX=1\n", "[west]\nwidth=10\n[east]\nwidth=10\n");
    AddRow(1, "orig", "west");
    // This row would give the portal "east" if the rows were picked by the name asked for. Only
    // "west" may appear, because the redirect applies to the rows as well.
    AddRow(2, "copy", "east");

    ASSERT_TRUE(CAppMapLoader::GetInstance()->LoadMap("map_copy", false));
    EXPECT_STREQ(Scene()->GetWorldRoot()->GetName().GetString(), "orig scene");
    EXPECT_NE(m_pkPaths->GetMesh(), nullptr);
    CAppPortalSystem* pkPortals = CAppPortalSystem::GetInstance();
    ASSERT_EQ(pkPortals->GetPortalCount(), 1u); // the rows of "orig"
    EXPECT_EQ(pkPortals->GetPortal(0)->GetName(), "west");
}

TEST_F(CAppMapLoaderTest, TextureFoldersRunFromCommonThroughTheAdditionalPathsCountingDown)
{
    WriteMapTable({{"tex", 0}});
    // Each value loses its first nine characters ("Textures/") and joins the quality folder.
    WriteMap("tex", MakeTownRoot("tex"),
             "[ADDITIONAL_PATH]\nCOUNT=3\nPATH_1=Textures/one/\nPATH_2=Textures\\two\\\nPATH_3=Textures/three/\n"
             "PATH_4=Textures/four/\n");
    // The files are spread so that each name tests one step: a.png lies in three folders and b.png
    // in two, c.png only in Common, e.png only in one, and d.png only in the folder past the
    // count.
    for (const char* pcFile : {"Common/a.png", "three/a.png", "two/a.png", "Common/b.png", "three/b.png",
                               "Common/c.png", "four/d.png", "one/e.png"})
        WriteFile(std::string("Map/Textures/") + pcFile, "x");
    CAppMapLoader* pkLoader = CAppMapLoader::GetInstance();
    // COUNT is 3, so PATH_4 is not used. PATH_2 is written with backslashes and has to work like
    // the others.
    ASSERT_TRUE(pkLoader->LoadMap("map_tex", false));
    NiInternedString kResolved;
    // Outside the load the folders are gone.
    NiSourceTexture::ResolvePlatformFileName("x\\a.png", kResolved);
    EXPECT_STREQ(kResolved.GetString(), "x\\a.png");

    // The load has taken its folders away again, so they are added by hand here to look at their
    // order.
    pkLoader->AddCommonTexturePaths();
    // The newest folder answers first: PATH_1 was added last, then 2, then 3, then Common.
    const std::pair<const char*, const char*> akCases[] = {
        {"a.png", "two"}, {"b.png", "three"}, {"c.png", "Common"}, {"d.png", nullptr}, {"e.png", "one"}};
    for (const auto& [pcFile, pcFolder] : akCases)
    {
        // The folder part "x\" is not used in the search, only the file name is. A name that no
        // folder holds comes back unchanged, as d.png shows.
        NiSourceTexture::ResolvePlatformFileName((std::string("x\\") + pcFile).c_str(), kResolved);
        const std::string kText = kResolved.GetString();
        if (pcFolder)
            EXPECT_NE(kText.find(std::string("Textures\\") + pcFolder + "\\" + pcFile), std::string::npos) << kText;
        else
            EXPECT_EQ(kText, std::string("x\\") + pcFile);
    }
    pkLoader->RemoveAdditionalTexturePaths();
    NiSourceTexture::ResolvePlatformFileName("x\\a.png", kResolved);
    // Only the additional folders were removed. a.png, found in "two" before, now falls back to
    // the copy in Common.
    EXPECT_NE(std::string(kResolved.GetString()).find("Common\\a.png"), std::string::npos);
    // The search folders are shared by the whole program, so the Common folder is cleared before
    // another test runs.
    NiSourceTexture::ClearSearchPaths();
}

TEST_F(CAppMapLoaderTest, OnlyDungeonMapsReloadTheirLightMapsFromTheLightFolder)
{
    // The number 2 makes "dun" a dungeon map. Apart from their names this is the only difference
    // between the two maps.
    WriteMapTable({{"dun", 2}, {"town", 0}});
    WriteFile("Map/lm_CompleteMap.png", "old");
    WriteFile("Map/Light1/lm_CompleteMap.png", "new");
    auto MakeRoot = [this](const char* pcName)
    {
        NiNode* pkRoot = Named(pcName);
        NiNode* pkGround = Named("a_ground", pkRoot);
        NiTriShape* pkShape = AddTriangle(pkGround);
        auto* pkTexturing = new NiTexturingProperty;
        // The texture is created from its full path while the file is still there, which is why
        // the file is removed only after both scenes have been written.
        NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::Create((m_kRoot + "/Map/lm_CompleteMap.png").c_str());
        pkTexturing->SetBaseMap(new NiTexturingProperty::Map(spTexture, 0));
        pkShape->AddRenderProperty(pkTexturing);
        return pkRoot;
    };
    const std::string kSettings = "[MAP_RES]\nLIGHT=Light1\n";
    WriteMap("dun", MakeRoot("dun"), kSettings);
    WriteMap("town", MakeRoot("town"), kSettings);
    // The file names in the scene are made relative, so that only the search folders can find them.
    std::filesystem::remove(m_kRoot + "/Map/lm_CompleteMap.png");

    for (const auto& [pcName, bReloaded] : {std::pair{"map_dun", true}, std::pair{"map_town", false}})
    {
        ASSERT_TRUE(CAppMapLoader::GetInstance()->LoadMap(pcName, false)) << pcName;
        auto* pkGround = NiCastTo<NiNode>(Scene()->GetGroupNode(CAppSceneBase::GROUP_GROUND));
        ASSERT_NE(pkGround, nullptr);
        auto* pkTexturing = NiCastTo<NiTexturingProperty>(pkGround->GetAt(0)->FindProperty(NiProperty::TEXTURING));
        ASSERT_NE(pkTexturing, nullptr);
        auto* pkTexture = NiCastTo<NiSourceTexture>(pkTexturing->GetBaseMap()->GetTexture());
        ASSERT_NE(pkTexture, nullptr);
        const std::string kPlatform = pkTexture->GetPlatformFileName().GetString();
        // Both maps name Light1 in their settings, but only the dungeon's texture may point there.
        // The town's keeps a path without it.
        EXPECT_EQ(kPlatform.find("Light1") != std::string::npos, bReloaded) << pcName << " " << kPlatform;
    }
}
} // namespace

namespace
{
TEST_F(CAppMapLoaderTest, PlayMapSoundKeepsTheMusicOfTheCurrentMap)
{
    WriteMapTable({{"barrack", 0}, {"login", 0}});
    CAppMapLoader::GetInstance()->PlayMapSound("map_barrack"); // no sound manager: nothing happens
    CAppSoundManager* pkSound = CAppSoundManager::GetInstance();
    CAppMapLoader* pkLoader = CAppMapLoader::GetInstance();
    // With a manager present, the first call records the map's name, which later calls compare
    // with.
    pkLoader->PlayMapSound("map_barrack");
    EXPECT_STREQ(pkSound->GetSoundMapName().GetText(), "map_barrack");
    // A playing track (any node of the list stands for one) and a positional effect.
    pkSound->GetMusicList()->AddChildNode(new NiNode);
    pkSound->GetEffectGroup()->AddChildNode(new NiNode);
    pkSound->SetPositionalCount(3);
    // The same map again leaves the music alone but still drops the effects and sets the
    // positional count to 0.
    pkLoader->PlayMapSound("map_barrack");
    EXPECT_EQ(pkSound->GetMusicList()->GetChildCount(), 1u);
    EXPECT_EQ(pkSound->GetEffectGroup()->GetChildCount(), 0u);
    EXPECT_EQ(pkSound->GetPositionalCount(), 0);
    // Another map stops it and takes the map's name.
    pkLoader->PlayMapSound("map_login");
    EXPECT_EQ(pkSound->GetMusicList()->GetChildCount(), 0u);
    EXPECT_STREQ(pkSound->GetSoundMapName().GetText(), "map_login");
    // Both sound singletons are destroyed here so that the next test starts without them.
    CAppSoundManager::DestroyInstance();
    CAppEnvironmentSoundManager::DestroyInstance();
}
} // namespace

namespace
{
TEST_F(CAppMapLoaderTest, BackgroundLoadBuildsTheMapWhenThePollFindsItRead)
{
    WriteMapTable({{"bg", 0}, {"nomesh", 0}});
    WriteMap("bg", MakeTownRoot("bg scene"));
    WriteMap("nomesh", MakeTownRoot("nomesh"));
    std::filesystem::remove(m_kRoot + "/Map/map_nomesh/map_nomesh.xml");
    CAppMapLoader* pkLoader = CAppMapLoader::GetInstance();

    // The missing mesh is found before any reading starts, so nothing is left running. Unlike
    // LoadMap, which fails silently on the same map, PrepareMap shows a box.
    EXPECT_FALSE(pkLoader->PrepareMap("map_nomesh"));
    ASSERT_EQ(s_kBoxes.size(), 1u);
    EXPECT_EQ(s_kBoxes[0], "ERROR: " + Utf8ToSystemText("map_nomesh 의 네비게이션 메쉬가 없습니다."));
    EXPECT_FALSE(pkLoader->IsBackgroundLoading());

    ASSERT_TRUE(pkLoader->PrepareMap("map_bg"));
    EXPECT_TRUE(pkLoader->IsBackgroundLoading());
    // The map is already the current one while its scene is still being read, so code that asks
    // for the current map during the load gets the new one.
    EXPECT_STREQ(CAppMapInfoTable::GetInstance()->GetCurrentMapInfo()->GetResName(), "map_bg");
    std::uint32_t uiStatus = 1;
    // The scene is built inside the poll that finds the reading done, so without polling the load
    // never completes. The limit of 5000 polls ends the test if it never does.
    for (int i = 0; i < 5000 && uiStatus != CAppMapLoader::LOAD_FINISHED; ++i)
        uiStatus = pkLoader->PollBackgroundLoad();
    ASSERT_EQ(uiStatus, CAppMapLoader::LOAD_FINISHED);
    EXPECT_FALSE(pkLoader->IsBackgroundLoading());
    ASSERT_NE(Scene(), nullptr);
    EXPECT_STREQ(Scene()->GetWorldRoot()->GetName().GetString(), "bg scene");
    // The groups are renamed as in a direct load, so both ways leave the same kind of scene.
    EXPECT_STREQ(Scene()->GetGroupNode(CAppSceneBase::GROUP_GROUND)->GetName().GetString(), "root_ground");
    // A cancel with nothing running only drops what the stream holds.
    pkLoader->CancelBackgroundLoad();
    EXPECT_FALSE(pkLoader->IsBackgroundLoading());
}

TEST_F(CAppMapLoaderTest, PrecachingMarksEveryStillShapeBelowTheRootStatic)
{
    // The smart pointer owns the tree, which is released when the test ends.
    NiRefPtr<NiNode> spRoot = Named("root");
    NiNode* pkGroup = Named("group", spRoot);
    NiTriShape* pkStill = AddTriangle(pkGroup);
    // One shape lies in a group and one directly under the root, so both the descent and the top
    // level are checked.
    NiTriShape* pkTop = AddTriangle(spRoot);
    CAppMapLoader::PrecacheStaticGeometry(spRoot);
    EXPECT_EQ(pkStill->GetModelData()->GetConsistency(), NiGeometryData::STATIC);
    EXPECT_EQ(pkTop->GetModelData()->GetConsistency(), NiGeometryData::STATIC);
}
} // namespace
