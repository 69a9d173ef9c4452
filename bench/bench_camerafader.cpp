// The camera occluder fader's frame with 200 faded see-through objects between the target camera and its target
// (the camera not moved, so the frame advances the 200 fades and runs the orbit step), against a plain loop
// stepping 200 alpha values toward the faded alpha (vs_loop, goal at most 2). The objects are faded by one tested
// frame first; a frame that does not hold all 200 fails the benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "CAppCameraBlockFader.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppFrameTimer.h"
#include "CAppSceneManager.h"
#include "CAppSceneTown.h"
#include "CAppTargetCamera.h"
#include "NiBinaryExtraData.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiStringExtraData.h"
#include "PickFixtures.h"

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int OBJECTS = 200;

struct Harness
{
    Harness()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        CreateDataRegistries();
        m_pkCameras = CAppCameraManager::GetInstance();
        m_spTarget = new NiNode;
        m_spTarget->Update(0.0f);
        m_pkCameras->AddTargetCamera(m_spTarget, true);
        CAppTargetCamera* pkCamera = m_pkCameras->GetTargetCamera();
        pkCamera->SetPitch(0.0f);
        pkCamera->SetDistance(600.0f);
        pkCamera->UpdateOrbit(0.0f, 0.0f, 1.0f, true, true, false);
        m_pkFader = CAppCameraBlockFader::GetInstance();
        CAppSceneTown* pkScene = new CAppSceneTown;
        CAppSceneManager::GetInstance()->SetScene(pkScene);
        m_spObjects = new NiNode;
        pkScene->AddGroupNode(CAppSceneBase::GROUP_OBJECT, m_spObjects);
        NiVector3 kX = pkCamera->GetCameraNode()->GetWorldTranslate() - m_spTarget->GetWorldTranslate();
        kX.Unitize();
        NiVector3 kY(-kX.y, kX.x, 0.0f);
        kY.Unitize();
        NiMatrix3x3 kRotate;
        kRotate.SetColumns(kX, kY, NiVector3::Cross(kX, kY));
        // Tagged see-through walls across the segment from the target to the camera.
        for (int i = 0; i < OBJECTS; ++i)
        {
            NiNode* pkWall = new NiNode;
            NiTriShape* pkShape = PickFixtures::MakeWall();
            pkShape->AddRenderProperty(new NiMaterialProperty);
            pkWall->AddChildNode(pkShape);
            pkWall->SetRotate(kRotate);
            pkWall->SetTranslate(m_spTarget->GetWorldTranslate() + kX * (100.0f + 2.0f * float(i)));
            pkWall->AddExtraData("UserPropBuffer", new NiStringExtraData("blending"));
            m_spObjects->AddChildNode(pkWall);
        }
        m_spObjects->Update(0.0f);
        // One tested frame: the target moved, so the camera did, and every wall starts to fade.
        m_spTarget->SetTranslate(NiVector3(0.0f, 0.0f, 0.01f));
        m_spTarget->Update(0.0f);
        CAppFrameTimer::GetGlobal().Advance(0.0);
        m_pkCameras->Update(1.0f, 0.1f);
    }
    CAppCameraManager* m_pkCameras = nullptr;
    CAppCameraBlockFader* m_pkFader = nullptr;
    NiRefPtr<NiNode> m_spTarget;
    NiRefPtr<NiNode> m_spObjects;
};

Harness& TheHarness()
{
    static Harness s_kHarness;
    return s_kHarness;
}

