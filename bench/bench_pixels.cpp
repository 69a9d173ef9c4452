// Pixel throughput of the image transcoder on a 2048 x 2048 image: DXT1 and DXT5 decoding to RGBA32 (also on two
// threads at once, which share no transcoder state) and building a box-filtered RGBA32 mip chain. Bytes processed
// are the decoded RGBA32 bytes of level 0.
#include "NiEngineStartup.h"
#include "NiExtendedImageTranscoder.h"
#include "NiMainLibrary.h"
#include "NiPixelData.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{
constexpr std::uint32_t IMAGE_SIZE = 2048;

struct PixelBenchEngine
{
    PixelBenchEngine()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
    }
};

void StartEngine()
{
    static PixelBenchEngine s_kEngine;
}

NiRefPtr<NiPixelData> MakeImage(const NiTexelFormat& kFormat)
{
    NiRefPtr<NiPixelData> spData = NiPixelData::Create(IMAGE_SIZE, IMAGE_SIZE, kFormat);
    std::uint32_t uiSeed = 12345;
    for (std::uint32_t i = 0; i < spData->LevelSize(0); i++)
    {
        uiSeed = uiSeed * 1664525u + 1013904223u;
        spData->GetPixels()[i] = static_cast<std::uint8_t>(uiSeed >> 24);
    }
    return spData;
}

void DecodeBenchmark(benchmark::State& kState, const NiTexelFormat& kFormat)
{
    StartEngine();
    NiRefPtr<NiPixelData> spSource = MakeImage(kFormat);
    NiRefPtr<NiPixelData> spTarget = NiPixelData::Create(IMAGE_SIZE, IMAGE_SIZE, NiTexelFormat::RGBA32);
    if (!spSource || !spTarget || !spSource->GetPixels() || !spTarget->GetPixels())
    {
        kState.SkipWithError("no pixel data");
        return;
    }
    for (auto _ : kState)
    {
        NiExtendedImageTranscoder::DecodeDXTLevel(kFormat.GetKind(), spSource->GetPixels(), IMAGE_SIZE, IMAGE_SIZE,
                                                  spTarget->GetPixels(), IMAGE_SIZE * 4);
        benchmark::DoNotOptimize(spTarget->GetPixels());
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * IMAGE_SIZE * IMAGE_SIZE * 4);
}

void BM_DecodeDXT1(benchmark::State& kState)
{
    DecodeBenchmark(kState, NiTexelFormat::DXT1);
}
BENCHMARK(BM_DecodeDXT1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDXT1)->Unit(benchmark::kMillisecond)->Threads(2)->UseRealTime();

void BM_DecodeDXT5(benchmark::State& kState)
{
    DecodeBenchmark(kState, NiTexelFormat::DXT5);
}
BENCHMARK(BM_DecodeDXT5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDXT5)->Unit(benchmark::kMillisecond)->Threads(2)->UseRealTime();

// Converting DXT5 data through the transcoder: allocation, decoding and the RGBA32 result object.
void BM_ConvertDXT5ToRGBA32(benchmark::State& kState)
{
    StartEngine();
    NiRefPtr<NiExtendedImageTranscoder> spTranscoder = new NiExtendedImageTranscoder;
    NiRefPtr<NiPixelData> spSource = MakeImage(NiTexelFormat::DXT5);
    for (auto _ : kState)
    {
        NiRefPtr<NiPixelData> spResult = spTranscoder->Convert(*spSource, NiTexelFormat::RGBA32, nullptr, false);
        if (!spResult)
        {
            kState.SkipWithError("conversion failed");
            return;
        }
        benchmark::DoNotOptimize(spResult.Get());
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * IMAGE_SIZE * IMAGE_SIZE * 4);
}
BENCHMARK(BM_ConvertDXT5ToRGBA32)->Unit(benchmark::kMillisecond);

// Building the mip chain of an RGBA32 image into reused pixel data (level 0 copied, then 11 box-filtered levels).
void BM_BuildMipChainRGBA32(benchmark::State& kState)
{
    StartEngine();
    NiRefPtr<NiExtendedImageTranscoder> spTranscoder = new NiExtendedImageTranscoder;
    NiRefPtr<NiPixelData> spSource = MakeImage(NiTexelFormat::RGBA32);
    NiRefPtr<NiPixelData> spChain = NiPixelData::Create(IMAGE_SIZE, IMAGE_SIZE, NiTexelFormat::RGBA32, 0);
    for (auto _ : kState)
    {
        NiRefPtr<NiPixelData> spResult = spTranscoder->BuildMipChain(*spSource, spChain);
        if (!spResult)
        {
            kState.SkipWithError("building the mip chain failed");
            return;
        }
        benchmark::DoNotOptimize(spResult.Get());
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * IMAGE_SIZE * IMAGE_SIZE * 4);
}
BENCHMARK(BM_BuildMipChainRGBA32)->Unit(benchmark::kMillisecond);
} // namespace
