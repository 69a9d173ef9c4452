// The town frame fixture of the stage tests: a town map whose ground is a green wall filling the view of a camera at
// the origin looking along +x, a layout form with a red picture over the left half of a 128 x 96 screen, and a
// loading-screen caption (32 x 16, blue) for the map "map_tn1" at the bottom centre; made on whatever renderer
// is current (the offscreen GL device or the recording renderer), with the singletons it needs, and taken down in
// the order the client destroys them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CAppCameraManager.h"
#include "CAppCommandBase.h"
#include "CAppDataRegistry.h"
#include "CAppFogManager.h"
#include "CAppMapInfo.h"
#include "CAppPathManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppScreenEffectManager.h"
#include "CAppScreenSettings.h"
#include "CAppShadowManager.h"
#include "CAppSplashImage.h"
#include "CAppUIManager.h"
#include "CAppWaterManager.h"
#include "CAppWorldLight.h"
#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiStencilProperty.h"
#include "NiTestPicture.h"
#include "NiTriShape.h"
#include "StageTestSupport.h"
#include "UIObjectBase.h"
#include "winbase.h"

// A stage change whose argument names the map being loaded.
class TownFrameMapCommand : public CAppCommandBase
{
    AppDeclareCommand(TownFrameMapCommand, CAppCommandBase)

        public : const char* GetArgument() const override
    {
        return "map_tn1";
    }
    std::int32_t Execute() override { return 0; }
};

class TownFrameWorld
{
public:
    static constexpr std::uint32_t WIDTH = 128;
    static constexpr std::uint32_t HEIGHT = 96;

    // Builds everything on the current renderer; a fatal failure when a part cannot be made.
    void Build(const char* pcName)
    {
        namespace fs = std::filesystem;
        m_kRoot = fs::temp_directory_path() / (std::string(pcName) + std::to_string(GetCurrentProcessId()));
        fs::create_directories(m_kRoot / "Text");
        CreateDataRegistries();
        CAppPathManager::Create();
        std::snprintf(g_pkAppPathManager->m_szLoadingTextPath, CAppPathManager::PATH_SIZE, "%s/",
                      (m_kRoot / "Text").string().c_str());
        std::snprintf(g_pkAppPathManager->m_szLoadTextValue, CAppPathManager::VALUE_SIZE, "En");
        m_pkScreen = CAppScreenSettings::GetInstancePointer();
        if (!m_pkScreen)
            m_pkScreen = m_pkOwnScreen = new CAppScreenSettings((m_kRoot / "NoWindowSetting.ini").string().c_str());
        m_uiSavedWidth = m_pkScreen->m_uiScreenWidth;
        m_uiSavedHeight = m_pkScreen->m_uiScreenHeight;
        m_pkScreen->m_uiScreenWidth = WIDTH;
        m_pkScreen->m_uiScreenHeight = HEIGHT;
        UIObjectBase::SetScreenSize(WIDTH, HEIGHT);

        // The caption covers x 48-79, y 80-95; the form x 0-63.
        ASSERT_TRUE(NiTestPicture(32, 16, 0x2040E0).WritePNG((m_kRoot / "Text" / "tn1_En_load.png").string()));
        ASSERT_TRUE(NiTestPicture(16, 16, 0xD02010).WritePNG((m_kRoot / "red.png").string()));
        std::ofstream(m_kRoot / "Form.xml")
            << "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
               "<class name=\"UIForm\">\n"
               "    <BaseInfo id=\"UID_TEST_HALF\" ltwh=\"0, 0, 64, 96\" show=\"TRUE\" />\n"
               "    <class name=\"UIStaticImage\">\n"
               "        <ImageInfo name=\""
            << (m_kRoot / "red.png").string()
            << "\" ltwh=\"0, 0, 16, 16\" />\n"
               "        <BaseInfo id=\"UID_TEST_HALF_IMAGE\" ltwh=\"0, 0, 64, 96\" "
               "show=\"TRUE\" />\n"
               "    </class>\n"
               "</class>\n";
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout((m_kRoot / "Form.xml").string().c_str(), 0));

