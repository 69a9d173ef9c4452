// The sea on the OpenGL device under the server's day time: a sea map whose sky holds the day-night ambient light
// (its colour controller keyed over phases 0 to 200) and a wide glowing sheet of sea ahead of the camera. Nothing
// of the sea is drawn before the day time comes; the day time binds the light at its phase and the sea shows, and
// a later time moves the phase only while it is pending.
#include "CAppSceneOcean.h"
#include "NiAmbientLight.h"
#include "NiDX9GLRendererTest.h"
#include "NiLightColorController.h"
#include "NiMaterial.h"
#include "NiMaterialProperty.h"
#include "NiPoint3Interpolator.h"
#include "NiPosData.h"
#include "NiStencilProperty.h"
#include "SceneTestSupport.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
// An upright sheet in the plane x = 800 facing the camera, glowing sea blue.
NiTriShape* MakeSeaSheet()
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    pkVertices[0] = NiVector3(800.0f, 2000.0f, -2000.0f);
    pkVertices[1] = NiVector3(800.0f, -2000.0f, -2000.0f);
    pkVertices[2] = NiVector3(800.0f, 2000.0f, 2000.0f);
    pkVertices[3] = NiVector3(800.0f, -2000.0f, 2000.0f);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
    const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(pusList, ausList, sizeof(ausList));
    auto* pkNormals = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    for (int i = 0; i < 4; i++)
        pkNormals[i] = NiVector3(-1.0f, 0.0f, 0.0f);
    auto* pkShape = new NiTriShape(4, pkVertices, pkNormals, nullptr, nullptr, 0, 0, 2, pusList);
    NiRefPtr<NiStencilProperty> spTwoSided = new NiStencilProperty;
    spTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkShape->AddRenderProperty(spTwoSided);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    spMaterial->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    spMaterial->SetEmittance(NiColor(0.0f, 0.5f, 1.0f));
    pkShape->AddRenderProperty(spMaterial);
    return pkShape;
}

// The day-night colour: 0.1 at key time 0 rising linearly to 1.0 at key time 200.
NiLightColorController* MakeDayNightController()
{
    NiTimedKey* pkKeys = NiKeyRow(PAYLOAD_POINT3, LINKEY)->AllocKeys(2);
    reinterpret_cast<NiTimedPoint3*>(pkKeys)[0] = {0.0f, {0.1f, 0.1f, 0.1f}};
    reinterpret_cast<NiTimedPoint3*>(pkKeys)[1] = {200.0f, {1.0f, 1.0f, 1.0f}};
    NiRefPtr<NiPosData> spData = new NiPosData;
    spData->ReplaceKeyArray(pkKeys, 2, LINKEY);
    auto* pkController = new NiLightColorController;
    pkController->SetLightField(NiLightColorController::AMBIENT_TARGET);
    pkController->SetInterpolator(new NiPoint3Interpolator(spData));
    pkController->SetBeginKeyTime(0.0f);
    pkController->SetEndKeyTime(200.0f);
    return pkController;
}
} // namespace

