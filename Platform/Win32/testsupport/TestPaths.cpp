/*
 * Resolves a test input to a path: TestPath takes the environment variable first, then lets
 * Fallback look in the build or source folder, and aborts the process when both give nothing.
 * Inside, an empty path or string means "not found".
 */
#include "TestPaths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

// The build folder (the nearest folder above the running program with CMakeCache.txt); empty when none.
fs::path BuildFolder()
{
    std::error_code kError;
    fs::path kAt = fs::read_symlink("/proc/self/exe", kError);
    if (kError)
        return fs::path();
    for (kAt = kAt.parent_path(); !kAt.empty(); kAt = kAt.parent_path())
    {
        if (fs::exists(kAt / "CMakeCache.txt", kError))
            return kAt;
        // The parent of "/" is "/" again, so without this stop the loop would never end.
        if (kAt == kAt.root_path())
            break;
    }
    return fs::path();
}

// The source tree the build folder was configured from; empty when the cache does not name one.
fs::path SourceFolder(const fs::path& kBuild)
{
    std::ifstream kCache(kBuild / "CMakeCache.txt");
    const std::string kKey = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string kLine; std::getline(kCache, kLine);)
    {
        if (kLine.compare(0, kKey.size(), kKey) == 0)
            return fs::path(kLine.substr(kKey.size()));
    }
    return fs::path();
}

// Turns "build:x" into x below the build folder and "source:x" into x below the source tree. Text
// with neither prefix leaves kPath empty and finds nothing, as does a path that does not exist.
std::string Fallback(const char* pcFallback)
{
    if (!pcFallback)
        return std::string();
    const fs::path kBuild = BuildFolder();
    if (kBuild.empty())
        return std::string();
    fs::path kPath;
    if (std::strncmp(pcFallback, "build:", 6) == 0)
        kPath = kBuild / (pcFallback + 6);
    else if (std::strncmp(pcFallback, "source:", 7) == 0)
    {
        const fs::path kSource = SourceFolder(kBuild);
        if (kSource.empty())
            return std::string();
        kPath = kSource / (pcFallback + 7);
    }
    std::error_code kError;
    return !kPath.empty() && fs::exists(kPath, kError) ? kPath.string() : std::string();
}
} // namespace

std::string TestPath(const char* pcVariable, const char* pcFallback)
{
    const char* pcValue = std::getenv(pcVariable);
    // A variable set to empty text counts as unset. A set value is returned without checking that
    // it exists, unlike a fallback.
    if (pcValue && *pcValue)
        return pcValue;
    const std::string kFound = Fallback(pcFallback);
    if (!kFound.empty())
        return kFound;
    std::fprintf(stderr, "%s is not set%s%s: run this test program through ctest, which sets it\n", pcVariable,
                 pcFallback ? " and the build holds no " : "", pcFallback ? pcFallback : "");
    std::abort();
}
