// Helpers of the world-scene tests:
//   MakeTriangle    a small triangle shape facing the -x axis around a point, with an optional alpha property
//   SceneTestBase   a recording renderer inside an open frame, the data registries, a camera looking along +x made
//                   current in the camera manager, and a temporary map folder; it destroys the scene singletons
//   TestHooks       scene hooks with a settable player position and a grass option
//   ProbeTriangle   a triangle shape that runs a probe whenever it draws
//   MakeOceanTemplate, MakeWaterGroup   an ocean's template grid and a water group holding a water node
#pragma once

#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppFogManager.h"
#include "CAppMapInfo.h"
#include "CAppSceneHooksStub.h"
#include "CAppSceneManager.h"
#include "CAppScreenEffectManager.h"
#include "CAppShadowManager.h"
#include "CAppWaterManager.h"
#include "CAppWorldLight.h"
#include "Ni2DBuffer.h"
#include "NiAlphaProperty.h"
#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVector3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

inline NiTriShape* MakeTriangle(const NiVector3& kCenter, float fSize = 1.0f, bool bBlend = false, bool bTest = false)
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 3));
    pkVertices[0] = NiVector3(0.0f, -fSize, -fSize);
    pkVertices[1] = NiVector3(0.0f, fSize, -fSize);
    pkVertices[2] = NiVector3(0.0f, 0.0f, fSize);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 3));
    pusList[0] = 0;
    pusList[1] = 1;
    pusList[2] = 2;
    auto* pkShape = new NiTriShape(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusList);
    pkShape->SetTranslate(kCenter);
    if (bBlend || bTest)
    {
        NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
        spAlpha->SetAlphaBlending(bBlend);
        spAlpha->SetAlphaTesting(bTest);
        pkShape->AddRenderProperty(spAlpha);
    }
    pkShape->Update(0.0f);
    pkShape->RebuildPropertyState();
    return pkShape;
}

// A flat grid of side x side vertices dx apart (rows dy apart) at the origin, two triangles a cell, as an ocean
// template: the ocean reads the cell width from vertices 0 and 1 and the row spacing from vertices 0 and 3, so the
// first cell's corners come first ((0, 0), (1, 0), (1, 1), (0, 1) in columns and rows), then the other vertices
// row by row.
inline NiTriShape* MakeOceanTemplate(uint32_t uiSide, float fDX, float fDY)
{
    const uint32_t uiVertices = uiSide * uiSide;
    const uint32_t uiCells = (uiSide - 1) * (uiSide - 1);
    std::vector<uint16_t> kSlotOf(uiVertices);
    const uint32_t auiFirst[4] = {0, 1, uiSide + 1, uiSide};
    uint16_t usNext = 4;
    for (uint32_t i = 0; i < uiVertices; i++)
    {
        const uint32_t* puiAt = std::find(auiFirst, auiFirst + 4, i);
        kSlotOf[i] = puiAt != auiFirst + 4 ? static_cast<uint16_t>(puiAt - auiFirst) : usNext++;
    }
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * uiVertices));
    for (uint32_t r = 0; r < uiSide; r++)
        for (uint32_t c = 0; c < uiSide; c++)
            pkVertices[kSlotOf[r * uiSide + c]] = NiVector3(c * fDX, r * fDY, 0.0f);
    auto* pusList = static_cast<uint16_t*>(NiEngineAlloc(sizeof(uint16_t) * uiCells * 6));
    uint32_t k = 0;
    for (uint32_t r = 0; r + 1 < uiSide; r++)
    {
        for (uint32_t c = 0; c + 1 < uiSide; c++)
        {
            const uint32_t A = r * uiSide + c, B = A + 1, C = A + uiSide, D = A + uiSide + 1;
            for (uint32_t v : {A, B, C, B, D, C})
                pusList[k++] = kSlotOf[v];
        }
    }
    auto* pkShape = new NiTriShape(static_cast<uint16_t>(uiVertices), pkVertices, nullptr, nullptr, nullptr, 0, 0,
                                   static_cast<uint16_t>(uiCells * 2), pusList);
    pkShape->Update(0.0f);
    return pkShape;
}

// A water group with one child of that name at height h holding the shape.
inline NiNode* MakeWaterGroup(const char* pcName, float fHeight, NiAVObject* pkShape)
{
    auto* pkGroup = new NiNode;
    pkGroup->SetName("root_water");
    auto* pkWater = new NiNode;
    pkWater->SetName(pcName);
    pkWater->SetTranslate(NiVector3(0.0f, 0.0f, fHeight));
    if (pkShape)
        pkWater->AddChildNode(pkShape);
    pkGroup->AddChildNode(pkWater);
    pkGroup->Update(0.0f);
    return pkGroup;
}

class ProbeTriangle : public NiTriShape
{
public:
    ProbeTriangle(NiTriShapeData* pkData, std::function<void()> kProbe) : NiTriShape(pkData), m_kProbe(kProbe) {}
    void DrawNow(NiRenderer* pkRenderer) override
    {
        m_kProbe();
        NiTriShape::DrawNow(pkRenderer);
    }
    std::function<void()> m_kProbe;
};

