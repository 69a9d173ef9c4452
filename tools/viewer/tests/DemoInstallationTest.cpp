// Every file the demo installation holds, read through the reader the client reads it with: none is refused. The
// build lays the installation out (gameclient's post-build step runs the generators), so a generator that writes a
// file the client cannot read fails here rather than at the client's start-up.
#include "CAppPakArchive.h"
#include "CAppQuestStringData.h"
#include "CAppSkillVisualTable.h"
#include "CAppWordFilter.h"
#include "NSBShader.h"
#include "NiExtendedImageTranscoder.h"
#include "NiKfmDefinition.h"
#include "NiObjectStream.h"
#include "NiPNGFileReader.h"
#include "NiPixelData.h"
#include "PathFinding.h"
#include "ViewerFolders.h"
#include "XmlNesting.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace
{
namespace fs = std::filesystem;

std::string Lower(std::string kText)
{
    std::transform(kText.begin(), kText.end(), kText.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return kText;
}

std::string ReadAll(const fs::path& kPath)
{
    std::ifstream kFile(kPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>());
}

// An XML file as the client's readers take it (the nesting guard, then TinyXML with the legacy encoding), then
// through the reader of its kind: the skill visual files, the navigation meshes.
std::string CheckXml(const fs::path& kPath)
{
    const std::string kText = ReadAll(kPath);
    if (!IsXmlNestingWithin(kText.data(), kText.size(), 256))
        return "nests too deep";
    TiXmlDocument kDocument;
    kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (kDocument.Error())
        return std::string("does not parse: ") + kDocument.ErrorDesc();
    if (Lower(kPath.parent_path().filename().string()) == "skilltableclient")
    {
        const std::string kCode = kPath.stem().string();
        if (!CAppSkillVisual::Parse(kCode.c_str(), kText.data(), kText.size(), nullptr))
            return "the skill visual reader refuses it";
    }
    const TiXmlElement* pkRoot = kDocument.RootElement();
    if (pkRoot && std::string(pkRoot->Value()) == "mesh")
    {
        IPFMesh* pkMesh = PFGetRoot()->LoadMeshFromBuffer("xml", kText.data(), uint32_t(kText.size()), nullptr);
        if (!pkMesh)
            return std::string("the navigation mesh reader refuses it: ") + PFGetLastError();
        pkMesh->Release();
    }
    return std::string();
}

std::string CheckScene(const fs::path& kPath)
{
    NiObjectStream kStream;
    return kStream.Load(kPath.string().c_str()) ? std::string()
                                                : std::string("the scene reader refuses it: ") + kStream.GetMessage();
}

std::string CheckImage(const fs::path& kPath)
{
    // The client's transcoder: the extended one with the PNG reader (NiApplication).
    NiRefPtr<NiExtendedImageTranscoder> spTranscoder = new NiExtendedImageTranscoder;
    spTranscoder->RegisterReader(new NiPNGFileReader);
    return spTranscoder->LoadImage(kPath.string().c_str(), nullptr) ? std::string() : "the image readers refuse it";
}

std::string CheckKfm(const fs::path& kPath)
{
    NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
    return spKfm->LoadFromFile(kPath.string().c_str()) == KFM_OK ? std::string() : "the KFM reader refuses it";
}

std::string CheckPak(const fs::path& kPath)
{
    CAppPakArchive kArchive;
    return kArchive.Open(kPath.string().c_str(), true) ? std::string() : "the pack reader refuses it";
}

std::string CheckBinaryShader(const fs::path& kPath)
{
    NSBShaderPtr spShader = new NSBShader;
    return spShader->Load(kPath.string().c_str()) ? std::string() : "the binary shader reader refuses it";
}

// Both filters are made from the one list: the keyword filter must hold its words.
std::string CheckWordList(const fs::path& kPath)
{
    const std::string kFile = kPath.string();
    const bool bLoaded = CAppWordFilter::CreateWordFilters(kFile.c_str(), kFile.c_str()) &&
                         !CAppWordFilter::GetKeywordFilter()->GetWords().empty();
    CAppWordFilter::DestroyWordFilters();
    return bLoaded ? std::string() : "the word filter refuses it";
}

std::string CheckQuestTexts(const fs::path& kPath)
{
    CAppQuestStringData kTexts;
    return kTexts.Load(kPath.string().c_str()) ? std::string() : "the quest texts reader refuses it";
}

// Kinds this test reads only as bytes (settings through the profile functions, table files and placements through
// their own size-checked readers, the maps' footstep sound grids, sounds through the sound layer, shader sources
// and programs through the shader libraries): each must at least be a readable, non-empty file.
const std::set<std::string>& PlainKinds()
{
    static const std::set<std::string> s_kKinds = {".ini", ".txt", ".dat", ".bin", ".raw",
                                                   ".wav", ".nsf", ".fx",  ".fxo", ".hlsl"};
    return s_kKinds;
}
} // namespace

TEST(DemoInstallationTest, EveryFileLoadsThroughTheClientsReader)
{
    const fs::path kRoot = ViewerDemoInstallFolder();
    ASSERT_TRUE(fs::is_directory(kRoot / "Data")) << kRoot << ": the build lays the demo installation out";
    const std::map<std::string, std::string (*)(const fs::path&)> kReaders = {
        {".xml", &CheckXml},   {".nif", &CheckScene},        {".kf", &CheckScene},  {".kfm", &CheckKfm},
        {".dds", &CheckImage}, {".tga", &CheckImage},        {".bmp", &CheckImage}, {".png", &CheckImage},
        {".pak", &CheckPak},   {".nsb", &CheckBinaryShader}, {".dic", &CheckWordList}, {".in_", &CheckQuestTexts},
    };
    std::map<std::string, int> kChecked;
    for (const fs::directory_entry& kEntry : fs::recursive_directory_iterator(kRoot))
    {
        if (!kEntry.is_regular_file())
            continue;
        const fs::path& kPath = kEntry.path();
        const std::string kRelative = fs::relative(kPath, kRoot).string();
        // The program, its logs and screenshots, and what runs of it leave behind are not installation data.
        if (kRelative.rfind("Bin/", 0) == 0 && kRelative.rfind("Bin/Setting/", 0) != 0)
            continue;
        const std::string kKind = Lower(kPath.extension().string());
        const auto kReader = kReaders.find(kKind);
        if (kReader != kReaders.end())
        {
            const std::string kRefusal = kReader->second(kPath);
            EXPECT_EQ(kRefusal, "") << kRelative;
        }
        else
        {
            EXPECT_TRUE(PlainKinds().count(kKind)) << kRelative << ": a kind of file this test has no reader for";
            EXPECT_GT(kEntry.file_size(), 0u) << kRelative;
        }
        kChecked[kKind]++;
    }
    // The kinds the client cannot start without are there.
    for (const char* pcKind : {".xml", ".nif", ".ini"})
        EXPECT_GT(kChecked[pcKind], 0) << pcKind;
    std::string kSummary;
    for (const auto& [kKind, iCount] : kChecked)
        kSummary += kKind + " " + std::to_string(iCount) + "  ";
    std::printf("[ demo installation ] %s\n", kSummary.c_str());
}
