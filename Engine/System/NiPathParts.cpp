/*
 * Splits a path into fixed buffers and joins them again. The constructor fills four of them
 * through _splitpath, the setters overwrite one buffer each through a truncating copy, and Compose
 * measures the result before it writes. The sub-directory gets its text from its setter alone. The
 * buffers stay terminated, which the strlen and strcat calls rely on.
 */
#include "NiPathParts.h"

#include <cstring>

#include <win32crt.h>

namespace
{
void PathPartsCopy(char* pcDest, size_t uiDestSize, const char* pcSource)
{
    // uiDestSize must be at least 1; the last byte is kept for the terminator, so longer text is
    // cut, and null gives an empty part.
    size_t uiLength = pcSource ? strnlen(pcSource, uiDestSize - 1) : 0;
    if (uiLength)
        std::memcpy(pcDest, pcSource, uiLength);
    pcDest[uiLength] = '\0';
}

bool PathPartsEndsWithSeparator(const char* pc)
{
    size_t uiLength = std::strlen(pc);
    return uiLength > 0 && (pc[uiLength - 1] == '\\' || pc[uiLength - 1] == '/');
}
} // namespace

NiPathParts::NiPathParts(const char* pcPath)
{
    m_acDirectory[0] = m_acDrive[0] = m_acExtension[0] = m_acFileName[0] = m_acSubDirectory[0] = '\0';
    // The buffer sizes match the run time's limits of 3 characters for the drive and 256 for each
    // other part, terminators included.
    if (pcPath)
        _splitpath(pcPath, m_acDrive, m_acDirectory, m_acFileName, m_acExtension);
}

void NiPathParts::SetDrive(const char* pcDrive)
{
    PathPartsCopy(m_acDrive, sizeof(m_acDrive), pcDrive);
}

void NiPathParts::SetDirectory(const char* pcDirectory)
{
    PathPartsCopy(m_acDirectory, sizeof(m_acDirectory), pcDirectory);
}

void NiPathParts::SetSubDirectory(const char* pcSubDirectory)
{
    PathPartsCopy(m_acSubDirectory, sizeof(m_acSubDirectory), pcSubDirectory);
}

void NiPathParts::SetFileName(const char* pcFileName)
{
    PathPartsCopy(m_acFileName, sizeof(m_acFileName), pcFileName);
}

void NiPathParts::SetExtension(const char* pcExtension)
{
    PathPartsCopy(m_acExtension, sizeof(m_acExtension), pcExtension);
}

bool NiPathParts::Compose(char* pcDest, size_t uiDestSize) const
{
    bool bDirSeparator = m_acDirectory[0] != '\0' && !PathPartsEndsWithSeparator(m_acDirectory);
    bool bSubSeparator = m_acSubDirectory[0] != '\0' && !PathPartsEndsWithSeparator(m_acSubDirectory);
    bool bDot = m_acExtension[0] != '\0' && m_acExtension[0] != '.';

    // For "C:", "\data", "maps", "a" and "txt" this is 2+5+1+4+1+1+1+3+1 = 19 bytes:
    // "C:\data\maps\a.txt" and its terminator.
    size_t uiNeeded = std::strlen(m_acDrive) + std::strlen(m_acDirectory) + (bDirSeparator ? 1 : 0) +
                      std::strlen(m_acSubDirectory) + (bSubSeparator ? 1 : 0) + std::strlen(m_acFileName) +
                      (bDot ? 1 : 0) + std::strlen(m_acExtension) + 1;
    if (!pcDest || uiDestSize < uiNeeded)
        return false;

    pcDest[0] = '\0';
    std::strcat(pcDest, m_acDrive);
    std::strcat(pcDest, m_acDirectory);
    if (bDirSeparator)
        std::strcat(pcDest, "\\");
    std::strcat(pcDest, m_acSubDirectory);
    if (bSubSeparator)
        std::strcat(pcDest, "\\");
    std::strcat(pcDest, m_acFileName);
    if (bDot)
        std::strcat(pcDest, ".");
    std::strcat(pcDest, m_acExtension);
    return true;
}
