/*
 * Cleans and joins path text in caller buffers. Canonicalize first unifies the separators, then
 * drops "\.\", and then collapses ".." pairs behind a protected root; the later steps look for
 * backslashes and so depend on the first. ConvertToAbsolute joins base and path and passes the
 * result to Canonicalize, and MakeAbsolute goes through a work buffer so that input and output can
 * be the same.
 */
#include "NiPathUtil.h"

#include <cstring>

#include <win32crt.h>

namespace
{
bool PathUtilIsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool PathUtilIsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Length of the part of a normalised path that ".." never climbs above: the leading dots and separators
// of a relative path, or the root of an absolute one.
size_t PathUtilRootLength(const char* pcPath)
{
    size_t uiLen = std::strlen(pcPath);
    if (uiLen >= 2 && pcPath[0] == '\\' && pcPath[1] == '\\')
    {
        // "\\server\" keeps the server name and the separator after it.
        const char* pcEnd = std::strchr(pcPath + 2, '\\');
        return pcEnd ? static_cast<size_t>(pcEnd - pcPath) + 1 : uiLen;
    }
    if (uiLen >= 1 && pcPath[0] == '\\')
        return 1;
    // The root of "C:\a" is 3 characters long, that of "C:a" is 2.
    if (uiLen >= 2 && PathUtilIsDriveLetter(pcPath[0]) && pcPath[1] == ':')
        return (uiLen >= 3 && pcPath[2] == '\\') ? 3 : 2;

    // For "..\..\a" this gives 6, so the leading climbs lie before the part that Canonicalize
    // searches.
    size_t i = 0;
    while (pcPath[i] == '.' || pcPath[i] == '\\')
        ++i;
    return i;
}
} // namespace

bool NiPathUtil::NormalizeSeparators(char* pcPath)
{
    if (!pcPath)
        return false;

    bool bChanged = false;
    size_t uiOut = 0;
    for (size_t uiIn = 0; pcPath[uiIn] != '\0'; ++uiIn)
    {
        char c = pcPath[uiIn];
        if (c == '/')
        {
            c = '\\';
            bChanged = true;
        }
        // The test looks at the text already written, so "a///b" shrinks to "a\b"; uiOut is 0 and
        // 1 for the two leading separators of "\\server", which stay.
        if (c == '\\' && uiOut >= 2 && pcPath[uiOut - 1] == '\\')
        {
            bChanged = true;
            continue;
        }
        pcPath[uiOut++] = c;
    }
    pcPath[uiOut] = '\0';
    return bChanged;
}

void NiPathUtil::RemoveDotSegments(char* pcPath)
{
    if (!pcPath)
        return;

    size_t uiOut = 0;
    // The output index never passes the input index, so unread text is not overwritten.
    for (size_t uiIn = 0; pcPath[uiIn] != '\0';)
    {
        // At "\.\" keep the first separator and skip ".\"; the next pass sees the kept separator again, so
        // "\.\.\" collapses completely.
        if (pcPath[uiIn] == '\\' && pcPath[uiIn + 1] == '.' && pcPath[uiIn + 2] == '\\')
        {
            uiIn += 2;
            continue;
        }
        pcPath[uiOut++] = pcPath[uiIn++];
    }
    pcPath[uiOut] = '\0';
}

void NiPathUtil::Canonicalize(char* pcPath)
{
    if (!pcPath)
        return;

    NormalizeSeparators(pcPath);
    RemoveDotSegments(pcPath);

    char* pcRest = pcPath + PathUtilRootLength(pcPath);
    char* pcSearch = pcRest;
    for (;;)
    {
        // The next "\.." that forms a whole component and has a component before it.
        char* pcUp = std::strstr(pcSearch, "\\..");
        if (!pcUp)
            break;
        char* pcTail = pcUp + 3;
        // Names that merely begin with two dots, such as "\..name", are not climbs.
        if ((*pcTail != '\0' && *pcTail != '\\') || pcUp == pcRest)
        {
            pcSearch = pcUp + 1;
            continue;
        }

        // Walk back to the start of the component before the "\..", but not into the root.
        char* pcStart = pcUp;
        while (pcStart > pcRest && pcStart[-1] != '\\')
            --pcStart;
        if (pcUp - pcStart == 2 && pcStart[0] == '.' && pcStart[1] == '.')
        {
            // "..\.." climbs twice; nothing to collapse here.
            pcSearch = pcUp + 1;
            continue;
        }

        if (pcStart == pcRest)
        {
            // No separator before the component: drop "component\..\" as a whole.
            if (*pcTail == '\\')
                ++pcTail;
            std::memmove(pcRest, pcTail, std::strlen(pcTail) + 1);
        }
        else
        {
            // Drop "\component\.." and keep what follows, its separator included.
            std::memmove(pcStart - 1, pcTail, std::strlen(pcTail) + 1);
        }
        // Start again from the root, because a collapse can bring a new pair together:
        // "C:\a\b\..\..\c" becomes "C:\a\..\c" and then "C:\c".
        pcSearch = pcRest;
    }
}

