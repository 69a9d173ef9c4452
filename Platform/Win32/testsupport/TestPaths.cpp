#include "TestPaths.h"

#include <cstdio>
#include <cstdlib>

std::string TestPath(const char* pcVariable)
{
    const char* pcValue = std::getenv(pcVariable);
    if (!pcValue || !*pcValue)
    {
        std::fprintf(stderr, "%s is not set: run this test program through ctest, which sets it\n", pcVariable);
        std::abort();
    }
    return pcValue;
}
