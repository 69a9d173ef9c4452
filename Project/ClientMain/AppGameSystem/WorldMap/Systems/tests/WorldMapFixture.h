// The world-map system tests' fixture: a temporary installation with a "Map" folder and its map table file, the
// path object pointing there, the data registries, a recording renderer inside an open frame, the pathfinding
// wrapper over the layer, hooks that record ground effects and portal requests, and writers of map files (scene,
// settings, navigation mesh, portal INI). TearDown destroys every singleton the systems made.
#pragma once

#include "AppWorldTables.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppFogManager.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppPathEngine.h"
#include "CAppPathManager.h"
#include "CAppPortalSystem.h"
#include "CAppSceneHooks.h"
#include "CAppSceneManager.h"
#include "CAppScreenEffectManager.h"
#include "CAppShadowManager.h"
#include "CAppWaterManager.h"
#include "CAppWorldLight.h"
#include "CAppWorldMapHooksStub.h"
#include "Ni2DBuffer.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"
#include "NiVector3.h"
#include "PFMeshFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

// Gives world-map tests a disposable installation on disk and a double for the layer's hooks.
// SetUp points the path object at a fresh folder, opens a render frame and installs the hooks and
// the portal row source; a test then writes its files and rows, runs the systems and reads what
// the double has recorded. The files have to be on disk before the system that loads them runs.
// TearDown removes the systems first and what they were given afterwards. The portal rows are
// static and shared by the tests, while the recordings belong to one fixture object.
struct RecordingWorldMapHooks : public CAppWorldMapHooksStub
{
    struct Effect
    {
        // Held as a string of its own, so the record stays valid after the caller's model name is
        // gone.
        std::string m_kModel;
        NiVector3 m_kAt;
        float m_fRotation;
        float m_fScale;
    };
    void LoadGroundEffects(const char* pcPath) override { m_kEffectFiles.push_back(pcPath); }
    void AddGroundEffect(const char* pcModel, const NiVector3& kAt, float fRotation, float fScale) override
    {
        m_kEffects.push_back({pcModel, kAt, fRotation, fScale});
    }
    // Answers true where the stub answers false, so the calling system takes the request as sent.
    // Repeated requests for one portal are recorded again, which lets a test count them.
    bool SendPortalRequest(std::uint16_t usPortalID) override
    {
        m_kRequests.push_back(usPortalID);
        return true;
    }
    std::int32_t GetWorldType() const override { return m_iWorldType; }
    std::vector<std::string> m_kEffectFiles;
    std::vector<Effect> m_kEffects;
    std::vector<std::uint16_t> m_kRequests;
    std::int32_t m_iWorldType = 0;
};

class WorldMapFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char acFolder[] = "/tmp/worldmapXXXXXX";
        ASSERT_NE(mkdtemp(acFolder), nullptr);
        m_kRoot = acFolder;
        CreateDataRegistries();
        CAppPathManager::Create();
        // The closing slash matters because the texture folders are appended without a separator:
        // for the root /tmp/worldmapAb12Cd the texture path becomes
        // /tmp/worldmapAb12Cd/Map/Textures\.
        const std::string kMap = m_kRoot + "/Map/";
        std::snprintf(g_pkAppPathManager->m_szMapPath, sizeof g_pkAppPathManager->m_szMapPath, "%s", kMap.c_str());
        std::snprintf(g_pkAppPathManager->m_szMapTexturePath, sizeof g_pkAppPathManager->m_szMapTexturePath,
                      "%sTextures\\", kMap.c_str());
        std::snprintf(g_pkAppPathManager->m_szMapTextureLowPath, sizeof g_pkAppPathManager->m_szMapTextureLowPath,
                      "%sTextures_Low\\", kMap.c_str());

        m_spRenderer = new NiRecordingRenderer;
        m_spGroup = NiRenderTargetGroup::Create(Ni2DBuffer::Create(1024, 768), m_spRenderer, nullptr);
        // The default group has to be set before BeginUsingDefaultRenderTargetGroup can open it.
        // The frame then stays open during the test body, and TearDown closes it.
        m_spRenderer->SetDefaultRenderTargetGroup(m_spGroup);
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));

        m_pkPaths = new CAppPathEngine;
        // The address of a member is registered here, so TearDown must reset it to null before the
        // fixture object goes.
        CAppWorldMapHooks::SetHooks(&m_kHooks);
        // The rows outlive a fixture object; without this a test would start with the portals of
        // the one before.
        s_kRows.clear();
        CAppPortalSystem::SetRowSource(&Row);
    }

    void TearDown() override
    {
        // The systems go while the hooks, the row source, the path wrapper and the renderer still
        // exist, so nothing they do on destruction meets a missing partner.
        CAppPortalSystem::DestroyInstance();
        CAppMapLoader::DestroyInstance();
        CAppSceneManager::DestroyInstance();
        CAppShadowManager::DestroyInstance();
        CAppWaterManager::DestroyInstance();
        CAppScreenEffectManager::DestroyInstance();
        CAppWorldLight::DestroyInstance();
        CAppFogManager::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        CAppMapInfoTable::DestroyInstance();
        CAppPortalSystem::SetRowSource(nullptr);
        CAppWorldMapHooks::SetHooks(nullptr);
        delete m_pkPaths;
        // Closes in the reverse order of SetUp: the target group, then the frame, and the display
        // call comes last.
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
        // The group was created with the renderer, so it is released first.
        m_spGroup = nullptr;
        m_spRenderer = nullptr;
        CAppPathManager::Destroy();
        DestroyDataRegistries();
        // With an error code remove_all reports a failure instead of throwing, and a folder that
        // cannot be removed does not fail the test.
        std::error_code kError;
        std::filesystem::remove_all(m_kRoot, kError);
    }

    void WriteFile(const std::string& kName, const std::string& kText)
    {
        // The name is relative to the root; an absolute one would replace the root in this join.
        // Missing folders are created, an existing file is overwritten, and binary mode keeps the
        // line ends as given.
        const std::filesystem::path kPath = std::filesystem::path(m_kRoot) / kName;
        std::filesystem::create_directories(kPath.parent_path());
        std::ofstream(kPath, std::ios::binary) << kText;
    }

    void WriteScene(const std::string& kName, NiObject* pkTop)
    {
        const std::filesystem::path kPath = std::filesystem::path(m_kRoot) / kName;
        std::filesystem::create_directories(kPath.parent_path());
        NiObjectStream kStream;
        kStream.InsertTopObject(pkTop);
        // A failed assertion leaves this helper but not its caller, so WriteMap would still write
        // the other files of the map.
        ASSERT_TRUE(kStream.Save(kPath.c_str()));
    }

    // The map table: each entry "code:type".
    void WriteMapTable(const std::vector<std::pair<std::string, int>>& kMaps)
    {
        // The entry {"a1", 0} becomes AreaCode="A_a1" id="a1" MapType="0" Count="0". A second call
        // replaces the file, so the maps of a test belong in one call. Codes are inserted without
        // XML escaping.
        std::string kXml = "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\n<class name=\"MapFactorial\">\n";
        for (const auto& [kCode, iType] : kMaps)
            kXml += "  <Map AreaCode=\"A_" + kCode + "\" id=\"" + kCode + "\" MapType=\"" + std::to_string(iType) +
                    "\" Count=\"0\"/>\n";
        WriteFile("Map/MiniMapFactorial.xml", kXml + "</class>\n");
    }

    // A complete map "map_<code>": scene (a root named after the map with the given children), settings, a flat
    // navigation mesh at height iGround and the portal INI (when not empty).
    void WriteMap(const std::string& kCode, NiNode* pkRoot, const std::string& kSettings = "[MAP]\nX=1\n",
                  const std::string& kPortals = "[none]\n", int32_t iGround = 0)
    {
        // For the code "a1" the base is Map/map_a1/map_a1, and the four files differ in what
        // follows it: .nif, .ini, .xml and _portal.ini.
        const std::string kBase = "Map/map_" + kCode + "/map_" + kCode;
        WriteScene(kBase + ".nif", pkRoot);
        WriteFile(kBase + ".ini", kSettings);
        WriteFile(kBase + ".xml", PFWriteMeshXml({{-5000, -5000, 5000, 5000, iGround}}));
        if (!kPortals.empty())
            WriteFile(kBase + "_portal.ini", kPortals);
    }

    static NiNode* Named(const char* pcName, NiNode* pkParent = nullptr)
    {
        auto* pkNode = new NiNode;
        pkNode->SetName(pcName);
        if (pkParent)
            pkParent->AddChildNode(pkNode);
        return pkNode;
    }

    // A portal table row: number (the portal id in its low 16 bits), map code, portal name.
    static void AddRow(std::int32_t iNumber, const char* pcMapCode, const char* pcName)
    {
        // Fields not set below stay zero, and snprintf cuts a code that is too long while keeping
        // its terminator.
        CAppTravelRecord kRow = {};
        kRow.m_kHead.m_iNumber = iNumber;
        std::snprintf(kRow.m_acMapCode, sizeof kRow.m_acMapCode, "%s", pcMapCode);
        std::snprintf(kRow.m_acDummyCode, sizeof kRow.m_acDummyCode, "%s", pcName);
        // Growing the vector can move the rows, so a pointer obtained from Row earlier must not be
        // used after another AddRow.
        s_kRows.push_back(kRow);
    }
    static const CAppTravelRecord* Row(std::uint16_t usPos)
    {
        // Positions count from 0 and null marks the end: with two rows, 0 and 1 give a row and 2
        // gives null.
        return usPos < s_kRows.size() ? &s_kRows[usPos] : nullptr;
    }

    std::string m_kRoot;
    NiRefPtr<NiRecordingRenderer> m_spRenderer;
    NiRefPtr<NiRenderTargetGroup> m_spGroup;
    CAppPathEngine* m_pkPaths = nullptr;
    RecordingWorldMapHooks m_kHooks;
    // Static because Row is passed as a plain function pointer and has no fixture object to read
    // from.
    static inline std::vector<CAppTravelRecord> s_kRows;
};
