// Image reader speed: a 2048 x 2048 image decoded from memory by each of the engine's readers (MB/s of decoded
// pixels), and libpng decoding the same PNG on its own into one buffer as the yardstick for the PNG reader
// (which should stay within 1.1x of it). The images are made once by the fixture writers of the reader tests.
#include "ImageFixtureWriters.h"

#include "NiBMPFileReader.h"
#include "NiDDSFileReader.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiPNGFileReader.h"
#include "NiSGIFileReader.h"
#include "NiTGAFileReader.h"

#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdlib>

using namespace ImageFixtures;

namespace
{
// Width and height of every image. At four bytes per pixel a decoded picture is 2048 * 2048 * 4 =
// 16777216 bytes.
constexpr uint32_t SIZE = 2048;

void StartEngineOnce()
{
    // The engine starts on the first decode benchmark that runs and stays up for the rest.
    // Shutdown is left to atexit, since no single benchmark knows whether it is the last.
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    NiMainLibrary::Register();
    NiEngineStartup();
    std::atexit([] { NiEngineShutdown(); });
}

// A smooth picture with some noise: compresses like a real texture, not like a flat fill.
Bytes BenchPixels(uint32_t uiChannels)
{
    Bytes kOut(size_t(SIZE) * SIZE * uiChannels);
    // A fixed seed makes the picture the same in every run, so timings can be compared. The
    // multiplication is meant to wrap at 32 bits.
    uint32_t uiNoise = 12345;
    for (uint32_t y = 0; y < SIZE; y++)
        for (uint32_t x = 0; x < SIZE; x++)
        {
            uiNoise = uiNoise * 1103515245u + 12345u;
            uint8_t* puc = &kOut[(size_t(y) * SIZE + x) * uiChannels];
            // Each channel has its own slope, and all channels of a pixel share one noise value of
            // 0 to 7, taken from the generator's high bits. At x = 16, y = 0, channel 0 gives 16 /
            // 16 = 1 plus noise. Sums above 255 wrap in the cast.
            for (uint32_t c = 0; c < uiChannels; c++)
                puc[c] = uint8_t((x * (c + 1) + y * (3 - c % 3)) / 16 + ((uiNoise >> 24) & 7));
        }
    return kOut;
}

const Bytes& BenchFile(int iKind)
{
    // Files are built on first use and kept, so iKind must be 0 to 5 and an empty slot means not
    // built yet. The returned reference stays valid while the program runs.
    static Bytes s_akFiles[6];
    Bytes& kFile = s_akFiles[iKind];
    if (!kFile.empty())
        return kFile;
    switch (iKind)
    {
    case 0:
    {
        TGASpec kSpec;
        // Type 10 is run-length true colour, so the pixels have to be encoded as packets before
        // they are written.
        kSpec.ucImageType = 10;
        kSpec.ucDepth = 32;
        kSpec.usWidth = kSpec.usHeight = SIZE;
        kSpec.kPixels = EncodeTGARunLength(BenchPixels(4), 4);
        kFile = WriteTGA(kSpec);
        break;
    }
    case 1:
    {
        DDSSpec kSpec;
        kSpec.uiWidth = kSpec.uiHeight = SIZE;
        kSpec.uiPixelFlags = DDS::PF_RGB | DDS::PF_ALPHAPIXELS;
        kSpec.uiBitCount = 32;
        // Read as little-endian 32-bit values, these masks put blue in the first byte, then green,
        // red and alpha.
        kSpec.auiMasks[0] = 0xFF0000;
        kSpec.auiMasks[1] = 0xFF00;
        kSpec.auiMasks[2] = 0xFF;
        kSpec.auiMasks[3] = 0xFF000000;
        kSpec.kData = BenchPixels(4);
        kFile = WriteDDS(kSpec);
        break;
    }
    case 2:
    {
        DDSSpec kSpec;
        kSpec.uiWidth = kSpec.uiHeight = SIZE;
        kSpec.uiFourCC = DDS::FourCC('D', 'X', 'T', '5');
        // DXT5 stores each 4 x 4 block in 16 bytes, one byte per pixel, so a one-channel picture
        // has exactly the needed size: 512 * 512 * 16 = 4194304. Its bytes serve directly as block
        // data, since any bit pattern decodes.
        kSpec.kData = BenchPixels(1);
        kFile = WriteDDS(kSpec);
        break;
    }
    case 3:
    {
        BMPSpec kSpec;
        kSpec.usBits = 24;
        kSpec.iWidth = kSpec.iHeight = SIZE;
        // A row takes 2048 * 3 = 6144 bytes, already a multiple of four, so BMP rows need no
        // padding at this size.
        kSpec.kRows = BenchPixels(3);
        kFile = WriteBMP(kSpec);
        break;
    }
    case 4:
    {
        SGISpec kSpec;
        kSpec.ucStorage = 1;
        kSpec.usChannels = 4;
        kSpec.usWidth = kSpec.usHeight = SIZE;
        kSpec.kPlanes = BenchPixels(4);
        kFile = WriteSGI(kSpec);
        break;
    }
    // Kind 5. Both PNG benchmarks take this same file, which makes their speeds comparable.
    default:
    {
        PNGSpec kSpec;
        kSpec.uiWidth = kSpec.uiHeight = SIZE;
        kSpec.kRows = BenchPixels(4);
        kFile = WritePNG(kSpec);
        break;
    }
    }
    return kFile;
}

template <class Reader> void DecodeWith(benchmark::State& kState, int iKind)
{
    StartEngineOnce();
    // Building the file can take long, so it happens here, before the timed loop.
    const Bytes& kFile = BenchFile(iKind);
    Reader kReader;
    size_t stBytes = 0;
    for (auto _ : kState)
    {
        NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, kFile);
        if (!spData)
        {
            kState.SkipWithError("decode failed");
            return;
        }
        // The rate counts decoded bytes, not file bytes, so a well-compressed file does not look
        // slower than a raw one.
        stBytes = spData->TotalSize();
        benchmark::DoNotOptimize(spData->GetPixels());
    }
    kState.SetBytesProcessed(int64_t(kState.iterations()) * int64_t(stBytes));
}

