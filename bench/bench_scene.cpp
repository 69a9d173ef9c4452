// Scene file loading against reading the same bytes raw. The file (about 20 MB) is written once by the engine's
// writer and holds what a game scene holds: 2,000 named groups, each a node with string extra data over a
// triangle mesh (250 vertices with normals and texture coordinates, 400 triangles) with a material and a
// texturing property whose base map is one of 32 shared textures with their pixels. Every load is checked.
// Bandwidth is the file's size over the time of one load (freeing the loaded objects is not timed).
#include "../tools/SceneDemo.h"

#include "NiColor.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiPixelData.h"
#include "NiSourceTexture.h"
#include "NiStringExtraData.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVector2.h"
#include "NiVector3.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr std::uint32_t kGroups = 2000;
constexpr std::uint16_t kMeshVertices = 250;
constexpr std::uint16_t kMeshTriangles = 400;
constexpr std::uint32_t kTextureCount = 32;

NiTriShapeData* MakeMeshData(std::uint32_t uiSeed)
{
    auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(kMeshVertices * sizeof(NiVector3)));
    auto* pkNormal = static_cast<NiVector3*>(NiEngineAlloc(kMeshVertices * sizeof(NiVector3)));
    auto* pkTexture = static_cast<NiVector2*>(NiEngineAlloc(kMeshVertices * sizeof(NiVector2)));
    for (std::uint16_t i = 0; i < kMeshVertices; i++)
    {
        pkVertex[i] = NiVector3(float(i % 16), float(i / 16), float(uiSeed % 97));
        pkNormal[i] = NiVector3(0.0f, 0.0f, 1.0f);
        pkTexture[i] = NiVector2(float(i % 16) / 15.0f, float(i / 16) / 15.0f);
    }
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(3u * kMeshTriangles * sizeof(std::uint16_t)));
    for (std::uint32_t i = 0; i < 3u * kMeshTriangles; i++)
        pusList[i] = static_cast<std::uint16_t>((i * 7 + uiSeed) % kMeshVertices);
    return new NiTriShapeData(kMeshVertices, pkVertex, pkNormal, nullptr, pkTexture, 1, 0, kMeshTriangles, pusList);
}

// Null when a texture cannot be made.
NiRefPtr<NiNode> BuildGameScene()
{
    std::vector<NiRefPtr<NiSourceTexture>> kTextures;
    for (std::uint32_t t = 0; t < kTextureCount; t++)
    {
        NiRefPtr<NiPixelData> spPixels = NiPixelData::Create(64, 64, NiTexelFormat::RGBA32);
        if (!spPixels || !spPixels->GetPixels())
            return nullptr;
        for (std::uint32_t i = 0; i < 64u * 64u * 4u; i++)
            spPixels->GetPixels()[i] = static_cast<std::uint8_t>(i * 13 + t);
        kTextures.emplace_back(NiSourceTexture::CreateFromPixelData(spPixels));
        if (!kTextures.back())
            return nullptr;
    }
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Scene Root");
    for (std::uint32_t g = 0; g < kGroups; g++)
    {
        NiRefPtr<NiNode> spGroup = new NiNode;
        spGroup->SetName(("Group " + std::to_string(g)).c_str());
        spGroup->SetTranslate(NiVector3(float(g % 50) * 10.0f, float(g / 50) * 10.0f, 0.0f));
        spGroup->AddExtraData("UserProp", new NiStringExtraData("collision=mesh"));
        NiRefPtr<NiTriShape> spMesh = new NiTriShape(MakeMeshData(g));
        spMesh->SetName(("Mesh " + std::to_string(g)).c_str());
        NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
        spMaterial->SetDiffuseColor(NiColor(float(g % 7) / 7.0f, 0.5f, 0.5f));
        spMesh->AddRenderProperty(spMaterial);
        NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
        spTexturing->SetBaseMap(new NiTexturingProperty::Map(kTextures[g % kTextureCount], 0));
        spMesh->AddRenderProperty(spTexturing);
        spGroup->AddChildNode(spMesh);
        spRoot->AddChildNode(spGroup);
    }
    return spRoot;
}

struct SceneFixtureFile
{
    std::string kPath;
    std::vector<std::uint8_t> kBytes;

