// collisionmeshseeds: writes the seed inputs of the collision-mesh fuzzer into a folder: ground meshes from the
// collision mesh's fixture writer (shared edges of both surface kinds, degenerate and dangling corners, a small
// grid) and wall-cache lines (the fuzzer puts a fresh header in front of them).
//
//   collisionmeshseeds FOLDER      e.g. collisionmeshseeds fuzz/corpus/fuzz_collisionmesh
//
// Exit code 0 on success, 1 when a file cannot be written, 2 on usage.
#include "ToolUsage.h"
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "CollisionMeshFixtures.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: collisionmeshseeds FOLDER\n"
                              "Writes the seed inputs of the collision-mesh fuzzer into FOLDER.\n"
                              "No options.\n";

using namespace CollisionMeshFixtures;

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE); iExit >= 0)
        return iExit;
    if (iArgc != 2 || ppcArgv[1][0] == '-')
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string kFolder = ppcArgv[1];
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    const struct
    {
        const char* m_pcName;
        std::string m_kText;
    } akSeeds[] = {
        {"two_triangles.xml", TwoTriangles(0, 0)},
        {"surface1_first.xml", TwoTriangles(1, 0)},
        {"ordinary_first.xml", TwoTriangles(0, 1)},
        {"corners.xml", MeshXml({{0, 0}, {100, 0}, {100, 100}}, {{0, 0, 1, 0}, {0, 1, 9, 0}, {-1, 2, 1, 1}})},
        {"grid.xml", Grid(3)},
        {"cache.txt", "Line0 = 0 0 100 0\r\r\nLine1 = 100 0 100 100\r\r\nLine2 = 100 100 0 100\r\r\n"},
        {"cache_bad.txt", "Line0 = 1 2 3 4\nLine1 = 1 2 3 2147483648\nLine2 = 5 6 7 8\n"},
    };
    int iWritten = 0;
    for (const auto& kSeed : akSeeds)
    {
        if (!WriteFile(kFolder + "/" + kSeed.m_pcName, kSeed.m_kText))
        {
            std::fprintf(stderr, "collisionmeshseeds: cannot write %s/%s\n", kFolder.c_str(), kSeed.m_pcName);
            return 1;
        }
        ++iWritten;
    }
    std::printf("collisionmeshseeds: %d seeds written to %s\n", iWritten, kFolder.c_str());
    return 0;
}