bool NiPathUtil::IsRelative(const char* pcPath)
{
    if (!pcPath || std::strlen(pcPath) < 2)
        return true;
    if (PathUtilIsSeparator(pcPath[0]))
        return false;
    return !(PathUtilIsDriveLetter(pcPath[0]) && pcPath[1] == ':');
}

// pcRelative is appended even when it is absolute. pcDest is cleared first and must not overlap
// either input.
size_t NiPathUtil::ConvertToAbsolute(char* pcDest, size_t uiDestSize, const char* pcRelative, const char* pcBase)
{
    if (!pcDest || uiDestSize == 0)
        return 0;
    pcDest[0] = '\0';
    if (!pcRelative)
        pcRelative = "";

    char acCurrent[1024];
    if (!pcBase || pcBase[0] == '\0')
    {
        if (!_getcwd(acCurrent, sizeof(acCurrent)))
            return 0;
        pcBase = acCurrent;
    }

    size_t uiBaseLen = std::strlen(pcBase);
    bool bNeedSeparator = uiBaseLen > 0 && !PathUtilIsSeparator(pcBase[uiBaseLen - 1]);
    size_t uiRelLen = std::strlen(pcRelative);
    size_t uiNeeded = uiBaseLen + (bNeedSeparator ? 1 : 0) + uiRelLen + 1;
    // The size is checked for the joined text before collapsing, so a path whose canonical form
    // would fit can still be refused.
    if (uiNeeded > uiDestSize)
        return 0;

    std::memcpy(pcDest, pcBase, uiBaseLen);
    size_t uiPos = uiBaseLen;
    if (bNeedSeparator)
        pcDest[uiPos++] = '\\';
    std::memcpy(pcDest + uiPos, pcRelative, uiRelLen + 1);

    Canonicalize(pcDest);
    return std::strlen(pcDest);
}

size_t NiPathUtil::MakeAbsolute(char* pcPath, size_t uiPathSize, const char* pcBase)
{
    if (!pcPath || uiPathSize == 0)
        return 0;

    // ConvertToAbsolute cannot work in place. The joined text must also fit these 522 bytes,
    // however large the caller's buffer is.
    char acWork[522];
    size_t uiLen = ConvertToAbsolute(acWork, sizeof(acWork), pcPath, pcBase);
    if (uiLen == 0 || uiLen >= uiPathSize)
    {
        pcPath[0] = '\0';
        return 0;
    }
    std::memcpy(pcPath, acWork, uiLen + 1);
    return uiLen;
}

size_t NiPathUtil::MakeAbsoluteFromCurrent(char* pcPath, size_t uiPathSize)
{
    return MakeAbsolute(pcPath, uiPathSize, nullptr);
}

void NiStrcat(char* pcDest, size_t uiDestSize, const char* pcSource)
{
    if (!pcDest || uiDestSize == 0 || !pcSource)
        return;
    size_t uiLen = strnlen(pcDest, uiDestSize);
    // No terminator within the buffer: cut the text to fit and append nothing.
    if (uiLen >= uiDestSize)
    {
        pcDest[uiDestSize - 1] = '\0';
        return;
    }
    // With 8 bytes holding "abcde" the room is 2, so appending "xyz" gives "abcdexy".
    size_t uiRoom = uiDestSize - uiLen - 1;
    size_t uiCopy = strnlen(pcSource, uiRoom);
    std::memcpy(pcDest + uiLen, pcSource, uiCopy);
    pcDest[uiLen + uiCopy] = '\0';
}
