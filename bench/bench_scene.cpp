// Scene file loading against reading the same bytes raw. The file (about 50 MB) is written once by the engine's
// writer: 100000 small demo nodes with names and links, and eleven arrays of 2^20 floats (each read with one
// call). Bandwidth is the file's size over the time of one load (freeing the loaded objects is not timed).
#include "../tools/SceneDemo.h"

#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiObjectStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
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
            NiRefPtr<StreamTestNode> spRoot = BuildSceneDemo(100000, 11, 1u << 20);
            kBytes = SaveSceneDemo(spRoot);
        }
        kPath =
            (std::filesystem::temp_directory_path() / ("bench_scene_" + std::to_string(::getpid()) + ".nif")).string();
        FILE* pkFile = std::fopen(kPath.c_str(), "wb");
        if (pkFile)
        {
            std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile);
            std::fclose(pkFile);
        }
    }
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
    std::vector<std::uint8_t> kBuffer(kFile.kBytes.size());
    for (auto _ : kState)
    {
        FILE* pkFile = std::fopen(kFile.kPath.c_str(), "rb");
        std::size_t uiRead = pkFile ? std::fread(kBuffer.data(), 1, kBuffer.size(), pkFile) : 0;
        if (pkFile)
            std::fclose(pkFile);
        benchmark::DoNotOptimize(uiRead);
        benchmark::ClobberMemory();
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * std::int64_t(kFile.kBytes.size()));
}
BENCHMARK(BM_SceneRawRead)->Unit(benchmark::kMillisecond);

void BM_SceneLoadPath(benchmark::State& kState)
{
    SceneFixtureFile& kFile = Fixture();
    for (auto _ : kState)
    {
        NiObjectStream* pkStream = new NiObjectStream;
        bool bLoaded = pkStream->Load(kFile.kPath.c_str());
        benchmark::DoNotOptimize(bLoaded);
        // Freeing the loaded scene is not part of loading it.
        kState.PauseTiming();
        delete pkStream;
        kState.ResumeTiming();
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * std::int64_t(kFile.kBytes.size()));
}
BENCHMARK(BM_SceneLoadPath)->Unit(benchmark::kMillisecond);

void BM_SceneLoadMemory(benchmark::State& kState)
{
    SceneFixtureFile& kFile = Fixture();
    for (auto _ : kState)
    {
        NiObjectStream* pkStream = new NiObjectStream;
        bool bLoaded = pkStream->Load(kFile.kBytes.data(), std::uint32_t(kFile.kBytes.size()));
        benchmark::DoNotOptimize(bLoaded);
        // Freeing the loaded scene is not part of loading it.
        kState.PauseTiming();
        delete pkStream;
        kState.ResumeTiming();
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * std::int64_t(kFile.kBytes.size()));
}
BENCHMARK(BM_SceneLoadMemory)->Unit(benchmark::kMillisecond);
} // namespace
