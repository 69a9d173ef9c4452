// Binary shader files: loading 200 ".NSB" files of the byte builder through the engine file layer, against the
// reference that parses the same bytes from memory. Both report bytes per second; the file load is expected to
// reach at least a third of the reference's rate. A benchmark whose load fails stops with an error.
#include "NSBByteBuilder.h"
#include "NSBShader.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiMemStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int FILE_COUNT = 200;

struct ShaderFiles
{
    std::string m_kFolder;
    std::vector<std::string> m_kPaths;
    std::vector<std::vector<std::uint8_t>> m_kBytes;
    std::int64_t m_iTotalBytes = 0;

    ShaderFiles()
    {
        char acFolder[] = "/tmp/bench_shadersXXXXXX";
        m_kFolder = mkdtemp(acFolder) ? acFolder : "/tmp";
        const std::uint32_t auiVersions[] = {0x00010008u, 0x00010009u, 0x00010010u, 0x00010011u};
        for (int i = 0; i < FILE_COUNT; ++i)
        {
            NSBByteBuilder::Shader kShader = NSBByteBuilder::Sample();
            kShader.m_kName += std::to_string(i);
            std::vector<std::uint8_t> kBytes = NSBByteBuilder::Build(kShader, auiVersions[i % 4], (i % 2) == 1);
            std::string kPath = m_kFolder + "/shader" + std::to_string(i) + ".nsb";
            FILE* pkFile = std::fopen(kPath.c_str(), "wb");
            if (pkFile)
            {
                std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile);
                std::fclose(pkFile);
            }
            m_iTotalBytes += std::int64_t(kBytes.size());
            m_kPaths.push_back(kPath);
            m_kBytes.push_back(std::move(kBytes));
        }
    }
    ~ShaderFiles()
    {
        for (const std::string& kPath : m_kPaths)
            std::remove(kPath.c_str());
        rmdir(m_kFolder.c_str());
    }
};

ShaderFiles& Files()
{
    static bool s_bStarted = false;
    if (!s_bStarted)
    {
        s_bStarted = true;
        NiMainLibrary::Register();
        NiEngineStartup();
    }
    static ShaderFiles s_kFiles;
    return s_kFiles;
}

void BM_LoadNSBFiles(benchmark::State& kState)
{
    ShaderFiles& kFiles = Files();
    for (auto _ : kState)
    {
        for (const std::string& kPath : kFiles.m_kPaths)
        {
            NSBShaderPtr spShader = new NSBShader;
            if (!spShader->Load(kPath.c_str()))
            {
                kState.SkipWithError("a shader file did not load");
                return;
            }
            benchmark::DoNotOptimize(spShader->GetImplementation(0));
        }
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * kFiles.m_iTotalBytes);
}
BENCHMARK(BM_LoadNSBFiles)->Unit(benchmark::kMillisecond);

// Reference: the same bytes parsed from memory.
void BM_ReadNSBFromMemory(benchmark::State& kState)
{
    ShaderFiles& kFiles = Files();
    for (auto _ : kState)
    {
        for (const std::vector<std::uint8_t>& kBytes : kFiles.m_kBytes)
        {
            NiMemStream kStream(kBytes.data(), std::uint32_t(kBytes.size()));
            NSBShaderPtr spShader = new NSBShader;
            if (!spShader->LoadBinary(kStream))
            {
                kState.SkipWithError("a shader did not read from memory");
                return;
            }
            benchmark::DoNotOptimize(spShader->GetImplementation(0));
        }
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * kFiles.m_iTotalBytes);
}
BENCHMARK(BM_ReadNSBFromMemory)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
