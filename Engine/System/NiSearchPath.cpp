/*
 * Produces up to four candidate paths for one file, one per call, by recombining the parts of the
 * file path with the reference folder. The setters fill two fixed buffers and leave the position
 * alone, so Reset must follow them to start again at the first candidate. GetNextSearchPath
 * advances the position and leaves the composing to ComposeCandidate.
 */
#include "NiSearchPath.h"

#include <cstring>

#include "NiPathParts.h"
#include "NiPathUtil.h"

namespace
{
void SearchPathCopy(char* pcDest, const char* pcSource)
{
    pcDest[0] = '\0';
    if (!pcSource)
        return;
    // 259 characters plus the terminator exactly fill the 260-byte members; longer text is cut.
    size_t uiLength = strnlen(pcSource, 259);
    std::memcpy(pcDest, pcSource, uiLength);
    pcDest[uiLength] = '\0';
    NiPathUtil::NormalizeSeparators(pcDest);
}
} // namespace

NiSearchPath::NiSearchPath() : m_uiNextIndex(0)
{
    m_acFilePath[0] = '\0';
    m_acReferencePath[0] = '\0';
}

NiSearchPath::~NiSearchPath() = default;

void NiSearchPath::Reset()
{
    m_uiNextIndex = 0;
}

void NiSearchPath::SetFilePath(const char* pcPath)
{
    SearchPathCopy(m_acFilePath, pcPath);
}

void NiSearchPath::SetReferencePath(const char* pcPath)
{
    m_acReferencePath[0] = '\0';
    if (!pcPath || pcPath[0] == '\0')
        return;

    NiPathParts kParts(pcPath);
    kParts.SetFileName("");
    kParts.SetExtension("");
    char acFolder[520];
    // When Compose fails, the reference path stays empty, as cleared above.
    if (kParts.Compose(acFolder, sizeof(acFolder)))
        SearchPathCopy(m_acReferencePath, acFolder);
}

bool NiSearchPath::GetNextSearchPath(char* pcBuffer, size_t uiBufferSize)
{
    if (!pcBuffer || uiBufferSize == 0)
        return false;

    // A candidate that does not fit the caller's buffer is passed over; the later ones are still tried.
    while (m_uiNextIndex < 4)
    {
        // The index moves on before the attempt, so a candidate that fails is not tried again.
        uint32_t uiIndex = m_uiNextIndex++;
        if (ComposeCandidate(uiIndex, pcBuffer, uiBufferSize))
            return true;
    }
    return false;
}

bool NiSearchPath::ComposeCandidate(uint32_t uiIndex, char* pcBuffer, size_t uiBufferSize) const
{
    if (uiIndex == 0)
    {
        // The path exactly as given.
        size_t uiLength = std::strlen(m_acFilePath);
        if (uiLength >= uiBufferSize)
            return false;
        std::memcpy(pcBuffer, m_acFilePath, uiLength + 1);
        return true;
    }

    NiPathParts kFile(m_acFilePath);
    NiPathParts kCandidate;
    kCandidate.SetFileName(kFile.GetFileName());
    kCandidate.SetExtension(kFile.GetExtension());

    switch (uiIndex)
    {
    // With no directory set, the bare file name and extension remain.
    case 1:
        break;
    case 2:
        kCandidate.SetDirectory(m_acReferencePath);
        kCandidate.SetSubDirectory(kFile.GetDirectory());
        break;
    case 3:
        kCandidate.SetDirectory(m_acReferencePath);
        break;
    default:
        return false;
    }

    if (!kCandidate.Compose(pcBuffer, uiBufferSize))
        return false;
    NiPathUtil::NormalizeSeparators(pcBuffer);
    return true;
}
