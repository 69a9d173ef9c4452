// Fuzzes a map's scene file as the world scene takes it: the bytes are loaded as the map's scene file (every class
// of the engine libraries registered), the first top-level node becomes the world root, its group nodes are
// renamed as the map loader renames them, and the scene is made by the factory (town, dungeon or sea by the input's
// size, which also reads the navigation file and prepares the scene), initialised, made current and drawn for one
// frame on the recording Direct3D device, then released. The input's second half is also the map's omni-light file:
// a dungeon loads its point lights from it, finds the light of a few points, lights a node and switches the world's
// materials to their point-light variants and back; every scene picks the ground under the cursor. A sea scene also binds its day-night light, looks up its
// ports from a few positions and draws with the water's reflection and refraction passes (the ocean's tiles laid out
// from the file's template). A bad input must
// fail with a result code or make a scene that survives all of this.
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppFogManager.h"
#include "CAppMapInfo.h"
#include "CAppPickManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneBatchRenderer.h"
#include "CAppSceneDungeon.h"
#include "CAppSceneManager.h"
#include "CAppSceneOcean.h"
#include "CAppScreenEffectManager.h"
#include "CAppShadowManager.h"
#include "CAppWaterManager.h"
#include "D3D9Backend.h"
#include "NiAnimationLibrary.h"
#include "NiAudioLibrary.h"
#include "NiCamera.h"
#include "NiCollisionLibrary.h"
#include "NiDX9Renderer.h"
#include "NiDX9RendererLibrary.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiPortalLibrary.h"
#include "NiTriShape.h"
#include "NiVisibleArray.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
NiDX9Renderer* s_pkRenderer = nullptr;
NiCamera* s_pkCamera = nullptr;
CAppMapInfo* s_apkInfos[3] = {};
std::string s_kOmniLightPath;

void Stop()
{
    CAppSceneManager::DestroyInstance();
    CAppShadowManager::DestroyInstance();
    CAppWaterManager::DestroyInstance();
    CAppScreenEffectManager::DestroyInstance();
    CAppFogManager::DestroyInstance();
    CAppCameraManager::DestroyInstance();
    CAppPickManager::DestroyInstance();
    if (s_pkCamera)
        s_pkCamera->Release();
    if (s_pkRenderer)
        s_pkRenderer->Release();
    for (CAppMapInfo*& pkInfo : s_apkInfos)
    {
        delete pkInfo;
        pkInfo = nullptr;
    }
    DestroyDataRegistries();
    NiEngineShutdown();
}