    SceneFixtureFile()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        RegisterSceneDemoClasses();
        {
            NiRefPtr<NiNode> spRoot = BuildGameScene();
            NiObjectStream kStream;
            kStream.InsertTopObject(spRoot);
            void* pvData = nullptr;
            std::uint32_t uiSize = 0;
            if (spRoot && kStream.Save(pvData, uiSize))
                kBytes.assign(static_cast<std::uint8_t*>(pvData), static_cast<std::uint8_t*>(pvData) + uiSize);
            NiEngineFree(pvData);
        }
        kPath =
            (std::filesystem::temp_directory_path() / ("bench_scene_" + std::to_string(::getpid()) + ".nif")).string();
        FILE* pkFile = std::fopen(kPath.c_str(), "wb");
        if (pkFile)
        {
            if (std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) != kBytes.size())
                kBytes.clear();
            std::fclose(pkFile);
        }
        // The file must load back whole, or every figure would time a failure.
        NiObjectStream kCheck;
        if (!pkFile || kBytes.empty() || !kCheck.Load(kPath.c_str()) || kCheck.GetObjectCount() != 1)
            kBytes.clear();
    }
    bool IsUsable() const { return !kBytes.empty(); }
    ~SceneFixtureFile()
    {
        std::error_code kError;
        std::filesystem::remove(kPath, kError);
        NiEngineShutdown();
    }
};

SceneFixtureFile& Fixture()
{
    static SceneFixtureFile s_kFile;
    return s_kFile;
}

void BM_SceneRawRead(benchmark::State& kState)
{
    SceneFixtureFile& kFile = Fixture();
    if (!kFile.IsUsable())
    {
        kState.SkipWithError("the scene file was not written or does not load");
        return;
    }
    std::vector<std::uint8_t> kBuffer(kFile.kBytes.size());
    for (auto _ : kState)
    {
        FILE* pkFile = std::fopen(kFile.kPath.c_str(), "rb");
        std::size_t uiRead = pkFile ? std::fread(kBuffer.data(), 1, kBuffer.size(), pkFile) : 0;
        if (pkFile)
            std::fclose(pkFile);
        if (uiRead != kBuffer.size())
        {
            kState.SkipWithError("the file was not read whole");
            return;
        }
        benchmark::DoNotOptimize(uiRead);
        benchmark::ClobberMemory();
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * std::int64_t(kFile.kBytes.size()));
}
BENCHMARK(BM_SceneRawRead)->Unit(benchmark::kMillisecond);

void BM_SceneLoadPath(benchmark::State& kState)
{
    SceneFixtureFile& kFile = Fixture();
    if (!kFile.IsUsable())
    {
        kState.SkipWithError("the scene file was not written or does not load");
        return;
    }
    for (auto _ : kState)
    {
        NiObjectStream* pkStream = new NiObjectStream;
        const bool bLoaded = pkStream->Load(kFile.kPath.c_str()) && pkStream->GetObjectCount() == 1;
        // Freeing the loaded scene is not part of loading it.
        kState.PauseTiming();
        delete pkStream;
        kState.ResumeTiming();
        if (!bLoaded)
        {
            kState.SkipWithError("the scene did not load");
            return;
        }
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * std::int64_t(kFile.kBytes.size()));
}
BENCHMARK(BM_SceneLoadPath)->Unit(benchmark::kMillisecond);

void BM_SceneLoadMemory(benchmark::State& kState)
{
    SceneFixtureFile& kFile = Fixture();
    if (!kFile.IsUsable())
    {
        kState.SkipWithError("the scene file was not written or does not load");
        return;
    }
    for (auto _ : kState)
    {
        NiObjectStream* pkStream = new NiObjectStream;
        const bool bLoaded =
            pkStream->Load(kFile.kBytes.data(), std::uint32_t(kFile.kBytes.size())) && pkStream->GetObjectCount() == 1;
        // Freeing the loaded scene is not part of loading it.
        kState.PauseTiming();
        delete pkStream;
        kState.ResumeTiming();
        if (!bLoaded)
        {
            kState.SkipWithError("the scene did not load");
            return;
        }
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * std::int64_t(kFile.kBytes.size()));
}
BENCHMARK(BM_SceneLoadMemory)->Unit(benchmark::kMillisecond);
} // namespace
