// Path utilities of the engine: separator normalisation, dot-segment removal, canonical form and making
// paths absolute. Paths use the backslash as their separator; a slash is accepted on input and normalised.
// Every function works on caller buffers, never allocates, and reports failure through its result.
// Thread-safe (no shared state) except that the current directory is read from the process.
#pragma once

#include <cstddef>

class NiPathUtil
{
public:
    // Turns every '/' into '\' and drops a '\' that follows another '\', except within the first two
    // characters (a leading "\\" of a network path stays). Returns true when anything changed.
    static bool NormalizeSeparators(char* pcPath);

    // Every "\.\" becomes a single '\'.
    static void RemoveDotSegments(char* pcPath);

    // Normalises separators, removes "\.\" and collapses "component\.." pairs after the path's root
    // (leading ".." of a relative path stay).
    static void Canonicalize(char* pcPath);

    // True for paths shorter than two characters and for those that start neither with a separator nor
    // with a drive letter and ':'.
    static bool IsRelative(const char* pcPath);

    // Writes base + separator + relative path into the destination and canonicalises it; an empty or null
    // base means the current directory. Returns the length, or 0 (with an empty destination) when the
    // result does not fit.
    static size_t ConvertToAbsolute(char* pcDest, size_t uiDestSize, const char* pcRelative, const char* pcBase);

    // Makes the path in the buffer absolute against the base in place (0 and an empty buffer when the
    // result is not shorter than the buffer).
    static size_t MakeAbsolute(char* pcPath, size_t uiPathSize, const char* pcBase);
    static size_t MakeAbsoluteFromCurrent(char* pcPath, size_t uiPathSize);
};

// Appends at most size - length - 1 characters of the source and always terminates the destination.
void NiStrcat(char* pcDest, size_t uiDestSize, const char* pcSource);
