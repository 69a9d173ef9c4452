// kfmseeds FOLDER: writes the animation-set fuzzer's seeds: every form and version of the fixture writer's files
// (the sample is the demo character's set) and the malformed ones.
#include "KfmFileWriter.h"
#include "ToolUsage.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: kfmseeds FOLDER\n"
                              "Writes the animation-set fuzzer's seeds into FOLDER.\n"
                              "No options.\n";

int main(int argc, char** argv)
{
    if (const int iExit = ToolUsage::Check(argc, argv, USAGE); iExit >= 0)
        return iExit;
    if (argc != 2)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    auto kWrite = [&](const std::string& kName, const std::vector<std::uint8_t>& kBytes)
    {
        std::ofstream kOut(std::filesystem::path(argv[1]) / kName, std::ios::binary);
        kOut.write(reinterpret_cast<const char*>(kBytes.data()), std::streamsize(kBytes.size()));
        return bool(kOut);
    };
    for (const KfmFixture& kFixture : KfmFixtureFiles())
    {
        if (!kWrite(kFixture.m_kName, kFixture.m_kFile))
            return 1;
    }
    return 0;
}