        std::ofstream(m_kRoot / "town.ini") << "[MAP]\nX=1\n";
        m_kInfo.SetFiles((m_kRoot.string() + "/").c_str(), "town", "map_tn1");
        NiRefPtr<NiNode> spRoot = new NiNode;
        auto* pkGround = new NiNode;
        pkGround->SetName("root_ground");
        m_pkGround = GreenWall();
        pkGround->AddChildNode(m_pkGround);
        spRoot->AddChildNode(pkGround);
        spRoot->Update(0.0f);
        spRoot->RebuildPropertyState();
        spRoot->RebuildEffectState();
        CAppSceneBase* pkScene = CAppSceneBase::Create(&m_kInfo, spRoot);
        ASSERT_NE(pkScene, nullptr);
        pkScene->Init();
        CAppSceneManager::GetInstance()->SetScene(pkScene);
        m_spCamera = new NiCamera;
        m_spCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 0.75f, -0.75f, 1.0f, 20000.0f, false));
        m_spCamera->Update(0.0f);
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(m_spCamera);
    }

    void Destroy()
    {
        CAppSplashImage::DestroyInstance();
        CAppSceneManager::DestroyInstance();
        CAppShadowManager::DestroyInstance();
        CAppWaterManager::DestroyInstance();
        CAppScreenEffectManager::DestroyInstance();
        CAppWorldLight::DestroyInstance();
        CAppFogManager::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        m_spCamera = nullptr;
        m_pkGround = nullptr;
        DestroyLoginScreenUI();
        UIObjectBase::SetScreenSize(0, 0);
        if (m_pkScreen)
        {
            m_pkScreen->m_uiScreenWidth = m_uiSavedWidth;
            m_pkScreen->m_uiScreenHeight = m_uiSavedHeight;
        }
        if (m_pkOwnScreen)
            CAppScreenSettings::DestroyInstance();
        m_pkScreen = m_pkOwnScreen = nullptr;
        CAppPathManager::Destroy();
        DestroyDataRegistries();
        std::error_code kIgnored;
        std::filesystem::remove_all(m_kRoot, kIgnored);
    }

    const NiTriShape* GetGround() const { return m_pkGround; }

private:
    // An upright quad in the plane x = 800 facing the camera, glowing green, wider than the view.
    static NiTriShape* GreenWall()
    {
        auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
        pkVertices[0] = NiVector3(800.0f, 5000.0f, -5000.0f);
        pkVertices[1] = NiVector3(800.0f, -5000.0f, -5000.0f);
        pkVertices[2] = NiVector3(800.0f, 5000.0f, 5000.0f);
        pkVertices[3] = NiVector3(800.0f, -5000.0f, 5000.0f);
        auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
        const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
        std::copy(std::begin(ausList), std::end(ausList), pusList);
        auto* pkShape = new NiTriShape(4, pkVertices, nullptr, nullptr, nullptr, 0, 0, 2, pusList);
        NiRefPtr<NiStencilProperty> spTwoSided = new NiStencilProperty;
        spTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
        pkShape->AddRenderProperty(spTwoSided);
        NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
        spMaterial->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
        spMaterial->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
        spMaterial->SetEmittance(NiColor(0.0f, 1.0f, 0.0f));
        pkShape->AddRenderProperty(spMaterial);
        return pkShape;
    }

    std::filesystem::path m_kRoot;
    CAppMapInfo m_kInfo{1, 0, "TN1"};
    NiRefPtr<NiCamera> m_spCamera;
    NiTriShape* m_pkGround = nullptr;
    CAppScreenSettings* m_pkScreen = nullptr;
    CAppScreenSettings* m_pkOwnScreen = nullptr;
    std::uint32_t m_uiSavedWidth = 0;
    std::uint32_t m_uiSavedHeight = 0;
};
