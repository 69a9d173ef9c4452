// Writes the quest-data fuzzer's seeds into the given folder. Each seed is two little-endian 32-bit lengths, a
// quest index, one quest file and a quest texts file: the quests of the generated quest folder (each with its
// index entry and the Korean region's texts) and small files the loaders refuse (seven given items, a text node
// among the index entries, a code that leaves the quest folder, texts without a byte-order mark).
#include "ToolUsage.h"
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "CAppQuestSkeleton.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: questseeds FOLDER\n"
                              "Writes the quest-data fuzzer's seeds into FOLDER.\n"
                              "No options.\n";

namespace
{
std::string ReadAll(const std::filesystem::path& kPath)
{
    std::ifstream kFile(kPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>());
}

void AddWord(std::string& kOut, std::uint32_t uiValue)
{
    for (int i = 0; i < 4; ++i)
        kOut.push_back(char((uiValue >> (8 * i)) & 0xFF));
}

bool WriteSeed(const std::string& kFolder, const std::string& kName, const std::string& kIndex,
               const std::string& kQuest, const std::string& kTexts)
{
    std::string kSeed;
    AddWord(kSeed, std::uint32_t(kIndex.size()));
    AddWord(kSeed, std::uint32_t(kQuest.size()));
    kSeed += kIndex + kQuest + kTexts;
    std::ofstream kFile(kFolder + "/" + kName, std::ios::binary);
    kFile.write(kSeed.data(), std::streamsize(kSeed.size()));
    return bool(kFile);
}

std::string Index(const std::string& kEntries)
{
    return "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<QuestIndex>\n" + kEntries + "</QuestIndex>\n";
}
} // namespace

int main(int argc, char** argv)
{
    if (const int iExit = ToolUsage::Check(argc, argv, USAGE); iExit >= 0)
        return iExit;
    if (argc != 2)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string kFolder = argv[1];
    NiMainLibrary::Register();
    NiEngineStartup();
    const std::filesystem::path kScratch =
        std::filesystem::temp_directory_path() / ("questseeds-" + std::to_string(::getpid()));
    bool bOk = CAppQuestSkeleton::Write(kScratch.string().c_str(), 5);
    const std::string kTexts = ReadAll(kScratch / "StringData_Kr.in_");
    for (std::uint32_t k = 0; bOk && k < 5; ++k)
    {
        const std::string kCode = CAppQuestSkeleton::MakeCode(k);
        bOk = WriteSeed(kFolder, "skeleton_" + kCode, Index("<" + kCode + " QuestCode=\"" + kCode + "\" />\n"),
                        ReadAll(kScratch / (kCode + ".xml")), kTexts);
    }
    const std::string kFirst = ReadAll(kScratch / "qt0001.xml");
    std::string kSevenItems = kFirst;
    const std::string kItem = "<Item ItemTbl=\"22\" ItemCode=\"ci0000\" Amount=\"2\" />";
    for (int i = 0; i < 6; ++i)
        kSevenItems.insert(kSevenItems.find(kItem), kItem);
    const std::string kEntry = "<qt0001 QuestCode=\"qt0001\" />\n";
    bOk = bOk && WriteSeed(kFolder, "seven_items", Index(kEntry), kSevenItems, kTexts) &&
          WriteSeed(kFolder, "text_in_index", Index(kEntry + "stray\n" + kEntry), kFirst, kTexts) &&
          WriteSeed(kFolder, "leaving_code", Index("<x QuestCode=\"../x\" />\n"), kFirst, kTexts) &&
          WriteSeed(kFolder, "texts_without_mark", Index(kEntry), kFirst, "[qt0001]\r\nTitle=x\r\n") &&
          WriteSeed(kFolder, "empty_index", Index("<!-- none -->\n"), "", kTexts);
    std::filesystem::remove_all(kScratch);
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    if (!bOk)
        std::fprintf(stderr, "questseeds: cannot write the seeds into %s\n", kFolder.c_str());
    return bOk ? 0 : 1;
}
