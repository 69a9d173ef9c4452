// navmeshgen: writes the generated ground meshes (the tests' fixtures, the demo town, the sea island) as
// "<name>.xml" into a folder.
//   navmeshgen FOLDER [NAME...]     every mesh, or the named ones
#include "ToolUsage.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "PFMeshFixtures.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: navmeshgen FOLDER [NAME...]\n"
                              "Writes the generated ground meshes (the tests' fixtures, the demo town, the sea island) "
                              "as XML files into FOLDER.\n"
                              "  NAME   write only the named meshes\n";

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE); iExit >= 0)
        return iExit;
    if (iArgc < 2)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::filesystem::path kFolder = ppcArgv[1];
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    int iWritten = 0;
    for (const PFFixture& kFixture : PFFixtures())
    {
        bool bWanted = iArgc == 2;
        for (int i = 2; i < iArgc; ++i)
            bWanted = bWanted || kFixture.pcName == std::string(ppcArgv[i]);
        if (!bWanted)
            continue;
        const std::filesystem::path kFile = kFolder / (std::string(kFixture.pcName) + ".xml");
        std::ofstream kOut(kFile, std::ios::binary);
        kOut << PFWriteMeshXml(kFixture.kRects);
        if (!kOut)
        {
            std::fprintf(stderr, "navmeshgen: cannot write %s\n", kFile.string().c_str());
            return 1;
        }
        ++iWritten;
    }
    if (iWritten == 0)
    {
        std::fprintf(stderr, "navmeshgen: no such mesh\n");
        return 1;
    }
    return 0;
}
