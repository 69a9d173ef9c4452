// NiStrCopyN: the engine's bounded string copy.
//
// Copies at most stCount characters of the source into a destination of stDestSize bytes and always leaves
// the destination terminated. Passing NI_TRUNCATE as the count copies as much as fits (stDestSize - 1). A
// count that does not fit (and is not NI_TRUNCATE), a null destination or a size of 0 are caller errors: they
// fail an assertion and the copy does not happen (the destination, when there is one, is left empty).
// Pure function; any thread.
#pragma once

#include <cstddef>

inline constexpr size_t NI_TRUNCATE = static_cast<size_t>(-1);

char* NiStrCopyN(char* pcDest, size_t stDestSize, const char* pcSrc, size_t stCount);
