// Scene file loading against reading the same bytes raw. The file (about 20 MB) is written once by the engine's
// writer and holds what a game scene holds: 2,000 named groups, each a node with string extra data over a
// triangle mesh (250 vertices with normals and texture coordinates, 400 triangles) with a material and a
// texturing property whose base map is one of 32 shared textures with their pixels. Every load is checked.
// Bandwidth is the file's size over the time of one load (freeing the loaded objects is not timed).
//
// Shapes of the same nodes: 65,535 unnamed nodes as top-level objects (flat, the reference), under one root
// (wide), and as chains of 1,023 levels under one root (deep, the nesting limit). The three files are about the
// same size; each shape's load is timed against the flat file's in the same run (counter vs_flat), so that the
// structure checks after linking are seen to cost what the file's size costs, whatever the nesting.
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

#include <chrono>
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

// A root with a full child array and its children.
constexpr std::uint32_t kShapeNodes = NiNode::MAX_CHILD_SLOTS + 1;
constexpr std::uint32_t kChainLevels = 1023;

std::vector<std::uint8_t> SaveShape(const std::vector<NiNode*>& kTops)
{
    NiObjectStream kStream;
    for (NiNode* pkTop : kTops)
        kStream.InsertTopObject(pkTop);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    std::vector<std::uint8_t> kBytes;
    if (kStream.Save(pvData, uiSize))
        kBytes.assign(static_cast<std::uint8_t*>(pvData), static_cast<std::uint8_t*>(pvData) + uiSize);
    NiEngineFree(pvData);
    return kBytes;
}

struct ShapeFiles
{
    std::vector<std::uint8_t> kFlat;
    std::vector<std::uint8_t> kWide;
    std::vector<std::uint8_t> kDeep;

    ShapeFiles()
    {
        Fixture(); // starts the engine
        {
            std::vector<NiRefPtr<NiNode>> kNodes;
            std::vector<NiNode*> kTops;
            for (std::uint32_t i = 0; i < kShapeNodes; i++)
            {
                kNodes.emplace_back(new NiNode);
                kTops.push_back(kNodes.back());
            }
            kFlat = SaveShape(kTops);
        }
        {
            NiRefPtr<NiNode> spRoot = new NiNode;
            for (std::uint32_t i = 1; i < kShapeNodes; i++)
                spRoot->AddChildNode(new NiNode);
            kWide = SaveShape({spRoot});
        }
        {
            NiRefPtr<NiNode> spRoot = new NiNode;
            NiNode* pkLast = spRoot;
            for (std::uint32_t i = 1; i < kShapeNodes; i++)
            {
                if ((i - 1) % kChainLevels == 0)
                    pkLast = spRoot;
                NiNode* pkNode = new NiNode;
                pkLast->AddChildNode(pkNode);
                pkLast = pkNode;
            }
            kDeep = SaveShape({spRoot});
        }
    }
};

ShapeFiles& Shapes()
{
    static ShapeFiles s_kShapes;
    return s_kShapes;
}

// Loads and frees one file; the load's time in seconds, or a negative value when it failed.
double TimedShapeLoad(const std::vector<std::uint8_t>& kBytes, std::uint32_t uiTops)
{
    auto* pkStream = new NiObjectStream;
    const auto kStart = std::chrono::steady_clock::now();
    const bool bLoaded = pkStream->Load(kBytes.data(), std::uint32_t(kBytes.size()));
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    const bool bWhole = bLoaded && pkStream->GetObjectCount() == uiTops;
    delete pkStream;
    return bWhole ? dSeconds : -1.0;
}

void ShapeLoad(benchmark::State& kState, const std::vector<std::uint8_t>& kShape)
{
    ShapeFiles& kShapes = Shapes();
    if (kShapes.kFlat.empty() || kShape.empty())
    {
        kState.SkipWithError("a shape file was not written");
        return;
    }
    double dShape = 0.0;
    double dFlat = 0.0;
    for (auto _ : kState)
    {
        const double dThis = TimedShapeLoad(kShape, &kShape == &kShapes.kFlat ? kShapeNodes : 1);
        const double dReference = TimedShapeLoad(kShapes.kFlat, kShapeNodes);
        if (dThis < 0.0 || dReference < 0.0)
        {
            kState.SkipWithError("a shape file did not load");
            return;
        }
        kState.SetIterationTime(dThis);
        dShape += dThis;
        dFlat += dReference;
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * std::int64_t(kShape.size()));
    kState.counters["bytes"] = double(kShape.size());
    kState.counters["flat_bytes"] = double(kShapes.kFlat.size());
    kState.counters["vs_flat"] = dFlat > 0.0 ? dShape / dFlat : 0.0;
}

void BM_SceneShapeFlat(benchmark::State& kState)
{
    ShapeLoad(kState, Shapes().kFlat);
}
BENCHMARK(BM_SceneShapeFlat)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SceneShapeWide(benchmark::State& kState)
{
    ShapeLoad(kState, Shapes().kWide);
}
BENCHMARK(BM_SceneShapeWide)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SceneShapeDeep(benchmark::State& kState)
{
    ShapeLoad(kState, Shapes().kDeep);
}
BENCHMARK(BM_SceneShapeDeep)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
