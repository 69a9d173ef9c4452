// The shadow-map pass over 200 characters on the Direct3D 9 renderer over the recording device (calls not kept):
// the technique's per-frame update (light camera, caster culling in both views, each caster drawn with the shadow
// material and its own material restored) against drawing the same 200 casters into the same target with the
// shadow material made active once before the loop (counter vs_plain; goal: at most 1.5). The pass must find
// every caster each frame, or the run fails loudly.
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppMapInfo.h"
#include "CAppSceneBase.h"
#include "CAppSceneHooksStub.h"
#include "CAppShadowManager.h"
#include "CAppShadowMapTechnique.h"
#include "D3D9Backend.h"
#include "D3D9Recording.h"
#include "NiCamera.h"
#include "NiDX9Renderer.h"
#include "NiDX9RendererLibrary.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiMaterial.h"
#include "NiNode.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedTexture.h"
#include "NiSingleShaderMaterial.h"
#include "NiTriShape.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

// Nested, so that the file's helpers keep their names beside the other bench_scene files in a unity build.
namespace
{
namespace shadows
{
constexpr std::uint32_t CASTERS = 200;

class BenchShadowHooks : public CAppSceneHooksStub
{
public:
    bool GetPlayerPosition(NiVector3& kPosition) const override
    {
        kPosition = NiVector3(1000.0f, 0.0f, 0.0f);
        return true;
    }
};

NiTriShape* MakeCaster(const NiVector3& kAt)
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 3));
    pkVertices[0] = NiVector3(0.0f, -10.0f, -10.0f);
    pkVertices[1] = NiVector3(0.0f, 10.0f, -10.0f);
    pkVertices[2] = NiVector3(0.0f, 0.0f, 10.0f);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 3));
    pusList[0] = 0;
    pusList[1] = 1;
    pusList[2] = 2;
    auto* pkShape = new NiTriShape(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusList);
    pkShape->SetTranslate(kAt);
    return pkShape;
}

struct ShadowFixture
{
    NiDX9Renderer* pkRenderer = nullptr;
    NiRefPtr<NiCamera> spCamera;
    NiRefPtr<NiNode> spRoot;
    CAppSceneBase* pkScene = nullptr;
    std::vector<NiTriShape*> kCasters;
    BenchShadowHooks kHooks;
    CAppMapInfo kInfo{1, 0, "S1"};
    bool bReady = false;

    ShadowFixture()
    {
        detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
        auto spRecording = std::make_shared<detail::D3D9Recording>();
        spRecording->SetRecordCalls(false);
        detail::SetD3D9Recording(spRecording);
        NiMainLibrary::Register();
        NiDX9RendererLibrary::Register();
        NiEngineStartup();
        CreateDataRegistries();
        NiDX9Renderer::CreationParams kParams;
        kParams.uiWidth = kParams.uiHeight = 64;
        pkRenderer = NiDX9Renderer::Create(kParams);
        if (!pkRenderer)
            return;
        pkRenderer->AddRef();
        CAppSceneHooks::SetHooks(&kHooks);
        spCamera = new NiCamera; // along +x from the origin
        spCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 20000.0f, false));
        spCamera->Update(0.0f);
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(spCamera);

        char acFolder[] = "/tmp/bench_shadowsXXXXXX";
        if (!mkdtemp(acFolder))
            return;
        const std::string kFolder = std::string(acFolder) + "/";
        if (std::FILE* pkFile = std::fopen((kFolder + "town.ini").c_str(), "w"))
        {
            std::fputs("[MAP]\nX=1\n", pkFile);
            std::fclose(pkFile);
        }
        kInfo.SetFiles(kFolder.c_str(), "town", "map_town");
        // 200 characters in a 20 x 10 block around the player, all in both views.
        spRoot = new NiNode;
        auto* pkActors = new NiNode;
        pkActors->SetName("root_actor");
        spRoot->AddChildNode(pkActors);
        NiRefPtr<NiMaterial> spOwn = NiSingleShaderMaterial::Create("FxSkinningBaseMap", false);
        for (std::uint32_t i = 0; i < CASTERS; i++)
        {
            NiTriShape* pkCaster = MakeCaster(NiVector3(600.0f + 40.0f * float(i % 20), 40.0f * float(i / 20), 0.0f));
            pkCaster->SetActiveMaterial(spOwn);
            pkActors->AddChildNode(pkCaster);
            kCasters.push_back(pkCaster);
        }
        spRoot->Update(0.0f);
        spRoot->RebuildPropertyState();
        pkScene = CAppSceneBase::Create(&kInfo, spRoot);
        if (!pkScene)
            return;
        pkScene->Init();
        CAppShadowManager::GetInstance()->SetTechnique(2);
        bReady = CAppShadowManager::GetInstance()->GetTechniqueKind() == 2 && pkRenderer->BeginFrame();
    }
};

ShadowFixture& Fixture()
{
    static ShadowFixture s_kFixture;
    return s_kFixture;
}

double SecondsSince(std::chrono::steady_clock::time_point kStart)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

void BM_SceneShadowMapPass(benchmark::State& kState)
{
    ShadowFixture& kFixture = Fixture();
    if (!kFixture.bReady)
    {
        kState.SkipWithError("the shadow map could not be set up on the recording device");
        return;
    }
    CAppShadowManager* pkShadows = CAppShadowManager::GetInstance();
    CAppShadowMapTechnique* pkMap = pkShadows->GetShadowMapTechnique();
    NiRenderTargetGroup* pkTarget = NiRenderTargetGroup::Create(pkMap->GetShadowTexture()->GetBuffer(),
                                                                kFixture.pkRenderer, false, false);
    NiRefPtr<NiRenderTargetGroup> spTarget = pkTarget;
    NiRefPtr<NiMaterial> spShadow = NiSingleShaderMaterial::Create("FxGenerateShadow", false);
    double dPass = 0.0;
    double dPlain = 0.0;
    for (auto _ : kState)
    {
        auto kStart = std::chrono::steady_clock::now();
        pkShadows->Update();
        const double dThis = SecondsSince(kStart);
        if (pkMap->GetCasters().GetCount() != CASTERS)
        {
            kState.SkipWithError("the pass did not find every caster");
            return;
        }
        // The reference: the same casters with the shadow material active, drawn into the same kind of target.
        std::vector<NiMaterial*> kSaved;
        for (NiTriShape* pkCaster : kFixture.kCasters)
        {
            kSaved.push_back(pkCaster->GetActiveMaterial());
            pkCaster->SetActiveMaterial(spShadow);
        }
        kStart = std::chrono::steady_clock::now();
        if (kFixture.pkRenderer->BeginUsingRenderTargetGroup(spTarget, NiRenderer::CLEAR_BACKBUFFER))
        {
            for (NiTriShape* pkCaster : kFixture.kCasters)
                pkCaster->DrawNow(kFixture.pkRenderer);
            kFixture.pkRenderer->EndUsingRenderTargetGroup();
        }
        dPlain += SecondsSince(kStart);
        for (std::size_t i = 0; i < kFixture.kCasters.size(); i++)
            kFixture.kCasters[i]->SetActiveMaterial(kSaved[i]);
        dPass += dThis;
        kState.SetIterationTime(dThis);
    }
    kState.counters["casters"] = double(CASTERS);
    kState.counters["vs_plain"] = dPlain > 0.0 ? dPass / dPlain : 0.0;
}
BENCHMARK(BM_SceneShadowMapPass)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace shadows
} // namespace
