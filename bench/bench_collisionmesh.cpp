// The collision mesh's loads, each against a reference doing the same reading in the same run:
//   BM_LoadMesh    CAppCollisionMesh::Load of a 49,928-triangle grid ground mesh without a cache (parse, interior
//                  edges removed, cache written) against TinyXML loading (and freeing) the same file alone; "ratio"
//                  target at most 1.5.
//   BM_ReadCache   Load from the fresh cache of that grid against reading the cache's bytes and strtol over its
//                  numbers; "ratio" target at most 2.
//   BM_PickObject  CAppCollisionMesh::PickObject over 1,000 registry objects, one under the cursor, against a plain
//                  loop testing the ray against each object's bounding sphere plus one triangle pick of the object
//                  hit; "ratio" target at most 2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tinyxml.h>

#include <memory>
#include <vector>

#include "CAppCameraManager.h"
#include "CAppCollisionMesh.h"
#include "CAppMouseState.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPickManager.h"
#include "CollisionMeshFixtures.h"
#include "D3D9Backend.h"
#include "D3D9Recording.h"
#include "NiCamera.h"
#include "NiDX9Renderer.h"
#include "NiDX9RendererLibrary.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiRayPicker.h"
#include "PickFixtures.h"

namespace
{
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::time_point kStart, Clock::time_point kEnd)
{
    return std::chrono::duration<double>(kEnd - kStart).count();
}

struct GridFiles
{
    GridFiles()
    {
        kFolder = fs::temp_directory_path() / "bench_collisionmesh";
        fs::create_directories(kFolder);
        kXml = (kFolder / "grid.xml").string();
        kCache = (kFolder / "grid.txt").string();
        bWritten = CollisionMeshFixtures::WriteFile(kXml, CollisionMeshFixtures::Grid(158));
    }
    fs::path kFolder;
    std::string kXml;
    std::string kCache;
    bool bWritten = false;
};

GridFiles& Files()
{
    static GridFiles s_kFiles;
    return s_kFiles;
}

