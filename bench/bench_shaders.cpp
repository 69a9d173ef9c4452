// Binary shader files: loading 200 ".NSB" files of the byte builder through the engine file layer, against the
// reference that parses the same bytes from memory. Both report bytes per second; the file load is expected to
// reach at least a third of the reference's rate. A benchmark whose load fails stops with an error.
// Text shader files: parsing 1 MB of generated ".NSF" text into shader objects, against the reference that only
// scans the same text into tokens; the parse is expected to take at most three times the scan.
#include "NSBByteBuilder.h"
#include "NSBShader.h"
#include "NSFParser.h"
#include "NSFScanner.h"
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

void StartEngineOnce()
{
    static bool s_bStarted = false;
    if (!s_bStarted)
    {
        s_bStarted = true;
        NiMainLibrary::Register();
        NiEngineStartup();
    }
}

ShaderFiles& Files()
{
    StartEngineOnce();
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

namespace
{
// About 1 MB of text: one shader with every kind of block, repeated under distinct names.
const std::string& NSFText()
{
    static const std::string s_kText = [] {
        std::string kText;
        for (int i = 0; kText.size() < (1u << 20); ++i)
        {
            const std::string kName = "Shader" + std::to_string(i);
            kText += "NSFSHADER " + kName + R"( { "generated" "shader"
    ATTRIBUTES { ATTRIB_FLOAT Scale ARTIST 1.5 [0.0 2.0] ATTRIB_POINT4 P ARTIST 1.0, 2.0, 3.0, 4.0
                 ATTRIB_TEXTURE Tex ARTIST 0 textures/base.dds }
    PACKINGDEF Def { PDP_POSITION 0 PDT_FLOAT3 PDP_NORMAL 1 PDT_FLOAT3 PDP_TEXCOORD0 2 PDT_FLOAT2 }
    IMPLEMENTATION Main {
        REQUIREMENTS { VSVERSION = v2.0 PSVERSION = v2.0 PLATFORM = DX9 }
        PACKINGDEF Def
        RENDERSTATES { ZENABLE = TRUE SRCBLEND = SRCALPHA DESTBLEND = INVSRCALPHA }
        PASS { VSPROGRAM shaders/base.vsh main vs_2_0 PSPROGRAM shaders/base.psh main ps_2_0
               VS_CONSTANTMAP { CM_DEFINED WorldViewProj 0 0 CM_ATTRIBUTE P 4 1 0 CM_CONSTANT C 5 1 1.0, 0.5 }
               STAGE 0 { TSS_COLOROP = TOP_MODULATE TSS_COLORARG1 = TA_TEXTURE TSS_TEXTURE = <Tex> }
               SAMPLER 0 { TSAMP_MINFILTER = TEXF_LINEAR TSAMP_ADDRESSU = TADDR_WRAP } } } }
)";
        }
        return kText;
    }();
    return s_kText;
}

void BM_ParseNSFText(benchmark::State& kState)
{
    StartEngineOnce();
    const std::string& kText = NSFText();
    for (auto _ : kState)
    {
        std::vector<NSBShaderPtr> kShaders;
        NSFParser kParser;
        if (kParser.Parse("bench.nsf", kText.data(), kText.size(), kShaders) != 0 || kShaders.empty())
        {
            kState.SkipWithError("the generated text did not parse");
            return;
        }
        benchmark::DoNotOptimize(kShaders.data());
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * std::int64_t(kText.size()));
}
BENCHMARK(BM_ParseNSFText)->Unit(benchmark::kMillisecond);

// Reference: the same text scanned into tokens only.
void BM_ScanNSFTokens(benchmark::State& kState)
{
    const std::string& kText = NSFText();
    for (auto _ : kState)
    {
        NSFScanner kScanner;
        kScanner.SetInput(kText.data(), kText.size());
        NSFScanner::Token kToken;
        std::size_t stTokens = 0;
        do
        {
            kScanner.Next(kToken);
            ++stTokens;
        } while (kToken.m_eKind != NSFScanner::TOKEN_END);
        benchmark::DoNotOptimize(stTokens);
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * std::int64_t(kText.size()));
}
BENCHMARK(BM_ScanNSFTokens)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