class TestHooks : public CAppSceneHooksStub
{
public:
    bool GetPlayerPosition(NiVector3& kPosition) const override
    {
        if (!m_bPlayer)
            return false;
        kPosition = m_kPlayer;
        return true;
    }
    bool IsGrassOptionOn() const override { return m_bGrass; }
    void SetViewDistances(int32_t iGroup, float fLevel2, float fLevel1, float fBase) override
    {
        m_kViewDistances.push_back({float(iGroup), fLevel2, fLevel1, fBase});
    }
    void SetTreeSwitchDistances(float fLevel2, float fLevel1, float fBase) override
    {
        m_kViewDistances.push_back({-1.0f, fLevel2, fLevel1, fBase});
    }
    bool HasGlowEffect() const override { return m_bHasGlow; }
    void SetGlowEffect(bool bOn) override { m_iGlow = bOn ? 1 : 0; }
    void DetachRegionEffects() override { ++m_iRegionDetaches; }

    // The view-distance levels handed over: (group, or -1 for the tree switch; level 2; level 1; base).
    std::vector<std::array<float, 4>> m_kViewDistances;
    bool m_bHasGlow = false;
    int m_iGlow = -1;
    bool m_bPlayer = false;
    NiVector3 m_kPlayer{0.0f, 0.0f, 0.0f};
    bool m_bGrass = true;
    int m_iRegionDetaches = 0;
};

// The scene's singletons, in the order the client destroys them.
inline void DestroySceneSingletons()
{
    CAppSceneManager::DestroyInstance();
    CAppShadowManager::DestroyInstance();
    CAppWaterManager::DestroyInstance();
    CAppScreenEffectManager::DestroyInstance();
    CAppWorldLight::DestroyInstance();
    CAppFogManager::DestroyInstance();
    CAppCameraManager::DestroyInstance();
}

class SceneTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        m_spRenderer = new NiRecordingRenderer;
        m_spGroup = NiRenderTargetGroup::Create(Ni2DBuffer::Create(640, 480), m_spRenderer, nullptr);
        m_spRenderer->SetDefaultRenderTargetGroup(m_spGroup);
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        m_spRenderer->ClearLog();

        // Looks along +x from the origin, 100000 deep.
        m_spCamera = new NiCamera;
        m_spCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100000.0f, false));
        m_spCamera->Update(0.0f);
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(m_spCamera);
        CAppSceneHooks::SetHooks(&m_kHooks);

        char acFolder[] = "/tmp/scenetestXXXXXX";
        ASSERT_NE(mkdtemp(acFolder), nullptr);
        m_kFolder = acFolder;
    }

    void TearDown() override
    {
        DestroySceneSingletons();
        CAppSceneHooks::SetHooks(nullptr);
        if (m_spRenderer)
        {
            m_spRenderer->EndUsingRenderTargetGroup();
            m_spRenderer->EndFrame();
            m_spRenderer->DisplayFrame();
        }
        m_spCamera = nullptr;
        m_spGroup = nullptr;
        m_spRenderer = nullptr;
        DestroyDataRegistries();
        std::error_code kError;
        std::filesystem::remove_all(m_kFolder, kError);
    }

    // Writes a file below the temporary folder (folders made as needed).
    void WriteFile(const std::string& kName, const std::string& kText)
    {
        const std::filesystem::path kPath = std::filesystem::path(m_kFolder) / kName;
        std::filesystem::create_directories(kPath.parent_path());
        std::ofstream(kPath) << kText;
    }

    // Writes a scene file whose first top-level object is the given one.
    void WriteScene(const std::string& kName, NiObject* pkTop)
    {
        const std::filesystem::path kPath = std::filesystem::path(m_kFolder) / kName;
        std::filesystem::create_directories(kPath.parent_path());
        NiObjectStream kStream;
        kStream.InsertTopObject(pkTop);
        ASSERT_TRUE(kStream.Save(kPath.c_str()));
    }

    // A map record in the temporary folder with its settings file written (unless bSettings is false).
    CAppMapInfo MakeMapInfo(int32_t iType, const char* pcResName = "map_ab1", bool bSettings = true,
                            const std::string& kSettings = "")
    {
        CAppMapInfo kInfo(1, iType, "T1");
        kInfo.SetFiles((m_kFolder + "/").c_str(), "town", pcResName);
        if (bSettings)
            WriteFile("town.ini", kSettings.empty() ? "[MAP]\nX=1\n" : kSettings);
        return kInfo;
    }

    NiRefPtr<NiRecordingRenderer> m_spRenderer;
    NiRefPtr<NiRenderTargetGroup> m_spGroup;
    NiRefPtr<NiCamera> m_spCamera;
    TestHooks m_kHooks;
    std::string m_kFolder;
};