class CAppSceneOceanGLTest : public NiDX9GLRendererTest
{
protected:
    CAppSceneOceanGLTest() : NiDX9GLRendererTest(true) { m_bLibraryStartup = true; }
    void SetUp() override
    {
        char acFolder[] = "/tmp/oceangltestXXXXXX";
        ASSERT_NE(mkdtemp(acFolder), nullptr);
        m_kFolder = acFolder;
        if (const char* pcFolder = NiMaterial::GetDefaultProgramDirectory())
            m_kPreviousProgramFolder = pcFolder;
        NiMaterial::SetDefaultProgramDirectory((m_kFolder + "/Generated").c_str());
        NiDX9GLRendererTest::SetUp();
        CreateDataRegistries();
        std::ofstream(m_kFolder + "/sea1.ini") << "[MAP]\nX=1\n";
        m_kInfo.SetFiles((m_kFolder + "/").c_str(), "sea1", "map_sea1");
        // At the origin looking along +x at the sheet.
        m_spCamera = new NiCamera;
        NiMatrix3x3 kZ, kX;
        kZ.MakeZRotation(0.0f);
        kX.MakeXRotation(-std::numbers::pi_v<float> / 2.0f);
        m_spCamera->SetRotate(kZ * kX);
        m_spCamera->SetTranslate(NiVector3(0.0f, 0.0f, 0.0f));
        m_spCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 0.75f, -0.75f, 1.0f, 20000.0f, false));
        m_spCamera->Update(0.0f);
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(m_spCamera);
        CAppSceneOcean::SetDayTimeBase(0, 0.0f);
    }
    void TearDown() override
    {
        DestroySceneSingletons();
        m_spCamera = nullptr;
        DestroyDataRegistries();
        NiDX9GLRendererTest::TearDown();
        NiMaterial::SetDefaultProgramDirectory(m_kPreviousProgramFolder.c_str());
        CAppSceneOcean::SetDayTimeBase(0, 0.0f);
        std::error_code kError;
        std::filesystem::remove_all(m_kFolder, kError);
    }

    CAppSceneOcean* MakeSea()
    {
        // The world's own ambient light, which every scene root carries, stays dark: the day-night light alone.
        CAppWorldLight::GetInstance()->SetAmbient(0.0f);
        NiRefPtr<NiNode> spRoot = new NiNode;
        auto* pkSky = new NiNode;
        pkSky->SetName("root_sky");
        auto* pkGround = new NiNode;
        pkGround->SetName("root_ground");
        pkGround->AddChildNode(MakeSeaSheet());
        NiRefPtr<NiAmbientLight> spLight = new NiAmbientLight;
        spLight->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
        m_pkController = MakeDayNightController();
        spLight->SetControllers(m_pkController);
        spLight->AttachAffectedNode(pkGround);
        pkSky->AddChildNode(spLight);
        spRoot->AddChildNode(pkSky);
        spRoot->AddChildNode(pkGround);
        spRoot->Update(0.0f);
        spRoot->RebuildPropertyState();
        spRoot->RebuildEffectState();
        CAppSceneBase* pkScene = CAppSceneBase::Create(&m_kInfo, spRoot);
        if (!pkScene)
            return nullptr;
        pkScene->Init();
        CAppSceneManager::GetInstance()->SetScene(pkScene);
        return NiCastTo<CAppSceneOcean>(pkScene);
    }

    // One frame of the sea's own draw after its update at the time.
    void DrawSea(CAppSceneOcean* pkSea, float fTime)
    {
        pkSea->Update(fTime, 0.0f);
        pkSea->UpdateSceneGraph(fTime);
        ASSERT_TRUE(BeginFrame());
        pkSea->RenderScene(m_spCamera);
        ASSERT_NO_FATAL_FAILURE(EndFrame());
    }

    NiLightColorController* m_pkController = nullptr;
    NiRefPtr<NiCamera> m_spCamera;
    std::string m_kFolder;
    std::string m_kPreviousProgramFolder;
    CAppMapInfo m_kInfo{1, 3, "S1"};
};

TEST_F(CAppSceneOceanGLTest, TheServersDayTimeBindsTheSeasLightAtItsPhase)
{
    CAppSceneOcean* pkSea = MakeSea();
    ASSERT_NE(pkSea, nullptr);
    // Before any day time the sea draws nothing: the background stays.
    ASSERT_NO_FATAL_FAILURE(DrawSea(pkSea, 1.0f));
    ExpectPixel(32, 24, 0, 0, 64);

    // Day time 45: the light binds at phase 180 and the sea shows.
    EXPECT_TRUE(pkSea->ApplyDayTime(45));
    EXPECT_FLOAT_EQ(m_pkController->GetPhase(), 180.0f);
    ASSERT_NO_FATAL_FAILURE(DrawSea(pkSea, 1.0f));
    ExpectPixel(32, 24, 0, 128, 255);
    ExpectPixel(4, 4, 0, 128, 255);
    // Bound and not pending: a later day time leaves the light running where it is.
    EXPECT_FALSE(pkSea->ApplyDayTime(50));
    EXPECT_FLOAT_EQ(m_pkController->GetPhase(), 180.0f);

    // Another sea, entered before the server said anything (time 0, no base): the light starts at phase 0 and the
    // sea shows, pending; the day time 50 then moves it to phase 5, and 45 no longer changes it.
    CAppSceneManager::GetInstance()->ReleaseScene();
    pkSea = MakeSea();
    ASSERT_NE(pkSea, nullptr);
    ASSERT_NO_FATAL_FAILURE(DrawSea(pkSea, 2.0f));
    ExpectPixel(32, 24, 0, 0, 64);
    EXPECT_TRUE(pkSea->ApplyDayTime(0));
    EXPECT_FLOAT_EQ(m_pkController->GetPhase(), 0.0f);
    ASSERT_NO_FATAL_FAILURE(DrawSea(pkSea, 2.0f));
    ExpectPixel(32, 24, 0, 128, 255);
    EXPECT_TRUE(pkSea->ApplyDayTime(50));
    EXPECT_FLOAT_EQ(m_pkController->GetPhase(), 5.0f);
    EXPECT_FALSE(pkSea->ApplyDayTime(45));
    EXPECT_FLOAT_EQ(m_pkController->GetPhase(), 5.0f);
}