void StartOnce()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiCollisionLibrary::Register();
    NiAudioLibrary::Register();
    NiPortalLibrary::Register();
    NiDX9RendererLibrary::Register();
    NiEngineStartup();
    CreateDataRegistries();
    NiDX9Renderer::CreationParams kParams;
    kParams.uiWidth = kParams.uiHeight = 64;
    s_pkRenderer = NiDX9Renderer::Create(kParams);
    if (!s_pkRenderer)
        std::abort();
    s_pkRenderer->AddRef();

    // The map's settings file: the factory makes a scene only when it exists.
    char acFolder[] = "/tmp/fuzz_mapsceneXXXXXX";
    if (!mkdtemp(acFolder))
        std::abort();
    const std::string kFolder = std::string(acFolder) + "/";
    if (std::FILE* pkFile = std::fopen((kFolder + "map.ini").c_str(), "w"))
    {
        std::fputs("[MAP_RES]\nNAME=DEFAULT\n", pkFile);
        std::fclose(pkFile);
    }
    s_kOmniLightPath = kFolder + "map_omnilight.nif";
    const int32_t aiTypes[3] = {0, 2, 3};
    for (int i = 0; i < 3; i++)
    {
        s_apkInfos[i] = new CAppMapInfo(i, aiTypes[i], "FZ");
        // The sea's resource name is the demo sea's, so its seed's port group is found.
        s_apkInfos[i]->SetFiles(kFolder.c_str(), "map", aiTypes[i] == 3 ? "map_sea" : "map_fuzz");
    }

    s_pkCamera = new NiCamera;
    s_pkCamera->AddRef();
    s_pkCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 10000.0f, false));
    s_pkCamera->SetTranslate(NiVector3(-500.0f, 0.0f, 100.0f));
    s_pkCamera->Update(0.0f);
    CAppCameraManager::GetInstance()->SetCurrentNiCamera(s_pkCamera);

    // One merged draw before the exit handler is registered: the renderer's buffer pools, made on first use, then
    // outlive the renderer's release at exit.
    {
        NiRefPtr<CAppSceneBatchRenderer> spBatch = new CAppSceneBatchRenderer;
        auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 3));
        pkVertices[0] = NiVector3(10.0f, 0.0f, 0.0f);
        pkVertices[1] = NiVector3(10.0f, 1.0f, 0.0f);
        pkVertices[2] = NiVector3(10.0f, 0.0f, 1.0f);
        auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 3));
        pusList[0] = 0;
        pusList[1] = 1;
        pusList[2] = 2;
        NiRefPtr<NiTriShape> spShape = new NiTriShape(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusList);
        spShape->Update(0.0f);
        spShape->RebuildPropertyState();
        NiVisibleArray kList(2, 2);
        kList.Add(spShape);
        kList.Add(spShape);
        if (s_pkRenderer->BeginFrame())
        {
            if (s_pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL))
            {
                spBatch->RenderList(s_pkRenderer, kList);
                s_pkRenderer->EndUsingRenderTargetGroup();
            }
            s_pkRenderer->EndFrame();
            s_pkRenderer->DisplayFrame();
        }
    }
    std::atexit(&Stop);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    StartOnce();
    if (stSize > (1u << 20))
        return 0;
    NiRefPtr<NiNode> spWorldRoot;
    {
        NiObjectStream kStream;
        if (!kStream.Load(pucData, static_cast<std::uint32_t>(stSize)) || kStream.GetObjectCount() == 0)
            return 0;
        spWorldRoot = NiCastTo<NiNode>(kStream.GetObjectAt(0));
    }
    if (!spWorldRoot || spWorldRoot->GetParent())
        return 0;
    CAppSceneBase::RenameGroupNodes(spWorldRoot);
    spWorldRoot->Update(0.0f);
    if (std::FILE* pkFile = std::fopen(s_kOmniLightPath.c_str(), "wb"))
    {
        std::fwrite(pucData + stSize / 2, 1, stSize - stSize / 2, pkFile);
        std::fclose(pkFile);
    }

    CAppSceneBase* pkScene = CAppSceneBase::Create(s_apkInfos[stSize % 3], spWorldRoot);
    if (!pkScene)
        return 0;
    pkScene->Init();
    CAppSceneManager* pkManager = CAppSceneManager::GetInstance();
    pkManager->SetScene(pkScene);
    if (auto* pkSea = NiCastTo<CAppSceneOcean>(pkScene))
    {
        pkSea->InitDayNightLight(50);
        for (const NiVector3& kAt : {NiVector3(0.0f, 0.0f, 0.0f), NiVector3(20000.0f, -3000.0f, 0.0f)})
            pkSea->UpdateNearPort(kAt);
        pkSea->FindPort(pkSea->GetNearPortName().c_str());
        CAppWaterManager* pkWater = CAppWaterManager::GetInstance();
        pkWater->SetQualityLevel(0);
        pkWater->GetWaterHeight(NiVector3(100.0f, 200.0f, 0.0f), 1.0f);
    }
    pkScene->Update(0.5f, 0.5f);
    if (s_pkRenderer->BeginFrame())
    {
        if (s_pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL))
        {
            pkScene->Render();
            s_pkRenderer->EndUsingRenderTargetGroup();
        }
        s_pkRenderer->EndFrame();
        s_pkRenderer->DisplayFrame();
    }
    pkScene->GetGroundHeight(NiVector3(0.0f, 0.0f, 1000.0f));
    if (CAppSceneDungeon* pkDungeon = NiCastTo<CAppSceneDungeon>(pkScene))
    {
        for (const NiVector3& kPoint :
             {NiVector3(0.0f, 0.0f, 0.0f), NiVector3(1000.0f, -500.0f, 20.0f), NiVector3(-1.0e6f, 3.0e5f, 0.0f)})
            pkDungeon->FindPointLight(kPoint);
        NiRefPtr<NiNode> spLit = new NiNode;
        spLit->SetTranslate(NiVector3(10.0f, 10.0f, 0.0f));
        spLit->Update(0.0f);
        pkDungeon->AttachPointLight(spLit);
        pkDungeon->ApplyPointLightShaders(spWorldRoot);
        pkDungeon->RemovePointLightShaders(spWorldRoot);
    }
    NiVector3 kGround;
    pkScene->PickGroundUnderCursor(kGround);
    pkManager->ReleaseScene();
    return 0;
}
