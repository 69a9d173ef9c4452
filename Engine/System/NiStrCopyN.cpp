/*
 * Checks the count against the destination first, then lets strncpy copy and writes the terminator
 * itself.
 */
#include "NiStrCopyN.h"

#include <cassert>
#include <cstring>

char* NiStrCopyN(char* pcDest, size_t stDestSize, const char* pcSrc, size_t stCount)
{
    assert(pcDest != 0 && stDestSize != 0);
    if (pcDest == nullptr || stDestSize == 0)
        return pcDest;
    if (stCount >= stDestSize)
    {
        if (stCount != NI_TRUNCATE)
        {
            assert(stCount < stDestSize || stCount == NI_TRUNCATE);
            pcDest[0] = '\0';
            return pcDest;
        }
        stCount = stDestSize - 1;
    }
    if (pcSrc == nullptr)
        stCount = 0;
    std::strncpy(pcDest, pcSrc ? pcSrc : "", stCount);
    // strncpy adds no terminator when the source fills the count; stCount is below stDestSize
    // here, so the index stays inside.
    pcDest[stCount] = '\0';
    return pcDest;
}
