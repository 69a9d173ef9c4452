// imgconv: decodes an image file through the engine's image readers (the transcoder's reader list with the PNG
// reader on top, as the application sets it up) and writes it as PNG, or describes it.
//
//   imgconv IN OUT.png                  write level 0 of face 0 as RGBA PNG
//   imgconv IN OUT.png --all-levels     write every level, OUT_0.png, OUT_1.png, ...
//   imgconv IN OUT.png --face N         take face N of a cube map (0 to 5)
//   imgconv --info IN                   print format, size, levels and faces
//
// Palettised and DXT images are expanded to RGBA by the transcoder; float formats cannot be written as PNG.
// Exit code 0 on success, 1 on failure, 2 on usage.
#include "NiEngineStartup.h"
#include "NiExtendedImageTranscoder.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiPNGFileReader.h"
#include "NiPixelData.h"
#include "NiTexelFormat.h"
#include "ToolUsage.h"
#include "ViewerPNG.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: imgconv IN OUT.png [--all-levels] [--face N]\n"
    "       imgconv --info IN\n"
    "Decodes an image file through the engine's image readers and writes it as PNG, or describes it.\n"
    "  --all-levels   write every level as OUT_0.png, OUT_1.png, ...\n"
    "  --face N       take face N (0 to 5) of a cube map\n"
    "  --info IN      print the format, size, levels and faces of IN\n";

namespace
{
const char* FormatName(const NiTexelFormat& kFormat)
{
    static const struct
    {
        const NiTexelFormat* pkFormat;
        const char* pcName;
    } s_akNames[] = {
        {&NiTexelFormat::PAL4, "PAL4"},         {&NiTexelFormat::PALA4, "PALA4"},
        {&NiTexelFormat::PAL8, "PAL8"},         {&NiTexelFormat::PALA8, "PALA8"},
        {&NiTexelFormat::RGB24, "RGB24"},       {&NiTexelFormat::RGBA32, "RGBA32"},
        {&NiTexelFormat::DXT1, "DXT1"},         {&NiTexelFormat::DXT3, "DXT3"},
        {&NiTexelFormat::DXT5, "DXT5"},         {&NiTexelFormat::R16H, "R16H"},
        {&NiTexelFormat::RG32H, "RG32H"},       {&NiTexelFormat::RGBA64H, "RGBA64H"},
        {&NiTexelFormat::R32F, "R32F"},         {&NiTexelFormat::RG64F, "RG64F"},
        {&NiTexelFormat::RGBA128F, "RGBA128F"}, {&NiTexelFormat::BGRA32, "BGRA32"},
        {&NiTexelFormat::BGR24, "BGR24"},       {&NiTexelFormat::BGR16_565, "BGR16_565"},
        {&NiTexelFormat::BUMP16, "BUMP16"},     {&NiTexelFormat::BUMPLUMA32, "BUMPLUMA32"},
    };
    for (const auto& kEntry : s_akNames)
        if (*kEntry.pkFormat == kFormat)
            return kEntry.pcName;
    return "other";
}

bool WritePNGFile(const std::string& kPath, const NiPixelData& kData, uint32_t uiLevel, uint32_t uiFace)
{
    const uint32_t uiWidth = kData.LevelWidth(uiLevel);
    return WriteRGBAPNG(kPath.c_str(), uiWidth, kData.LevelHeight(uiLevel), kData.LevelPixels(uiLevel, uiFace),
                        size_t(uiWidth) * 4);
}

int Run(int argc, char** argv)
{
    bool bInfo = false;
    bool bAllLevels = false;
    long lFace = 0;
    std::vector<const char*> kPaths;
    for (int i = 1; i < argc; i++)
    {
        if (std::strcmp(argv[i], "--info") == 0)
            bInfo = true;
        else if (std::strcmp(argv[i], "--all-levels") == 0)
            bAllLevels = true;
        else if (std::strcmp(argv[i], "--face") == 0 && i + 1 < argc)
        {
            char* pcEnd = nullptr;
            lFace = std::strtol(argv[++i], &pcEnd, 10);
            if (*pcEnd || lFace < 0 || lFace > 5)
                return 2;
        }
        else if (argv[i][0] == '-' && argv[i][1] == '-')
            return 2;
        else
            kPaths.push_back(argv[i]);
    }
    if (kPaths.size() != (bInfo ? 1u : 2u))
        return 2;

    NiRefPtr<NiExtendedImageTranscoder> spTranscoder = new NiExtendedImageTranscoder;
    spTranscoder->RegisterReader(new NiPNGFileReader);
    NiImageTranscoder::SetImageTranscoder(spTranscoder);

    NiRefPtr<NiPixelData> spData = spTranscoder->LoadImage(kPaths[0], nullptr);
    if (!spData)
    {
        std::fprintf(stderr, "imgconv: %s: not a readable image\n", kPaths[0]);
        return 1;
    }
    if (bInfo)
    {
        std::printf("format: %s\nsize: %ux%u\nlevels: %u\nfaces: %u\n", FormatName(spData->GetPixelFormat()),
                    spData->LevelWidth(0), spData->LevelHeight(0), spData->GetMipmapLevels(), spData->GetFaces());
        return 0;
    }
    if (uint32_t(lFace) >= spData->GetFaces())
    {
        std::fprintf(stderr, "imgconv: %s has %u face(s)\n", kPaths[0], spData->GetFaces());
        return 1;
    }

    NiRefPtr<NiPixelData> spRGBA = spData->GetPixelFormat() == NiTexelFormat::RGBA32
                                       ? spData
                                       : spTranscoder->Convert(*spData, NiTexelFormat::RGBA32, nullptr, false);
    if (!spRGBA)
    {
        std::fprintf(stderr, "imgconv: %s: %s data cannot be written as PNG\n", kPaths[0],
                     FormatName(spData->GetPixelFormat()));
        return 1;
    }
    const std::string kOut = kPaths[1];
    const uint32_t uiLevels = bAllLevels ? spRGBA->GetMipmapLevels() : 1;
    for (uint32_t l = 0; l < uiLevels; l++)
    {
        std::string kPath = kOut;
        if (bAllLevels)
        {
            const size_t stDot = kOut.rfind('.');
            const std::string kStem = stDot == std::string::npos ? kOut : kOut.substr(0, stDot);
            kPath = kStem + "_" + std::to_string(l) + ".png";
        }
        if (!WritePNGFile(kPath, *spRGBA, l, uint32_t(lFace)))
        {
            std::fprintf(stderr, "imgconv: cannot write %s\n", kPath.c_str());
            return 1;
        }
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (const int iExit = ToolUsage::Check(argc, argv, USAGE, {"--all-levels", "--face", "--info"}); iExit >= 0)
        return iExit;
    NiMainLibrary::Register();
    NiEngineStartup();
    const int iResult = Run(argc, argv);
    NiImageTranscoder::SetImageTranscoder(nullptr);
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    if (iResult == 2)
        std::fputs(USAGE, stderr);
    return iResult;
}
