// Contract checks of the engine containers. Indices and sizes handed to the containers are the caller's
// contract; builds with assertions (no NDEBUG) stop at a broken contract with the text of the failed condition,
// release builds do not check.
#pragma once

#ifndef NDEBUG
#include <cstdio>
#include <cstdlib>
#endif

inline void NiContainerCheck([[maybe_unused]] bool bCondition, [[maybe_unused]] const char* pcCondition)
{
#ifndef NDEBUG
    if (!bCondition)
    {
        std::fprintf(stderr, "Assertion failed: %s\n", pcCondition);
        std::abort();
    }
#endif
}
