// Writes the developer tools' fuzzers' seeds into the given folder: "fuzz_cheatdata/" (a cheat-data file, a NUL and
// a text-group file: the tests' fixtures and files the loaders refuse) and "fuzz_devconsole/" (the console's
// grammar lines, one seed with every line and one seed per line) and the tool dialogs' data files into
// "fuzz_profile/".
#include "ToolUsage.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "DevSeedTexts.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: devseeds FOLDER\n"
                              "Writes the cheat-data and developer console fuzzers' seeds into FOLDER.\n"
                              "No options.\n";

namespace
{
bool WriteDevSeed(const std::filesystem::path& kPath, const std::string& kBytes)
{
    std::filesystem::create_directories(kPath.parent_path());
    std::ofstream kFile(kPath, std::ios::binary);
    kFile.write(kBytes.data(), std::streamsize(kBytes.size()));
    return bool(kFile);
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iUsage = ToolUsage::Check(iArgc, ppcArgv, USAGE); iUsage >= 0)
        return iUsage;
    if (iArgc != 2)
        return ToolUsage::Error(USAGE);
    const std::filesystem::path kFolder = ppcArgv[1];
    bool bOk = true;
    for (const auto& [kName, kBytes] : DevSeedTexts::CheatDataSeeds())
        bOk = WriteDevSeed(kFolder / "fuzz_cheatdata" / kName, kBytes) && bOk;
    std::string kAll;
    int iLine = 0;
    for (const std::string& kLine : DevSeedTexts::ConsoleLines())
    {
        kAll += kLine + "\n";
        bOk = WriteDevSeed(kFolder / "fuzz_devconsole" / ("line" + std::to_string(iLine++)), kLine) && bOk;
    }
    bOk = WriteDevSeed(kFolder / "fuzz_devconsole" / "all_lines", kAll) && bOk;
    for (const auto& [kName, kText] : DevSeedTexts::ToolDataFiles())
        bOk = WriteDevSeed(kFolder / "fuzz_profile" / kName, kText) && bOk;
    if (!bOk)
    {
        std::fprintf(stderr, "devseeds: could not write the seeds into %s\n", ppcArgv[1]);
        return 1;
    }
    return 0;
}
