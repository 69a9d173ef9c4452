// The collision mesh's loads, each against a reference doing the same reading in the same run:
//   BM_LoadMesh    CAppCollisionMesh::Load of a 49,928-triangle grid ground mesh without a cache (parse, interior
//                  edges removed, cache written) against TinyXML loading (and freeing) the same file alone; "ratio"
//                  target at most 1.5.
//   BM_ReadCache   Load from the fresh cache of that grid against reading the cache's bytes and strtol over its
//                  numbers; "ratio" target at most 2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tinyxml.h>

#include "CAppCollisionMesh.h"
#include "CollisionMeshFixtures.h"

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
} // namespace
