// Writes the tutorial-table fuzzer's seeds into the given folder. Each seed is one byte (even: the full table,
// odd: the basic table) and a table file: the generated tables of the demo installation, and small tables the
// loader refuses or bounds (codes without a bit of their own, a record cut short, a text without "__END").
#include "ToolUsage.h"
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "CAppTutorialSkeleton.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: tutorialseeds FOLDER\n"
                              "Writes the tutorial-table fuzzer's seeds into FOLDER.\n"
                              "No options.\n";

namespace
{
bool WriteTutorialSeed(const std::string& kFolder, const std::string& kName, bool bBasic, const std::string& kText)
{
    std::string kSeed(1, bBasic ? '\1' : '\0');
    kSeed += "\xFF\xFE";
    for (const char c : kText)
    {
        kSeed.push_back(c);
        kSeed.push_back('\0');
    }
    std::ofstream kFile(kFolder + "/" + kName, std::ios::binary);
    kFile.write(kSeed.data(), std::streamsize(kSeed.size()));
    return bool(kFile);
}

std::string TutorialSeedRecord(const char* pcCode, const char* pcEnd)
{
    return std::string("CODE\r\n") + pcCode +
           "\r\nTITLE\r\nT\r\nTAB\r\nSYSTEM\r\nTREE\r\nX\r\nLANDLEVEL\r\n0~0\r\nSEALEVEL\r\n0~0\r\nMAINEVENT\r\n"
           "BATTLE\r\nSUBEVENT\r\nDIE\r\nAREA\r\nNULL\r\nIMAGE\r\nNULL\r\nTEXT\r\nline\r\n" +
           pcEnd;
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
    std::string kHostile;
    for (const char* pcCode : {"0", "32", "128", "300", "-5", "127"})
        kHostile += TutorialSeedRecord(pcCode, "__END\r\n");
    const bool bOk = WriteTutorialSeed(kFolder, "skeleton_full", false, CAppTutorialSkeleton::MakeText(false)) &&
                     WriteTutorialSeed(kFolder, "skeleton_basic", true, CAppTutorialSkeleton::MakeText(true)) &&
                     WriteTutorialSeed(kFolder, "hostile_codes", false, kHostile) &&
                     WriteTutorialSeed(kFolder, "without_end", false, TutorialSeedRecord("5", "more\r\n")) &&
                     WriteTutorialSeed(kFolder, "cut_short", false, "CODE\r\n6\r\nTITLE\r\n");
    if (!bOk)
        std::fprintf(stderr, "tutorialseeds: cannot write the seeds into %s\n", kFolder.c_str());
    return bOk ? 0 : 1;
}
