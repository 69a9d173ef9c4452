// imageseeds: writes the seed corpora of the image reader fuzz targets (fuzz_tga, fuzz_dds, fuzz_bmp, fuzz_sgi and
// fuzz_png under ROOT) with the writers the reader tests build their fixtures with, and those of the pixel-data
// loader (fuzz_pixeldata) saved by the engine's own stream writer.
//
//   imageseeds ROOT          e.g. imageseeds fuzz/corpus
//
// Every seed is read back with its reader or loader before it is written, so a corpus never holds a file they
// refuse by mistake. Exit code 0 on success, 1 when a seed is refused or cannot be written, 2 on usage.
#include "ImageFixtureWriters.h"
#include "ToolUsage.h"

#include "NiBMPFileReader.h"
#include "NiDDSFileReader.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiObjectStream.h"
#include "NiPNGFileReader.h"
#include "NiPalette.h"
#include "NiPixelData.h"
#include "NiSGIFileReader.h"
#include "NiTGAFileReader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: imageseeds ROOT\n"
                              "Writes the seed corpora of the image reader fuzz targets below ROOT.\n"
                              "No options.\n";

using namespace ImageFixtures;

namespace
{
// Set by a refused or unwritten seed and not cleared again; main turns it into the exit code after
// the remaining seeds have been tried.
bool g_bFailed = false;

// Reports a failure through g_bFailed instead of a return value, so callers simply go on to their
// next seed.
void WriteSeedFile(const std::string& kFolder, const std::string& kPath, const Bytes& kBytes)
{
    // The error code is not looked at: if the folder is missing, fopen fails and reports it.
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    // A short write counts as a failure, but the file must still be closed before that is
    // reported.
    const bool bWritten = pkFile && std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
    // The order matters: a null file skips fclose, and an open one is closed even after a short
    // write because bWritten is tested last. fclose can itself fail when buffered bytes cannot be
    // flushed.
    if (!pkFile || std::fclose(pkFile) != 0 || !bWritten)
    {
        std::fprintf(stderr, "imageseeds: cannot write %s\n", kPath.c_str());
        g_bFailed = true;
    }
}

// Writes one seed once its reader takes it; a failure is reported and remembered, the other seeds still written.
void WriteImageSeed(const std::string& kFolder, const char* pcName, const Bytes& kBytes, NiImageFileReader& kReader)
{
    const std::string kPath = kFolder + "/" + pcName;
    if (!ReadImageBytes(kReader, kBytes))
    {
        std::fprintf(stderr, "imageseeds: the reader refuses %s\n", kPath.c_str());
        g_bFailed = true;
        return;
    }
    WriteSeedFile(kFolder, kPath, kBytes);
}

// Pixel data of every storage kind (palettes, compressed blocks, bump maps, mipmap chains and cube faces), filled
// with a ramp and saved as a scene file of one object; each is loaded back before it is written.
void WritePixelDataSeeds(const std::string& kRoot)
{
    typedef NiTexelFormat TF;
    struct Seed
    {
        const char* pcName;
        const NiTexelFormat* pkFormat;
        std::uint32_t uiWidth, uiHeight, uiLevels, uiFaces, uiPaletteEntries;
    };
    // The sizes are picked for edge cases: 5x3 does not fill whole 4x4 DXT blocks, 3x3 gives an
    // odd count of 4-bit indices, and dxt5_cube has six faces. A last column of 0 means that no
    // palette is attached; 256 and 16 are the entry counts an 8-bit and a 4-bit index can address.
    const Seed akSeeds[] = {
        {"rgba32_chain.nif", &TF::RGBA32, 4, 4, 0, 1, 0},  {"rgb24_row.nif", &TF::RGB24, 5, 1, 0, 1, 0},
        {"pal8.nif", &TF::PAL8, 4, 2, 1, 1, 256},          {"pala4_odd.nif", &TF::PALA4, 3, 3, 1, 1, 16},
        {"dxt1_chain.nif", &TF::DXT1, 8, 8, 0, 1, 0},      {"dxt5_cube.nif", &TF::DXT5, 4, 4, 1, 6, 0},
        {"dxt3_partial.nif", &TF::DXT3, 5, 3, 0, 1, 0},    {"bump16.nif", &TF::BUMP16, 2, 2, 1, 1, 0},
        {"bgra5551.nif", &TF::BGRA16_5551, 2, 2, 0, 1, 0},
    };
    const std::string kDir = kRoot + "/fuzz_pixeldata";
    for (const Seed& kSeed : akSeeds)
    {
        const std::string kPath = kDir + "/" + kSeed.pcName;
        NiRefPtr<NiPixelData> spData =
            NiPixelData::Create(kSeed.uiWidth, kSeed.uiHeight, *kSeed.pkFormat, kSeed.uiLevels, kSeed.uiFaces);
        // Stays empty when Create or Save fails, so the single check below catches both cases.
        Bytes kBytes;
        if (spData)
        {
            // The value wraps at 256: bytes 0, 1 and 9 become 7, 36 and 12 (268 - 256). As 29 is
            // odd, all 256 values appear before the ramp repeats.
            for (std::uint32_t i = 0; i < spData->TotalSize(); i++)
                spData->GetPixels()[i] = std::uint8_t(i * 29 + 7);
            if (kSeed.uiPaletteEntries)
                spData->AttachPalette(
                    new NiPalette(kSeed.pkFormat->GetKind() == TF::TK_PALA, kSeed.uiPaletteEntries, nullptr));
            NiObjectStream kOut;
            kOut.InsertTopObject(spData);
            // Save hands its buffer back through pvData. The bytes are copied into kBytes, and the
            // buffer is then released with the engine's own allocator.
            void* pvData = nullptr;
            std::uint32_t uiSize = 0;
            if (kOut.Save(pvData, uiSize))
                kBytes.assign(static_cast<std::uint8_t*>(pvData), static_cast<std::uint8_t*>(pvData) + uiSize);
            NiEngineFree(pvData);
        }
        NiObjectStream kCheck;
        // The object count is tested before object 0 is fetched, and the cast makes sure that the
        // one loaded object is pixel data.
        if (kBytes.empty() || !kCheck.Load(kBytes.data(), std::uint32_t(kBytes.size())) ||
            kCheck.GetObjectCount() != 1 || !NiCastTo<NiPixelData>(kCheck.GetObjectAt(0)))
        {
            std::fprintf(stderr, "imageseeds: cannot save and load back %s\n", kPath.c_str());
            g_bFailed = true;
            continue;
        }
        WriteSeedFile(kDir, kPath, kBytes);
    }
}

// Gives the same bytes on each run, rising by 7 or 8 and wrapping at 256: 0, 7, 14, 22, 29, and at
// index 35 the value 259 becomes 3.
Bytes SeedRamp(size_t stSize)
{
    Bytes kOut(stSize);
    for (size_t i = 0; i < stSize; i++)
        kOut[i] = uint8_t(i * 37 / 5);
    return kOut;
}

// Each format has its own block with one reader for all its seeds. Specs are often changed and
// reused from seed to seed, so a field set for one picture stays set for the next unless it is put
// back.
void WriteSeeds(const std::string& kRoot)
{
    {
        NiTGAFileReader kReader;
        const std::string kDir = kRoot + "/fuzz_tga";
        TGASpec kSpec;
        kSpec.usWidth = 4;
        kSpec.usHeight = 3;
        for (uint8_t ucDepth : {8, 16, 24, 32})
        {
            kSpec.ucDepth = ucDepth;
            // In TGA, type 3 is greyscale and type 2 true colour. Assigning it anew on each pass
            // also undoes the += 8 below.
            kSpec.ucImageType = ucDepth == 8 ? 3 : 2;
            // 4x3 is 12 pixels, so 24 bits need 12 * 24 / 8 = 36 bytes.
            kSpec.kPixels = SeedRamp(12 * ucDepth / 8);
            WriteImageSeed(kDir, ("raw" + std::to_string(ucDepth) + ".tga").c_str(), WriteTGA(kSpec), kReader);
            // Adding 8 gives the run-length form of a TGA type: 2 becomes 10 and 3 becomes 11.
            kSpec.ucImageType += 8;
            // Bit 0x20 puts the first row at the top, so the packed seeds cover the other row
            // order; it is cleared below for the next raw picture.
            kSpec.ucDescriptor = 0x20;
            kSpec.kPixels = EncodeTGARunLength(Bytes(12 * ucDepth / 8, 9), ucDepth / 8);
            WriteImageSeed(kDir, ("rle" + std::to_string(ucDepth) + ".tga").c_str(), WriteTGA(kSpec), kReader);
            kSpec.ucDescriptor = 0;
        }
        TGASpec kMapped;
        kMapped.ucImageType = 9;
        kMapped.ucDepth = 8;
        kMapped.ucColorMapType = 1;
        // The map starts at index 2 and has 8 entries, so valid indices run from 2 to 9. The
        // pixels use both ends, and 8 entries of 32 bits take 32 bytes.
        kMapped.usColorMapFirst = 2;
        kMapped.usColorMapLength = 8;
        kMapped.ucColorMapEntrySize = 32;
        kMapped.kColorMap = SeedRamp(32);
        kMapped.usWidth = 4;
        kMapped.usHeight = 2;
        kMapped.kPixels = EncodeTGARunLength({2, 3, 3, 3, 4, 9, 9, 2}, 1);
        WriteImageSeed(kDir, "mapped8.tga", WriteTGA(kMapped), kReader);
        kMapped.ucImageType = 1;
        // Indices are now two bytes each, low byte first, so "9, 0" is index 9. Eight entries of
        // 24 bits take 24 bytes.
        kMapped.ucDepth = 16;
        kMapped.ucColorMapEntrySize = 24;
        kMapped.kColorMap = SeedRamp(24);
        kMapped.kPixels = {2, 0, 3, 0, 4, 0, 9, 0, 2, 0, 5, 0, 6, 0, 7, 0};
        WriteImageSeed(kDir, "mapped16.tga", WriteTGA(kMapped), kReader);
    }
    {
        NiDDSFileReader kReader;
        const std::string kDir = kRoot + "/fuzz_dds";
        DDSSpec kSpec;
        kSpec.uiWidth = 8;
        kSpec.uiHeight = 4;
        kSpec.uiFlags |= DDS::FLAG_MIPMAPCOUNT;
        kSpec.uiCaps1 = DDS::CAPS_TEXTURE | DDS::CAPS_COMPLEX | DDS::CAPS_MIPMAP;
        kSpec.uiFourCC = DDS::FourCC('D', 'X', 'T', '5');
        // DXT5 stores 16 bytes per 4x4 block: 8x4 takes two blocks, while 4x2, 2x1 and 1x1 still
        // take one each, 80 bytes in all.
        kSpec.kData = SeedRamp(32 + 16 + 16 + 16);
        WriteImageSeed(kDir, "dxt5mips.dds", WriteDDS(kSpec), kReader);
        DDSSpec kCube;
        kCube.uiCaps1 = DDS::CAPS_TEXTURE | DDS::CAPS_COMPLEX;
        kCube.uiCaps2 = DDS::CAPS2_CUBEMAP | DDS::CAPS2_ALL_FACES;
        kCube.bBigEndian = true;
        // One 8-byte DXT1 block for each of the six faces.
        kCube.kData = SeedRamp(6 * 8);
        WriteImageSeed(kDir, "dxt1cube.dds", WriteDDS(kCube), kReader);
        DDSSpec kRGB;
        kRGB.uiWidth = 3;
        kRGB.uiHeight = 2;
        kRGB.uiPixelFlags = DDS::PF_RGB | DDS::PF_ALPHAPIXELS;
        // Each row holds the bit count, then the red, green, blue and alpha masks: 5-6-5, 8-8-8,
        // and 10-10-10 with two alpha bits.
        const uint32_t aauiMasks[3][5] = {{16, 0xF800, 0x07E0, 0x001F, 0},
                                          {24, 0xFF0000, 0xFF00, 0xFF, 0},
                                          {32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}};
        for (const auto& auiRow : aauiMasks)
        {
            kRGB.uiBitCount = auiRow[0];
            // Skips the bit count in element 0 and copies the four masks after it.
            std::copy(auiRow + 1, auiRow + 5, kRGB.auiMasks);
            kRGB.kData = SeedRamp(6 * auiRow[0] / 8);
            WriteImageSeed(kDir, ("rgb" + std::to_string(auiRow[0]) + ".dds").c_str(), WriteDDS(kRGB), kReader);
        }
        DDSSpec kFloat;
        kFloat.uiWidth = 2;
        kFloat.uiHeight = 2;
        kFloat.uiFourCC = 116;
        // 64 bytes for 2x2 pixels is 16 bytes per pixel.
        kFloat.kData = SeedRamp(64);
        WriteImageSeed(kDir, "float116.dds", WriteDDS(kFloat), kReader);
    }
    {
        NiBMPFileReader kReader;
        const std::string kDir = kRoot + "/fuzz_bmp";
        BMPSpec kSpec;
        kSpec.iWidth = 3;
        kSpec.iHeight = 2;
        for (uint16_t usBits : {4, 8, 24, 32})
        {
            kSpec.usBits = usBits;
            // A negative BMP height means rows stored top to bottom, so the 32-bit seed covers
            // that order.
            kSpec.iHeight = usBits == 32 ? -2 : 2;
            // Four bytes per entry and 2^bits entries: 64 bytes for 4 bits, 1024 for 8. Deeper
            // pictures carry no table.
            kSpec.kColorTable = usBits <= 8 ? SeedRamp(4u << usBits) : Bytes();
            // Uses a literal 2 for the row count, as iHeight is -2 at 32 bits.
            kSpec.kRows = SeedRamp(kSpec.RowBytes() * 2);
            WriteImageSeed(kDir, ("bits" + std::to_string(usBits) + ".bmp").c_str(), WriteBMP(kSpec), kReader);
        }
    }
    {
        NiSGIFileReader kReader;
        const std::string kDir = kRoot + "/fuzz_sgi";
        // Two storage kinds, two sample sizes and three channel counts make twelve seeds, with
        // names such as "rle2x3.sgi" for packed, two bytes, three channels.
        for (uint8_t ucStorage : {0, 1})
            for (uint8_t ucBytes : {1, 2})
                for (uint16_t usChannels : {1, 3, 4})
                {
                    SGISpec kSpec;
                    kSpec.ucStorage = ucStorage;
                    kSpec.ucBytesPerChannel = ucBytes;
                    kSpec.usChannels = usChannels;
                    kSpec.usWidth = 5;
                    kSpec.usHeight = 2;
                    kSpec.kPlanes = SeedRamp(size_t(5) * 2 * usChannels * ucBytes);
                    // Makes the first four samples equal, so the first row has a run followed by a
                    // differing sample. The smallest picture has ten samples, so the fill stays
                    // inside the buffer.
                    std::fill(kSpec.kPlanes.begin(), kSpec.kPlanes.begin() + 4 * ucBytes, 7);
                    const std::string kName = std::string(ucStorage ? "rle" : "raw") + std::to_string(ucBytes) + "x" +
                                              std::to_string(usChannels) + ".sgi";
                    WriteImageSeed(kDir, kName.c_str(), WriteSGI(kSpec), kReader);
                }
    }
    {
        NiPNGFileReader kReader;
        const std::string kDir = kRoot + "/fuzz_png";
        PNGSpec kSpec;
        kSpec.uiWidth = 4;
        kSpec.uiHeight = 3;
        kSpec.kRows = SeedRamp(4 * 3 * 4);
        WriteImageSeed(kDir, "rgba.png", WritePNG(kSpec), kReader);
        // The rows keep the 48 bytes made for four channels; RGB needs 36 of them.
        kSpec.iColorType = PNG_COLOR_TYPE_RGB;
        kSpec.bInterlaced = true;
        WriteImageSeed(kDir, "rgb_interlaced.png", WritePNG(kSpec), kReader);
        kSpec.bInterlaced = false;
        kSpec.iColorType = PNG_COLOR_TYPE_GRAY;
        kSpec.iBitDepth = 16;
        // One 16-bit grey sample per pixel: 12 pixels take 24 bytes.
        kSpec.kRows = SeedRamp(4 * 3 * 2);
        WriteImageSeed(kDir, "grey16.png", WritePNG(kSpec), kReader);
        kSpec.iColorType = PNG_COLOR_TYPE_PALETTE;
        kSpec.iBitDepth = 8;
        kSpec.kRows = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2};
        // Four RGB entries, matching the indices 0 to 3 in the rows.
        kSpec.kPalette = SeedRamp(4 * 3);
        // PNG alpha for the first entries only: 0 is fully transparent, 1 about half, and entries
        // 2 and 3 stay opaque.
        kSpec.kTrans = {0, 128};
        WriteImageSeed(kDir, "palette8_trns.png", WritePNG(kSpec), kReader);
        kSpec.iBitDepth = 4;
        // Two indices per byte, high half first, so 0x01, 0x23 is the row 0 1 2 3. This is the
        // same picture as the 8-bit one, with its palette and alpha kept.
        kSpec.kRows = {0x01, 0x23, 0x32, 0x10, 0x11, 0x22};
        WriteImageSeed(kDir, "palette4.png", WritePNG(kSpec), kReader);
    }
    WritePixelDataSeeds(kRoot);
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE); iExit >= 0)
        return iExit;
    // A leading dash is refused so that a mistyped option does not become a folder name; the count
    // is tested first, so ppcArgv[1] exists when it is read.
    if (iArgc != 2 || ppcArgv[1][0] == '-')
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    NiMainLibrary::Register();
    NiEngineStartup();
    WriteSeeds(ppcArgv[1]);
    // The readers, streams and pixel data are locals of the functions above, so they are gone
    // before the engine stops.
    NiEngineShutdown();
    if (g_bFailed)
        return 1;
    std::printf("imageseeds: seeds written under %s\n", ppcArgv[1]);
    return 0;
}