void BM_TGARunLength32(benchmark::State& kState)
{
    DecodeWith<NiTGAFileReader>(kState, 0);
}
void BM_DDSMaskedBGRA32(benchmark::State& kState)
{
    DecodeWith<NiDDSFileReader>(kState, 1);
}
void BM_DDSDXT5(benchmark::State& kState)
{
    DecodeWith<NiDDSFileReader>(kState, 2);
}
void BM_BMP24(benchmark::State& kState)
{
    DecodeWith<NiBMPFileReader>(kState, 3);
}
void BM_SGIRunLength4(benchmark::State& kState)
{
    DecodeWith<NiSGIFileReader>(kState, 4);
}
void BM_PNGReaderRGBA(benchmark::State& kState)
{
    DecodeWith<NiPNGFileReader>(kState, 5);
}

// libpng by itself: the same file from memory into one RGBA buffer.
struct LibpngSource
{
    // Borrowed, not owned: the file must outlive the decode. stPos is the next byte to hand out.
    const Bytes* pkFile;
    size_t stPos;
};

bool LibpngDecode(LibpngSource& kSource, std::vector<uint8_t>& kPixels, std::vector<png_bytep>& kRows)
{
    png_structp pkPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pkInfo = png_create_info_struct(pkPng);
    // libpng reports errors by jumping back here, which skips destructors. The vectors therefore
    // belong to the caller, and no local with a destructor should be added below this point.
    if (setjmp(png_jmpbuf(pkPng)))
    {
        png_destroy_read_struct(&pkPng, &pkInfo, nullptr);
        return false;
    }
    png_set_read_fn(pkPng, &kSource,
                    [](png_structp pkStruct, png_bytep pucData, size_t stLength)
                    {
                        LibpngSource* pkSource = static_cast<LibpngSource*>(png_get_io_ptr(pkStruct));
                        // png_error does not return, so the copy runs only when all the requested
                        // bytes are there.
                        if (pkSource->stPos + stLength > pkSource->pkFile->size())
                            png_error(pkStruct, "short");
                        std::memcpy(pucData, pkSource->pkFile->data() + pkSource->stPos, stLength);
                        pkSource->stPos += stLength;
                    });
    png_read_info(pkPng, pkInfo);
    const uint32_t uiHeight = png_get_image_height(pkPng, pkInfo);
    const size_t stRowBytes = png_get_rowbytes(pkPng, pkInfo);
    // Neither vector is grown here: the caller must provide a row pointer for every image row and
    // room for height times row bytes.
    for (uint32_t r = 0; r < uiHeight; r++)
        kRows[r] = kPixels.data() + r * stRowBytes;
    png_read_image(pkPng, kRows.data());
    png_destroy_read_struct(&pkPng, &pkInfo, nullptr);
    return true;
}

void BM_LibpngAloneRGBA(benchmark::State& kState)
{
    const Bytes& kFile = BenchFile(5);
    for (auto _ : kState)
    {
        // The buffer is allocated per decode, as the reader allocates its pixel data.
        std::vector<uint8_t> kPixels(size_t(SIZE) * SIZE * 4);
        std::vector<png_bytep> kRows(SIZE);
        // A fresh source for each decode, because reading moves stPos to the end of what was
        // consumed.
        LibpngSource kSource{&kFile, 0};
        if (!LibpngDecode(kSource, kPixels, kRows))
        {
            kState.SkipWithError("decode failed");
            return;
        }
        benchmark::DoNotOptimize(kPixels.data());
    }
    // Equal to the size of the RGBA pixels, so this rate can be set against that of
    // BM_PNGReaderRGBA.
    kState.SetBytesProcessed(int64_t(kState.iterations()) * int64_t(SIZE) * SIZE * 4);
}
} // namespace

BENCHMARK(BM_TGARunLength32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DDSMaskedBGRA32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DDSDXT5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BMP24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SGIRunLength4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PNGReaderRGBA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngAloneRGBA)->Unit(benchmark::kMillisecond);