void BM_FaderFrame200(benchmark::State& kState)
{
    Harness& s_kHarness = TheHarness();
    if (s_kHarness.m_pkFader->GetCurrentList().size() != OBJECTS)
    {
        kState.SkipWithError("the tested frame did not fade every wall");
        return;
    }
    std::vector<float> kAlphas(OBJECTS, CAppCameraBlockFader::START_ALPHA);
    float fTime = 1.0f;
    double dFader = 0.0;
    double dLoop = 0.0;
    for (auto _ : kState)
    {
        // Small steps keep the fades going for many frames; the time wraps back before they end.
        fTime += 0.001f;
        if (fTime > 1.5f)
            fTime = 1.0f;
        const auto kStart = Clock::now();
        s_kHarness.m_pkFader->Update(fTime);
        const auto kMiddle = Clock::now();
        const float fAlpha = std::max(CAppCameraBlockFader::MIN_ALPHA,
                                      CAppCameraBlockFader::START_ALPHA -
                                          CAppCameraBlockFader::FADE_SPEED * (fTime - 1.0f));
        for (float& fValue : kAlphas)
            fValue = std::max(fAlpha, std::min(fValue, fAlpha));
        benchmark::DoNotOptimize(kAlphas.data());
        const auto kEnd = Clock::now();
        dFader += std::chrono::duration<double>(kMiddle - kStart).count();
        dLoop += std::chrono::duration<double>(kEnd - kMiddle).count();
        if (s_kHarness.m_pkFader->GetCurrentList().size() != OBJECTS)
        {
            kState.SkipWithError("a wall stopped fading");
            return;
        }
    }
    const double dFrames = static_cast<double>(kState.iterations());
    kState.counters["fader_ns"] = dFader / dFrames * 1e9;
    kState.counters["loop_ns"] = dLoop / dFrames * 1e9;
    kState.counters["vs_loop"] = dLoop > 0.0 ? dFader / dLoop : 0.0;
}
BENCHMARK(BM_FaderFrame200);

// The floor of the fader's frame: per faded object, the look-up of its fade record by name with the check of its
// kind and size, the record's start time, flags and alpha read and its alpha written back, the look-up of its
// material and the alpha written, for the same 200 objects (floor_vs_loop against the plain loop; the frame's
// fader_ns over this floor_ns is what the frame adds to the work it must do).
void BM_FaderFloor200(benchmark::State& kState)
{
    Harness& s_kHarness = TheHarness();
    const std::vector<NiRefPtr<NiAVObject>> kFaded = s_kHarness.m_pkFader->GetCurrentList();
    if (kFaded.size() != OBJECTS)
    {
        kState.SkipWithError("the tested frame did not fade every wall");
        return;
    }
    const NiInternedString kName(CAppCameraBlockFader::RECORD_NAME);
    std::vector<float> kAlphas(OBJECTS, CAppCameraBlockFader::START_ALPHA);
    float fAlpha = 0.6f;
    double dFloor = 0.0;
    double dLoop = 0.0;
    for (auto _ : kState)
    {
        fAlpha = fAlpha > 0.7f ? 0.6f : fAlpha + 0.001f;
        const auto kStart = Clock::now();
        for (const NiRefPtr<NiAVObject>& spObject : kFaded)
        {
            auto* pkData = NiCastTo<NiBinaryExtraData>(spObject->FindExtraData(kName));
            if (!pkData || pkData->GetSize() != sizeof(CAppCameraBlockFader::FadeRecord))
            {
                kState.SkipWithError("a faded wall lost its fade record");
                return;
            }
            auto* pkRecord = reinterpret_cast<CAppCameraBlockFader::FadeRecord*>(pkData->GetWritableValue());
            benchmark::DoNotOptimize(pkRecord->m_fStartTime);
            benchmark::DoNotOptimize(pkRecord->m_ucFlags);
            benchmark::DoNotOptimize(pkRecord->m_fInAlpha);
            pkRecord->m_fOutAlpha = fAlpha;
            if (auto* pkMaterial = static_cast<NiMaterialProperty*>(spObject->FindProperty(NiProperty::MATERIAL)))
                pkMaterial->SetAlpha(fAlpha);
        }
        const auto kMiddle = Clock::now();
        for (float& fValue : kAlphas)
            fValue = std::max(fAlpha, std::min(fValue, fAlpha));
        benchmark::DoNotOptimize(kAlphas.data());
        const auto kEnd = Clock::now();
        dFloor += std::chrono::duration<double>(kMiddle - kStart).count();
        dLoop += std::chrono::duration<double>(kEnd - kMiddle).count();
    }
    const double dFrames = static_cast<double>(kState.iterations());
    kState.counters["floor_ns"] = dFloor / dFrames * 1e9;
    kState.counters["floor_vs_loop"] = dLoop > 0.0 ? dFloor / dLoop : 0.0;
}
BENCHMARK(BM_FaderFloor200);
} // namespace