void BM_LoadMesh(benchmark::State& kState)
{
    GridFiles& kFiles = Files();
    CAppCollisionMesh* pkMesh = CAppCollisionMesh::GetInstance();
    double dLoad = 0.0, dReference = 0.0;
    for (auto _ : kState)
    {
        fs::remove(kFiles.kCache);
        pkMesh->Clear();
        const Clock::time_point kStart = Clock::now();
        const bool bLoaded = pkMesh->Load(kFiles.kXml.c_str());
        const Clock::time_point kMiddle = Clock::now();
        bool bParsed = false;
        {
            // Loaded and freed, as the mesh's own document is.
            TiXmlDocument kDocument;
            bParsed = kDocument.LoadFile(kFiles.kXml.c_str(), TIXML_ENCODING_LEGACY);
        }
        const Clock::time_point kEnd = Clock::now();
        if (!kFiles.bWritten || !bLoaded || !bParsed || pkMesh->GetSegmentCount() != 4 * 158)
        {
            kState.SkipWithError("the grid did not load into its 632 walls");
            return;
        }
        dLoad += Seconds(kStart, kMiddle);
        dReference += Seconds(kMiddle, kEnd);
    }
    kState.counters["ratio"] = dReference > 0.0 ? dLoad / dReference : 0.0;
}
BENCHMARK(BM_LoadMesh)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ReadCache(benchmark::State& kState)
{
    GridFiles& kFiles = Files();
    CAppCollisionMesh* pkMesh = CAppCollisionMesh::GetInstance();
    fs::remove(kFiles.kCache);
    pkMesh->Clear();
    if (!pkMesh->Load(kFiles.kXml.c_str()) || !CAppCollisionMesh::IsCacheFresh(kFiles.kXml.c_str()))
    {
        kState.SkipWithError("no fresh cache");
        return;
    }
    double dLoad = 0.0, dReference = 0.0;
    for (auto _ : kState)
    {
        pkMesh->Clear();
        const Clock::time_point kStart = Clock::now();
        const bool bLoaded = pkMesh->Load(kFiles.kXml.c_str());
        const Clock::time_point kMiddle = Clock::now();
        std::ifstream kFile(kFiles.kCache, std::ios::binary);
        std::stringstream kText;
        kText << kFile.rdbuf();
        const std::string kBytes = kText.str();
        long lSum = 0;
        for (const char* pc = kBytes.c_str(); *pc;)
        {
            char* pcEnd = nullptr;
            const long lValue = std::strtol(pc, &pcEnd, 10);
            if (pcEnd == pc)
                ++pc;
            else
            {
                lSum += lValue;
                pc = pcEnd;
            }
        }
        benchmark::DoNotOptimize(lSum);
        const Clock::time_point kEnd = Clock::now();
        if (!bLoaded || pkMesh->GetSegmentCount() != 4 * 158)
        {
            kState.SkipWithError("the cache did not read back");
            return;
        }
        dLoad += Seconds(kStart, kMiddle);
        dReference += Seconds(kMiddle, kEnd);
    }
    kState.counters["ratio"] = dReference > 0.0 ? dLoad / dReference : 0.0;
}
BENCHMARK(BM_ReadCache)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_PickObject(benchmark::State& kState)
{
    // A 640 x 480 renderer over the recording device, the camera at the origin looking along +x, the cursor in the
    // middle: the ray is the x axis.
    detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    auto spRecording = std::make_shared<detail::D3D9Recording>();
    spRecording->SetRecordCalls(false);
    detail::SetD3D9Recording(spRecording);
    NiMainLibrary::Register();
    NiDX9RendererLibrary::Register();
    NiEngineStartup();
    NiDX9Renderer::CreationParams kParams;
    kParams.uiWidth = 640;
    kParams.uiHeight = 480;
    NiRefPtr<NiDX9Renderer> spRenderer = NiDX9Renderer::Create(kParams);
    if (!spRenderer)
    {
        kState.SkipWithError("no renderer");
        return;
    }
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100000.0f, false));
    spCamera->Update(0.0f);
    CAppCameraManager::GetInstance()->SetCurrentNiCamera(spCamera);
    CAppMouseState::GetInstance()->SetPosition(320, 240);
    // Object 0 stands on the ray; the others in rows beside it, out of its way.
    constexpr std::uint32_t OBJECTS = 1000;
    std::vector<std::unique_ptr<CAppObjectBase>> kObjects;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    for (std::uint32_t i = 0; i < OBJECTS; ++i)
    {
        const float fDistance = 500.0f + static_cast<float>(i % 40) * 100.0f;
        const float fSide = i == 0 ? 0.0f : 600.0f * static_cast<float>(i / 40 + 1) * (i % 2 ? 1.0f : -1.0f);
        kObjects.push_back(std::make_unique<CAppObjectBase>(i, 0));
        kObjects.back()->SetNode(PickFixtures::MakeWallNode(fDistance, fSide));
        pkRegistry->Register(i, kObjects.back().get());
    }
    NiVector3 kOrigin;
    NiVector3 kDirection;
    const bool bRay = spCamera->WindowPointToRay(320, 240, kOrigin, kDirection);
    NiRayPicker kPicker;
    CAppCollisionMesh* pkMesh = CAppCollisionMesh::GetInstance();
    double dPick = 0.0, dReference = 0.0;
    for (auto _ : kState)
    {
        NiVector3 kPoint;
        const Clock::time_point kStart = Clock::now();
        const CAppObjectBase* pkPicked = pkMesh->PickObject(kPoint, false);
        const Clock::time_point kMiddle = Clock::now();
        std::uint32_t uiBoundHits = 0;
        CAppObjectBase* pkBoundHit = nullptr;
        for (const std::unique_ptr<CAppObjectBase>& pkObject : kObjects)
            if (NiRayHitsBound(pkObject->GetNode(), kOrigin, kDirection))
            {
                ++uiBoundHits;
                pkBoundHit = pkObject.get();
            }
        kPicker.m_spTarget = pkBoundHit ? pkBoundHit->GetNode() : nullptr;
        const bool bTriangle = kPicker.PickObjects(&kOrigin, &kDirection, false);
        const Clock::time_point kEnd = Clock::now();
        if (!bRay || pkPicked != kObjects[0].get() || uiBoundHits != 1 || !bTriangle)
        {
            kState.SkipWithError("the object under the cursor was not the one picked");
            break;
        }
        dPick += Seconds(kStart, kMiddle);
        dReference += Seconds(kMiddle, kEnd);
    }
    kPicker.m_spTarget = nullptr;
    kState.counters["ratio"] = dReference > 0.0 ? dPick / dReference : 0.0;
    CAppObjectRegistry::DestroyInstance();
    CAppPickManager::DestroyInstance();
    CAppCameraManager::DestroyInstance();
}
BENCHMARK(BM_PickObject)->Unit(benchmark::kMicrosecond)->Iterations(2000);
} // namespace
